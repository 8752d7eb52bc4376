// The reader's word filters and author tags as the running program applies
// them: the list rewrite greys or folds titles from the first paint, an
// article's body and its comments are marked after load, the status count
// names the words' items, tags stand beside the names, and all of it comes
// back after a restart.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "denylist/kestrova_stores.h"
#include "denylist/ui/author_tag_dialog.h"
#include "denylist/ui/word_filter_dialog.h"
#include "res/resource.h"
#include "filter/page_filters.h"
#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "recording_view.h"

namespace kestrova::test {
namespace {

const QString kTopic = QStringLiteral("재택근무");                    // in titles 100300, 100287, 100286 and 100300's body
const QString kCommentWords = QStringLiteral("반론 기다리겠습니다");    // in comments of article 100300
const QString kTwiceOnPageOne = QStringLiteral("K8724j13uI8D");          // author of rows 100298 and 100287

class FilteringViewWords : public FilteringTest {
protected:
    QJsonValue Json(const QString &expression)
    {
        return QJsonDocument::fromJson(EvalInPage(QStringLiteral("JSON.stringify({v: ") + expression + "})").toString().toUtf8())
            .object().value(QStringLiteral("v"));
    }
    // Each title link of the list: [article number, hidden, the warning before its item].
    QMap<QString, std::pair<bool, QString>> Rows()
    {
        QMap<QString, std::pair<bool, QString>> rows;
        const QJsonValue v = Json(QStringLiteral(
            "Array.from(document.querySelectorAll('a[href*=\"articleId=\"]')).filter(a => /read\\?bbsId/.test(a.href))"
            ".map(a => { let e = a; while (e.parentElement && !e.hasAttribute('data-kestrova-folded') && e.tagName !== 'LI')"
            " e = e.parentElement; const w = e.previousElementSibling;"
            " return [new URL(a.href).searchParams.get('articleId'), a.offsetParent === null,"
            " w && w.hasAttribute('data-kestrova-fold') ? w.textContent : '']; })"));
        for (const QJsonValue &row : v.toArray())
            rows.insert(row[0].toString(), {row[1].toBool(), row[2].toString()});
        return rows;
    }
    // The tag labels beside the links to `code`'s profile in the page and its frames.
    QStringList TagsBeside(const QString &code)
    {
        QStringList labels;
        const QJsonValue v = Json(QStringLiteral(
            "(() => { const out = []; const docs = [document];"
            " for (const f of document.querySelectorAll('iframe')) { try { if (f.contentDocument) docs.push(f.contentDocument); } catch (e) {} }"
            " for (const d of docs) for (const a of d.querySelectorAll('a[href*=\"/profile/list?key=%1\"]')) {"
            "  const n = a.nextSibling;"
            "  out.push(n && n.nodeType === 1 && n.hasAttribute('data-kestrova-tag') ? n.textContent : ''); }"
            " return out; })()").arg(code));
        for (const QJsonValue &label : v.toArray())
            labels << label.toString();
        return labels;
    }
    bool BodyFolded() { return Json(QStringLiteral("document.querySelector('.article_body').offsetParent === null")).toBool(); }
    QString PaneText() const { return frame->denyCountPaneText(); }
};

TEST_F(FilteringViewWords, ListTitlesAndCommentsAreGreyedFromTheFirstPaintAndCounted)
{
    frame->stores().SetWordFilter({kTopic, WordPlace::ListTitles, false, 0, WordAction::Grey});
    frame->stores().SetWordFilter({kCommentWords, WordPlace::Comments, false, 0, WordAction::Grey});
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    // The rewrite wrapped the three titles before the page was shown.
    const QString greyFont = RewriteFont(false);
    int greyed = 0;
    for (const ShownRow &row : ShownRows(filter::GetDocumentInnerHtml(view->htmlDocument()))) {
        const bool topic = row.articleId == 100300 || row.articleId == 100287 || row.articleId == 100286;
        EXPECT_EQ(row.linkMarkup.contains(greyFont), topic) << row.articleId;
        greyed += row.linkMarkup.contains(greyFont);
    }
    EXPECT_EQ(greyed, 3);
    EXPECT_EQ(PaneText(), QStringLiteral("차단: 단어 3"));

    ASSERT_TRUE(Open(ArticleUrl(100300)));
    const QString comments = QStringLiteral(
        "Array.from(document.querySelector('iframe.comment_frame').contentDocument.querySelectorAll('dd.Cmt_body'))"
        ".map(d => [d.textContent.includes('%1'), d.querySelector('font[color=\"#DFDFDF\"]') !== null])").arg(kCommentWords);
    int withWords = 0;
    ASSERT_TRUE(WaitUntil([&] {
        withWords = 0;
        for (const QJsonValue &c : Json(comments).toArray()) {
            if (c[0].toBool() && !c[1].toBool())
                return false;
            withWords += c[0].toBool();
        }
        return withWords > 0;
    }));
    for (const QJsonValue &c : Json(comments).toArray())
        EXPECT_EQ(c[1].toBool(), c[0].toBool());
    EXPECT_FALSE(BodyFolded()) << "the body is no place of these filters";
    EXPECT_TRUE(WaitUntil([&] { return PaneText() == QStringLiteral("차단: 단어 %1").arg(withWords); })) << PaneText().toStdString();
}

TEST_F(FilteringViewWords, FoldedTitlesAndBodyShowAtTheirWarningsClick)
{
    frame->stores().SetWordFilter({kTopic, WordPlace::ListTitles | WordPlace::ArticleBodies, false, 0, WordAction::Fold});
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    const QString warning = QStringLiteral("'재택근무' 단어 차단으로 가려짐 — 보기");
    auto rows = Rows();
    for (const char *id : {"100300", "100287", "100286"}) {
        EXPECT_TRUE(rows[QString::fromLatin1(id)].first) << id;
        EXPECT_EQ(rows[QString::fromLatin1(id)].second, warning) << id;
    }
    EXPECT_FALSE(rows[QStringLiteral("100299")].first);
    EXPECT_EQ(PaneText(), QStringLiteral("차단: 단어 3"));

    ASSERT_TRUE(Open(ArticleUrl(100300)));
    ASSERT_TRUE(WaitUntil([&] { return BodyFolded(); }));
    EXPECT_EQ(Json(QStringLiteral("document.querySelector('.article_body').previousElementSibling.textContent")).toString(),
              warning);
    // The page's own scripts cannot unfold it: a click they make is not the reader's.
    EvalInPage(QStringLiteral("document.querySelector('span[data-kestrova-fold]').click(); true"));
    EXPECT_TRUE(BodyFolded());
    // The reader's click on "보기" shows the body and takes the warning away.
    ASSERT_TRUE(ClickElement(*view, QStringLiteral("span[data-kestrova-fold] u")));
    ASSERT_TRUE(WaitUntil([&] { return !BodyFolded(); }));
    EXPECT_EQ(Json(QStringLiteral("document.querySelectorAll('span[data-kestrova-fold]').length")).toInt(), 0);
}

TEST_F(FilteringViewWords, TagsStandBesideTheNameOnEveryPageKindAndWordsAndTagsSurviveARestart)
{
    ASSERT_TRUE(frame->stores().SetAuthorTag({kTwiceOnPageOne, QStringLiteral("요주의"), QStringLiteral("#CC0000")}));
    frame->stores().SetWordFilter({kTopic, WordPlace::ArticleBodies, false, 0, WordAction::Fold});
    // Saved as the program saves when it closes; started again on the same data.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NE(frame->stores().FindAuthorTag(kTwiceOnPageOne), nullptr);

    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    EXPECT_TRUE(WaitUntil([&] { return TagsBeside(kTwiceOnPageOne) == QStringList(2, QStringLiteral("요주의")); }))
        << TagsBeside(kTwiceOnPageOne).join(u'|').toStdString();
    ASSERT_TRUE(Open(BestPageUrl()));
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList labels = TagsBeside(kTwiceOnPageOne);
        return !labels.isEmpty() && labels == QStringList(labels.size(), QStringLiteral("요주의"));
    }));
    ASSERT_TRUE(Open(ArticleUrl(100287)));
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList labels = TagsBeside(kTwiceOnPageOne);
        return !labels.isEmpty() && labels == QStringList(labels.size(), QStringLiteral("요주의"));
    }));
    ASSERT_TRUE(Open(ArticleUrl(100300)));
    EXPECT_TRUE(WaitUntil([&] { return BodyFolded(); })) << "the word filter came back with the side file";
    ASSERT_TRUE(Open(ProfileUrl(kTwiceOnPageOne)));
    EXPECT_TRUE(WaitUntil([&] {
        return Json(QStringLiteral("(() => { const t = document.querySelector('.profile em').nextSibling;"
                                   " return t && t.nodeType === 1 ? t.textContent : ''; })()")).toString()
            == QStringLiteral("요주의");
    }));
}

