// The rest of the main window in a running program: the address box and its
// clipboard keys, the caption and status bars, resizing, the print preview,
// the windows manager, the 513th favorite, and a picture of the window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QShortcut>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "load_watch.h"
#include "app/kestrova_app.h"
#include "demo_forum.h"
#include "frame/caption_bar.h"
#include "frame/child_frame.h"
#include "frame/document_tabs.h"
#include "frame/main_frame.h"
#include "frame/print_preview.h"
#include "frame/windows_manager_dialog.h"
#include "main_window_fixture.h"
#include "platform/ui/ribbon_application_menu.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_elements.h"
#include "res/resource.h"
#include "test_environment.h"
#include "frame/address_combo.h"
#include "view/kestrova_view.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

TEST_F(MainWindowTest, CtrlCCopiesTheWholeAddressAndCtrlVReplacesIt)
{
    StartProgram();
    CAddressCombo *combo = frame->addressCombo();
    ASSERT_NE(combo, nullptr);
    QLineEdit *edit = combo->lineEdit();
    combo->setEditText(QStringLiteral("http://tolva.localhost/gaia/do/debate/list?bbsId=D003"));
    edit->setFocus();
    edit->setSelection(7, 5);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    // The clipboard gets the whole address, not only the selected "tolva".
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("http://tolva.localhost/gaia/do/debate/list?bbsId=D003"));

    QApplication::clipboard()->setText(QStringLiteral("http://portal.localhost/"));
    edit->setSelection(0, 4);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // The paste replaces the whole text, not only the selected "http".
    EXPECT_EQ(combo->currentText(), QStringLiteral("http://portal.localhost/"));
    // Without Ctrl the keys type as usual.
    edit->setCursorPosition(int(edit->text().size()));
    QTest::keyClick(edit, Qt::Key_V);
    // Plain V types a lowercase "v" at the cursor, which was placed at the end of the text.
    EXPECT_EQ(combo->currentText(), QStringLiteral("http://portal.localhost/v"));
}

TEST_F(MainWindowTest, EnterGoesEvenWhenEmptyAndAddsEveryEntry)
{
    StartProgram();
    CAddressCombo *combo = frame->addressCombo();
    const QString forum = s_forum->forumBaseUrl() + QStringLiteral("/");
    combo->setEditText(forum);
    // The box already holds entries from the start-up; the counts below are relative to this.
    const int before = combo->count();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // The entry appears after the key is handled, so the count is polled.
    ASSERT_TRUE(WaitUntil([&] { return combo->count() == before + 1; }));
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("tolva.localhost")));
    // The same address again is added again.
    combo->setEditText(forum);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return combo->count() == before + 2; }));
    // A repeated address gets its own entry: the same text sits at before and before + 1.
    EXPECT_EQ(combo->itemText(before), forum);
    EXPECT_EQ(combo->itemText(before + 1), forum);
    // An empty box still goes (and its empty text is added).
    combo->setEditText(QString());
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return combo->count() == before + 3; }));
    EXPECT_EQ(combo->itemText(before + 2), QString());
    // Text that is no address leaves the program running and the box usable.
    combo->setEditText(QStringLiteral("::: not an address <> %%%"));
    QToolButton *go = frame->captionBar()->goButton();
    QTest::mouseClick(go, Qt::LeftButton);
    // Text that is not an address still adds the fourth entry, and the count holds right after the
    // click without waiting.
    EXPECT_EQ(combo->count(), before + 4);
}

