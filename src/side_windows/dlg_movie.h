#pragma once
// The broadcast pop-up: a borderless window that plays a live-streaming
// site's player page, sized from the player address. Several can be open at
// once; each deletes itself when it closes (its "X" button, or its owner going).
#include <QString>

#include "side_windows/bordered_popup.h"

class QPushButton;

namespace kestrova {

class CExp1;

class CDlgMovie : public BorderedPopup {
    Q_OBJECT
public:
    // `parentView` is the tab that found the link; the pop-up belongs to its
    // main window, which it floats over.
    explicit CDlgMovie(QWidget *parentView);

    void SetURL(const QString &url) { m_strURL = url; }
    // Lays the window out as its template, then sizes and loads it from the address.
    void Create();

    CExp1 *browser() const { return m_explorer; }
    QPushButton *closeButton() const { return m_btnClose; }

    QString m_strURL;

private:
    void OnInitDialog();

    CExp1 *m_explorer = nullptr;
    QPushButton *m_btnClose = nullptr;
};

} // namespace kestrova
