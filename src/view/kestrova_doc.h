#pragma once
// The document of one tab: it holds nothing but the title the tab shows.
#include <QObject>
#include <QString>

namespace kestrova {

class CKestrovaDoc : public QObject {
    Q_OBJECT
public:
    explicit CKestrovaDoc(QObject *parent = nullptr) : QObject(parent) {}
    QString GetTitle() const { return m_title; }
    void SetTitle(const QString &title)
    {
        if (title == m_title)
            return;
        m_title = title;
        emit titleChanged(title);
    }

signals:
    void titleChanged(const QString &title);

private:
    QString m_title;
};

} // namespace kestrova
