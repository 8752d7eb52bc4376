// The ribbon of the main window: the application button and its menu, the
// "&Home" category with its four panels, the style drop-down and the about
// button beside the category tabs, and the quick access toolbar.
#include <QActionGroup>
#include <QMenu>

#include "frame/main_frame.h"
#include "platform/ui/ribbon_application_menu.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_elements.h"
#include "platform/ui/ribbon_panel.h"
#include "res/bitmaps.h"
#include "res/resource.h"
#include "res/strings.h"

namespace kestrova {

namespace {

// Pairs a loaded bitmap with the size of one image in it, so categories and panels can take their
// images from it by index.
ImageStrip strip(int bitmapId)
{
    return ImageStrip(res::LoadBitmap(bitmapId), res::BitmapImageSize(bitmapId));
}

// The small and large image indices default to -1 and are passed, with alwaysLarge, to
// RibbonButton unchanged.
RibbonButton *button(int id, const QString &text, int small = -1, int large = -1, bool alwaysLarge = false)
{
    return new RibbonButton(id, text, small, large, alwaysLarge);
}

// Returns the same button it was given, so a button can be made, given its tip and added in one
// expression, as the panels below do.
RibbonButton *withTip(RibbonButton *b, const QString &tip)
{
    b->SetToolTipText(tip);
    return b;
}

// A tip left empty is never set, so the box keeps whatever tooltip RibbonCheckBox gives it on its
// own.
RibbonCheckBox *checkBox(int id, const QString &text, const QString &tip = {})
{
    auto *box = new RibbonCheckBox(id, text);
    if (!tip.isEmpty())
        box->SetToolTipText(tip);
    return box;
}

// The text of the first site button: the portal whose home page site 1 opens.
const QString kPortalName = QStringLiteral("포털");

} // namespace

// Builds the style menu as a child of the frame. Each action carries its command id in its data,
// so a choice is told apart by that id and not by its text. The exclusive group lets at most one
// action be checked at a time; nothing here checks one.
QMenu *CMainFrame::CreateThemeMenu()
{
    // Menu 200: the Office 2007 colour styles, with a radio mark on the look in force.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu200"));
    // The group is a child of the menu, so it is destroyed together with the actions it ties
    // together.
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    // The ids 215 to 218 are the command ids, in the order the items appear.
    const std::pair<int, QString> items[] = {
        {215, QStringLiteral("Office 2007 (파란색 스타일)(&B)")},
        {216, QStringLiteral("Office 2007 (검정색 스타일)(&L)")},
        {217, QStringLiteral("Office 2007 (은색 스타일)(&S)")},
        {218, QStringLiteral("Office 2007 (아쿠아 스타일)(&A)")},
    };
    // Each action goes both into the menu, which shows it, and into the group, which makes its
    // mark exclusive; setCheckable is needed for a mark to show at all.
    for (const auto &[id, text] : items) {
        QAction *action = menu->addAction(text);
        action->setData(id);
        action->setCheckable(true);
        group->addAction(action);
    }
    return menu;
}

// Builds the ribbon in one pass: the bar, then the application menu, the Home category's panels,
// the items beside the tabs and the quick access commands, and last the links through which
// commands and their states pass between the bar and the frame.
void CMainFrame::CreateRibbonBar()
{
    // As the frame's menu widget the bar takes the place of a menu bar above the central widget;
    // m_wndRibbonBar keeps the pointer for every later call in this method.
    m_wndRibbonBar = new RibbonBar(this);
    m_wndRibbonBar->setProperty("controlId", res::ID_VIEW_RIBBON);
    setMenuWidget(m_wndRibbonBar);

    // The panel icons.
    m_PanelImages = strip(res::IDB_PANEL_ICONS);

    // The application button.
    m_MainButton = m_wndRibbonBar->SetApplicationButton(res::LoadBitmap(res::IDB_MAIN_BUTTON), QStringLiteral("\nf"),
                                                        res::LoadString(res::IDS_RIBBON_FILE), QSize(45, 45));

    // The application menu.
    RibbonApplicationMenu *mainMenu = m_wndRibbonBar->AddMainCategory(
        res::LoadString(res::IDS_RIBBON_FILE), strip(res::IDB_MAIN_SMALL), strip(res::IDB_MAIN_LARGE));
    // The same number serves as small and large image index, counting from 0 within the main
    // strips: New 0, Open 1, Save 2, Save As 3.
    mainMenu->Add(button(res::ID_FILE_NEW, res::LoadString(res::IDS_RIBBON_NEW), 0, 0));
    mainMenu->Add(button(res::ID_FILE_OPEN, res::LoadString(res::IDS_RIBBON_OPEN), 1, 1));
    mainMenu->Add(button(res::ID_FILE_SAVE, res::LoadString(res::IDS_RIBBON_SAVE), 2, 2));
    mainMenu->Add(button(res::ID_FILE_SAVE_AS, res::LoadString(res::IDS_RIBBON_SAVEAS), 3, 3));

    // Kept in a variable so its key tips and its sub-items can be set before it is added to the
    // menu.
    RibbonButton *print = button(res::ID_FILE_PRINT, res::LoadString(res::IDS_RIBBON_PRINT), 6, 6);
    print->SetKeys(QStringLiteral("p"), QStringLiteral("w"));
    print->AddSubItem(new RibbonLabel(res::LoadString(res::IDS_RIBBON_PRINT_LABEL)));
    // Works like withTip but sets the longer description, returning the button for use in one
    // expression.
    auto described = [](RibbonButton *b, const QString &description) {
        b->SetDescription(description);
        return b;
    };
    // The three print choices ask for large images (alwaysLarge true), images 7, 8 and 11; direct
    // print is also one of the quick access commands set below.
    print->AddSubItem(described(button(res::ID_FILE_PRINT_DIRECT, res::LoadString(res::IDS_RIBBON_PRINT_QUICK), 7, 7, true),
                                QStringLiteral("현재 옵션을 사용하여 활성 문서를 인쇄합니다.")));
    print->AddSubItem(described(button(res::ID_FILE_PRINT_PREVIEW, res::LoadString(res::IDS_RIBBON_PRINT_PREVIEW), 8, 8, true),
                                QStringLiteral("인쇄될 모양대로 전체 페이지를 표시합니다.")));
    print->AddSubItem(described(button(res::ID_FILE_PRINT_SETUP, res::LoadString(res::IDS_RIBBON_PRINT_SETUP), 11, 11, true),
                                QStringLiteral("프린터 및 인쇄 옵션을 변경합니다.")));
    mainMenu->Add(print);
    mainMenu->AddSeparator();
    mainMenu->Add(button(res::ID_FILE_CLOSE, res::LoadString(res::IDS_RIBBON_CLOSE), 9, 9));
    mainMenu->AddRecentFilesList(res::LoadString(res::IDS_RIBBON_RECENT_DOCS), 300);
    // Exit goes to the menu's bottom row and not the list, with only small image 15.
    mainMenu->AddToBottom(button(res::ID_APP_EXIT, res::LoadString(res::IDS_RIBBON_EXIT), 15));

    // The "&Home" category.
    RibbonCategory *home = m_wndRibbonBar->AddCategory(res::LoadString(res::IDS_RIBBON_HOME),
                                                       strip(res::IDB_HOME_SMALL), strip(res::IDB_HOME_LARGE));

    // The panel icon is image 27 of m_PanelImages; that strip is assigned at the start of this
    // method, which must come before any of these icon() calls.
    RibbonPanel *actions = home->AddPanel(res::LoadString(res::IDS_ACTION_PANEL), m_PanelImages.icon(27));
    // Each button here takes small image 0 and its own large image, 2 to 6, except Stop, which
    // takes 14 and 11.
    actions->Add(button(res::ID_GO_BACK, res::LoadString(res::IDS_BACK), 0, 2));
    actions->Add(button(res::ID_GO_FORWARD, QStringLiteral("앞으로"), 0, 3));
    actions->Add(button(res::ID_REFRESH, QStringLiteral("새로 고침"), 0, 4));
    actions->Add(withTip(button(res::ID_STOP, QStringLiteral("중지"), 14, 11),
                         QStringLiteral("읽고 있는 페이지나 게시판 목록을 그만 읽습니다. (Esc)")));
    // ID_FILE_NEW again: this button sends the same command as New in the application menu.
    actions->Add(button(res::ID_FILE_NEW, QStringLiteral("새탭 생성"), 0, 5));
    actions->Add(button(res::ID_LATEST_VERSION, QStringLiteral("최신 버젼"), 0, 6));

    RibbonPanel *deny = home->AddPanel(res::LoadString(res::IDS_DENY_PANEL), m_PanelImages.icon(0));
    // The button's own command is the permanent toggle, and the last menu entry sends the same id,
    // so pressing the button and choosing the permanent item do the same thing; only the three
    // timed entries differ.
    RibbonButton *toggle = withTip(button(res::ID_DENY_TOGGLE_CURRENT, QStringLiteral("차단 (해제)"), 0, 7),
                                   QStringLiteral("현재 보고있는 글을 작성한 아이디를 차단목록에 등록합니다.\r\n\r\n"
                                                  "이미 차단되었을 경우에는 차단목록에서 삭제를 합니다."));
    // The button denies for good; its arrow offers a time.
    QMenu durations;
    // Each entry's id goes into its action's data, the same way the theme menu marks its actions.
    const std::pair<int, QString> timed[] = {{res::ID_DENY_TOGGLE_1DAY, QStringLiteral("1일 동안 차단")},
                                             {res::ID_DENY_TOGGLE_7DAYS, QStringLiteral("7일 동안 차단")},
                                             {res::ID_DENY_TOGGLE_30DAYS, QStringLiteral("30일 동안 차단")},
                                             {res::ID_DENY_TOGGLE_CURRENT, QStringLiteral("영구 차단")}};
    for (const auto &[id, text] : timed)
        durations.addAction(text)->setData(id);
    toggle->SetMenu(&durations, true);
    deny->Add(toggle);
    deny->Add(withTip(button(res::ID_DENY_VIEW_LIST, QStringLiteral("차단 리스트"), 0, 8),
                      QStringLiteral("차단 목록에 있는 아이디키값을 봅니다.")));
    RibbonButton *shared = withTip(button(res::ID_DENY_FIND_SHARED, QStringLiteral("최신 리스트"), 0, 9),
                      QStringLiteral("차단 목록을 Tolva페이지에서 추가합니다.\r\n"
                                     "이 버튼으로 검색된 차단 리스트의 글을 클릭하면\r\n"
                                     "자동으로 차단 리스트가 추가됩니다.\r\n\r\n"
                                     "다른 사람이 갱신한 차단 리스트를 통해\r\n"
                                     "손쉽게 차단 리스트를 갱신 할 수 있습니다."));
    // The button searches the forum; its arrow keeps the list: the last
    // import's undo and the list as a file (no wider panel for them).
    QMenu keeping;
    // A pair with id 0 stands for a separator and its empty text is never used; the first entry
    // repeats the button's own command so the search can also be chosen from the arrow.
    const std::pair<int, QString> keepingItems[] = {{res::ID_DENY_FIND_SHARED, QStringLiteral("최신 리스트 찾기")},
                                                    {0, QString()},
                                                    {res::ID_DENY_FOLLOW_LIST, QStringLiteral("이 리스트 구독")},
                                                    {res::ID_DENY_UNDO_IMPORT, QStringLiteral("마지막 가져오기 취소")},
                                                    {res::ID_DENY_EXPORT_FILE, QStringLiteral("파일로 내보내기")},
                                                    {res::ID_DENY_IMPORT_FILE, QStringLiteral("파일에서 가져오기")}};
    // The test for 0 comes first, since a separator carries no id.
    for (const auto &[id, text] : keepingItems) {
        if (id == 0)
            keeping.addSeparator();
        else
            keeping.addAction(text)->setData(id);
    }
    shared->SetMenu(&keeping, true);
    deny->Add(shared);
    // Add code, copy and delete all give only a small image (11, 12 and 3) and no large one.
    deny->Add(withTip(button(res::ID_DENY_ADD_CODE, QStringLiteral("차단코드 추가"), 11),
                      QStringLiteral("수동으로 아이디키값을 등록합니다.")));
    deny->Add(withTip(button(res::ID_DENY_COPY_CLIPBOARD, QStringLiteral("클립보드 복사"), 12),
                      QStringLiteral("최신의 차단 리스트를 게시판에 등록할 때 유용한 기능입니다.\r\n"
                                     "Tolva 게시판에 차단 리스트를 올리고 싶을 때,\r\n"
                                     "이 버튼을 눌러주시면 클립보드로 복사됩니다.\r\n\r\n"
                                     "클립보드로 복사된 차단 리스트는 Ctrl+V키를 눌러주시면\r\n"
                                     "붙여넣기가 되어 차단목록이 나열됩니다.\r\n"
                                     "글을 올리실때는 제목으로\r\n"
                                     "\"Kestrova 차단 리스트\"라고 올려주세요.")));
    deny->Add(withTip(button(res::ID_DENY_DELETE_ALL, QStringLiteral("전체목록 삭제"), 3),
                      QStringLiteral("차단 목록의 아이디 모두를 삭제합니다.")));

    // Takes icon 0 as its panel icon, the same as the deny panel.
    RibbonPanel *favorites = home->AddPanel(res::LoadString(res::IDS_FAVORITES_PANEL), m_PanelImages.icon(0));
    // The favorites button only opens the favorites menu (made before the ribbon).
    RibbonButton *favoritesButton = button(res::ID_SITE_1, QStringLiteral("즐겨찾기"), 0, 10, true);
    favoritesButton->SetMenu(m_favoritesMenu, false, false);
    favorites->Add(favoritesButton);
    // Nine site buttons, ID_SITE_1 to ID_SITE_9; ID_SITE_1 is also the favorites button's id, so
    // that button and the first site button share a command.
    const std::pair<int, QString> sites[] = {
        {res::ID_SITE_1, kPortalName},
        {res::ID_SITE_2, QStringLiteral("Tolva")},
        {res::ID_SITE_3, QStringLiteral("경향신문")},
        {res::ID_SITE_4, QStringLiteral("한겨레")},
        {res::ID_SITE_5, QStringLiteral("615TV")},
        {res::ID_SITE_6, QStringLiteral("오마이뉴스")},
        {res::ID_SITE_7, QStringLiteral("아프리카")},
        {res::ID_SITE_8, QStringLiteral("MBC")},
        {res::ID_SITE_9, QStringLiteral("자토방")},
    };
    // Every site button takes small image 2 and no large image.
    for (const auto &[id, text] : sites)
        favorites->Add(button(id, text, 2));

    // Unlike the other panels, its name is a literal and not a loaded string; its icon is 7.
    RibbonPanel *view = home->AddPanel(QStringLiteral("보기"), m_PanelImages.icon(7));
    // Large image 0, always shown large.
    view->Add(button(res::ID_RECOM_BEST, QStringLiteral("최신추천 베스트"), 0, 0, true));
    // The check boxes get their marks from IsCommandChecked through the state provider set at the
    // end of this method, not from anything set here.
    view->Add(checkBox(res::ID_VIEW_STATUS_BAR, QStringLiteral("상태창보기")));
    view->Add(checkBox(res::ID_VIEW_CAPTION_BAR, QStringLiteral("주소창보기")));
    view->Add(checkBox(res::ID_USE_NEW_TAB, QStringLiteral("새창시새탭")));
    // Only these two boxes carry tips; the others pass none.
    view->Add(checkBox(res::ID_USE_WEB_FILTER, QStringLiteral("토론방이 안보일때"),
                       QStringLiteral("자유토론, 정치토론등 Tolva 토론방이 나오지 않을 경우 체크해주세요.\r\n\r\n"
                                      "토론방이 정상적으로 나올 때, 체크를 하면 오히려 속도가 느려질 수 있습니다.")));
    view->Add(checkBox(res::ID_WHOLE_WHITE, QStringLiteral("차단시 글씨 흰색"),
                       QStringLiteral("체크하게 되면, 차단글은 완전한 흰색으로 나오게 됩니다.\r\n"
                                      "배경이 흰색이므로 글씨가 전혀 안띄게 되지만 클릭은 가능합니다.")));
    // Has no image indices at all, only a tip.
    view->Add(withTip(button(res::ID_BROADCAST_SEARCH, QStringLiteral("아프리카 방송보기")),
                      QStringLiteral("아프리카 방송을 봅니다. \r\n"
                                     "Kestrova 위에 떠있는 상태로 나오기 때문에 웹서핑 하면서\r\n"
                                     "편리하게 볼 수 있습니다.")));

    // The style drop-down on the right of the category tabs.
    RibbonButton *style = button(0, res::LoadString(res::IDS_RIBBON_STYLE));
    // The style button has id 0, unlike every other element here; what it offers is the theme
    // menu, which CreateThemeMenu builds anew on this call.
    style->SetMenu(CreateThemeMenu(), false, true);
    style->SetToolTipText(res::LoadString(res::IDS_RIBBON_STYLE_TIP));
    style->SetDescription(res::LoadString(res::IDS_RIBBON_STYLE_DESC));
    m_wndRibbonBar->AddToTabs(style);

    // The quick access toolbar.
    m_wndRibbonBar->SetQuickAccessCommands(
        {res::ID_FILE_NEW, res::ID_FILE_OPEN, res::ID_FILE_SAVE, res::ID_FILE_PRINT_DIRECT});

    // The about button, after the style button.
    auto *about = new RibbonButton(res::ID_APP_ABOUT, QStringLiteral("\na"), m_PanelImages.icon(0));
    // Unlike the buttons made by button(), it takes a QIcon, the panel strip's icon 0, and not
    // image indices.
    about->SetToolTipText(QStringLiteral("Kestrova 정보"));
    m_wndRibbonBar->AddToTabs(about);

    // Every element's command goes through the frame; marks follow its state.
    connect(m_wndRibbonBar, &RibbonBar::commandTriggered, this, &CMainFrame::OnCommand);
    // Both lambdas capture this and answer per command id; the bar calls them whenever it needs a
    // mark or an enabled state.
    m_wndRibbonBar->SetCommandStateProvider([this](int id) { return IsCommandChecked(id); },
                                            [this](int id) { return IsCommandEnabled(id); });
    // Lets the frame supply the image of each menu action through OnDrawMenuImage.
    m_wndRibbonBar->SetMenuImageHook([this](const QAction *action) { return OnDrawMenuImage(action); });
    // Any emit of commandStatesChanged, such as those PageCommands makes when a print starts and
    // ends, makes the bar read the states again through the provider above.
    connect(this, &CMainFrame::commandStatesChanged, m_wndRibbonBar, &RibbonBar::RefreshCommandStates);
}

} // namespace kestrova
