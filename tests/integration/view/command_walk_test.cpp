// Every command of the table, in four states of the window (no tab, a tab on
// the portal, on a forum list, on an article): a command offered as enabled
// does something the reader can see, and the commands that would have
// nothing to act on are greyed.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "app/kestrova_app.h"
#include "demo_forum.h"
#include "denylist/kestrova_stores.h"
#include "filter/page_filters.h"
#include "frame/caption_bar.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "frame/print_preview.h"
#include "platform/hosts.h"
#include "platform/ui/command_table.h"
#include "platform/workspace.h"
#include "res/resource.h"
#include "scripted_prompts.h"
#include "view/kestrova_view.h"
#include "forum_environment.h"
#include "wait_until.h"

using namespace kestrova;

namespace {

const auto *g_env = ::testing::AddGlobalTestEnvironment(new test::ForumEnvironment);

enum class State { NoTab, Portal, List, Article };

const char *nameOf(State state)
{
    switch (state) {
    case State::NoTab: return "no tab";
    case State::Portal: return "portal";
    case State::List: return "list";
    case State::Article: return "article";
    }
    return "";
}

// What the reader can see of the program, coarsely: a command that acts
// changes at least one of these.
struct Seen {
    size_t prompts = 0;
    size_t files = 0;
    int windows = 0;  // windows shown (dialogs, the deny list, tags)
    int printers = 0; // printer choices asked
    int loads = 0;    // page loads started
    int about = 0;
    int tabs = 0;
    QString url;
    bool fetching = false;
    QString status;
    QString clipboard;
    bool newTab = false, webFilter = false, white = false;
    int look = 0;
    bool captionBar = false, statusBar = false, preview = false;

    bool operator==(const Seen &) const = default;
};

class CommandWalkTest : public ::testing::Test, protected test::ScriptedPrompts, public QObject {
protected:
    void SetUp() override
    {
        InstallPromptAnswers();
        InstallFileAnswers();
        SetPrinterChooser([this](QPrinter *, QWidget *) {
            ++printers;
            return false;
        });
        app = std::make_unique<CKestrovaApp>();
        frame = new CMainFrame(app->workspace(), &app->favorites());
        ASSERT_TRUE(frame->LoadFrame());
        frame->show();
        connect(frame, &CMainFrame::aboutRequested, this, [this] { ++about; });
        qApp->installEventFilter(this);
        // Modal dialogs are counted and closed as soon as they show.
        connect(&closer, &QTimer::timeout, this, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(50);
    }
    void TearDown() override
    {
        closer.stop();
        qApp->removeEventFilter(this);
        SetPrinterChooser({});
        RemovePromptAnswers();
        RemoveFileAnswers();
        CloseOtherWindows();
        frame->close();
        delete frame;
        app.reset();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && w != frame && !qobject_cast<QMenu *>(w) && type != Qt::ToolTip && type != Qt::Popup)
                ++windows;
        }
        return false;
    }

    CKestrovaView *view() const { return frame->activeView(); }

    Seen Look() const
    {
        Seen s;
        s.prompts = prompts.size();
        s.files = fileRequests.size();
        s.windows = windows;
        s.printers = printers;
        s.loads = loads;
        s.about = about;
        s.tabs = frame->tabWidget()->count();
        if (CKestrovaView *v = view()) {
            s.url = v->currentUrl();
            s.fetching = v->IsFetchingList();
        }
        s.status = frame->statusPaneText();
        s.clipboard = QApplication::clipboard()->text();
        const Workspace &w = app->workspace();
        s.newTab = w.useNewTab();
        s.webFilter = w.useWebFilter();
        s.white = w.wholeWhite();
        s.look = w.applicationLook();
        s.captionBar = frame->IsCommandChecked(res::ID_VIEW_CAPTION_BAR);
        s.statusBar = frame->IsCommandChecked(res::ID_VIEW_STATUS_BAR);
        s.preview = frame->IsCommandChecked(res::ID_FILE_PRINT_PREVIEW);
        return s;
    }

