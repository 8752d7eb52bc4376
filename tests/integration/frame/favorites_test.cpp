// The favorites tree read from real folders and shortcut files: order, names,
// ids, URLs, icons shared by extension part, the menu built from it, and bad
// folders (missing, a file in its place, loops, deep nesting, garbage files).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/favorites_manager.h"
#include "platform/ui/shell_folders.h"
#include "platform/ui/system_icons.h"
#include "test_environment.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

QByteArray shortcut(const QString &url)
{
    return "[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n";
}

// ASSERT_TRUE inside a void helper ends only this helper on failure, not the calling test, so the
// test goes on and fails later on missing entries. The body is written whatever the suffix, so
// .lnk and .txt files below hold a URL too.
void writeShortcut(const QString &path, const QString &url)
{
    ASSERT_TRUE(WriteFileBytes(path, shortcut(url))) << path.toStdString();
}

// Only direct children, in tree order, without recursion, so tests can compare the order the
// manager chose.
QStringList childNames(const CFavorit &node)
{
    QStringList names;
    for (const auto &child : node.children)
        names << child->name;
    return names;
}

// The desktop's icon lookup, counted.
struct CountingLookup {
    // Every path handed to the lookup, in call order, with repeats kept, so a skipped ask shows up
    // as a missing entry.
    QStringList asked;
    // The returned function captures this, so the struct must outlive any manager holding it; the
    // test declares the counter before the manager so it is destroyed after it.
    CFavoritesManager::IconLookup wrap()
    {
        return [this](const QString &path) {
            asked << path;
            // Passes the real system index through, so cached results can be compared with what
            // the desktop returns.
            return SystemImageList::instance().FileIconIndex(path);
        };
    }
};

TEST(FavoritesTest, FoldersGroupWhereTheFirstOneWent)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-order"));
    QDir(dir).mkpath(QStringLiteral("B"));
    writeShortcut(dir + QStringLiteral("/C.url"), QStringLiteral("http://c.example/"));
    QDir(dir).mkpath(QStringLiteral("D"));
    writeShortcut(dir + QStringLiteral("/A.url"), QStringLiteral("http://a.example/"));
    writeShortcut(dir + QStringLiteral("/E.url"), QStringLiteral("http://e.example/"));

    CFavoritesManager manager;
    // The folder is read as A.url, B, C.url, D, E.url; B goes after A (the end so far), C is
    // appended, then D lands right after B and E is appended.
    ASSERT_TRUE(manager.LoadFavoritesFrom(dir));
    // Listed A.url, B, C.url, D, E.url: the first folder goes to the end of
    // what was read so far, the next folder right after it.
    EXPECT_EQ(childNames(manager.root()), (QStringList{"A", "B", "D", "C", "E"}));

    // With no shortcut read before it, B goes to position 0, C.url is appended, and D goes right
    // after B, giving B, D, C.
    const QString plain = MakeTempDir(QStringLiteral("fav-bdc"));
    QDir(plain).mkpath(QStringLiteral("B"));
    writeShortcut(plain + QStringLiteral("/C.url"), QStringLiteral("http://c.example/"));
    QDir(plain).mkpath(QStringLiteral("D"));
    CFavoritesManager second;
    second.LoadFavoritesFrom(plain);
    EXPECT_EQ(childNames(second.root()), (QStringList{"B", "D", "C"}));
}

