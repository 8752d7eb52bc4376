/*
 * Checks three readers of an article page's HTML against tables of cases, each row named by
 * SCOPED_TRACE: the author's code, whether the page carries a deny-list block, and the address of
 * a live player. Each reader takes the page text and returns its finding, or no value when a piece
 * it needs is missing.
 */
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "filter/article_page.h"

namespace kestrova::filter {
namespace {

const QString kBase = QStringLiteral("http://tolva.localhost:18470");
const QString kPrefix = QStringLiteral("http://live.localhost:18470/opentv/opentv_pop.asp?");

// The code is the key= value of a profile link under kBase, read up to the next &. Without such a
// link the page's first key= is used, which is why another host's link still yields Other. An
// empty value is a code; no & or no key= gives none.
TEST(FilterArticlePage, AuthorCode)
{
    const struct {
        const char *name;
        const char *html;
        std::optional<QString> code;
    } cases[] = {
        {"profile link", "<A href=\"/x?key=Early&amp;a\">x</A><A href=\"http://tolva.localhost:18470/profile/"
                         "list?key=Qw7RtPz3LmKa&amp;group_id=1\">", QString("Qw7RtPz3LmKa")},
        {"no profile link: first key= of the page", "<A href=\"/x?key=Early&amp;a\">", QString("Early")},
        {"key= in the first two characters is skipped", "key=Zero&amp; <A href=\"?key=Next&amp;\">",
         QString("Next")},
        {"empty code is a code", "<A href=\"http://tolva.localhost:18470/profile/list?key=&amp;group_id=1\">",
         QString("")},
        {"missing &", "<A href=\"http://tolva.localhost:18470/profile/list?key=Qw7RtPz3LmKa\">", std::nullopt},
        {"missing key=", "<A href=\"http://tolva.localhost:18470/profile/list?id=1&amp;x\">", std::nullopt},
        {"link of another host", "<A href=\"http://other.localhost/profile/list?key=Other&amp;x\">", QString("Other")},
        {"forty characters", "<A href=\"?key=Ab3dEf6hIj9kLm2oPq5sTu8wXy1zAb4dEf7hIj0k&amp;",
         QString("Ab3dEf6hIj9kLm2oPq5sTu8wXy1zAb4dEf7hIj0k")},
        {"empty page", "", std::nullopt},
        {"short page", "k&", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindArticleAuthorCode(QString::fromUtf8(c.html), kBase), c.code);
    }
}

// A block counts only when the start marker comes before an end marker.
TEST(FilterArticlePage, DenyListBlockInTheArticle)
{
    const struct {
        const char *html;
        bool carries;
    } cases[] = {
        {"<P>KestrovaDenyListStart<BR>A<BR>KestrovaDenyListEnd</P>", true},
        {"KestrovaDenyListEnd<BR>A<BR>KestrovaDenyListStart", false},
        {"KestrovaDenyListStart only", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(CarriesDenyListBlock(QString::fromUtf8(c.html)), c.carries);
    }
}

// The address is found only when Kestrova and 방송보기 come before the prefix and an isAutoPlay=
// follows it. It is cut at the &amp; after that value, dropping &amp;x=2, or at the page's end.
TEST(FilterArticlePage, PlayerUrl)
{
    const QString link = kPrefix + "szBjId=tolva&amp;nWidth=640&amp;nHeight=480&amp;isAutoPlay=1&amp;x=2";
    const QString expected = kPrefix + "szBjId=tolva&amp;nWidth=640&amp;nHeight=480&amp;isAutoPlay=1";
    const struct {
        const char *name;
        QString html;
        std::optional<QString> url;
    } cases[] = {
        {"all four", "Kestrova 방송보기 <A href=\"" + link + "\">보기</A>", expected},
        {"no Kestrova", "방송보기 <A href=\"" + link + "\">", std::nullopt},
        {"no 방송보기", "Kestrova <A href=\"" + link + "\">", std::nullopt},
        {"no prefix", "Kestrova 방송보기 isAutoPlay=1", std::nullopt},
        {"no isAutoPlay", "Kestrova 방송보기 " + kPrefix + "szBjId=tolva", std::nullopt},
        {"isAutoPlay before the address", "isAutoPlay=1 Kestrova 방송보기 " + kPrefix + "a=1", std::nullopt},
        {"page ends inside the value", "Kestrova 방송보기 " + kPrefix + "isAutoPlay=", kPrefix + "isAutoPlay="},
        {"empty page", QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindPlayerUrl(c.html, kPrefix), c.url);
    }
    // An empty prefix finds nothing.
    EXPECT_EQ(FindPlayerUrl("Kestrova 방송보기 isAutoPlay", QString()), std::nullopt);
}

} // namespace
} // namespace kestrova::filter
