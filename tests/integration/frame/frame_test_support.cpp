/*
 * Gives frame tests direct access to the program's settings file, and a fixture that builds an
 * application with a loaded main frame.
 */
#include "frame_test_support.h"

#include <QFile>
#include <QSettings>

#include "app/kestrova_app.h"
#include "frame/main_frame.h"
#include "test_environment.h"

namespace kestrova::test {

namespace {
QSettings rawSettings()
{
    // Each call builds a new store with the same organization and application names, so every
    // helper uses one per-user file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("로컬 응용 프로그램 마법사에서 생성된 응용 프로그램"),
                     QStringLiteral("Kestrova"));
}
} // namespace

QString SettingsFilePath()
{
    return rawSettings().fileName();
}

QString SettingsFileText()
{
    return QString::fromUtf8(ReadFileBytes(SettingsFilePath()));
}

void StoreSetting(const QString &name, int value)
{
    QSettings s = rawSettings();
    s.setValue(QStringLiteral("Workspace/") + name, value);
    // Flushed here so the value is on disk before a frame reads it.
    s.sync();
}

QString DataDir()
{
    return QString::fromLocal8Bit(qgetenv("KESTROVA_DATA_DIR"));
}

FrameFixture::FrameFixture()
    : app(std::make_unique<CKestrovaApp>())
{
    frame = new CMainFrame(app->workspace(), &app->favorites());
    frame->LoadFrame();
}

FrameFixture::~FrameFixture()
{
    // Closed before deletion, while app, destroyed after this body, still exists.
    if (frame) {
        frame->close();
        delete frame;
    }
}

} // namespace kestrova::test
