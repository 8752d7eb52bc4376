// The main frame's side of the fetch results: once a board's authors are
// known, the denied titles are marked in the tab that is active then, and in
// no other; with no tab open nothing is marked.
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "app/kestrova_app.h"
#include "denylist/fetch_jobs.h"
#include "denylist/kestrova_stores.h"
#include "frame/main_frame.h"
#include "frame_test_support.h"
#include "platform/web/html_document.h"
#include "qstring_printer.h"
#include "test_environment.h"
#include "wait_until.h"
#include "view/kestrova_view.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

const QString kBoard = QStringLiteral("D003");
constexpr qint32 kArticle = 100005;
const QString kTitle = QStringLiteral("차단된 사람이 쓴 글");

// A board list of one row: the article's number, then its title.
QString WriteListPage()
{
    const QString path = DataDir() + QStringLiteral("/list.html");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("<html><body><ul><li><span>%1</span> <a href=\"#\">%2</a></li></ul></body></html>")
                   .arg(kArticle)
                   .arg(kTitle)
                   .toUtf8());
    return QUrl::fromLocalFile(path).toString();
}

// Opens a tab on the page and waits until its document is there.
CKestrovaView *OpenTabOn(CMainFrame *frame, const QString &url)
{
    frame->OnFileNew();
    CKestrovaView *view = frame->activeView();
    if (!view)
        return nullptr;
    view->Navigate2(url);
    const bool loaded = WaitUntil(
        [&] { return view->GetHtmlDocument() && view->GetHtmlDocument()->Url() == url && view->GetHtmlDocument()->HasBody(); });
    return loaded ? view : nullptr;
}

void AuthorsAreKnown(CMainFrame *frame)
{
    frame->fetchJobs().OnFetchResult({FetchResultKind::AuthorsDone, kBoard});
}

TEST(MainFrameFetchTest, KnownAuthorsAreMarkedInTheActiveTabOnly)
{
    QFile::remove(SettingsFilePath());
    QDir(DataDir()).removeRecursively();
    QDir().mkpath(DataDir());
    const QString page = WriteListPage();
    ASSERT_FALSE(page.isEmpty());

    FrameFixture f;
    f.frame->show();
    f.frame->stores().AddDenied({QStringLiteral("deniedAuthor1"), QString(), 0});
    f.frame->stores().RememberBoardArticle(kBoard, BoardArticle{kArticle, QStringLiteral("deniedAuthor1"), kTitle});

    // No tab: the result is taken and nothing happens.
    ASSERT_EQ(f.frame->activeView(), nullptr);
    AuthorsAreKnown(f.frame);

    CKestrovaView *first = OpenTabOn(f.frame, page);
    ASSERT_NE(first, nullptr);
    CKestrovaView *second = OpenTabOn(f.frame, page);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(f.frame->activeView(), second);
    AuthorsAreKnown(f.frame);
    ASSERT_EQ(second->GetHtmlDocument()->Insertions().size(), 1u);
    EXPECT_TRUE(first->GetHtmlDocument()->Insertions().empty());
    // The mark covers the title in the rendered row.
    const web::FontInsertion &mark = second->GetHtmlDocument()->Insertions().front();
    EXPECT_TRUE(mark.attributes.contains(QStringLiteral("#DFDFDF"))) << mark.attributes.toStdString();
}

} // namespace
