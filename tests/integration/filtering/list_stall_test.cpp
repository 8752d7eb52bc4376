// A list page whose server takes three seconds before it answers.
#include <QFile>

#include "filtering_fixture.h"
#include "net/w3_client.h"
#include "platform/data_paths.h"
#include "test_environment.h"

namespace kestrova::test {
namespace {

const auto *const kForum =
    ::testing::AddGlobalTestEnvironment(new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("stall:3")}));

class FilteringListStall : public FilteringTest {};

// The tab's client gives up after one second of silence: the request failed,
// so the temporary page is written from an empty body and shown blank.
TEST_F(FilteringListStall, StallLongerThanTheClientWaitsShowsAnEmptyPage)
{
    Deny(AuthorOf(100298));
    view->m_pClient->setStallTimeout(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    EXPECT_EQ(ReadFileBytes(TempPagePath()), QByteArray());
    EXPECT_TRUE(QFile::exists(TempPagePath()));
    const web::HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->RenderedText().trimmed().isEmpty()) << doc->RenderedText().toStdString();
    EXPECT_EQ(AddressText(), ListUrl());
    // Nothing to scan: no rows remembered, no lookups.
    EXPECT_EQ(frame->findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_TRUE(jobs.empty());

    // The tab goes on working: an article page (not stalled) loads and is handled.
    const QString article = ArticleUrl(tolva::ids::kQuoteReplyArticle);
    ASSERT_TRUE(Open(article));
    EXPECT_EQ(view->m_authorCode, AuthorOf(tolva::ids::kQuoteReplyArticle));
}

// A slow server within the client's patience: the list arrives and is rewritten.
TEST_F(FilteringListStall, StallShorterThanTheClientWaitsShowsTheList)
{
    const QString denied = AuthorOf(100298);
    Deny(denied);
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    ExpectRows(ShownRows(completions.last().innerHtml), PageArticles(1), [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, Q(Data().authorOf(a).code) == denied, 0);
    });
}

} // namespace
} // namespace kestrova::test
