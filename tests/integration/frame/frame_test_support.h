#pragma once
// Helpers for tests that build the main frame.
#include <QString>
#include <memory>

namespace kestrova {
class CKestrovaApp;
class CMainFrame;
}

namespace kestrova::test {

// The file the settings store writes (under $XDG_CONFIG_HOME).
QString SettingsFilePath();
// The raw text of the settings file.
QString SettingsFileText();
// Writes one integer setting straight into the store's file, as an earlier run would have.
void StoreSetting(const QString &name, int value);
// The data directory of this test process ($KESTROVA_DATA_DIR).
QString DataDir();

// An application object and a main frame whose window was created.
struct FrameFixture {
    std::unique_ptr<CKestrovaApp> app;
    CMainFrame *frame = nullptr;
    FrameFixture();
    ~FrameFixture();
};

} // namespace kestrova::test