TEST_F(MainWindowTest, CaptionBarLayoutAndResize)
{
    StartProgram();
    CaptionBar *caption = frame->captionBar();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->height(), 28);
    EXPECT_EQ(caption->goButton()->text(), QStringLiteral("이동"));
    EXPECT_TRUE(caption->goButton()->toolTip().contains(QStringLiteral("여기를 누르면 더 많은 옵션을 볼 수 있습니다.")));
    EXPECT_TRUE(caption->infoPicture()->toolTip().contains(QStringLiteral("중요")));
    EXPECT_TRUE(caption->infoPicture()->toolTip().contains(QStringLiteral("사용자를 위한 안내 메시지입니다.")));
    CAddressCombo *combo = frame->addressCombo();
    EXPECT_EQ(combo->x(), 35);
    EXPECT_EQ(combo->font().pixelSize(), 12);
    // "굴림" is drawn with the installed Korean font.
    EXPECT_EQ(combo->font().family(), QStringLiteral("굴림"));
    // QFontInfo reports the font that was actually matched, and its family is printed on failure.
    EXPECT_TRUE(QFontInfo(combo->font()).family().startsWith(QStringLiteral("Nanum")))
        << QFontInfo(combo->font()).family().toStdString();
    for (const QSize size : {QSize(1000, 700), QSize(640, 480), QSize(1300, 800)}) {
        frame->resize(size);
        // The window system can apply the resize later, so the width is polled before the layout
        // is checked.
        ASSERT_TRUE(WaitUntil([&] { return frame->width() == size.width(); }));
        // The box follows the frame's width minus 115: 1000 gives 885, 640 gives 525 and 1300
        // gives 1185.
        EXPECT_EQ(combo->width(), frame->width() - 115);
        EXPECT_EQ(combo->x(), 35);
        EXPECT_TRUE(combo->isVisible());
        // The go button stays inside the bar, right of the box.
        EXPECT_LE(caption->goButton()->geometry().right(), caption->width());
        EXPECT_GE(caption->goButton()->x(), combo->geometry().right());
    }
    // The window can still be made narrow: nothing in the bars holds it up.
    EXPECT_LT(frame->minimumSizeHint().width(), 640);
}

TEST_F(MainWindowTest, StatusPaneKeepsTheLastNonEmptyText)
{
    StartProgram();
    frame->SetStatusText(QStringLiteral("http://tolva.localhost/read?articleId=7"));
    EXPECT_EQ(frame->statusPaneText(), QStringLiteral("http://tolva.localhost/read?articleId=7"));
    frame->SetStatusText(QString());
    // An empty text leaves the pane on the previous one.
    EXPECT_EQ(frame->statusPaneText(), QStringLiteral("http://tolva.localhost/read?articleId=7"));
    // The second pane is found by its object name.
    auto *pane2 = frame->statusBar()->findChild<QLabel *>(QStringLiteral("pane121"));
    ASSERT_NE(pane2, nullptr);
    EXPECT_EQ(pane2->text(), QStringLiteral("Kestrova"));
}

TEST_F(MainWindowTest, FavoritePastTheRoutedIdsOpensNothing)
{
    // Zero-padded names: arg(i, 3, 10, '0') turns 7 into "f007", so the files run from f000.url to
    // f512.url.
    for (int i = 0; i < 513; ++i)
        AddFavorite(QStringLiteral("f%1.url").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("http://tolva.localhost:%1/?n=%2").arg(s_forum->port()).arg(i));
    StartProgram();
    // The favorites resolve id 4096 to the 513th shortcut (n=512).
    EXPECT_EQ(app->favorites().FindURL(4096), QStringLiteral("http://tolva.localhost:%1/?n=512").arg(s_forum->port()));
    LoadWatch loads(view);
    frame->OnCommand(4096);
    // loadsAfterRoundTrip counts the loads that started after a round trip, so a navigation that
    // starts late would still be caught.
    EXPECT_EQ(loads.loadsAfterRoundTrip(), 0) << loads.loads() << "nothing loads";
    EXPECT_TRUE(view->GetLocationURL().contains(QStringLiteral("portal.localhost")));
    // Id 4095, the 512th shortcut (n=511), does navigate, so only the id past it opens nothing.
    frame->OnCommand(4095);
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("n=511")));
}

