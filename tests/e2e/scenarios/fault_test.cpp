// Scenario: the list page the program fetches itself stalls, is cut off, or
// its server cannot be reached. The window answers all the while; then the
// tab shows a sane page: part of the list after a cut, or the short message
// page at the list's address with a link that tries again.
#include <QTcpServer>

#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

enum class Outcome { MessagePage, PartialList };

struct ListFault {
    const char *name;
    const char *forumMode; // tolva-forum --fault-list; null for none
    bool unreachable;      // the board server's port is closed
    bool held;             // the server holds the list until the program gives up
    Outcome outcome;
};

// Names the case in test listings.
void PrintTo(const ListFault &fault, std::ostream *os)
{
    *os << fault.name;
}

class E2eListFaults : public E2eTest, public ::testing::WithParamInterface<ListFault> {};

TEST_P(E2eListFaults, TheWindowAnswersAndTheTabShowsASanePage)
{
    const ListFault fault = GetParam();
    SessionOptions options;
    if (fault.forumMode)
        options.forumArgs = {QStringLiteral("--fault-list"), QLatin1String(fault.forumMode)};
    if (fault.unreachable) {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        options.extraEnv.insert(QStringLiteral("KESTROVA_BOARD_SERVER_URL"),
                                QStringLiteral("http://bbs.tolva.localhost:%1/").arg(closed.serverPort()));
    }
    KestrovaSession &s = makeSession(options);
    ASSERT_EQ(s.start(), QString());
    auto home = s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); });
    ASSERT_TRUE(home);
    ASSERT_TRUE(s.waitForScript(*home, QStringLiteral("document.readyState === 'complete' && !!document.querySelector('a[href*=\"list?bbsId=D003\"]')")));

    // The portal's link to the free board (a forum list page, so the program fetches it).
    const QJsonObject at = home->evaluate(QStringLiteral(
        "(() => { const r = document.querySelector('a[href*=\"list?bbsId=D003\"]').getBoundingClientRect();"
        " return {x: r.left + 5, y: r.top + r.height / 2}; })()")).toObject();
    ASSERT_TRUE(home->click(QPointF(at.value(QLatin1String("x")).toDouble(), at.value(QLatin1String("y")).toDouble())));
    // The window answers while the list is on its way: for a held list, the
    // answer comes while the server still holds the request.
    EXPECT_TRUE(s.responds()) << "the window does not answer";
    if (fault.held) {
        EXPECT_EQ(s.forum().held().holding, 1) << "the answer came only after the fetch";
    }

    const QString listUrl = s.forum().forumBaseUrl() + QStringLiteral("/gaia/do/debate/list?bbsId=D003");
    if (fault.outcome == Outcome::MessagePage) {
        auto message = s.waitForPage([&](const QString &url) { return url == listUrl; });
        ASSERT_TRUE(message) << "the tab did not show the message page";
        ASSERT_TRUE(s.waitForScript(*message, QStringLiteral("!!document.getElementById('retry')")));
        EXPECT_EQ(message->evaluate(QStringLiteral("document.getElementById('retry').href")).toString(), listUrl);
        EXPECT_TRUE(WaitUntil([&] { return s.addressText() == listUrl; }))
            << s.addressText().value_or(QString()).toStdString();
    } else {
        auto temp = s.waitForPage([&](const QString &url) { return url == listUrl; });
        ASSERT_TRUE(temp) << "the tab did not show the list";
        // The target names the list as soon as its load starts; the document
        // shown may still be the portal's.
        ASSERT_TRUE(s.waitForScript(*temp, RewrittenListProbe()));
        const int rows = temp->evaluate(ListTitlesProbe()).toArray().size();
        EXPECT_GT(rows, 0);
        EXPECT_LT(rows, tolva::ForumData::kRowsPerPage);
        EXPECT_TRUE(WaitUntil([&] { return s.addressText() == listUrl; }))
            << s.addressText().value_or(QString()).toStdString();
    }
    s.screenshot(QStringLiteral("after-fault"));

    // And the program goes on working: an address typed now opens.
    const QString front = s.forum().forumBaseUrl() + QLatin1Char('/');
    ASSERT_TRUE(s.typeAddress(front));
    EXPECT_TRUE(s.waitForPage([&](const QString &url) { return url == front; }));
}

INSTANTIATE_TEST_SUITE_P(
    Forum, E2eListFaults,
    ::testing::Values(ListFault{"Stall", "hold", false, true, Outcome::MessagePage},
                      ListFault{"Cut", "cut", false, false, Outcome::PartialList},
                      ListFault{"Unreachable", nullptr, true, false, Outcome::MessagePage}),
    [](const ::testing::TestParamInfo<ListFault> &info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrova::e2e
