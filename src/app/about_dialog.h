#pragma once
#include <QDialog>

namespace kestrova {

// "Kestrova 정보": name, version and thanks.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};

} // namespace kestrova