TEST(FavoritesTest, ShortcutFilesAreTakenWhateverTheCaseOfTheirSuffix)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-case"));
    writeShortcut(dir + QStringLiteral("/Lower.url"), QStringLiteral("http://lower.example/"));
    writeShortcut(dir + QStringLiteral("/Upper.URL"), QStringLiteral("http://upper.example/"));
    writeShortcut(dir + QStringLiteral("/Mixed.Url"), QStringLiteral("http://mixed.example/"));
    writeShortcut(dir + QStringLiteral("/Link.lnk"), QStringLiteral("http://lnk.example/"));
    writeShortcut(dir + QStringLiteral("/notes.txt"), QStringLiteral("http://txt.example/"));
    writeShortcut(dir + QStringLiteral("/한글 즐겨찾기.url"), QStringLiteral("http://korean.example/"));

    CFavoritesManager manager;
    manager.LoadFavoritesFrom(dir);
    // .lnk and .txt files are left out even though they hold a URL; names lose the suffix whatever
    // its case, and the Hangul name sorts after the Latin ones.
    EXPECT_EQ(childNames(manager.root()), (QStringList{"Lower", "Mixed", "Upper", "한글 즐겨찾기"}));
    // Ids start at 3584 and follow the listed order, so Mixed gets 3585 and the Hangul entry 3587.
    EXPECT_EQ(manager.FindURL(3584), QStringLiteral("http://lower.example/"));
    EXPECT_EQ(manager.FindURL(3586), QStringLiteral("http://upper.example/"));
    EXPECT_EQ(manager.FindURL(3587), QStringLiteral("http://korean.example/"));
    // Both 0 and the first unused id find nothing and give an empty string.
    EXPECT_EQ(manager.FindURL(0), QString());
    EXPECT_EQ(manager.FindURL(3588), QString());
    // One past the last id given: 3584 + 4 shortcuts = 3588.
    EXPECT_EQ(manager.nextCommandId(), 3588);
}

TEST(FavoritesTest, IdsRunOnPastTheRoutedRange)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-many"));
    // Zero-padding the number to four digits makes name order match numeric order, so children[i]
    // is site i.
    for (int i = 0; i < 1000; ++i)
        writeShortcut(dir + QStringLiteral("/s%1.url").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("http://site%1.example/page.html").arg(i));
    CFavoritesManager manager;
    manager.LoadFavoritesFrom(dir);
    ASSERT_EQ(manager.root().children.size(), 1000u);
    EXPECT_EQ(manager.root().children[0]->commandId, 3584);
    // 3584 + 511 = 4095, the last of the 512 routed ids 3584..4095.
    EXPECT_EQ(manager.root().children[511]->commandId, 4095);
    // The 513th shortcut's id lies outside the 512 routed ids.
    EXPECT_EQ(manager.root().children[512]->commandId, 4096);
    EXPECT_EQ(manager.FindURL(4096), QStringLiteral("http://site512.example/page.html"));
    // 3584 + 1000 shortcuts = 4584; ids keep counting past the routed range.
    EXPECT_EQ(manager.nextCommandId(), 4584);

    QMenu menu;
    ASSERT_TRUE(manager.root().BuildMenu(&menu));
    ASSERT_EQ(menu.actions().size(), 1000);
    // Each shortcut's action carries its command id as data.
    EXPECT_EQ(menu.actions().at(512)->data().toInt(), 4096);
    // Items past the routed range have no picture of their own.
    EXPECT_TRUE(manager.MenuItemIcon(menu.actions().at(512)).isNull());
    // The last routed id still gets its picture.
    EXPECT_FALSE(manager.MenuItemIcon(menu.actions().at(511)).isNull());
}

