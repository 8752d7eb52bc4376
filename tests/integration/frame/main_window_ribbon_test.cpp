// The ribbon of the running program: what it holds, in which order, with
// which texts, pictures and tooltips; the commands its elements send; its
// check boxes and radio marks following the settings; the favorites button.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include "app/kestrova_app.h"
#include "demo_forum.h"
#include "frame/caption_bar.h"
#include "frame/main_frame.h"
#include "main_window_fixture.h"
#include "platform/settings_store.h"
#include "platform/ui/ribbon_application_menu.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_elements.h"
#include "platform/ui/ribbon_panel.h"
#include "platform/ui/visual_manager.h"
#include "res/resource.h"
#include "view/kestrova_view.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Reads the workspace settings file as UTF-8 text. If the file cannot be opened it returns an
// empty string, so a contains() check on a key such as "ApplicationLook=215" fails cleanly.
QString settingsText()
{
    QFile file(WorkspaceSettingsFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One row of a panel's expected contents, matched by position against RibbonPanel::elements().
// checkPanel compares the command id, label and tooltip of every row, and the image indexes and
// size only for buttons.
struct Expected {
    int id;
    const char16_t *text;
    // Index into the category's small image list. -1 means the element must have no small icon at
    // all; any index of 0 or more must give a non-null icon.
    int small;
    // Index into the category's large image list, or -1 when the element has no large picture.
    int large;
    char kind; // 'L' large button, 's' small button, 'c' check box
    // A null pointer means the element's tooltip must be empty; it does not mean the tooltip goes
    // unchecked.
    const char16_t *tip;
};

using ExpectedPanel = std::vector<Expected>;

// Walks the panel's elements and the expected rows side by side. Check boxes get only the id, text
// and tooltip checks. Every other element must be a RibbonButton, whose images, mode and icon are
// then compared too.
void checkPanel(const RibbonPanel *panel, const ExpectedPanel &expected)
{
    const QList<RibbonElement *> elements = panel->elements();
    // A count mismatch stops only this helper, since ASSERT returns from the void function. The
    // calling test goes on to its next panel, and the panel name in the message shows which panel
    // failed.
    ASSERT_EQ(size_t(elements.size()), expected.size()) << panel->name().toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected &e = expected[i];
        RibbonElement *element = elements[int(i)];
        // Every failure in this iteration is labelled with the expected text, so a bad row can be
        // found without counting positions.
        SCOPED_TRACE(QString::fromUtf16(e.text).toStdString());
        EXPECT_EQ(element->id(), e.id);
        EXPECT_EQ(element->text(), QString::fromUtf16(e.text));
        EXPECT_EQ(element->toolTipText(), e.tip ? QString::fromUtf16(e.tip) : QString());
        // Check boxes carry no image indexes or button mode, so the rest of the loop body is
        // skipped for them.
        if (e.kind == 'c') {
            EXPECT_NE(dynamic_cast<RibbonCheckBox *>(element), nullptr);
            continue;
        }
        auto *button = dynamic_cast<RibbonButton *>(element);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->smallImageIndex(), e.small);
        EXPECT_EQ(button->largeImageIndex(), e.large);
        // 'L' must map exactly to RibbonButtonMode::Large, and 's' to any other mode. For example,
        // the stop row (small 14, large 11, 'L') must be a large button whose small icon is still
        // non-null.
        EXPECT_EQ(button->mode() == RibbonButtonMode::Large, e.kind == 'L');
        // Ties the index to the loaded picture. The deny-code row with small 11 needs a real icon,
        // while the check-box rows never reach this line.
        EXPECT_EQ(button->smallIcon().isNull(), e.small < 0);
    }
}