// The list file carries the filters and tags: exported, taken out, imported
// again through the preview, they are back and on the page.
TEST_F(FilteringViewWords, WordsAndTagsComeBackFromTheExportedListFile)
{
    InstallFileAnswers();
    Deny(AuthorOf(100299));
    frame->stores().SetWordFilter({kTopic, WordPlace::ListTitles, false, 0, WordAction::Fold});
    ASSERT_TRUE(frame->stores().SetAuthorTag({kTwiceOnPageOne, QStringLiteral("요주의"), QStringLiteral("#CC0000")}));
    const QString path = QString::fromLocal8Bit(qgetenv("KESTROVA_DATA_DIR")) + QStringLiteral("/목록.txt");
    fileAnswers = {{path, 0}};
    view->OnCommand(res::ID_DENY_EXPORT_FILE);
    ASSERT_EQ(fileRequests.size(), 1u);
    ASSERT_TRUE(QFile::exists(path));

    frame->stores().RemoveWordFilter(kTopic);
    frame->stores().RemoveAuthorTag(kTwiceOnPageOne);
    fileAnswers = {{path, 0}};
    answers = {PromptResult::No}; // keep the list as it is
    view->OnCommand(res::ID_DENY_IMPORT_FILE);
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_NE(frame->stores().FindWordFilter(kTopic), nullptr);
    ASSERT_NE(frame->stores().FindAuthorTag(kTwiceOnPageOne), nullptr);
    RemoveFileAnswers();

    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    EXPECT_EQ(Rows()[QStringLiteral("100287")].second, QStringLiteral("'재택근무' 단어 차단으로 가려짐 — 보기"));
    EXPECT_TRUE(WaitUntil([&] { return TagsBeside(kTwiceOnPageOne) == QStringList(2, QStringLiteral("요주의")); }));
    // A tag changed or taken away elsewhere (the words and tags window) leaves the page at once.
    frame->stores().SetAuthorTag({kTwiceOnPageOne, QStringLiteral("다시 봄"), QStringLiteral("#2E8B57")});
    EXPECT_TRUE(WaitUntil([&] { return TagsBeside(kTwiceOnPageOne) == QStringList(2, QStringLiteral("다시 봄")); }));
    frame->stores().RemoveAuthorTag(kTwiceOnPageOne);
    EXPECT_TRUE(WaitUntil([&] { return TagsBeside(kTwiceOnPageOne) == QStringList(2, QString()); }));
}