TEST(FavoritesTest, TheDesktopIsAskedOncePerExtensionPart)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-icons"));
    writeShortcut(dir + QStringLiteral("/a.url"), QStringLiteral("http://first.example.com"));
    writeShortcut(dir + QStringLiteral("/b.url"), QStringLiteral("http://second.example.com"));
    writeShortcut(dir + QStringLiteral("/c.url"), QStringLiteral("http://third.example.net"));
    writeShortcut(dir + QStringLiteral("/d.url"), QStringLiteral("http://fourth.example.COM"));
    CountingLookup counter;
    CFavoritesManager manager;
    manager.SetIconLookup(counter.wrap());
    manager.LoadFavoritesFrom(dir);
    // The folder itself, then ".com", ".net" and ".COM" (the key keeps its case).
    EXPECT_EQ(counter.asked, (QStringList{dir, dir + QStringLiteral("/a.url"), dir + QStringLiteral("/c.url"),
                                          dir + QStringLiteral("/d.url")}));
    EXPECT_EQ(manager.cachedIconKeys(), 3);
    const auto &c = manager.root().children;
    // b.url's URL ends in ".com" like a.url's, so its index comes from the cache without asking
    // the desktop.
    EXPECT_EQ(c[0]->iconIndex, c[1]->iconIndex);
    EXPECT_GE(c[0]->iconIndex, 0);
    // Looks the command id up and returns the iconIndex stored on that node.
    EXPECT_EQ(manager.IconForCommand(c[1]->commandId), c[0]->iconIndex);
    EXPECT_TRUE(manager.hasImageList());
    EXPECT_EQ(manager.iconSize(), QSize(16, 16));
    // The folder icon is the first lookup made, for the Favorites folder path itself.
    EXPECT_EQ(manager.folderIcon(), SystemImageList::instance().FileIconIndex(dir));
}

TEST(FavoritesTest, NoIconFromTheDesktopGivesIconZeroAndIsNotKept)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-noicon"));
    writeShortcut(dir + QStringLiteral("/a.url"), QStringLiteral("http://x.example.org"));
    writeShortcut(dir + QStringLiteral("/b.url"), QStringLiteral("http://y.example.org"));
    int asked = 0;
    CFavoritesManager manager;
    // The lambda captures the counter by reference; it lives until the end of the test, past every
    // call.
    manager.SetIconLookup([&asked](const QString &) {
        ++asked;
        return -1;
    });
    manager.LoadFavoritesFrom(dir);
    EXPECT_EQ(asked, 3); // the folder, and each shortcut again since nothing was kept
    EXPECT_EQ(manager.root().children[0]->iconIndex, 0);
    EXPECT_EQ(manager.root().children[1]->iconIndex, 0);
    EXPECT_EQ(manager.cachedIconKeys(), 0);
    // Without the folder's icon there is no image list: no pictures in the menu.
    EXPECT_FALSE(manager.hasImageList());
    QMenu menu;
    manager.root().BuildMenu(&menu);
    EXPECT_TRUE(manager.MenuItemIcon(menu.actions().at(0)).isNull());
}

TEST(FavoritesTest, UrlExtensionPart)
{
    // The part runs from the last dot to the end, but is empty when a slash comes after that dot
    // (trailing slash, or a dotted path segment). A backslash path still yields ".txt", an empty
    // URL gives "", and a URL with no slash at all keeps its last dotted part.
    const std::pair<const char *, const char *> cases[] = {
        {"http://www.example.com", ".com"},
        {"http://www.example.com/", ""},
        {"http://host/path/page.html", ".html"},
        {"http://host/a.b/c", ""},
        {"file:///C:\\Docs\\read.me.txt", ".txt"},
        {"", ""},
        {"noslash.dots.here", ".here"},
    };
    for (const auto &[url, part] : cases)
        EXPECT_EQ(CFavoritesManager::UrlExtensionPart(QString::fromUtf8(url)), QString::fromUtf8(part)) << url;
    // The tail after "x" is a dot plus 400 letters, 401 characters; only 255 come back.
    const QString longTail = QStringLiteral("http://h/x.") + QString(400, QLatin1Char('a'));
    EXPECT_EQ(CFavoritesManager::UrlExtensionPart(longTail).size(), 255);
}