TEST_F(MainWindowTest, RibbonHoldsTheHomeCategoryInOrder)
{
    StartProgram();
    RibbonBar *ribbon = Ribbon();
    ASSERT_NE(ribbon, nullptr);
    // The ribbon is installed as the frame's menu widget, so it takes the place of a classic menu
    // bar.
    EXPECT_EQ(frame->menuWidget(), ribbon);
    ASSERT_EQ(ribbon->categories().size(), 1);
    RibbonCategory *home = ribbon->categories().first();
    EXPECT_EQ(home->name(), QStringLiteral("홈(&H)"));
    // The home category holds 15 small and 12 large pictures, and the large ones are 32 by 32.
    EXPECT_EQ(home->smallImages().count(), 15);
    EXPECT_EQ(home->largeImages().count(), 12);
    EXPECT_EQ(home->largeImages().imageSize(), QSize(32, 32));
    const QList<RibbonPanel *> panels = home->panels();
    ASSERT_EQ(panels.size(), 4);
    EXPECT_EQ(panels[0]->name(), QStringLiteral("동작"));
    EXPECT_EQ(panels[1]->name(), QStringLiteral("차단 리스트"));
    EXPECT_EQ(panels[2]->name(), QStringLiteral("즐겨찾기"));
    EXPECT_EQ(panels[3]->name(), QStringLiteral("보기"));

    // The action panel holds six large buttons in reading order. Only the stop button has a
    // tooltip.
    checkPanel(panels[0], {{32772, u"뒤로", 0, 2, 'L', nullptr},
                           {32805, u"앞으로", 0, 3, 'L', nullptr},
                           {32806, u"새로 고침", 0, 4, 'L', nullptr},
                           {32835, u"중지", 14, 11, 'L', u"읽고 있는 페이지나 게시판 목록을 그만 읽습니다. (Esc)"},
                           {57600, u"새탭 생성", 0, 5, 'L', nullptr},
                           {32812, u"최신 버젼", 0, 6, 'L', nullptr}});
    // The deny panel holds three large buttons, then three small ones. The small ones use small
    // images 11, 12 and 3 and have no large image (-1).
    checkPanel(panels[1],
               {{32782, u"차단 (해제)", 0, 7, 'L',
                 u"현재 보고있는 글을 작성한 아이디를 차단목록에 등록합니다.\r\n\r\n이미 차단되었을 경우에는 차단목록에서 삭제를 합니다."},
                {32781, u"차단 리스트", 0, 8, 'L', u"차단 목록에 있는 아이디키값을 봅니다."},
                {32787, u"최신 리스트", 0, 9, 'L',
                 u"차단 목록을 Tolva페이지에서 추가합니다.\r\n이 버튼으로 검색된 차단 리스트의 글을 클릭하면\r\n자동으로 차단 리스트가 추가됩니다.\r\n\r\n다른 사람이 갱신한 차단 리스트를 통해\r\n손쉽게 차단 리스트를 갱신 할 수 있습니다."},
                {32780, u"차단코드 추가", 11, -1, 's', u"수동으로 아이디키값을 등록합니다."},
                {32783, u"클립보드 복사", 12, -1, 's',
                 u"최신의 차단 리스트를 게시판에 등록할 때 유용한 기능입니다.\r\nTolva 게시판에 차단 리스트를 올리고 싶을 때,\r\n이 버튼을 눌러주시면 클립보드로 복사됩니다.\r\n\r\n클립보드로 복사된 차단 리스트는 Ctrl+V키를 눌러주시면\r\n붙여넣기가 되어 차단목록이 나열됩니다.\r\n글을 올리실때는 제목으로\r\n\"Kestrova 차단 리스트\"라고 올려주세요."},
                {32785, u"전체목록 삭제", 3, -1, 's', u"차단 목록의 아이디 모두를 삭제합니다."}});
    // The deny button offers a time; the shared-list button keeps the list.
    const auto menuOf = [this](int id) {
        // Collects (command id from the action's data, action text) for each drop-down entry. A
        // missing element or menu yields an empty list, so the comparison below fails with a
        // readable diff instead of crashing.
        QList<std::pair<int, QString>> items;
        if (RibbonButton *b = Element<RibbonButton>(id); b && b->dropDownMenu())
            for (QAction *action : b->dropDownMenu()->actions())
                items.push_back({action->data().toInt(), action->text()});
        return items;
    };
    // The last entry of the deny menu reuses the button's own id 32782, so picking it sends the
    // same command as the button.
    EXPECT_EQ(menuOf(32782), (QList<std::pair<int, QString>>{{32837, "1일 동안 차단"}, {32838, "7일 동안 차단"},
                                                             {32839, "30일 동안 차단"}, {32782, "영구 차단"}}));
    // The {0, ""} pair is the separator: an action without data converts to 0, and its text is
    // empty.
    EXPECT_EQ(menuOf(32787), (QList<std::pair<int, QString>>{{32787, "최신 리스트 찾기"}, {0, ""},
                                                             {32840, "이 리스트 구독"},
                                                             {32784, "마지막 가져오기 취소"}, {32786, "파일로 내보내기"},
                                                             {32836, "파일에서 가져오기"}}));
    // The large favorites button and the first site button share id 32788. All nine site buttons
    // are small and use small image 2.
    checkPanel(panels[2], {{32788, u"즐겨찾기", 0, 10, 'L', nullptr},
                           {32788, u"포털", 2, -1, 's', nullptr},
                           {32789, u"Tolva", 2, -1, 's', nullptr},
                           {32790, u"경향신문", 2, -1, 's', nullptr},
                           {32791, u"한겨레", 2, -1, 's', nullptr},
                           {32792, u"615TV", 2, -1, 's', nullptr},
                           {32793, u"오마이뉴스", 2, -1, 's', nullptr},
                           {32794, u"아프리카", 2, -1, 's', nullptr},
                           {32795, u"MBC", 2, -1, 's', nullptr},
                           {32796, u"자토방", 2, -1, 's', nullptr}});
    // The view panel holds one large button, five check boxes, and last a small button rather than
    // a check box.
    checkPanel(panels[3],
               {{32826, u"최신추천 베스트", 0, 0, 'L', nullptr},
                {59393, u"상태창보기", -1, -1, 'c', nullptr},
                {221, u"주소창보기", -1, -1, 'c', nullptr},
                {32808, u"새창시새탭", -1, -1, 'c', nullptr},
                {32814, u"토론방이 안보일때", -1, -1, 'c',
                 u"자유토론, 정치토론등 Tolva 토론방이 나오지 않을 경우 체크해주세요.\r\n\r\n토론방이 정상적으로 나올 때, 체크를 하면 오히려 속도가 느려질 수 있습니다."},
                {32816, u"차단시 글씨 흰색", -1, -1, 'c',
                 u"체크하게 되면, 차단글은 완전한 흰색으로 나오게 됩니다.\r\n배경이 흰색이므로 글씨가 전혀 안띄게 되지만 클릭은 가능합니다."},
                {32818, u"아프리카 방송보기", -1, -1, 's',
                 u"아프리카 방송을 봅니다. \r\nKestrova 위에 떠있는 상태로 나오기 때문에 웹서핑 하면서\r\n편리하게 볼 수 있습니다."}});
    // The two large buttons that always stay large.
    EXPECT_TRUE(dynamic_cast<RibbonButton *>(panels[2]->elements()[0])->alwaysLarge());
    EXPECT_TRUE(dynamic_cast<RibbonButton *>(panels[3]->elements()[0])->alwaysLarge());
    // Collapsed icons come from the panel strip (27, 0, 0, 7).
    EXPECT_FALSE(panels[0]->collapsedIcon().isNull());
}

