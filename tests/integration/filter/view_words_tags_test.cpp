// The reader's word filters and author tags as the running program applies
// them: the list rewrite greys or folds titles from the first paint, an
// article's body and its comments are marked after load, the status count
// names the words' items, tags stand beside the names, and all of it comes
// back after a restart.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QApplication>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QWebEngineView>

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

namespace ids = tolva::ids;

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
    // The tag labels beside the links to `code`'s profile in the documents
    // that the script expression `docs` gives.
    QStringList LabelsBeside(const QString &code, const QString &docs)
    {
        QStringList labels;
        const QJsonValue v = Json(QStringLiteral(
            "(() => { const out = [];"
            " for (const d of %2) for (const a of d.querySelectorAll('a[href*=\"/profile/list?key=%1\"]')) {"
            "  const n = a.nextSibling;"
            "  out.push(n && n.nodeType === 1 && n.hasAttribute('data-kestrova-tag') ? n.textContent : ''); }"
            " return out; })()").arg(code, docs));
        for (const QJsonValue &label : v.toArray())
            labels << label.toString();
        return labels;
    }
    // The labels in the page and its frames.
    QStringList TagsBeside(const QString &code)
    {
        return LabelsBeside(code, QStringLiteral(
            "(() => { const docs = [document];"
            " for (const f of document.querySelectorAll('iframe')) { try { if (f.contentDocument) docs.push(f.contentDocument); } catch (e) {} }"
            " return docs; })()"));
    }
    // The labels inside the comment frame.
    QStringList TagsInCommentFrame(const QString &code)
    {
        return LabelsBeside(code, QStringLiteral(
            "(() => { const f = document.querySelector('iframe.comment_frame'); const d = f && f.contentDocument;"
            " return d ? [d] : []; })()"));
    }
    // Selects the first `word` in the text of the elements the selector names,
    // as the reader drags over it; false when none holds it.
    bool SelectWord(const QString &selector, const QString &word)
    {
        return Json(QStringLiteral(
                        "(() => { for (const e of document.querySelectorAll('%1')) { const w = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);"
                        " for (let n = w.nextNode(); n; n = w.nextNode()) { const i = n.data.indexOf('%2'); if (i >= 0) {"
                        " const r = document.createRange(); r.setStart(n, i); r.setEnd(n, i + %3);"
                        " getSelection().removeAllRanges(); getSelection().addRange(r); return true; } } } return false; })()")
                        .arg(selector, word)
                        .arg(word.size()))
            .toBool();
    }
    // A right click on the element the selector names (scrolled into sight):
    // the page's menu opens over it, as the reader opens it; then it is closed.
    bool OpenPageMenuOver(const QString &selector)
    {
        const QJsonValue at = Json(QStringLiteral(
            "(() => { const e = document.querySelector('%1'); if (!e) return null; e.scrollIntoView({block: 'center'});"
            " const r = e.getClientRects()[0]; return [r.left + Math.min(5, r.width / 2), r.top + r.height / 2]; })()").arg(selector));
        if (!at.isArray())
            return false;
        QWidget *page = view->engineView()->focusProxy() ? view->engineView()->focusProxy() : view->engineView();
        const QPoint pos(qRound(at[0].toDouble()), qRound(at[1].toDouble()));
        for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::RightButton)},
                                     std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent event(type, QPointF(pos), QPointF(page->mapToGlobal(pos)), Qt::RightButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(page, &event);
        }
        QMenu *menu = nullptr;
        const bool opened = WaitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QStringLiteral("tabContextMenu"))
                    menu = qobject_cast<QMenu *>(w);
            return menu != nullptr;
        });
        if (menu)
            menu->close();
        return opened;
    }
    // The live page's list titles that carry the deny mark's grey.
    QStringList GreyTitles()
    {
        QStringList ids;
        for (const QJsonValue &id : Json(QStringLiteral(
                 "Array.from(document.querySelectorAll('.subject a')).filter(a => a.querySelector('font[color=\"#DFDFDF\"]'))"
                 ".map(a => new URL(a.href).searchParams.get('articleId'))")).toArray())
            ids << id.toString();
        return ids;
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
    ASSERT_TRUE(SelectWord(QStringLiteral(".article_body"), kTopic));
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

// "작성자 태그" tags the author whose profile link the page's menu was
// opened over; opened anywhere else it tags the author the page shows.
TEST_F(FilteringViewWords, TheTagGoesToTheProfileLinkUnderThePagesMenu)
{
    ASSERT_TRUE(Open(ArticleUrl(100287)));
    const QString articleAuthor = view->authorCode();
    ASSERT_FALSE(articleAuthor.isEmpty());
    // A row of the board's list below the article, by another author.
    const QString other = Json(QStringLiteral(
        "Array.from(document.querySelectorAll('a[href*=\"/profile/list?key=\"]')).map(a => new URL(a.href).searchParams.get('key'))"
        ".find(k => k !== '%1')").arg(articleAuthor)).toString();
    ASSERT_FALSE(other.isEmpty());
    SetAuthorTagAnswerer([](const AuthorTag &initial) {
        AuthorTag t = initial;
        t.label = QStringLiteral("메뉴에서");
        return std::optional<AuthorTag>(t);
    });
    const struct {
        const char *where;
        QString selector;
        QString tagged;
    } cases[] = {
        {"over another author's profile link", QStringLiteral("a[href*=\"/profile/list?key=%1\"]").arg(other), other},
        {"over the article's text", QStringLiteral(".article_body p"), articleAuthor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(OpenPageMenuOver(c.selector));
        frame->OnCommand(res::ID_AUTHOR_TAG);
        EXPECT_NE(frame->stores().FindAuthorTag(c.tagged), nullptr);
        EXPECT_EQ(frame->stores().extras().authorTags.size(), 1);
        EXPECT_TRUE(WaitUntil([&] {
            const QStringList labels = TagsBeside(c.tagged);
            return !labels.isEmpty() && labels == QStringList(labels.size(), QStringLiteral("메뉴에서"));
        }));
        frame->stores().RemoveAuthorTag(c.tagged);
    }
    SetAuthorTagAnswerer({});
}

// A filter added from the page's menu while the rewritten list is shown greys
// that list's titles at once: no reload, no new completion.
TEST_F(FilteringViewWords, AWordAddedOnTheRewrittenListGreysItsTitlesAtOnce)
{
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    ASSERT_TRUE(GreyTitles().isEmpty());
    const int completed = int(completions.size());
    SetWordFilterAnswerer([](const WordFilter &initial) {
        WordFilter f = initial;
        f.places = WordPlace::ListTitles;
        f.action = WordAction::Grey;
        return std::optional<WordFilter>(f);
    });
    // The reader selects the topic word in a title.
    ASSERT_TRUE(SelectWord(QStringLiteral(".subject a"), kTopic));
    ASSERT_TRUE(WaitUntil([&] { return frame->IsCommandEnabled(res::ID_WORD_DENY_SELECTION); }));
    frame->OnCommand(res::ID_WORD_DENY_SELECTION);
    SetWordFilterAnswerer({});
    ASSERT_NE(frame->stores().FindWordFilter(kTopic), nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        QStringList grey = GreyTitles();
        grey.sort();
        return grey == QStringList{QStringLiteral("100286"), QStringLiteral("100287"), QStringLiteral("100300")};
    })) << GreyTitles().join(u',').toStdString();
    EXPECT_EQ(PaneText(), QStringLiteral("차단: 단어 3"));
    EXPECT_EQ(int(completions.size()), completed) << "the list was not loaded again";
}