TEST(FavoritesTest, MenuMirrorsTheTreeWithFolderPictures)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-menu"));
    QDir(dir).mkpath(QStringLiteral("Outer/Inner"));
    writeShortcut(dir + QStringLiteral("/Outer/Inner/deep.url"), QStringLiteral("http://deep.example/x.html"));
    QDir(dir).mkpath(QStringLiteral("Empty"));
    writeShortcut(dir + QStringLiteral("/top.url"), QStringLiteral("http://top.example/"));

    CFavoritesManager manager;
    manager.LoadFavoritesFrom(dir);
    QMenu menu;
    ASSERT_TRUE(manager.root().BuildMenu(&menu));
    const QList<QAction *> items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Empty"));
    ASSERT_NE(items[0]->menu(), nullptr);
    EXPECT_TRUE(items[0]->menu()->actions().isEmpty());
    EXPECT_EQ(items[1]->text(), QStringLiteral("Outer"));
    ASSERT_NE(items[1]->menu(), nullptr);
    EXPECT_EQ(items[2]->text(), QStringLiteral("top"));
    // Ids follow the walk: Empty holds nothing, Outer/Inner/deep.url is reached before top.url, so
    // deep gets 3584 and top 3585.
    EXPECT_EQ(items[2]->data().toInt(), 3585);
    // value(0) gives nullptr on an empty list, so the assert below stops the test instead of
    // dereferencing.
    QAction *inner = items[1]->menu()->actions().value(0);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->menu(), nullptr);
    EXPECT_EQ(inner->menu()->actions().value(0)->data().toInt(), 3584);
    EXPECT_EQ(manager.FindURL(3584), QStringLiteral("http://deep.example/x.html"));

    // A folder holding only folders with shortcuts shows the folder picture; an empty one none.
    ASSERT_TRUE(manager.hasImageList());
    const QIcon folderIcon = manager.icon(manager.folderIcon());
    EXPECT_FALSE(folderIcon.isNull());
    // Outer holds no shortcut itself, only Inner with one, yet shows the same QIcon as the folder
    // picture, as the equal cache keys show.
    EXPECT_EQ(manager.MenuItemIcon(items[1]).cacheKey(), folderIcon.cacheKey());
    EXPECT_TRUE(manager.MenuItemIcon(items[0]).isNull());
    EXPECT_FALSE(manager.MenuItemIcon(items[2]).isNull());
    // Folder nodes carry the folder icon; shortcuts their own.
    EXPECT_EQ(manager.root().children[0]->iconIndex, manager.folderIcon());
}

TEST(FavoritesTest, ShortcutsWithoutAUsableUrl)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-bad"));
    ASSERT_TRUE(WriteFileBytes(dir + QStringLiteral("/nourl.url"), "[InternetShortcut]\r\nIconIndex=0\r\n"));
    // The length is given explicitly, so the leading NUL byte and everything after it are written.
    ASSERT_TRUE(WriteFileBytes(dir + QStringLiteral("/garbage.url"), QByteArray("\x00\xff\xfe[\x01=\x02\n", 8)));
    ASSERT_TRUE(WriteFileBytes(dir + QStringLiteral("/empty.url"), QByteArray()));
    // Lowercase section and key, spaces round '=' and bare LF line ends are still read as a URL.
    ASSERT_TRUE(WriteFileBytes(dir + QStringLiteral("/lower.url"), "[internetshortcut]\nurl = http://case.example/\n"));
    ASSERT_TRUE(WriteFileBytes(dir + QStringLiteral("/long.url"),
                               "[InternetShortcut]\r\nURL=http://long.example/" + QByteArray(5000, 'x') + "\r\n"));
    ASSERT_TRUE(WriteFileBytes(dir + QStringLiteral("/.url"), shortcut(QStringLiteral("http://noname.example/"))));
    // A pipe named like a shortcut is not read (reading it would wait forever).
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QStringLiteral("/pipe.url")).constData(), 0600), 0);
    // A folder named like a shortcut is a folder.
    QDir(dir).mkpath(QStringLiteral("folder.url"));

    CFavoritesManager manager;
    ASSERT_TRUE(manager.LoadFavoritesFrom(dir));
    // ".url" leaves an empty name that sorts first, the pipe is absent, and folder.url keeps its
    // full name as the first folder read.
    EXPECT_EQ(childNames(manager.root()), (QStringList{"", "empty", "folder.url", "garbage", "long", "lower", "nourl"}));
    const auto &c = manager.root().children;
    EXPECT_EQ(c[0]->url, QStringLiteral("http://noname.example/"));
    EXPECT_TRUE(c[1]->url.isEmpty());
    // An empty file still counts as a shortcut, only without a URL.
    EXPECT_TRUE(c[1]->isShortcut());
    EXPECT_FALSE(c[2]->isShortcut());
    EXPECT_TRUE(c[3]->url.isEmpty());
    // At most 2047 characters are kept of a URL.
    EXPECT_EQ(c[4]->url.size(), 2047);
    EXPECT_TRUE(c[4]->url.startsWith(QStringLiteral("http://long.example/xxx")));
    EXPECT_EQ(c[5]->url, QStringLiteral("http://case.example/"));
    // A section with no URL key gives an empty URL, just like the garbage bytes.
    EXPECT_TRUE(c[6]->url.isEmpty());
}