// The ribbon greys what the frame cannot do: the commands that act on a tab
// while none is open. They send nothing then, and come back with a tab.
TEST_F(MainWindowTest, RibbonGreysTheTabCommandsWhileNoTabIsOpen)
{
    // StartProgram opens the window with one tab, so all tab commands start out enabled.
    StartProgram();
    // (Back and forward follow the tab's history, which is empty here.)
    const int tabCommands[] = {res::ID_REFRESH,
                               res::ID_LATEST_VERSION,  res::ID_DENY_ADD_CODE, res::ID_DENY_FIND_SHARED,
                               res::ID_SITE_2,          res::ID_SITE_9,       res::ID_RECOM_BEST,
                               res::ID_BROADCAST_SEARCH};
    // Commands that act on the frame or the workspace. These must stay enabled after the last tab
    // is closed.
    const int frameCommands[] = {res::ID_FILE_NEW, res::ID_USE_NEW_TAB, res::ID_WHOLE_WHITE, res::ID_USE_WEB_FILTER};
    // Reads the enabled state of the element's widget, which is what the reader sees, rather than
    // asking the frame. A missing element is reported and counts as disabled.
    const auto shownEnabled = [this](int id) {
        RibbonElement *element = Element<RibbonElement>(id);
        EXPECT_NE(element, nullptr) << id;
        return element && element->widget()->isEnabled();
    };
    // This is the baseline with one tab open. Without it, a command that was never enabled would
    // pass the greyed check below.
    for (int id : tabCommands)
        EXPECT_TRUE(shownEnabled(id)) << id;

    // Closes the only tab. The frame empties childFrames later, so the test waits for it.
    frame->OnCommand(res::ID_FILE_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return frame->childFrames().isEmpty(); }));
    // The fixture's view belonged to the closed tab; clearing it keeps the rest of the test from
    // reaching it.
    view = nullptr;
    // The ribbon updates its enabled states after the tab goes away, so each id is polled rather
    // than read once.
    for (int id : tabCommands)
        EXPECT_TRUE(WaitUntil([&] { return !shownEnabled(id); })) << id;
    for (int id : frameCommands)
        EXPECT_TRUE(shownEnabled(id)) << id;
    // The favorites button shares the first site's id but only opens its menu.
    EXPECT_TRUE(shownEnabled(res::ID_SITE_1));
    // Records every command the ribbon sends from here on. An empty spy after the click shows that
    // the greyed button sent nothing.
    QSignalSpy sent(Ribbon(), &RibbonBar::commandTriggered);
    QTest::mouseClick(Element<RibbonElement>(res::ID_GO_BACK)->widget(), Qt::LeftButton);
    EXPECT_TRUE(sent.isEmpty());

    // A new tab must enable every tab command again, which shows the greying follows the tab count
    // and is not permanent.
    frame->OnCommand(res::ID_FILE_NEW);
    ASSERT_NE(frame->activeView(), nullptr);
    for (int id : tabCommands)
        EXPECT_TRUE(WaitUntil([&] { return shownEnabled(id); })) << id;
}

