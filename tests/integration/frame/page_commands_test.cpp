// The page's commands in a running program: print, save, open, downloads, the
// page's own context menu, the address box while the reader types, the
// caption across tabs, greyed commands and the window's kept placement.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "view/kestrova_doc.h"
#include "frame/child_frame.h"
#include "frame/download_status.h"
#include "frame/main_frame.h"
#include "frame/print_preview.h"
#include "frame/window_placement.h"
#include "main_window_fixture.h"
#include "platform/settings_store.h"
#include "res/resource.h"
#include "scripted_prompts.h"
#include "test_environment.h"
#include "loopback_server.h"
#include "frame/address_combo.h"
#include "view/kestrova_view.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Adds to the main window fixture a local HTTP site whose pages are set per test, scripted answers
// for message prompts and file dialogs, and a fresh temporary directory for output files.
class PageCommandsTest : public MainWindowTest, protected ScriptedPrompts {
protected:
    // The base SetUp runs first. If the site fails to start, the ASSERT ends SetUp before any
    // answers are installed.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(site.start());
        InstallPromptAnswers();
        InstallFileAnswers();
        dir = MakeTempDir(QStringLiteral("pages"));
    }
    // After the base teardown, the scripted answers are removed and the printer chooser is reset
    // with an empty function, so the next test does not print into this test's PDF.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        RemoveFileAnswers();
        RemovePromptAnswers();
        SetPrinterChooser({});
    }
    // A page of the loopback site with a title and a body.
    QString page(const QString &path, const QString &title, const QString &body)
    {
        // Title and body are inserted into the HTML as they are, so callers can pass markup such
        // as links, inputs and scripts.
        site.setPage(path, QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
                               .arg(title, body)
                               .toUtf8());
        return site.url(path);
    }
    // The wait ends when the tab's address matches the requested URL itself.
    bool open(CKestrovaView *tab, const QString &url) { return NavigateAndWait(tab, url, url); }

    LoopbackServer site;
    QString dir;
};

TEST_F(PageCommandsTest, PrintToAPdfPrinterWritesThePagesText)
{
    StartProgram();
    ASSERT_TRUE(open(view, page(QStringLiteral("/print"), QStringLiteral("Print"),
                                QStringLiteral("<p>PrintableSentence42 on the page</p>"))));
    const QString pdf = dir + QStringLiteral("/printed.pdf");
    // Counts how often the printer chooser is asked. Print asks once, and quick print must reuse
    // that choice without asking.
    int asked = 0;
    PrintToPdfFile(pdf, &asked);
    // Resets the status text, so the wait below sees this print's completion message rather than
    // one left from before.
    frame->SetStatusText(QStringLiteral("-"));
    frame->OnCommand(res::ID_FILE_PRINT);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(WaitUntil([&] { return frame->statusPaneText() == QStringLiteral("인쇄를 마쳤습니다."); }))
        << frame->statusPaneText().toStdString();
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    ASSERT_GE(document.pageCount(), 1);
    EXPECT_TRUE(document.getAllText(0).text().contains(QStringLiteral("PrintableSentence42")));

    // Quick print goes to the same printer without asking again.
    QFile::remove(pdf);
    frame->SetStatusText(QStringLiteral("-"));
    frame->OnCommand(res::ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(WaitUntil([&] { return frame->statusPaneText() == QStringLiteral("인쇄를 마쳤습니다."); }));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(asked, 1);
}

TEST_F(PageCommandsTest, SaveAsWritesThePageInTheChosenForm)
{
    StartProgram();
    // An 8 by 8 red PNG served from the site as the page's image gives the complete save a
    // resource to keep beside the page.
    QImage pixel(8, 8, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(pixel.save(&buffer, "PNG"));
    site.setPage(QStringLiteral("/pixel.png"), png, "image/png");
    ASSERT_TRUE(open(view, page(QStringLiteral("/save"), QStringLiteral("Saved page"),
                                QStringLiteral("<p>SaveableSentence</p><img src='/pixel.png'>"))));
    const QString htmlOnly = dir + QStringLiteral("/only.html");
    const QString complete = dir + QStringLiteral("/complete.html");
    // Answers are used in order, one per file dialog. The second value selects the filter: 1 gives
    // the HTML-only file and 0 the complete page, as the checks below show.
    fileAnswers.push_back({htmlOnly, 1});
    fileAnswers.push_back({complete, 0});
    frame->OnCommand(res::ID_FILE_SAVE_AS);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].kind, FilePromptKind::Save);
    // The proposed file name comes from the page title "Saved page".
    EXPECT_TRUE(fileRequests[0].proposedPath.endsWith(QStringLiteral("/Saved page.html")))
        << fileRequests[0].proposedPath.toStdString();
    EXPECT_EQ(fileRequests[0].filters.size(), 2);
    ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(htmlOnly).contains("SaveableSentence"); }));
    EXPECT_TRUE(WaitUntil([&] { return frame->statusPaneText() == QStringLiteral("저장했습니다: only.html"); }));

    // Save also opens the dialog, as the request count shows, and takes the second queued answer.
    frame->OnCommand(res::ID_FILE_SAVE);
    ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(complete).contains("SaveableSentence"); }));
    // A complete page keeps its resources in a folder beside it.
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(dir + QStringLiteral("/complete_files")).isDir(); }));

    // Cancelled: nothing written.
    frame->OnCommand(res::ID_FILE_SAVE);
    EXPECT_EQ(fileRequests.size(), 3u);
    // QDir::Files does not count the resource folder, so the two files are only.html and
    // complete.html, with nothing written by the cancelled save.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
}

