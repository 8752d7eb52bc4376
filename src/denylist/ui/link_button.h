#pragma once
// A push button drawn as a link: its text in the link colour, over several
// lines when it is long or has line breaks, underlined only while the mouse
// is over it. A click is reported as the button's clicked() signal; it opens
// no address of its own.
#include <QAbstractButton>

namespace kestrova {

class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LinkButton(const QString &text, QWidget *parent = nullptr);
    ~LinkButton() override;

    void SetMultilineText(bool on);
    void SetUnderlineOnHover(bool on);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The text as it is drawn: CR LF pairs become line breaks.
    QString DisplayText() const;
    int TextFlags() const;

    bool m_multiline = false;
    bool m_underlineOnHover = true;
    bool m_hovered = false;
};

} // namespace kestrova