TEST_F(MainWindowTest, ApplicationButtonMenuAndTheRightOfTheTabs)
{
    StartProgram();
    RibbonBar *ribbon = Ribbon();
    RibbonApplicationButton *button = ribbon->applicationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(45, 45));
    EXPECT_EQ(button->ribbonText(), QStringLiteral("\nf"));
    EXPECT_EQ(button->toolTipText(), QStringLiteral("파일"));
    EXPECT_EQ(button->picture().size(), QSize(32, 32));

    RibbonApplicationMenu *menu = ribbon->applicationMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name(), QStringLiteral("파일"));
    const QList<RibbonElement *> items = menu->items();
    // Rows are (id, text, small index, large index). An id of -1 marks the separator, which the
    // menu's item list holds as nullptr.
    const std::vector<std::tuple<int, QString, int, int>> expected = {
        {57600, QStringLiteral("새로 만들기(&N)"), 0, 0},
        {57601, QStringLiteral("열기(&O)..."), 1, 1},
        {57603, QStringLiteral("저장(&S)"), 2, 2},
        {57604, QStringLiteral("다른 이름으로 저장(&A)..."), 3, 3},
        {57607, QStringLiteral("인쇄"), 6, 6},
        {-1, QString(), 0, 0},
        {57602, QStringLiteral("닫기(&C)"), 9, 9},
    };
    ASSERT_EQ(size_t(items.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto &[id, text, small, large] = expected[i];
        if (id < 0) {
            EXPECT_EQ(items[int(i)], nullptr); // the separator
            continue;
        }
        ASSERT_NE(items[int(i)], nullptr);
        EXPECT_EQ(items[int(i)]->id(), id);
        EXPECT_EQ(items[int(i)]->text(), text);
        EXPECT_EQ(items[int(i)]->smallImageIndex(), small);
        EXPECT_EQ(items[int(i)]->largeImageIndex(), large);
    }
    // The fifth row of the expected list, at index 4, is the print entry, which owns a submenu.
    auto *print = dynamic_cast<RibbonButton *>(items[4]);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->keys(), QStringLiteral("p"));
    EXPECT_EQ(print->menuKeys(), QStringLiteral("w"));
    // The print submenu starts with a label, followed by three commands. Each command uses one
    // image index for both sizes and has a non-empty description.
    const QList<RibbonElement *> sub = print->subItems();
    ASSERT_EQ(sub.size(), 4);
    EXPECT_NE(dynamic_cast<RibbonLabel *>(sub[0]), nullptr);
    EXPECT_EQ(sub[0]->text(), QStringLiteral("문서를 미리 보고 인쇄합니다"));
    const std::tuple<int, QString, int> subExpected[] = {
        {57608, QStringLiteral("빠른 인쇄(&Q)"), 7},
        {57609, QStringLiteral("인쇄 미리 보기(&V)"), 8},
        {57606, QStringLiteral("인쇄 설정(&U)"), 11},
    };
    // The offset of one skips the leading label at sub[0].
    for (int i = 0; i < 3; ++i) {
        const auto &[id, text, image] = subExpected[i];
        EXPECT_EQ(sub[i + 1]->id(), id);
        EXPECT_EQ(sub[i + 1]->text(), text);
        EXPECT_EQ(sub[i + 1]->smallImageIndex(), image);
        EXPECT_EQ(sub[i + 1]->largeImageIndex(), image);
        EXPECT_FALSE(sub[i + 1]->description().isEmpty());
    }
    EXPECT_EQ(menu->recentFilesLabel(), QStringLiteral("최근 문서"));
    EXPECT_EQ(menu->recentFilesWidth(), 300);
    ASSERT_EQ(menu->bottomItems().size(), 1);
    EXPECT_EQ(menu->bottomItems()[0]->id(), 57665);
    EXPECT_EQ(menu->bottomItems()[0]->text(), QStringLiteral("끝내기(&X)"));
    EXPECT_EQ(menu->bottomItems()[0]->smallImageIndex(), 15);

    // Right of the category tabs: the style drop-down, then the about button.
    const QList<RibbonElement *> right = ribbon->tabElements();
    ASSERT_EQ(right.size(), 2);
    auto *style = dynamic_cast<RibbonButton *>(right[0]);
    ASSERT_NE(style, nullptr);
    // Id 0 together with isDefaultCommand false means clicking the style button sends nothing and
    // only opens its drop-down.
    EXPECT_EQ(style->id(), 0);
    EXPECT_EQ(style->text(), QStringLiteral("스타일"));
    EXPECT_EQ(style->toolTipText(), QStringLiteral("화면 스타일 바꾸기"));
    EXPECT_EQ(style->description(), QStringLiteral("Office 2007 테마 가운데 하나를 고릅니다"));
    EXPECT_TRUE(style->isMenuRightAligned());
    EXPECT_FALSE(style->isDefaultCommand());
    EXPECT_TRUE(style->smallIcon().isNull());
    ASSERT_NE(style->dropDownMenu(), nullptr);
    QStringList styleItems;
    QList<int> styleIds;
    // The comma operator appends to both lists in one statement, so texts and ids stay aligned by
    // index.
    for (QAction *action : style->dropDownMenu()->actions())
        styleItems << action->text(), styleIds << action->data().toInt();
    EXPECT_EQ(styleItems, (QStringList{"Office 2007 (파란색 스타일)(&B)", "Office 2007 (검정색 스타일)(&L)",
                                       "Office 2007 (은색 스타일)(&S)", "Office 2007 (아쿠아 스타일)(&A)"}));
    // The four look commands 215 to 218 are the same ids the style tests below send and store.
    EXPECT_EQ(styleIds, (QList<int>{215, 216, 217, 218}));
    EXPECT_EQ(right[1]->id(), 57664);
    EXPECT_EQ(right[1]->text(), QStringLiteral("\na"));
    EXPECT_FALSE(dynamic_cast<RibbonButton *>(right[1])->smallIcon().isNull());

    // The quick access bar holds new, open, save and quick print, in that order. Each of them must
    // have a small icon.
    EXPECT_EQ(ribbon->quickAccessCommands(), (QList<int>{57600, 57601, 57603, 57608}));
    ASSERT_EQ(ribbon->quickAccessButtons().size(), 4);
    for (RibbonButton *quick : ribbon->quickAccessButtons())
        EXPECT_FALSE(quick->smallIcon().isNull()) << quick->id();
}