TEST_F(MainWindowTest, PrintPreviewShowsThePageAndPrintsWhatItShows)
{
    StartProgram();
    CChildFrame *child = frame->activeChildFrame();
    ASSERT_NE(child, nullptr);
    frame->OnCommand(res::ID_FILE_PRINT_PREVIEW);
    // The preview opens synchronously, and the command's checked state follows it.
    ASSERT_TRUE(child->IsPrintPreviewShown());
    EXPECT_TRUE(frame->IsCommandChecked(res::ID_FILE_PRINT_PREVIEW));
    PrintPreviewPane *preview = child->printPreview();
    // The pages render asynchronously, so the page count is read only once the preview is ready.
    ASSERT_TRUE(WaitUntil([&] { return preview->isReady(); }));
    EXPECT_GE(preview->pageCount(), 1);

    // Quick print while the preview shows prints the previewed pages (to a PDF file here).
    const QString pdf = QStringLiteral(KESTROVA_ARTIFACT_DIR) + QStringLiteral("/print-preview.pdf");
    QFile::remove(pdf);
    int asked = 0;
    // The lambda keeps a pointer to the local asked, so the chooser is cleared again below, before
    // this function returns.
    PrintToPdfFile(pdf, &asked);
    frame->OnCommand(res::ID_FILE_PRINT_DIRECT);
    // Exactly one print was requested.
    ASSERT_TRUE(WaitUntil([&] { return asked == 1; }));
    // A real page was written: more than 1000 bytes with the PDF header.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(test::ReadFileBytes(pdf).startsWith("%PDF"));
    // Restores the default chooser for later prints.
    SetPrinterChooser({});

    // The preview command again closes it.
    frame->OnCommand(res::ID_FILE_PRINT_PREVIEW);
    // Closing can complete later than the command, so it is polled.
    ASSERT_TRUE(WaitUntil([&] { return !child->IsPrintPreviewShown(); }));
    EXPECT_FALSE(frame->IsCommandChecked(res::ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(child->GetActiveView()->isVisible());
    // Without a preview the print commands of the frame do nothing of their own.
    EXPECT_FALSE(child->PrintPreviewed());
}

TEST_F(MainWindowTest, ClosingThePreviewWhileTheEngineRendersIsHarmless)
{
    StartProgram();
    CChildFrame *child = frame->activeChildFrame();
    frame->OnCommand(res::ID_FILE_PRINT_PREVIEW);
    // The second command closes the preview before its pages have finished rendering.
    frame->OnCommand(res::ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(WaitUntil([&] { return !child->IsPrintPreviewShown(); }));
    // The page can still be previewed afterwards.
    frame->OnCommand(res::ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(child->IsPrintPreviewShown());
    EXPECT_TRUE(WaitUntil([&] { return child->printPreview()->isReady(); }));
}

TEST_F(MainWindowTest, WindowsManagerListsAndClosesTabs)
{
    StartProgram();
    frame->OnCommand(res::ID_FILE_NEW);
    frame->OnCommand(res::ID_FILE_NEW);
    // Two new tabs and the first one make three.
    ASSERT_EQ(frame->childFrames().size(), 3);
    // The document menu always offers the windows manager.
    auto *tabs = qobject_cast<DocumentTabs *>(frame->tabWidget());
    ASSERT_NE(tabs, nullptr);
    QMenu *documentMenu = tabs->documentMenuButton()->menu();
    // Emitting aboutToShow fills the menu as opening it would, without showing it.
    emit documentMenu->aboutToShow();
    ASSERT_EQ(documentMenu->actions().size(), 5);
    EXPECT_EQ(documentMenu->actions().last()->text(), QStringLiteral("창 관리(&W)..."));

    bool seen = false;
    // The dialog is modal, so trigger below blocks in its event loop; this zero-delay timer runs
    // inside that loop and finds the dialog. If no dialog appears, seen stays false and the check
    // after trigger fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CWindowsManagerDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        EXPECT_EQ(dialog->list()->count(), 3);
        dialog->list()->item(0)->setSelected(true);
        dialog->list()->item(1)->setSelected(true);
        dialog->list()->item(2)->setSelected(false);
        dialog->CloseSelected();
        // Closing the first two selected rows leaves only the unselected third one.
        EXPECT_EQ(dialog->list()->count(), 1);
        // Accepting ends the modal loop, so trigger returns.
        dialog->accept();
    });
    documentMenu->actions().last()->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(WaitUntil([&] { return frame->childFrames().size() == 1; }));
}

TEST_F(MainWindowTest, TabsShowOneActiveCloseButtonAndTheirOwnColours)
{
    StartProgram();
    frame->OnCommand(res::ID_FILE_NEW);
    QTabWidget *tabs = frame->tabWidget();
    ASSERT_EQ(tabs->count(), 2);
    QTabBar *bar = tabs->tabBar();
    ASSERT_TRUE(WaitUntil([&] { return bar->isVisible(); }));
    const int active = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *close = bar->tabButton(i, QTabBar::RightSide);
        ASSERT_NE(close, nullptr);
        // Only the current tab shows its close button.
        EXPECT_EQ(close->isVisible(), i == active) << i;
        EXPECT_TRUE(tabs->tabIcon(i).isNull());
    }
    // Tabs take their colour from their index.
    EXPECT_NE(DocumentTabs::TabColor(0), DocumentTabs::TabColor(1));
    // Closing the active tab of two leaves one.
    QTest::mouseClick(bar->tabButton(active, QTabBar::RightSide), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return frame->childFrames().size() == 1; }));
}

