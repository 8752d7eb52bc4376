#pragma once
// A pane of the status bar whose width is what a sizing text needs (the
// sizing text itself is never shown). The pane gives way when the window is
// narrower, so it never holds the window's width up. Without a sizing text
// the pane is as wide as its own text and keeps it whole.
#include <QLabel>

namespace kestrova {

class StatusPane : public QLabel {
    Q_OBJECT
public:
    StatusPane(const QString &text, int sizingChars, QWidget *parent = nullptr)
        : QLabel(text, parent)
        , m_sizingChars(sizingChars)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        if (m_sizingChars <= 0)
            return QLabel::sizeHint();
        return QSize(fontMetrics().averageCharWidth() * m_sizingChars, QLabel::sizeHint().height());
    }
    // A pane sized by a sizing text gives way; one sized by its own text
    // (a short count) keeps the room to show all of it.
    QSize minimumSizeHint() const override
    {
        if (m_sizingChars <= 0)
            return QLabel::minimumSizeHint();
        return QSize(0, QLabel::minimumSizeHint().height());
    }

private:
    int m_sizingChars;
};

} // namespace kestrova
