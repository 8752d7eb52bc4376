#pragma once
// The bar under the ribbon: the information picture, the address box and "이동".
#include <QToolBar>

namespace kestrova {

class CAddressCombo;

class CaptionBar : public QToolBar {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget *parent = nullptr);
    CAddressCombo *addressCombo() const { return m_combo; }

signals:
    void goClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CAddressCombo *m_combo = nullptr;
};

} // namespace kestrova