// The page's commands: the selected text becomes a word filter through its
// dialog and the page's items fold at once; the article's author gets a tag
// beside every link to them. Both are greyed with nothing to act on.
TEST_F(FilteringViewWords, TheSelectionAndTheAuthorShownAreFilteredAndTaggedFromThePagesCommands)
{
    ASSERT_TRUE(Open(ArticleUrl(100287)));
    const QString author = view->authorCode();
    ASSERT_FALSE(author.isEmpty());
    EXPECT_FALSE(frame->IsCommandEnabled(res::ID_WORD_DENY_SELECTION)) << "nothing selected";
    ASSERT_TRUE(frame->IsCommandEnabled(res::ID_AUTHOR_TAG));

    std::vector<WordFilter> asked;
    SetWordFilterAnswerer([&](const WordFilter &initial) {
        asked.push_back(initial);
        WordFilter f = initial;
        f.places = WordPlace::ArticleBodies;
        f.action = WordAction::Fold;
        return std::optional<WordFilter>(f);
    });
    SetAuthorTagAnswerer([](const AuthorTag &initial) {
        AuthorTag t = initial;
        t.label = QStringLiteral("확인필요");
        return std::optional<AuthorTag>(t);
    });
    // The reader selects the topic word in the body.
    EvalInPage(QStringLiteral(
        "(() => { const body = document.querySelector('.article_body'); const w = document.createTreeWalker(body, NodeFilter.SHOW_TEXT);"
        " for (let n = w.nextNode(); n; n = w.nextNode()) { const i = n.data.indexOf('%1'); if (i >= 0) {"
        " const r = document.createRange(); r.setStart(n, i); r.setEnd(n, i + %2);"
        " getSelection().removeAllRanges(); getSelection().addRange(r); return true; } } return false; })()")
                   .arg(kTopic).arg(kTopic.size()));
    ASSERT_TRUE(WaitUntil([&] { return frame->IsCommandEnabled(res::ID_WORD_DENY_SELECTION); }));
    frame->OnCommand(res::ID_WORD_DENY_SELECTION);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].phrase, kTopic);
    ASSERT_NE(frame->stores().FindWordFilter(kTopic), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return BodyFolded(); }));

    frame->OnCommand(res::ID_AUTHOR_TAG);
    ASSERT_NE(frame->stores().FindAuthorTag(author), nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList labels = TagsBeside(author);
        return !labels.isEmpty() && labels == QStringList(labels.size(), QStringLiteral("확인필요"));
    }));
    SetWordFilterAnswerer({});
    SetAuthorTagAnswerer({});

    // A list page names no author of its own.
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    EXPECT_FALSE(frame->IsCommandEnabled(res::ID_AUTHOR_TAG));
}

} // namespace
} // namespace kestrova::test