TEST_F(PageCommandsTest, OpenShowsALocalFileInANewTab)
{
    StartProgram();
    struct Case {
        const char *name;
        QByteArray content;
        const char *shows;
    };
    const Case cases[] = {
        {"local page.html", "<html><head><title>Local page</title></head><body>LocalBody</body></html>", "LocalBody"},
        {"notes.txt", "PlainNotesText", "PlainNotesText"},
    };
    // One tab is open at the start, and each successful Open adds one.
    int tabs = 1;
    for (const Case &c : cases) {
        const QString path = dir + QLatin1Char('/') + QString::fromUtf8(c.name);
        ASSERT_TRUE(WriteFileBytes(path, c.content));
        fileAnswers.push_back({path, 0});
        frame->OnCommand(res::ID_FILE_OPEN);
        ++tabs;
        ASSERT_EQ(frame->childFrames().size(), tabs) << c.name;
        CKestrovaView *tab = frame->activeView();
        ASSERT_NE(tab, view);
        // Waits for a finished load whose body text shows the file. A plain-text file is shown
        // through its body text too.
        ASSERT_TRUE(WaitUntil([&] {
            return tab->GetReadyState() == web::HtmlView::READYSTATE_COMPLETE
                && RunScript(tab, QStringLiteral("document.body ? document.body.innerText : ''"))
                       .toString()
                       .contains(QString::fromUtf8(c.shows));
        })) << c.name;
        EXPECT_TRUE(tab->GetLocationURL().startsWith(QStringLiteral("file:///"))) << c.name;
    }
    // A cancelled dialog opens nothing.
    frame->OnCommand(res::ID_FILE_OPEN);
    EXPECT_EQ(frame->childFrames().size(), tabs);
}

// A deterministic byte pattern, i*7 mod 256 over 200000 bytes, lets the copy be compared byte for
// byte.
TEST_F(PageCommandsTest, ADownloadLandsInTheChosenPlaceWithItsBytes)
{
    StartProgram();
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7 % 256));
    site.setPage(QStringLiteral("/files/archive.bin"), bytes, "application/octet-stream");
    site.setPage(QStringLiteral("/files/second.bin"), "second file", "application/octet-stream");
    ASSERT_TRUE(open(view, page(QStringLiteral("/links"), QStringLiteral("Links"),
                                QStringLiteral("<a id=a href='/files/archive.bin'>archive</a>"
                                               "<a id=b href='/files/second.bin'>second</a>"))));
    const QString chosen = dir + QStringLiteral("/chosen.bin");
    const QString second = dir + QStringLiteral("/second copy.bin");
    fileAnswers.push_back({chosen, 0});
    fileAnswers.push_back({second, 0});
    RunScript(view, QStringLiteral("document.getElementById('a').click(); true"));
    // The test waits for the first dialog before clicking the second link, so the queued answers
    // match the downloads in order.
    ASSERT_TRUE(WaitUntil([&] { return fileRequests.size() == 1; }));
    RunScript(view, QStringLiteral("document.getElementById('b').click(); true"));
    ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(chosen) == bytes && ReadFileBytes(second) == "second file"; }))
        << fileRequests.size() << " " << frame->statusPaneText().toStdString();
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(QFileInfo(fileRequests[0].proposedPath).fileName(), QStringLiteral("archive.bin"));
    // The first proposal sits in the system's standard download folder, under the server's file
    // name.
    EXPECT_EQ(QFileInfo(fileRequests[0].proposedPath).absolutePath(),
              QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).absoluteFilePath());
    EXPECT_TRUE(WaitUntil([&] { return frame->statusPaneText().startsWith(QStringLiteral("다운로드를 마쳤습니다: ")); }));
    EXPECT_EQ(frame->downloads()->runningCount(), 0);
    // Nothing runs: the window closes without asking.
    frame->close();
    EXPECT_TRUE(prompts.empty());
}