TEST_F(MainWindowTest, ApplicationMenuItemsRunTheirCommands)
{
    StartProgram();
    // The menu test starts from exactly one tab, so the count of 2 after clicking proves that one
    // new tab was made.
    ASSERT_EQ(frame->childFrames().size(), 1);
    QTest::mouseClick(Ribbon()->applicationButton(), Qt::LeftButton);
    RibbonApplicationMenu *menu = Ribbon()->applicationMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    // "&New" makes a second tab and closes the menu.
    auto *newItem = dynamic_cast<RibbonButton *>(menu->items()[0]);
    ASSERT_NE(newItem, nullptr);
    // Every entry shows, the exit button at the bottom too.
    for (RibbonElement *item : menu->items())
        if (item) {
            // Separators are null entries and are skipped. Every real entry's widget must be
            // visible once the menu shows.
            EXPECT_TRUE(item->widget()->isVisible()) << item->text().toStdString();
        }
    EXPECT_TRUE(menu->bottomItems().value(0)->widget()->isVisible());
    // Clicking the new-document entry both runs its command and hides the application menu.
    QTest::mouseClick(newItem, Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(frame->childFrames().size(), 2);
}

TEST_F(MainWindowTest, SiteButtonOpensSiteOneButTheFavoritesButtonOnlyItsMenu)
{
    // Adds two favorites: a top-level shortcut and one inside a subfolder. Both point at the demo
    // forum server's port.
    AddFavorite(QStringLiteral("Forum.url"), QStringLiteral("http://tolva.localhost:%1/").arg(s_forum->port()));
    AddFavorite(QStringLiteral("News/Blog.url"), QStringLiteral("http://portal.localhost:%1/_blog/x").arg(s_forum->port()));
    StartProgram();
    // Starts on the forum page, so any navigation caused by the favorites button would show as an
    // address change.
    ASSERT_TRUE(NavigateAndWait(view, s_forum->forumBaseUrl() + QStringLiteral("/"), QStringLiteral("tolva.localhost")));
    QSignalSpy sent(Ribbon(), &RibbonBar::commandTriggered);

    RibbonPanel *favorites = Ribbon()->categories().first()->panels()[2];
    auto *favoritesButton = dynamic_cast<RibbonButton *>(favorites->elements()[0]);
    auto *siteButton = dynamic_cast<RibbonButton *>(favorites->elements()[1]);
    ASSERT_NE(favoritesButton, nullptr);
    // Not a default command, so a click anywhere on the button only opens the menu. The spy stays
    // empty after the click.
    EXPECT_FALSE(favoritesButton->isDefaultCommand());
    EXPECT_FALSE(favoritesButton->isMenuRightAligned());
    QTest::mouseClick(favoritesButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return favoritesButton->dropDownMenu()->isVisible(); }));
    EXPECT_TRUE(sent.isEmpty());
    // The drop-down holds the Favorites folder: the shortcut listed first,
    // then the folder (the first folder goes after what was read before it).
    const QList<QAction *> items = favoritesButton->dropDownMenu()->actions();
    // The menu holds exactly one shortcut and one folder entry, and the folder's submenu holds the
    // nested shortcut.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Forum"));
    // The same data value 3584 for the first shortcut is expected in FavoriteOpensInTheCurrentTab.
    EXPECT_EQ(items[0]->data().toInt(), 3584);
    EXPECT_EQ(items[1]->text(), QStringLiteral("News"));
    ASSERT_NE(items[1]->menu(), nullptr);
    EXPECT_EQ(items[1]->menu()->actions().value(0)->text(), QStringLiteral("Blog"));
    favoritesButton->dropDownMenu()->close();
    // Closing the menu without choosing leaves the page where it was.
    EXPECT_TRUE(view->GetLocationURL().contains(QStringLiteral("tolva.localhost")));

    // The site button, unlike the favorites button, sends 32788 and navigates the current view to
    // the portal host.
    QTest::mouseClick(siteButton, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toInt(), 32788);
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("portal.localhost")));
}

