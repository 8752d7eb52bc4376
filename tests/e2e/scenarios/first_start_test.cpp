// Scenario: the very first start, with no settings and no files.
#include <QFile>

#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

using E2eFirstStart = E2eTest;

TEST_F(E2eFirstStart, BlueLookOneTabOnThePortalAndTheLookWritten)
{
    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_FALSE(QFile::exists(SettingsFilePath(s.configHome())));
    ASSERT_EQ(s.launch(), QString());

    // One tab, on the portal's home page.
    auto page = s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); });
    ASSERT_TRUE(page);
    ASSERT_TRUE(s.waitForScript(*page, QStringLiteral("document.readyState === 'complete' && !!document.querySelector('h1')")));
    EXPECT_EQ(s.pages().size(), 1);
    QList<AccessibleNode> tabs;
    ASSERT_TRUE(WaitUntil(
        [&] {
            tabs.clear();
            for (const AccessibleNode &n : s.widgets())
                if (n.role == QLatin1String("page tab") && n.shown())
                    tabs << n;
            return tabs.size() == 1 && tabs.first().name == QStringLiteral("포털");
        }));
    EXPECT_EQ(s.addressText().value_or(QString()), s.forum().portalHomeUrl());

    // The look: 215, written during window creation.
    EXPECT_EQ(ReadWorkspaceSettings(s.configHome()).value(QStringLiteral("ApplicationLook"), -1), 215);

    // The Office 2007 blue frame: the strip above the category tabs is a light blue.
    const QRect window = s.mainWindowRect();
    const QImage shot = s.grab();
    ASSERT_FALSE(shot.isNull());
    const QColor strip = shot.pixelColor(window.x() + window.width() / 2, window.y() + 12);
    EXPECT_GE(strip.blue(), 240) << strip.name().toStdString();
    EXPECT_LT(strip.red(), strip.green()) << strip.name().toStdString();
    EXPECT_LT(strip.green(), strip.blue()) << strip.name().toStdString();
    s.screenshot(QStringLiteral("first-start"));

    // Ending the program writes the (empty) deny list; nothing else was made up.
    ASSERT_TRUE(s.terminate());
    const std::optional<QStringList> denied = ReadDenyListFile(s.dataDir());
    ASSERT_TRUE(denied.has_value());
    EXPECT_TRUE(denied->isEmpty());
}

} // namespace
} // namespace kestrova::e2e