TEST_F(PageCommandsTest, SeveralDownloadsRunAtOnceAndClosingAsksBeforeCancellingThem)
{
    StartProgram();
    // Fault::Hold keeps the server from finishing these bodies, so both downloads stay running
    // until releaseHeldBodies.
    LoopbackServer::Page held{QByteArray(400000, 'k')};
    held.contentType = "application/octet-stream";
    held.fault = LoopbackServer::Fault::Hold;
    site.setPage(QStringLiteral("/held/one.bin"), held);
    site.setPage(QStringLiteral("/held/two.bin"), held);
    ASSERT_TRUE(open(view, page(QStringLiteral("/held"), QStringLiteral("Held"),
                                QStringLiteral("<a id=a href='/held/one.bin'>one</a><a id=b href='/held/two.bin'>two</a>"))));
    fileAnswers.push_back({dir + QStringLiteral("/one.bin"), 0});
    fileAnswers.push_back({dir + QStringLiteral("/two.bin"), 0});
    RunScript(view, QStringLiteral("document.getElementById('a').click(); true"));
    ASSERT_TRUE(WaitUntil([&] { return frame->downloads()->runningCount() == 1; }));
    RunScript(view, QStringLiteral("document.getElementById('b').click(); true"));
    ASSERT_TRUE(WaitUntil([&] { return frame->downloads()->runningCount() == 2; }));
    EXPECT_TRUE(WaitUntil([&] {
        // The status pane shows the running count and the first file's name.
        return frame->statusPaneText().startsWith(QStringLiteral("다운로드 중 (2개): one.bin "));
    })) << frame->statusPaneText().toStdString();

    // "No" keeps the window and the downloads.
    answers.push_back(PromptResult::No);
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].buttons, PromptButtons::YesNo);
    EXPECT_TRUE(prompts[0].text.contains(QStringLiteral("2개")));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->downloads()->runningCount(), 2);
    // "Yes" cancels them and closes.
    answers.push_back(PromptResult::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_EQ(frame->downloads()->runningCount(), 0);
    // The held responses are released so the site can finish them.
    site.releaseHeldBodies();
}

TEST_F(PageCommandsTest, ContextMenuOverALinkOpensItInANewTab)
{
    StartProgram();
    const QString target = page(QStringLiteral("/target"), QStringLiteral("Target"), QStringLiteral("TargetBody"));
    ASSERT_TRUE(open(view, page(QStringLiteral("/menu"), QStringLiteral("Menu"),
                                QStringLiteral("<a href='/target' style='display:block;width:600px;height:300px;"
                                               "font-size:40px'>the link</a>"))));
    QWidget *pageWidget = PageWidget(view);
    const QPoint at(100, 100);
    SendMouse(pageWidget, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    SendMouse(pageWidget, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
    ASSERT_TRUE(WaitUntil([] { return OpenTabMenu() != nullptr; }));
    auto *menu = qobject_cast<QMenu *>(OpenTabMenu());
    ASSERT_NE(menu, nullptr);
    QAction *newTab = nullptr;
    QStringList texts;
    QList<int> ids;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        ids << action->data().toInt();
        // The new-tab entry is found by object name, which stays the same whatever its text.
        if (action->objectName() == QStringLiteral("openLinkInNewTab"))
            newTab = action;
    }
    ASSERT_NE(newTab, nullptr) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(newTab->text(), QStringLiteral("새 탭에서 링크 열기(&T)"));
    EXPECT_TRUE(texts.contains(QStringLiteral("링크 주소 복사(&L)")));
    // Menu 119 follows the page's own entries.
    EXPECT_TRUE(ids.contains(res::ID_EDIT_CUT));
    EXPECT_TRUE(ids.contains(res::ID_RECOM_BEST));
    // No entry may keep the web engine's own English link texts; the program's own entries take
    // their place.
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(QStringLiteral("Open link")) || text.contains(QStringLiteral("Copy link"))) << text.toStdString();
    newTab->trigger();
    CloseMenus();
    ASSERT_EQ(frame->childFrames().size(), 2);
    CKestrovaView *opened = frame->activeView();
    ASSERT_NE(opened, view);
    EXPECT_TRUE(WaitForAddress(opened, target));
}