// A button with a command and a menu: its icon runs the command, its label
// (large) or its arrow (small) opens the menu, whose items send their own.
TEST_F(MainWindowTest, SplitButtonsOpenTheirMenuFromTheArrowPart)
{
    StartProgram();
    QSignalSpy sent(Ribbon(), &RibbonBar::commandTriggered);
    for (int id : {32782, 32787}) {
        SCOPED_TRACE(id);
        auto *button = Element<RibbonButton>(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isDefaultCommand());
        ASSERT_TRUE(button->isVisible());
        // A button taller than 40 pixels is treated as large. The arrow point is then the bottom
        // middle, 6 pixels above the edge; a small button uses a point 4 pixels from the right
        // edge at half height. A 60 by 66 large button is clicked at (30, 60).
        const bool large = button->height() > 40;
        const QPoint arrow = large ? QPoint(button->width() / 2, button->height() - 6)
                                   : QPoint(button->width() - 4, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, {}, arrow);
        ASSERT_TRUE(WaitUntil([&] { return button->dropDownMenu()->isVisible(); }));
        // Opening the menu from the arrow part must not also send the button's command.
        EXPECT_TRUE(sent.isEmpty());
        button->dropDownMenu()->close();
        // Waits until the menu has really closed, so the next button's click is not swallowed by
        // the menu that is still open.
        ASSERT_TRUE(WaitUntil([&] { return !button->dropDownMenu()->isVisible(); }));
    }
    // The icon of the shared-list button runs its own command (a forum search).
    auto *shared = Element<RibbonButton>(32787);
    // A point 6 pixels below the top centre hits the icon part. This sends 32787 and leaves the
    // menu closed.
    QTest::mouseClick(shared, Qt::LeftButton, {}, QPoint(shared->width() / 2, 6));
    EXPECT_FALSE(shared->dropDownMenu()->isVisible());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toInt(), 32787);
}