TEST(FavoritesTest, LinkLoopsAndDeepNestingEnd)
{
    const QString dir = MakeTempDir(QStringLiteral("fav-loop"));
    QDir(dir).mkpath(QStringLiteral("Sub"));
    writeShortcut(dir + QStringLiteral("/Sub/in.url"), QStringLiteral("http://in.example/"));
    // Sub/up points back at the Favorites folder itself.
    ASSERT_EQ(::symlink(QFile::encodeName(dir).constData(), QFile::encodeName(dir + QStringLiteral("/Sub/up")).constData()), 0);
    QString deep = dir + QStringLiteral("/Deep");
    // Sixty nested folders, d0..d59, under Deep, to run past the depth bound.
    for (int i = 0; i < 60; ++i)
        deep += QStringLiteral("/d%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    writeShortcut(deep + QStringLiteral("/bottom.url"), QStringLiteral("http://bottom.example/"));

    CFavoritesManager manager;
    ASSERT_TRUE(manager.LoadFavoritesFrom(dir));
    ASSERT_EQ(childNames(manager.root()), (QStringList{"Deep", "Sub"}));
    const CFavorit &sub = *manager.root().children[1];
    EXPECT_EQ(childNames(sub), (QStringList{"in", "up"}));
    // The loop's folder is listed but not walked again.
    EXPECT_FALSE(sub.children[1]->isShortcut());
    EXPECT_TRUE(sub.children[1]->children.empty());
    EXPECT_EQ(manager.FindURL(3584), QStringLiteral("http://in.example/"));
    // Nesting is followed to a bounded depth only.
    int depth = 0;
    const CFavorit *node = manager.root().children[0].get();
    while (!node->children.empty()) {
        node = node->children[0].get();
        ++depth;
    }
    // The chain from Deep stops one short of kMaxDepth, with no node holding bottom.url.
    EXPECT_EQ(depth, CFavoritesManager::kMaxDepth - 1);
    // Only in.url got an id: 3584 + 1. bottom.url lies below the bound and the loop gave no second
    // in.url.
    EXPECT_EQ(manager.nextCommandId(), 3585);
}

TEST(FavoritesTest, FolderThatCannotBeListedGivesAnEmptyTree)
{
    CFavoritesManager missing;
    // A path that does not exist still loads successfully, with an empty tree and no image list.
    EXPECT_TRUE(missing.LoadFavoritesFrom(MakeTempDir(QStringLiteral("fav-none")) + QStringLiteral("/absent")));
    EXPECT_TRUE(missing.root().children.empty());
    EXPECT_FALSE(missing.hasImageList());

    const QString file = MakeTempDir(QStringLiteral("fav-file")) + QStringLiteral("/Favorites");
    ASSERT_TRUE(WriteFileBytes(file, "not a folder"));
    CFavoritesManager notAFolder;
    // A plain file where the folder should be is treated like an unlistable folder: success and no
    // children.
    EXPECT_TRUE(notAFolder.LoadFavoritesFrom(file));
    EXPECT_TRUE(notAFolder.root().children.empty());
    QMenu menu;
    EXPECT_TRUE(notAFolder.root().BuildMenu(&menu));
    EXPECT_TRUE(menu.actions().isEmpty());
    // An empty tree builds into a menu successfully, but a null menu makes BuildMenu return false.
    EXPECT_FALSE(notAFolder.root().BuildMenu(nullptr));
}

TEST(FavoritesTest, FolderNamedByTheEnvironmentOrTheUserDirsFile)
{
    const QString chosen = MakeTempDir(QStringLiteral("fav-env"));
    writeShortcut(chosen + QStringLiteral("/env.url"), QStringLiteral("http://env.example/"));
    // With this variable set, LoadFavorites() reads from it instead of the user's folder, and
    // folderPath() reports it.
    qputenv("KESTROVA_FAVORITES_DIR", QFile::encodeName(chosen));
    CFavoritesManager fromEnvironment;
    ASSERT_TRUE(fromEnvironment.LoadFavorites());
    EXPECT_EQ(fromEnvironment.folderPath(), chosen);
    EXPECT_EQ(fromEnvironment.FindURL(3584), QStringLiteral("http://env.example/"));
    // Unset so later lookups fall back to HOME and the user-dirs file.
    qunsetenv("KESTROVA_FAVORITES_DIR");

    // The desktop's user-dirs file, with $HOME in the value.
    const QString home = MakeTempDir(QStringLiteral("fav-home"));
    // Kept so HOME can be put back at the end of the test.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    // The user-dirs file goes under XDG_CONFIG_HOME as set in the test environment; the lookup
    // reads it from there.
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_TRUE(WriteFileBytes(config + QStringLiteral("/user-dirs.dirs"),
                               "# written by hand\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_FAVORITES_DIR=\"$HOME/My Links\"\n"));
    // The XDG_FAVORITES_DIR line is picked out among the others, and $HOME becomes the temporary
    // home.
    EXPECT_EQ(UserShellFolder(QStringLiteral("Favorites")).value_or(QString()), home + QStringLiteral("/My Links"));
    // With the file removed, the lookup has no entry and falls back to Favorites in the home
    // folder.
    QFile::remove(config + QStringLiteral("/user-dirs.dirs"));
    // Nothing set: "Favorites" in the home folder.
    EXPECT_EQ(UserShellFolder(QStringLiteral("Favorites")).value_or(QString()), home + QStringLiteral("/Favorites"));
    qputenv("HOME", savedHome);
}

TEST(FavoritesTest, EnvironmentStringsExpand)
{
    qputenv("KESTROVA_TEST_PART", "links");
    qunsetenv("KESTROVA_TEST_UNSET");
    // Three forms expand: %NAME%, ${NAME} and bare $NAME.
    EXPECT_EQ(ExpandEnvironmentStrings(QStringLiteral("/a/%KESTROVA_TEST_PART%/b")), QStringLiteral("/a/links/b"));
    // The braces end the name, so a letter can follow directly: "${...}x" becomes "linksx".
    EXPECT_EQ(ExpandEnvironmentStrings(QStringLiteral("/a/${KESTROVA_TEST_PART}x")), QStringLiteral("/a/linksx"));
    EXPECT_EQ(ExpandEnvironmentStrings(QStringLiteral("$KESTROVA_TEST_PART/c")), QStringLiteral("links/c"));
    // Unset names are left exactly as written, in both the % and $ forms.
    EXPECT_EQ(ExpandEnvironmentStrings(QStringLiteral("%KESTROVA_TEST_UNSET%/$KESTROVA_TEST_UNSET")),
              QStringLiteral("%KESTROVA_TEST_UNSET%/$KESTROVA_TEST_UNSET"));
    // A lone percent sign with no closing one stays as it is.
    EXPECT_EQ(ExpandEnvironmentStrings(QStringLiteral("100% sure")), QStringLiteral("100% sure"));
}

} // namespace