TEST_F(PageCommandsTest, ContextMenuCutCopyPasteActOnTheFieldUnderThePointer)
{
    StartProgram();
    ASSERT_TRUE(open(view, page(QStringLiteral("/field"), QStringLiteral("Field"),
                                QStringLiteral("<input id=f value='FieldText' "
                                               "style='position:absolute;left:20px;top:20px;width:400px;height:60px'>"))));
    ASSERT_TRUE(RunScript(view, QStringLiteral("const f = document.getElementById('f'); f.focus(); f.select(); true"))
                    .toBool());
    // Right-clicks at (100, 50), inside the field placed at 20 to 420 across and 20 to 80 down.
    // Returns the entry whose data is the command id, or nullptr if the menu never opens or lacks
    // it.
    auto menuItem = [&](int id) -> QAction * {
        SendMouse(PageWidget(view), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(100, 50));
        SendMouse(PageWidget(view), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(100, 50));
        if (!WaitUntil([] { return OpenTabMenu() != nullptr; }))
            return nullptr;
        for (QAction *action : qobject_cast<QMenu *>(OpenTabMenu())->actions())
            if (action->data().toInt() == id)
                return action;
        return nullptr;
    };
    QAction *copy = menuItem(res::ID_EDIT_COPY);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    // Emptying the clipboard first means the wait can only pass if copy put the field's text
    // there.
    QApplication::clipboard()->clear();
    copy->trigger();
    CloseMenus();
    EXPECT_TRUE(WaitUntil([] { return QApplication::clipboard()->text() == QStringLiteral("FieldText"); }));

    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    // Selecting the whole value again makes paste replace it, so the value becomes exactly
    // "Pasted".
    ASSERT_TRUE(RunScript(view, QStringLiteral("document.getElementById('f').select(); true")).toBool());
    QAction *paste = menuItem(res::ID_EDIT_PASTE);
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());
    paste->trigger();
    CloseMenus();
    EXPECT_TRUE(WaitUntil([&] {
        return RunScript(view, QStringLiteral("document.getElementById('f').value")).toString() == QStringLiteral("Pasted");
    }));
}

TEST_F(PageCommandsTest, TypedAddressSurvivesAFrameCompletingAndTheBoxShowsThePageOnly)
{
    StartProgram();
    site.setPage(QStringLiteral("/frame"), "<html><body>frame</body></html>");
    // The frame arrives after the page has completed.
    const QString url = page(QStringLiteral("/framed"), QStringLiteral("Framed"),
                             QStringLiteral("<script>window.onload = () => setTimeout(() => {"
                                            " const f = document.createElement('iframe'); f.src = '/frame';"
                                            " document.body.appendChild(f); }, 300);</script>"));
    CAddressCombo *combo = frame->addressCombo();
    QSignalSpy completed(view, &web::HtmlView::documentCompleted);
    // Looks through the recorded documentCompleted signals for one whose first argument ends with
    // "/frame", the iframe added after the page loads.
    auto frameCompleted = [&] {
        for (const QList<QVariant> &args : completed)
            if (args.value(0).toString().endsWith(QStringLiteral("/frame")))
                return true;
        return false;
    };

    // Untouched, the box shows the page's address, not the frame's.
    view->setFocus();
    ASSERT_TRUE(open(view, url));
    ASSERT_TRUE(WaitUntil(frameCompleted));
    EXPECT_EQ(combo->currentText(), url);

    // Typing in the box: the frame's completion leaves the typed text.
    completed.clear();
    view->Refresh();
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("http://typed.example/"));
    ASSERT_TRUE(WaitUntil(frameCompleted));
    EXPECT_EQ(combo->currentText(), QStringLiteral("http://typed.example/"));
    // Still unconfirmed after the box loses the focus.
    view->setFocus();
    view->Refresh();
    completed.clear();
    ASSERT_TRUE(WaitUntil(frameCompleted));
    EXPECT_EQ(combo->currentText(), QStringLiteral("http://typed.example/"));

    // Switching tabs shows the new tab's address.
    frame->OnCommand(res::ID_FILE_NEW);
    CKestrovaView *second = frame->activeView();
    ASSERT_TRUE(WaitForAddress(second, QStringLiteral("portal.localhost")));
    // Going back to the first tab shows that tab's page address, not the typed text.
    frame->tabWidget()->setCurrentIndex(0);
    EXPECT_EQ(combo->currentText(), url);
}