TEST_F(MainWindowTest, FavoriteOpensInTheCurrentTab)
{
    AddFavorite(QStringLiteral("Forum.url"), QStringLiteral("http://tolva.localhost:%1/").arg(s_forum->port()));
    StartProgram();
    auto *favoritesButton = Element<RibbonButton>(32788);
    ASSERT_NE(favoritesButton, nullptr);
    ASSERT_NE(favoritesButton->dropDownMenu(), nullptr);
    QAction *forum = favoritesButton->dropDownMenu()->actions().value(0);
    ASSERT_NE(forum, nullptr);
    EXPECT_EQ(forum->data().toInt(), 3584);
    // The menu item shows the shortcut's icon.
    EXPECT_FALSE(frame->OnDrawMenuImage(forum).isNull());
    // Turns the new-tab setting on, so the tab count staying at 1 shows that favorites ignore it
    // and open in the current tab.
    if (!app->workspace().useNewTab())
        app->workspace().toggleUseNewTab();
    forum->trigger();
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("tolva.localhost")));
    EXPECT_EQ(frame->childFrames().size(), 1);
}

TEST_F(MainWindowTest, CheckBoxesFollowTheSettings)
{
    // A stored 2 reads as set and toggles to 0.
    WriteWorkspaceInt(QStringLiteral("UseWebFilter"), 2);
    StartProgram();
    RibbonCheckBox *newTab = Element<RibbonCheckBox>(32808);
    RibbonCheckBox *webFilter = Element<RibbonCheckBox>(32814);
    RibbonCheckBox *white = Element<RibbonCheckBox>(32816);
    RibbonCheckBox *address = Element<RibbonCheckBox>(221);
    RibbonCheckBox *status = Element<RibbonCheckBox>(59393);
    ASSERT_TRUE(newTab && webFilter && white && address && status);
    // The state on this start: new tab, address bar and status bar are on and white text is off,
    // while the web filter is set from the stored 2.
    EXPECT_TRUE(newTab->isChecked());
    EXPECT_TRUE(webFilter->isChecked());
    EXPECT_FALSE(white->isChecked());
    EXPECT_TRUE(address->isChecked());
    EXPECT_TRUE(status->isChecked());

    // One click flips the workspace flag and writes 0 to the settings at once, since the value is
    // read back without waiting.
    QTest::mouseClick(webFilter, Qt::LeftButton);
    EXPECT_FALSE(app->workspace().useWebFilter());
    EXPECT_FALSE(webFilter->isChecked());
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("UseWebFilter"), -1), 0);
    QTest::mouseClick(webFilter, Qt::LeftButton);
    // The second click writes 1, not the 2 stored at the start, so only 0 and 1 are ever written
    // back.
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("UseWebFilter"), -1), 1);
    EXPECT_TRUE(webFilter->isChecked());

    QTest::mouseClick(newTab, Qt::LeftButton);
    EXPECT_FALSE(app->workspace().useNewTab());
    EXPECT_FALSE(newTab->isChecked());
    QTest::mouseClick(white, Qt::LeftButton);
    EXPECT_TRUE(app->workspace().wholeWhite());
    EXPECT_TRUE(white->isChecked());

    // The bars' boxes hide and show the bars.
    QTest::mouseClick(address, Qt::LeftButton);
    // The address check box hides and shows the caption bar, and the status box hides the status
    // bar.
    EXPECT_TRUE(frame->captionBar()->isHidden());
    EXPECT_FALSE(address->isChecked());
    QTest::mouseClick(address, Qt::LeftButton);
    EXPECT_FALSE(frame->captionBar()->isHidden());
    QTest::mouseClick(status, Qt::LeftButton);
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_FALSE(status->isChecked());

    // A change made elsewhere (the tab menu) shows on the ribbon too.
    frame->OnCommand(res::ID_USE_NEW_TAB);
    EXPECT_TRUE(newTab->isChecked());
}