// Tags stand beside the names in the comment frame too, also for an author
// who only comments.
TEST_F(FilteringViewWords, TagsStandBesideTheNamesInTheCommentFrame)
{
    const tolva::Article *article = Data().article(ids::kFreeBoard, ids::kQuoteReplyArticle);
    ASSERT_NE(article, nullptr);
    ASSERT_FALSE(article->comments.empty());
    const QString commenter = Q(Data().authors().at(article->comments.front().author).code);
    ASSERT_TRUE(frame->stores().SetAuthorTag({commenter, QStringLiteral("댓글러"), QStringLiteral("#2E8B57")}));
    ASSERT_TRUE(Open(ArticleUrl(ids::kQuoteReplyArticle)));
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList labels = TagsInCommentFrame(commenter);
        return !labels.isEmpty() && labels == QStringList(labels.size(), QStringLiteral("댓글러"));
    })) << TagsInCommentFrame(commenter).join(u'|').toStdString();
}

// The archive's list of some 5 MiB of Hangul rows, written into its page:
// its titles fold by a word from the first paint and its names carry tags.
TEST_F(FilteringViewWords, WordsAndTagsReachASeveralMegabyteList)
{
    const int newest = ids::kArchiveFirstId + ids::kArchiveArticles - 1;
    const std::shared_ptr<const tolva::Article> first = Data().findArticle(ids::kArchiveBoard, newest);
    ASSERT_NE(first, nullptr);
    const QString title = Q(first->title);
    const QString author = Q(Data().authorCodeOf(ids::kArchiveBoard, newest));
    frame->stores().SetWordFilter({title, WordPlace::ListTitles, false, 0, WordAction::Fold});
    ASSERT_TRUE(frame->stores().SetAuthorTag({author, QStringLiteral("오래된"), QStringLiteral("#8B4513")}));
    const QString list = ListUrl(Q(std::string(ids::kArchiveBoard))) + QStringLiteral("&pageSize=13000");
    ASSERT_TRUE(Open(list, TempPageUrl()));
    EXPECT_GT(Json(QStringLiteral("document.querySelectorAll('ul.article_list > li').length")).toInt(), 12000);
    EXPECT_EQ(Rows()[QString::number(newest)].second,
              QStringLiteral("'%1' 단어 차단으로 가려짐 — 보기").arg(title));
    EXPECT_TRUE(Rows()[QString::number(newest)].first);
    EXPECT_TRUE(PaneText().contains(QStringLiteral("단어 "))) << PaneText().toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList labels = TagsBeside(author);
        return !labels.isEmpty() && labels == QStringList(labels.size(), QStringLiteral("오래된"));
    }));
}