TEST_F(MainWindowTest, FrameKeysRunTheirCommands)
{
    StartProgram();
    // Each key is the shortcut of its command's action on the frame.
    QHash<QString, QAction *> keys;
    for (QAction *action : frame->actions())
        keys.insert(action->shortcut().toString(), action);
    for (const char *key : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+P", "F6", "Shift+F6"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
    // The editing keys stay with the page and the address box.
    EXPECT_FALSE(keys.contains(QStringLiteral("Ctrl+C")));
    EXPECT_FALSE(keys.contains(QStringLiteral("Ctrl+V")));
    ASSERT_TRUE(keys.contains(QStringLiteral("Ctrl+N")));
    // Triggered directly: other programs on the test display may hold the keyboard.
    keys.value(QStringLiteral("Ctrl+N"))->trigger();
    // trigger runs the command synchronously, so the second tab exists right away.
    EXPECT_EQ(frame->childFrames().size(), 2);
}

TEST_F(MainWindowTest, PictureOfTheMainWindow)
{
    AddFavorite(QStringLiteral("Forum.url"), QStringLiteral("http://tolva.localhost:%1/").arg(s_forum->port()));
    StartProgram();
    ASSERT_TRUE(NavigateAndWait(view, s_forum->forumBaseUrl() + QStringLiteral("/"), QStringLiteral("tolva.localhost")));
    // The page has painted once its area of the window is no longer blank.
    QWidget *pageWidget = PageWidget(view);
    // The page widget's rectangle, mapped into frame coordinates so it can be looked up in the
    // grabbed picture.
    const QRect pageArea(pageWidget->mapTo(frame, QPoint(0, 0)), pageWidget->size());
    QImage picture;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The window is grabbed again on each try, so the loop sees the latest paint.
            picture = frame->grab().toImage();
            // Every fifth pixel inside the page area is compared with its top-left pixel; any
            // difference counts as painted.
            const QRgb first = picture.pixel(pageArea.topLeft());
            for (int y = pageArea.top(); y < pageArea.bottom(); y += 5)
                for (int x = pageArea.left(); x < pageArea.right(); x += 5)
                    if (picture.pixel(x, y) != first)
                        return true;
            return false;
        }));
    const QString path = QStringLiteral(KESTROVA_ARTIFACT_DIR) + QStringLiteral("/mainwindow.png");
    ASSERT_TRUE(picture.save(path));
    const QImage back(path);
    // The saved PNG reads back at the frame's size.
    EXPECT_EQ(back.size(), frame->size());
    // The ribbon's area is drawn (not left blank).
    QSet<QRgb> colours;
    for (int x = 0; x < back.width(); x += 7)
        colours.insert(back.pixel(x, 60));
    EXPECT_GT(colours.size(), 3);

    // The application menu with the print sub-items, as a second picture.
    Ribbon()->ShowApplicationMenu();
    RibbonApplicationMenu *menu = Ribbon()->applicationMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    // QList::value gives null past the end, and dynamic_cast passes null through, so a missing
    // fifth item fails the assertion below instead of crashing.
    auto *print = dynamic_cast<RibbonButton *>(menu->items().value(4));
    ASSERT_NE(print, nullptr);
    menu->ShowSubItemsOf(print);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Waits until every sub-item of the print button has a visible widget.
            for (RibbonElement *sub : print->subItems())
                if (!sub->widget()->isVisible())
                    return false;
            return true;
        }));
    const QString menuPath = QStringLiteral(KESTROVA_ARTIFACT_DIR) + QStringLiteral("/mainwindow-application-menu.png");
    ASSERT_TRUE(menu->grab().save(menuPath));
    // The saved menu picture is at least 300 pixels wide.
    EXPECT_GE(QImage(menuPath).width(), 300);
}

} // namespace
