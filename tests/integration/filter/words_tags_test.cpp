// Word filters and author tags on the demo forum's pages in a real engine:
// folds that the reader's click undoes, greyed comments, the list rewrite's
// folds armed at load, and tags beside every occurrence of a tagged name on
// list, best, article, comment-frame and profile pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "demo_forum.h"
#include "denylist/word_filters.h"
#include "filter/list_rewrite.h"
#include "filter/page_filters.h"
#include "filter/page_words.h"
#include "forum_data.h"
#include "forum_http.h"
#include "platform/web/dom_script_protocol.h"
#include "recording_view.h"

namespace kestrova::test {
namespace {

using filter::PageKind;
using web::PageTag;

// Function-local static, so one forum is built on first use and shared by every test of the suite.
// The page URLs below all read its addresses, which only hold once SetUpTestSuite has started it.
DemoForum &Forum()
{
    static DemoForum forum;
    return forum;
}

// Authors the tests tag and the topic word of the free board's first page.
const QString kTopic = QStringLiteral("재택근무");
// This author writes two rows of the list's first page, so a tag for them shows exactly twice on
// the list, as the list check below counts.
const QString kTwiceOnPageOne = QStringLiteral("K8724j13uI8D"); // rows 100298 and 100287

// Converts with QString::fromStdString, which reads the bytes as UTF-8, so the forum data's Hangul
// titles and codes arrive intact.
QString Q(const std::string &text) { return QString::fromStdString(text); }

// Each test gets a fresh view, while the forum and its data stay the same across tests. So any
// filter or tag a test applies lives only in that test's page.
class WordsTagsTest : public ::testing::Test {
protected:
    // Runs once before the first test's SetUp, so every page load below finds the forum serving.
    static void SetUpTestSuite() { ASSERT_TRUE(Forum().start()); }

    void SetUp() override
    {
        // Silent and shown: the checks read offsetParent, which is null for undisplayed elements,
        // and ClickElement clicks into the page as the reader would.
        view = std::make_unique<RecordingView>();
        view->SetSilent(true);
        view->show();
    }
    // The view is dropped after every test, so the next SetUp starts from an empty page.
    void TearDown() override { view.reset(); }