TEST_F(MainWindowTest, StyleMenuSwitchesTheLookWithARadioMark)
{
    StartProgram();
    // The first start writes the look it applied.
    EXPECT_TRUE(settingsText().contains(QStringLiteral("ApplicationLook=215")));
    EXPECT_EQ(CurrentLookId(), 215);
    auto *style = dynamic_cast<RibbonButton *>(Ribbon()->tabElements().value(0));
    ASSERT_NE(style, nullptr);
    QSignalSpy sent(Ribbon(), &RibbonBar::commandTriggered);
    QTest::mouseClick(style, Qt::LeftButton);
    QMenu *menu = style->dropDownMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    // The radio mark sits on the first action, 215, which matches the look in force.
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(sent.isEmpty());
    // A snapshot taken before the switch, to compare one pixel against the snapshot taken after
    // it.
    const QImage before = Ribbon()->grab().toImage();
    // Triggering the second action sends 216 through commandTriggered. The workspace, the visual
    // manager and the settings file all take that value.
    menu->actions()[1]->trigger();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toInt(), 216);
    EXPECT_EQ(app->workspace().applicationLook(), 216);
    EXPECT_EQ(CurrentLookId(), 216);
    EXPECT_TRUE(settingsText().contains(QStringLiteral("ApplicationLook=216")));
    // The whole window follows the look: the ribbon is drawn in the black style now.
    const QImage after = Ribbon()->grab().toImage();
    // The pixel in the middle of the ribbon, 4 pixels down, must change colour when the look
    // changes.
    EXPECT_NE(before.pixel(Ribbon()->width() / 2, 4), after.pixel(Ribbon()->width() / 2, 4));
    QTest::mouseClick(style, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
}

TEST_F(MainWindowTest, StoredLookOutsideTheRangeKeepsTheBlueStyleAndIsWrittenBack)
{
    // As in a fresh process, the Office 2007 style in force is the blue one.
    ApplyVisualLook(ID_VIEW_APPLOOK_OFF_2007_BLUE);
    // 300 lies outside the look ids 210 to 218 used in NineLooksDrawTheWindowDifferently.
    WriteWorkspaceInt(QStringLiteral("ApplicationLook"), 300);
    StartProgram();
    // The stored value is kept and written back unchanged as 300, while the applied look stays
    // 215.
    EXPECT_EQ(app->workspace().applicationLook(), 300);
    EXPECT_EQ(CurrentLookId(), 215);
    EXPECT_TRUE(settingsText().contains(QStringLiteral("ApplicationLook=300")));
    // No look item carries the radio mark.
    for (int id = 210; id <= 218; ++id)
        EXPECT_FALSE(frame->IsCommandChecked(id)) << id;
}

TEST_F(MainWindowTest, NineLooksDrawTheWindowDifferently)
{
    StartProgram();
    QSet<QRgb> seen;
    // Each look command applies its look and stores its id at once. The settings value is read
    // back in the same iteration.
    for (int id = 210; id <= 218; ++id) {
        frame->OnCommand(id);
        EXPECT_EQ(CurrentLookId(), id);
        EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("ApplicationLook"), -1), id);
        const QImage ribbon = Ribbon()->grab().toImage();
        // One pixel in row 3 at mid-width is sampled per look. Nine distinct colours show that
        // each of the nine looks draws the ribbon differently.
        seen.insert(ribbon.pixel(Ribbon()->width() / 2, 3));
    }
    EXPECT_EQ(seen.size(), 9);
}

} // namespace
