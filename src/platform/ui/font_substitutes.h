#pragma once
// The program's texts name the Windows Korean faces ("굴림" for the address
// box). Where those faces are not installed, Qt is told to draw them with an
// installed Korean font instead (NanumGothic from fonts-nanum first).
#include <QString>

namespace kestrova {

// Adds the substitutions; call once after the QApplication exists. Returns the
// font now used for "굴림", or an empty text when no Korean font is installed.
QString InstallKoreanFontSubstitutes();

} // namespace kestrova