    // The list click test compares GetLocationURL against this exact string, so it must stay the
    // address the forum reports back.
    QString listUrl() const { return Forum().boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003"); }
    QString articleUrl(int id) const
    {
        return Forum().forumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=%1").arg(id);
    }
    // The page's JSON answer of a script in its own world.
    QJsonValue Json(const QString &script)
    {
        // The script is pasted inside JSON.stringify(...) and the key "v" is read back. So every
        // script passed here must evaluate to an object such as "{v: ...}"; without "v" the result
        // is undefined.
        return QJsonDocument::fromJson(RunInPage(*view, QStringLiteral("JSON.stringify(") + script + ")").toString().toUtf8())
            .object().value(QStringLiteral("v"));
    }
    // Waits until the article page's comment frame is in the view's snapshot.
    bool WaitForCommentFrame()
    {
        // The comment frame is taken to be the view's third embedded object. It is counted as
        // ready only once its markup holds "Cmt_body", so filters run after this reach the
        // comments.
        return WaitUntil([&] {
            web::HtmlDocument *doc = view->GetHtmlDocument();
            return doc && doc->EmbeddedObjectCount() >= 3
                && filter::GetDocumentHtml(doc->EmbeddedObject(2)).contains(QStringLiteral("Cmt_body"));
        });
    }

    std::unique_ptr<RecordingView> view;
};

// What the page shows of the list's rows: per title link, whether it is
// hidden and the warning right before its holder, if any.
const char kRowsScript[] =
    "{v: Array.from(document.querySelectorAll('a[href*=\"articleId=\"]')).filter(a => /read\\?bbsId/.test(a.href))"
    ".map(a => { let e = a; while (e.parentElement && !e.hasAttribute('data-kestrova-folded') && e.tagName !== 'LI')"
    " e = e.parentElement; const w = e.previousElementSibling;"
    " return [new URL(a.href).searchParams.get('articleId'), a.offsetParent === null,"
    " w && w.hasAttribute('data-kestrova-fold') ? w.textContent : '']; })}";

// Keys each row by article number; for a number shown twice, the later row replaces the earlier.
// operator[] on a missing number yields {false, empty}.
QMap<QString, std::pair<bool, QString>> Rows(const QJsonValue &rows)
{
    QMap<QString, std::pair<bool, QString>> result;
    for (const QJsonValue &row : rows.toArray())
        result.insert(row[0].toString(), {row[1].toBool(), row[2].toString()});
    return result;
}

TEST_F(WordsTagsTest, AFoldedTitleShowsAgainAtTheReadersClickOnItsWarning)
{
    ASSERT_TRUE(view->loadAndWait(listUrl()));
    WordFilterList filters;
    // Same phrase as the rewrite test below, but with the third field set. There the title "재택근무에
    // 대한 반론" (100300) also folds, giving 3 folds; here it gives 2.
    filters.set({kTopic, WordPlace::ListTitles, true, 0, WordAction::Fold});
    const filter::WordMarks marks = filter::FilterWordsOnPage(view->GetHtmlDocument(), PageKind::List,
                                                              {&filters, 0, false, Forum().forumBaseUrl()});
    // A whole word: "재택근무 반대 의견 정리" and "재택근무, 찬성하십니까?", not "재택근무에 대한 반론".
    EXPECT_EQ(marks.folded, 2);
    const QString warning = QStringLiteral("'재택근무' 단어 차단으로 가려짐 — 보기");
    // The folds reach the page after FilterWordsOnPage returns. The test waits for 100286's, the
    // last row folded, before reading all rows.
    ASSERT_TRUE(WaitUntil([&] { return Rows(Json(QString::fromLatin1(kRowsScript)))[QStringLiteral("100286")].first; }));
    auto rows = Rows(Json(QString::fromLatin1(kRowsScript)));
    for (const char *id : {"100287", "100286"}) {
        EXPECT_TRUE(rows[QString::fromLatin1(id)].first) << id;
        EXPECT_EQ(rows[QString::fromLatin1(id)].second, warning) << id;
    }
    EXPECT_FALSE(rows[QStringLiteral("100300")].first);
    EXPECT_EQ(rows[QStringLiteral("100300")].second, QString());

    // A page script's click is not the reader's: nothing shows.
    RunInPage(*view, QStringLiteral("document.querySelector('span[data-kestrova-fold]').click()"));
    EXPECT_TRUE(Rows(Json(QString::fromLatin1(kRowsScript)))[QStringLiteral("100287")].first);

    // ClickElement takes the first warning in document order, which is 100287's because 100300 is
    // not folded here. So 100287 shows and 100286 keeps its fold.
    ASSERT_TRUE(ClickElement(*view, QStringLiteral("span[data-kestrova-fold]")));
    ASSERT_TRUE(WaitUntil([&] { return !Rows(Json(QString::fromLatin1(kRowsScript)))[QStringLiteral("100287")].first; }));
    rows = Rows(Json(QString::fromLatin1(kRowsScript)));
    EXPECT_EQ(rows[QStringLiteral("100287")].second, QString()) << "the warning is gone";
    EXPECT_TRUE(rows[QStringLiteral("100286")].first) << "the other fold stays";
    // The click showed the title and did not follow any link.
    EXPECT_EQ(view->GetLocationURL(), listUrl());
}

TEST_F(WordsTagsTest, TheRewrittenListShowsItsFoldsFromTheFirstPaintAndTheirWarningsWork)
{
    forumtest::HttpClient http;
    // The raw list is fetched over HTTP and rewritten offline, the same way the program rewrites
    // the list before the page is shown.
    const forumtest::HttpResult raw = http.get(listUrl().toStdString());
    ASSERT_EQ(raw.status, 200);
    WordFilterList filters;
    filters.set({kTopic, WordPlace::ListTitles, false, 0, WordAction::Fold});
    const filter::PlaceWords words(filters, WordPlace::ListTitles, 0);
    // Filled by the rewrite with the folded article numbers in page order, as the next check
    // spells out.
    QList<qint32> folded;
    const QString page = filter::RewriteListPageText(Q(raw.body), Forum().boardServerUrl(), {}, false, nullptr,
                                                     {&words, nullptr, &folded});
    EXPECT_EQ(folded, (QList<qint32>{100300, 100287, 100286}));
    // Loaded with the list's own address as base, so the rewritten page's links resolve against
    // the forum.
    view->LoadHtml(page, listUrl());
    ASSERT_TRUE(view->waitForCompletions(1));
    // No wait is needed, unlike the live filter above: the folds are in the markup, so they are in
    // place at the first completion.
    auto rows = Rows(Json(QString::fromLatin1(kRowsScript)));
    for (const char *id : {"100300", "100287", "100286"})
        EXPECT_TRUE(rows[QString::fromLatin1(id)].first) << id;
    EXPECT_FALSE(rows[QStringLiteral("100299")].first);

    // This time the first warning belongs to 100300. Clicking it shows 100300, while 100287 stays
    // folded.
    ASSERT_TRUE(ClickElement(*view, QStringLiteral("span[data-kestrova-fold]")));
    ASSERT_TRUE(WaitUntil([&] { return !Rows(Json(QString::fromLatin1(kRowsScript)))[QStringLiteral("100300")].first; }));
    EXPECT_TRUE(Rows(Json(QString::fromLatin1(kRowsScript)))[QStringLiteral("100287")].first);
}

TEST_F(WordsTagsTest, AnArticlesBodyFoldsAndItsCommentsGreyByTheirPlaces)
{
    ASSERT_TRUE(view->loadAndWait(articleUrl(100300)));
    // The filter is run only after the comment frame is present, since the greyed comments live
    // inside that frame.
    ASSERT_TRUE(WaitForCommentFrame());
    WordFilterList filters;
    filters.set({kTopic, WordPlace::ArticleBodies, false, 0, WordAction::Fold});
    filters.set({QStringLiteral("반론 기다리겠습니다"), WordPlace::Comments, false, 0, WordAction::Grey});
    const filter::WordMarks marks = filter::FilterWordsOnPage(view->GetHtmlDocument(), PageKind::Article,
                                                              {&filters, 0, false, Forum().forumBaseUrl()});
    // One fold for the body and at least two greyed comments. Title 100300 also holds the topic,
    // but its place is not ArticleBodies, which the subject check below confirms.
    EXPECT_EQ(marks.folded, 1);
    EXPECT_GE(marks.greyed, 2);
    ASSERT_TRUE(WaitUntil([&] {
        return Json(QStringLiteral("{v: document.querySelector('.article_body').offsetParent === null}")).toBool();
    }));
    EXPECT_EQ(Json(QStringLiteral("{v: document.querySelector('.article_body').previousElementSibling.textContent}")).toString(),
              QStringLiteral("'재택근무' 단어 차단으로 가려짐 — 보기"));
    EXPECT_FALSE(Json(QStringLiteral("{v: document.querySelector('.subject').offsetParent === null}")).toBool());
    // Every comment holding the phrase is greyed, in the comment frame.
    const QString greyed = QStringLiteral(
        "{v: Array.from(document.querySelector('iframe.comment_frame').contentDocument.querySelectorAll('dd.Cmt_body'))"
        ".map(d => [d.textContent.includes('반론 기다리겠습니다'), d.querySelector('font[color=\"#DFDFDF\"]') !== null])}");
    // The wait is for the first comment that holds the phrase to be greyed. Only then does the
    // loop below demand that greyed matches "holds the phrase" for each comment.
    ASSERT_TRUE(WaitUntil([&] {
        for (const QJsonValue &c : Json(greyed).toArray())
            if (c[0].toBool())
                return c[1].toBool();
        return false;
    }));
    for (const QJsonValue &c : Json(greyed).toArray())
        EXPECT_EQ(c[1].toBool(), c[0].toBool());

    // The reader's click on the warning brings the body back.
    ASSERT_TRUE(ClickElement(*view, QStringLiteral("span[data-kestrova-fold]")));
    ASSERT_TRUE(WaitUntil([&] {
        return !Json(QStringLiteral("{v: document.querySelector('.article_body').offsetParent === null}")).toBool();
    }));
}

// The tags as the page shows them: per profile link of the forum (page and
// same-origin frames), its code and the label right after it.
const char kTagsScript[] =
    "{v: (() => { const out = []; const docs = [document];"
    " for (const f of document.querySelectorAll('iframe')) { try { if (f.contentDocument) docs.push(f.contentDocument); } catch (e) {} }"
    " for (const d of docs) for (const a of d.querySelectorAll('a[href*=\"/profile/list?key=\"]')) {"
    "  const n = a.nextSibling; const tag = n && n.nodeType === 1 && n.hasAttribute('data-kestrova-tag') ? n : null;"
    "  out.push([new URL(a.href).searchParams.get('key'), tag ? tag.textContent : null, tag ? tag.children.length : 0,"
    "            tag ? getComputedStyle(tag).backgroundColor : '']); }"
    " const em = document.querySelector('.profile em'); const t = em && em.nextSibling;"
    " return {links: out, profile: t && t.nodeType === 1 && t.hasAttribute('data-kestrova-tag') ? t.textContent : null}; })()}";

TEST_F(WordsTagsTest, TagsStandBesideEveryOccurrenceOfATaggedNameOnEveryPageKind)
{
    // Every author of the forum tagged but one; one label is markup-like text.
    const std::vector<tolva::Author> &authors = tolva::ForumData::instance().authors();
    std::vector<PageTag> tags;
    QMap<QString, QString> labelOf;
    // The second author of the forum data stays untagged; every other author gets a label.
    const QString untagged = Q(authors[1].code);
    for (const tolva::Author &a : authors) {
        const QString code = Q(a.code);
        if (code == untagged)
            continue;
        // The markup-looking label belongs to the twice-shown author. Each other label is "태그 "
        // plus the first four characters of the code.
        const QString label = code == kTwiceOnPageOne ? QStringLiteral("<b>요주의</b>") : QStringLiteral("태그 ") + code.left(4);
        // These colours come back from getComputedStyle: #CC0000 as rgb(204, 0, 0) and #3366ff as
        // rgb(51, 102, 255).
        tags.push_back({code, label, code == kTwiceOnPageOne ? QStringLiteral("#CC0000") : QStringLiteral("#3366ff")});
        labelOf.insert(code, label);
    }
    // A colour that is not "#RRGGBB" shows no label.
    tags.push_back({untagged, QStringLiteral("나쁜 색"), QStringLiteral("red;background:url(x)")});

    // The profile case opens the page of 100300's author, whose own header label is checked
    // against labelOf.
    const auto articleAuthor = tolva::ForumData::instance().authorCodeOf("D003", 100300);
    const struct {
        const char *kind;
        QString url;
        bool commentFrame;
    } pages[] = {
        {"list", listUrl(), false},
        {"best", Forum().forumBaseUrl() + QStringLiteral("/gaia/do/debate/agreeBasedBestArticleContent?bbsId=D003"), false},
        {"article and its comment frame", articleUrl(100300), true},
        {"profile", Forum().forumBaseUrl() + QStringLiteral("/profile/list?key=%1&group_id=1").arg(Q(articleAuthor)), false},
        {"untagged profile", Forum().forumBaseUrl() + QStringLiteral("/profile/list?key=%1&group_id=1").arg(untagged), false},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.kind);
        ASSERT_TRUE(view->loadAndWait(p.url));
        if (p.commentFrame) {
            ASSERT_TRUE(WaitForCommentFrame());
        }
        // Tags are applied after the load (and after the comment frame, on the article), so the
        // frame's links are already there to label.
        view->ShowAuthorTags(Forum().forumBaseUrl(), tags);
        const QString profileUrlPrefix = Forum().forumBaseUrl() + QStringLiteral("/profile/list?key=");
        const bool isProfile = p.url.startsWith(profileUrlPrefix);
        const bool ownTagged = isProfile && !p.url.contains(untagged);
        // Scripts of one world run in the order they were sent: once this
        // answers, the call has run.
        RunInScriptWorld(*view, QStringLiteral("1"));
        QJsonObject shown = Json(QString::fromLatin1(kTagsScript)).toObject();
        const QJsonArray links = shown[QStringLiteral("links")].toArray();
        int tagged = 0, commentLinks = 0;
        for (const QJsonValue &link : links) {
            const QString code = link[0].toString();
            SCOPED_TRACE(code.toStdString());
            // The untagged author's entry carries the bad colour, so their links must show no
            // label.
            if (code == untagged) {
                EXPECT_TRUE(link[1].isNull());
                continue;
            }
            ++tagged;
            EXPECT_EQ(link[1].toString(), labelOf.value(code));
            // A label with no child elements shows the "<b>" label was inserted as text.
            EXPECT_EQ(link[2].toInt(), 0) << "the label is text, never markup";
            EXPECT_EQ(link[3].toString(), code == kTwiceOnPageOne ? QStringLiteral("rgb(204, 0, 0)")
                                                                   : QStringLiteral("rgb(51, 102, 255)"));
        }
        // Only the article case counts the comment frame's profile links, which raise the minimum
        // number of labelled names below.
        if (p.commentFrame)
            commentLinks = Json(QStringLiteral("{v: document.querySelector('iframe.comment_frame').contentDocument"
                                               ".querySelectorAll('a[href*=\"/profile/list?key=\"]').length}")).toInt();
        if (!isProfile) {
            // Non-profile pages must label at least 10 names plus every comment-frame link.
            // Profile pages are held only to their header check.
            EXPECT_GE(tagged, 10 + commentLinks) << "every name on the page carries its label";
        }
        // The list must show the twice-shown author's label exactly twice.
        if (QString::fromLatin1(p.kind) == QLatin1String("list")) {
            int twice = 0;
            for (const QJsonValue &link : links)
                twice += link[0].toString() == kTwiceOnPageOne && link[1].toString() == QStringLiteral("<b>요주의</b>");
            EXPECT_EQ(twice, 2);
        }
        if (isProfile) {
            if (ownTagged) {
                // The article author's own profile carries their label after the "em" name; the
                // untagged author's profile carries none.
                EXPECT_EQ(shown[QStringLiteral("profile")].toString(), labelOf.value(Q(articleAuthor)));
            } else {
                EXPECT_TRUE(shown[QStringLiteral("profile")].isNull());
            }
        }

        // A second call adds nothing.
        const int labels = Json(QStringLiteral("{v: document.querySelectorAll('[data-kestrova-tag]').length}")).toInt();
        // The same tags given again must add no second label beside any name.
        view->ShowAuthorTags(Forum().forumBaseUrl(), tags);
        RunInScriptWorld(*view, QStringLiteral("1"));
        EXPECT_EQ(Json(QStringLiteral("{v: document.querySelectorAll('[data-kestrova-tag]').length}")).toInt(), labels);
    }
}

// Tags taken away or changed leave the page as the new tags say.
TEST_F(WordsTagsTest, ChangedTagsReplaceAndRemovedTagsLeave)
{
    ASSERT_TRUE(view->loadAndWait(listUrl()));
    view->ShowAuthorTags(Forum().forumBaseUrl(), {{kTwiceOnPageOne, QStringLiteral("하나"), QStringLiteral("#111111")}});
    const QString labels = QStringLiteral("{v: Array.from(document.querySelectorAll('[data-kestrova-tag]')).map(t => t.textContent)}");
    // Two labels mean both of the author's rows on the list are labelled.
    ASSERT_TRUE(WaitUntil([&] { return Json(labels).toArray().size() == 2; }));
    view->ShowAuthorTags(Forum().forumBaseUrl(), {{kTwiceOnPageOne, QStringLiteral("둘"), QStringLiteral("#222222")}});
    ASSERT_TRUE(WaitUntil([&] { return Json(labels).toArray() == QJsonArray{QStringLiteral("둘"), QStringLiteral("둘")}; }));
    // An empty tag list removes every label from the page.
    view->ShowAuthorTags(Forum().forumBaseUrl(), {});
    ASSERT_TRUE(WaitUntil([&] { return Json(labels).toArray().isEmpty(); }));
}

} // namespace
} // namespace kestrova::test
