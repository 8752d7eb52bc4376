// A tab's list take-over from the start to its one result: the result names
// the list it was started for, carries the rewrite written to the temporary
// page, or the message page when the list could not be read.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "filter/list_rewrite.h"
#include "loopback_server.h"
#include "view/list_fetch_message.h"
#include "view/list_takeover.h"
#include "wait_until.h"

namespace kestrova {
namespace {

using Kind = ListTakeoverResult::Kind;
using test::LoopbackServer;
using test::WaitUntil;

const QString kBoard = QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/list?bbsId=");

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class ListTakeoverTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(dir.isValid());
    }

    // A take-over whose rewrite marks the page and greys article `greyed`.
    std::unique_ptr<ListTakeover> Make(const QString &tempPath, qint32 greyed = 7)
    {
        auto rewrite = [greyed](const QString &page, QList<qint32> *ids) {
            ids->append(greyed);
            return QStringLiteral("rewritten:") + page;
        };
        auto takeover = std::make_unique<ListTakeover>(server.url(QStringLiteral("/")), tempPath, rewrite);
        takeover->setLimits({std::chrono::seconds(5), std::chrono::seconds(5), std::chrono::seconds(20)});
        QObject::connect(takeover.get(), &ListTakeover::finished,
                         [this](const ListTakeoverResult &r) { results.push_back(r); });
        return takeover;
    }
    bool WaitForResults(size_t n)
    {
        return WaitUntil([&] { return results.size() >= n; });
    }
    QString tempPath() const { return dir.filePath(QStringLiteral("Temp.html")); }

    LoopbackServer server;
    QTemporaryDir dir;
    std::vector<ListTakeoverResult> results;
};

TEST_F(ListTakeoverTest, TheRewriteIsWrittenAndTheResultNamesItsList)
{
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=D003"), QByteArray("<p>목록</p>"));
    auto takeover = Make(tempPath());
    takeover->start(kBoard + QStringLiteral("D003"));
    EXPECT_TRUE(takeover->isRunning());
    EXPECT_EQ(takeover->pendingListUrl(), kBoard + QStringLiteral("D003"));

    ASSERT_TRUE(WaitForResults(1));
    const ListTakeoverResult &r = results[0];
    EXPECT_EQ(r.kind, Kind::Rewritten);
    EXPECT_EQ(r.listUrl, kBoard + QStringLiteral("D003"));
    EXPECT_EQ(r.greyed, QList<qint32>{7});
    EXPECT_EQ(ReadFile(tempPath()), QStringLiteral("rewritten:<p>목록</p>").toUtf8());
    EXPECT_FALSE(takeover->isRunning());
    EXPECT_TRUE(takeover->pendingListUrl().isEmpty());
}

TEST_F(ListTakeoverTest, ANewStartReplacesTheOneInFlightWithItsOwnAddress)
{
    // The first list answers late; the second at once. Only the second is
    // heard of, under its own address, and its rewrite is the page written.
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=SLOW"), QByteArray("slow"), "text/html", 300);
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=FAST"), QByteArray("fast"));
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=LATER"), QByteArray("later"), "text/html", 1500);
    auto takeover = Make(tempPath());
    takeover->start(kBoard + QStringLiteral("SLOW"));
    takeover->start(kBoard + QStringLiteral("FAST"));
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0].listUrl, kBoard + QStringLiteral("FAST"));
    EXPECT_EQ(ReadFile(tempPath()), QByteArray("rewritten:fast"));

    // A list started after the dropped one and answering after it: when it
    // lands, the dropped one's answer had its moment and did not come.
    takeover->start(kBoard + QStringLiteral("LATER"));
    ASSERT_TRUE(WaitForResults(2));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].listUrl, kBoard + QStringLiteral("LATER"));
    EXPECT_EQ(ReadFile(tempPath()), QByteArray("rewritten:later"));
}

TEST_F(ListTakeoverTest, AListThatCannotBeReadGivesItsMessagePageAndLeavesTheTemporaryPage)
{
    ASSERT_TRUE(filter::WriteTempPage(tempPath(), QStringLiteral("earlier")));
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=ERR"), LoopbackServer::Page("down", 503));
    auto takeover = Make(tempPath());
    const QString list = kBoard + QStringLiteral("ERR");
    takeover->start(list);
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0].kind, Kind::Failed);
    EXPECT_EQ(results[0].listUrl, list);
    EXPECT_EQ(results[0].messagePage, ListFetchMessagePage(list, ListPageResult::Outcome::ServerError, 503));
    EXPECT_TRUE(results[0].greyed.isEmpty());
    EXPECT_EQ(ReadFile(tempPath()), QByteArray("earlier"));
}

TEST_F(ListTakeoverTest, ARewriteThatCannotBeWrittenSaysSo)
{
    // The temporary page's folder is a file: nobody, root included, can write there.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(filter::WriteTempPage(blocker, QStringLiteral("x")));
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=D003"), QByteArray("page"));
    auto takeover = Make(blocker + QStringLiteral("/Temp.html"), 42);
    takeover->start(kBoard + QStringLiteral("D003"));
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0].kind, Kind::NotWritten);
    EXPECT_EQ(results[0].listUrl, kBoard + QStringLiteral("D003"));
    EXPECT_EQ(results[0].greyed, QList<qint32>{42});
}

TEST_F(ListTakeoverTest, CancelEndsTheTakeOverAndForgetsItsList)
{
    LoopbackServer::Page stalled;
    stalled.fault = LoopbackServer::Fault::Stall;
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=STALL"), stalled);
    server.setPage(QStringLiteral("/gaia/do/debate/list?bbsId=D003"), QByteArray("page"));
    auto takeover = Make(tempPath());
    takeover->start(kBoard + QStringLiteral("STALL"));
    ASSERT_TRUE(WaitUntil([&] { return server.stalling() == 1; }));
    takeover->cancel();
    EXPECT_FALSE(takeover->isRunning());
    EXPECT_TRUE(takeover->pendingListUrl().isEmpty());
    // The stalled answer is given up: the server sees the client leave.
    ASSERT_TRUE(WaitUntil([&] { return server.stallsLeftByClient() == 1; }));
    takeover->start(kBoard + QStringLiteral("D003"));
    ASSERT_TRUE(WaitForResults(1));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].listUrl, kBoard + QStringLiteral("D003"));
}

} // namespace
} // namespace kestrova