TEST_F(PageCommandsTest, CaptionFollowsTheActiveTabAndCommandsWithNothingToActOnAreGreyed)
{
    StartProgram();
    ASSERT_TRUE(open(view, page(QStringLiteral("/one"), QStringLiteral("첫째 쪽"), QStringLiteral("one"))));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("첫째 쪽 - Kestrova"));
    frame->OnCommand(res::ID_FILE_NEW);
    CKestrovaView *second = frame->activeView();
    ASSERT_TRUE(open(second, page(QStringLiteral("/two"), QStringLiteral("둘째 쪽"), QStringLiteral("two"))));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("둘째 쪽 - Kestrova"));
    frame->tabWidget()->setCurrentIndex(0);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("첫째 쪽 - Kestrova"));

    // The closed tab's recommended-best tag goes with it.
    frame->OnCommand(res::ID_RECOM_BEST);
    // A QPointer becomes null when its widget is destroyed, which is how the wait below sees the
    // tag go away with its tab.
    QPointer<QWidget> tag = view->recomTag();
    ASSERT_FALSE(tag.isNull());
    frame->OnCommand(res::ID_FILE_CLOSE);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("둘째 쪽 - Kestrova"));
    EXPECT_TRUE(WaitUntil([&] { return tag.isNull(); }));

    // With one tab open, save is enabled while site commands 10 and 15 and the alert-window click
    // are not.
    EXPECT_TRUE(frame->IsCommandEnabled(res::ID_FILE_SAVE));
    for (int id : {res::ID_SITE_10, res::ID_SITE_15, res::ID_ALERTWND_CLICK})
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
    frame->OnCommand(res::ID_FILE_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return frame->childFrames().isEmpty(); }));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kestrova"));
    // With no tab left, commands that act on a page are greyed, while new, open, print setup and
    // the new-tab setting stay enabled.
    for (int id : {res::ID_FILE_SAVE, res::ID_FILE_SAVE_AS, res::ID_FILE_PRINT, res::ID_FILE_PRINT_DIRECT,
                   res::ID_FILE_CLOSE, res::ID_GO_BACK, res::ID_SITE_2, res::ID_EDIT_COPY})
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
    for (int id : {res::ID_FILE_NEW, res::ID_FILE_OPEN, res::ID_FILE_PRINT_SETUP, res::ID_USE_NEW_TAB})
        EXPECT_TRUE(frame->IsCommandEnabled(id)) << id;
}

TEST_F(PageCommandsTest, WindowPlacementIsKeptAndComesBackOnScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A placement inside the available screen area, which must come back exactly on start.
    const QRect saved(screen.left() + 40, screen.top() + 30, 900, 640);
    WriteWindowPlacement({saved, false});
    StartProgram();
    EXPECT_EQ(frame->geometry(), saved);
    // Moved and resized, then closed: the new placement is kept.
    const QRect moved(screen.left() + 10, screen.top() + 20, 820, 610);
    frame->setGeometry(moved);
    ASSERT_TRUE(WaitUntil([&] { return frame->geometry() == moved; }));
    // Closing the program writes the current normal geometry and the maximised flag.
    CloseProgram();
    const auto kept = ReadWindowPlacement();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->normal, moved);
    EXPECT_FALSE(kept->maximized);

    // A place on a screen that is gone comes back onto the screen, maximised as it was.
    WriteWindowPlacement({QRect(screen.right() + 3000, screen.bottom() + 2000, 900, 640), true});
    StartProgram();
    // The normal geometry is checked when it is valid, and otherwise the current geometry. Either
    // way it must lie inside the available screen area.
    EXPECT_TRUE(screen.contains(frame->normalGeometry().isValid() ? frame->normalGeometry() : frame->geometry()));
    EXPECT_TRUE(frame->windowState().testFlag(Qt::WindowMaximized));
}

} // namespace