    void CloseOtherWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != frame && w->isVisible() && !qobject_cast<QMenu *>(w))
                w->close();
    }

    // Counts the loads of every tab's page.
    void Watch(CKestrovaView *v)
    {
        QWebEnginePage *page = v->engineView()->page();
        if (watched.contains(page))
            return;
        watched.insert(page);
        connect(page, &QWebEnginePage::loadStarted, this, [this] { ++loads; });
    }

    // Puts the window in the state: the settings as they started, no extra
    // windows, and (but for NoTab) one tab, loaded, on the state's page.
    void Enter(State state)
    {
        CloseOtherWindows();
        QApplication::clipboard()->clear();
        Workspace &w = app->workspace();
        if (w.useNewTab() != startNewTab)
            w.toggleUseNewTab();
        if (w.useWebFilter() != startWebFilter)
            w.toggleUseWebFilter();
        if (w.wholeWhite() != startWhite)
            w.toggleWholeWhite();
        if (w.applicationLook() != startLook)
            frame->OnCommand(startLook);
        if (!frame->IsCommandChecked(res::ID_VIEW_CAPTION_BAR))
            frame->OnCommand(res::ID_VIEW_CAPTION_BAR);
        if (!frame->IsCommandChecked(res::ID_VIEW_STATUS_BAR))
            frame->OnCommand(res::ID_VIEW_STATUS_BAR);
        if (frame->IsCommandChecked(res::ID_FILE_PRINT_PREVIEW)) {
            ASSERT_TRUE(test::WaitUntil([&] { return frame->activeChildFrame()->printPreview()->isReady(); }));
            frame->OnCommand(res::ID_FILE_PRINT_PREVIEW);
            ASSERT_TRUE(test::WaitUntil([&] { return !frame->IsCommandChecked(res::ID_FILE_PRINT_PREVIEW); }));
        }
        const int keep = state == State::NoTab ? 0 : 1;
        while (frame->tabWidget()->count() > keep)
            frame->OnCommand(res::ID_FILE_CLOSE);
        ASSERT_TRUE(test::WaitUntil([&] { return frame->childFrames().size() <= keep; }));
        if (state == State::NoTab)
            return;
        const bool newTab = frame->tabWidget()->count() == 0;
        if (newTab) {
            ASSERT_TRUE(frame->OnFileNew());
        }
        Watch(view());
        // A list the last command started fetching lands first.
        ASSERT_TRUE(test::WaitUntil([&] { return !view()->IsFetchingList(); }));
        // The state's page is shown anew after a command that may have
        // moved the tab: whatever it started is over once this load has
        // completed.
        if (!newTab && state == entered && !tabMayHaveMoved)
            return;
        entered = state;
        tabMayHaveMoved = false;
        const QString target = state == State::Portal ? PortalHomeUrl() : state == State::List ? listUrl : articleUrl;
        const QString shown = state == State::List ? QStringLiteral("file://C:\\Temp.html") : target;
        int completed = 0;
        const QMetaObject::Connection c = connect(view(), &web::HtmlView::documentCompleted, this,
                                                  [&](const QString &url) { completed += url == shown; });
        view()->Navigate2(target);
        const bool ok = test::WaitUntil([&] { return completed > 0 && !view()->IsFetchingList(); });
        disconnect(c);
        ASSERT_TRUE(ok) << "showing " << target.toStdString() << ": at " << view()->currentUrl().toStdString();
    }

    std::unique_ptr<CKestrovaApp> app;
    CMainFrame *frame = nullptr;
    QTimer closer;
    QSet<QWebEnginePage *> watched;
    int windows = 0, printers = 0, loads = 0, about = 0;
    bool startNewTab = false, startWebFilter = false, startWhite = false;
    int startLook = 0;
    QString listUrl, articleUrl;
    State entered = State::NoTab;
    bool tabMayHaveMoved = true; // the last command started a load or a fetch, or moved the tab
};

TEST_F(CommandWalkTest, EveryEnabledCommandActsAndNothingIsOfferedWithoutSomethingToActOn)
{
    const Workspace &w = app->workspace();
    startNewTab = w.useNewTab();
    startWebFilter = w.useWebFilter();
    startWhite = w.wholeWhite();
    startLook = w.applicationLook();
    ASSERT_NE(startLook, res::ID_VIEW_APPLOOK_FIRST); // the walk's look command changes it
    ASSERT_FALSE(startWebFilter); // lists are taken over
    listUrl = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/list?bbsId=D003");
    // An article of the list.
    ASSERT_NO_FATAL_FAILURE(Enter(State::List));
    const QRegularExpressionMatch article = QRegularExpression(QStringLiteral("articleId=(\\d+)"))
                                                .match(filter::GetDocumentHtml(view()->htmlDocument()));
    ASSERT_TRUE(article.hasMatch());
    articleUrl = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=") + article.captured(1);

    CommandTable *table = frame->commands();
    const QList<int> ids = table->ids();
    ASSERT_GT(ids.size(), 40);
    int ran = 0;
    for (State state : {State::NoTab, State::Portal, State::List, State::Article}) {
        ASSERT_NO_FATAL_FAILURE(Enter(state));
        if (state == State::NoTab) {
            // The two that stayed clickable with every tab closed.
            EXPECT_FALSE(frame->IsCommandEnabled(res::ID_DENY_FOLLOW_LIST));
            EXPECT_FALSE(frame->IsCommandEnabled(res::ID_STOP));
        }
        for (int id : ids) {
            // Exit ends the walk; it is tried last.
            if (id == res::ID_APP_EXIT)
                continue;
            ASSERT_NO_FATAL_FAILURE(Enter(state));
            if (!frame->IsCommandEnabled(id)) {
                // Greyed means no handler runs: nothing changes.
                const Seen before = Look();
                EXPECT_FALSE(table->trigger(id)) << id << " in " << nameOf(state);
                EXPECT_EQ(Look(), before) << id << " in " << nameOf(state);
                continue;
            }
            const Seen before = Look();
            frame->OnCommand(id);
            EXPECT_TRUE(test::WaitUntil([&] { return !(Look() == before); }))
                << "command " << id << " is enabled in the " << nameOf(state) << " state but does nothing";
            // Only a command that started a load or a list fetch, or moved
            // the tab, costs the next one a fresh page.
            const Seen after = Look();
            tabMayHaveMoved = tabMayHaveMoved || after.loads != before.loads || after.fetching
                || after.url != before.url || after.tabs != before.tabs || (view() && view()->IsLoading());
            ++ran;
        }
    }
    EXPECT_GT(ran, 80);
    // The table's shared action is what the keys and menus use: it follows the rule.
    ASSERT_NO_FATAL_FAILURE(Enter(State::NoTab));
    frame->commands()->refresh();
    EXPECT_FALSE(table->action(res::ID_DENY_FOLLOW_LIST)->isEnabled());
    EXPECT_TRUE(table->action(res::ID_FILE_NEW)->isEnabled());

    ASSERT_TRUE(frame->IsCommandEnabled(res::ID_APP_EXIT));
    frame->OnCommand(res::ID_APP_EXIT);
    EXPECT_TRUE(test::WaitUntil([&] { return !frame->isVisible(); }));
}

} // namespace
