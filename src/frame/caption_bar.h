#pragma once
// The bar under the ribbon (command id 221), 28 pixels high in message-bar
// style: the information picture on its left, the address box (control 20001)
// at x 35, and the "이동" button (command 20002) on its right. The frame sets
// the address box's width; the bar keeps its own minimum small so the window
// can shrink freely.
#include <QWidget>

class QLabel;
class QToolButton;

namespace kestrova {

class CAddressCombo;

class CaptionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kId = 221;
    static constexpr int kHeight = 28;
    static constexpr int kAddressLeft = 35;
    static constexpr int kAddressTop = 4;
    static constexpr int kAddressInitialRight = 400;
    // The address box's height with its drop-down list.
    static constexpr int kAddressDropDownHeight = 400;

    explicit CaptionBar(QWidget *parent = nullptr);

    CAddressCombo *addressCombo() const { return m_combo; }
    QToolButton *goButton() const { return m_go; }
    QLabel *infoPicture() const { return m_picture; }
    // Width of the address box; its position stays.
    void SetAddressWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void goClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeGoButton();

    QLabel *m_picture = nullptr;
    CAddressCombo *m_combo = nullptr;
    QToolButton *m_go = nullptr;
};

} // namespace kestrova