// The hostile post (its script fires load and pageshow events of its own and
// frames another author's profile beside text that reads like a profile
// name): its body folds once, the count says so, the real names carry their
// tags and the fake name none.
TEST_F(FilteringViewWords, AHostilePostsOwnEventsLeaveWordsAndTagsAsTheyAre)
{
    const QString author = AuthorOf(ids::kForgedEventsArticle);
    const QString target = Q(Data().authors().at(ids::kForgedEventsTarget).code);
    frame->stores().SetWordFilter({QStringLiteral("별명은"), WordPlace::ArticleBodies, false, 0, WordAction::Fold});
    ASSERT_TRUE(frame->stores().SetAuthorTag({author, QStringLiteral("글쓴이"), QStringLiteral("#CC0000")}));
    ASSERT_TRUE(frame->stores().SetAuthorTag({target, QStringLiteral("표적"), QStringLiteral("#3366FF")}));
    ASSERT_TRUE(Open(ArticleUrl(ids::kForgedEventsArticle)));
    // The post reloads its agree frame after its own events: that real frame
    // load comes after anything they could have caused.
    const QString reloaded = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/agreeInfo?bbsId=D003&articleId=%1&again=1")
                                                  .arg(ids::kForgedEventsArticle);
    ASSERT_GE(WaitForCompletion(reloaded, 0), 0);
    EXPECT_TRUE(BodyFolded());
    EXPECT_EQ(Json(QStringLiteral("document.querySelectorAll('span[data-kestrova-fold]').length")).toInt(), 1);
    EXPECT_EQ(PaneText(), QStringLiteral("차단: 단어 1"));
    EXPECT_FALSE(TagsBeside(author).isEmpty());
    EXPECT_EQ(TagsBeside(author), QStringList(TagsBeside(author).size(), QStringLiteral("글쓴이")));
    EXPECT_EQ(Json(QStringLiteral("(() => { const n = document.querySelector('.article_body em').nextSibling;"
                                  " return n && n.nodeType === 1 && n.hasAttribute('data-kestrova-tag'); })()")).toBool(),
              false) << "the post's own text is no profile name";
}

} // namespace
} // namespace kestrova::test
