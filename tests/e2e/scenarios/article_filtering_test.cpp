// Scenarios: an article page whose comment frame holds a denied author's
// comments, and a board list on an article page whose authors the program
// must learn in the background before it can grey their titles.
#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

using E2eArticleFiltering = E2eTest;

// The marks arrive one after another: reads the comment frame until
// `problemsIn` finds nothing wrong with it, or time is up. What it found last.
QStringList ProblemsOnceMarked(DevToolsPage &page, const std::function<QStringList(const QJsonArray &)> &problemsIn)
{
    QStringList problems;
    WaitUntil(
        [&] {
            problems = problemsIn(page.evaluate(CommentsProbe()).toArray());
            return problems.isEmpty();
        });
    return problems;
}

TEST_F(E2eArticleFiltering, DeniedCommentsAndAReplyQuotingThemAreGrey)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kQuoteReplyArticle);
    ASSERT_TRUE(article);
    // The reply that quotes an earlier comment; its author stays allowed.
    int reply = -1;
    for (int i = 0; i < int(article->comments.size()); ++i)
        if (article->comments[i].quotes >= 0)
            reply = i;
    ASSERT_GE(reply, 0);
    const tolva::Comment &quoted = article->comments[article->comments[reply].quotes];
    const QString denied = text(forum().authors().at(quoted.author).code);
    ASSERT_NE(article->comments[reply].author, quoted.author);

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), {denied}));
    ASSERT_EQ(s.launch(), QString());
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));
    auto page = s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("articleId=%1").arg(article->id)); });
    ASSERT_TRUE(page);

    // Comments: every piece of the denied author's comments is grey on white,
    // and in the reply exactly the quoted text is.
    const QString quotedText = text(quoted.text);
    const auto problemsIn = [&](const QJsonArray &comments) {
        if (comments.size() != int(article->comments.size()))
            return QStringList{QStringLiteral("%1 comments shown").arg(comments.size())};
        QStringList problems;
        for (int i = 0; i < comments.size(); ++i) {
            const tolva::Comment &c = article->comments[i];
            const QJsonObject shown = comments.at(i).toObject();
            QString grey;
            QString plain;
            bool onWhite = true;
            for (const QJsonValue &p : shown.value(QLatin1String("pieces")).toArray()) {
                const QJsonObject piece = p.toObject();
                const bool isGrey = piece.value(QLatin1String("color")).toString() == kGrey;
                (isGrey ? grey : plain) += piece.value(QLatin1String("text")).toString();
                onWhite = onWhite && (!isGrey || piece.value(QLatin1String("background")).toString() == kWhite);
            }
            const QString where = QStringLiteral("comment %1 (grey \"%2\", plain \"%3\"): ").arg(i).arg(grey, plain);
            if (shown.value(QLatin1String("text")).toString().trimmed() != text(c.text))
                problems << where + QStringLiteral("its text");
            if (!onWhite)
                problems << where + QStringLiteral("grey not on white");
            if (text(forum().authors().at(c.author).code) == denied) {
                if (grey.trimmed() != text(c.text) || !plain.trimmed().isEmpty())
                    problems << where + QStringLiteral("not wholly grey");
            } else if (i == reply) {
                if (grey != quotedText || plain.trimmed().isEmpty())
                    problems << where + QStringLiteral("not the quote alone grey");
            } else if (!grey.isEmpty()) {
                problems << where + QStringLiteral("grey");
            }
        }
        return problems;
    };
    const QStringList problems = ProblemsOnceMarked(*page, problemsIn);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    s.screenshot(QStringLiteral("comments-denied"));
}

// Comments as real posts write them: two and three lines, "&", quotes, angle
// brackets and a no-break space. Every line of a denied comment turns grey,
// and so do the quoted lines in other authors' replies.
TEST_F(E2eArticleFiltering, MultiLineAndEntityCommentsAreGreyLineByLine)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kMultiLineCommentsArticle);
    ASSERT_TRUE(article);
    const size_t first = article->comments.size() - 5;
    QStringList denied;
    for (size_t i = first; i < first + 3; ++i)
        denied << text(forum().authors().at(size_t(article->comments[i].author)).code);
    auto isDenied = [&](const tolva::Comment &c) { return denied.contains(text(forum().authors().at(size_t(c.author)).code)); };
    auto joinedLines = [](const std::string &comment) { return text(comment).remove(QLatin1Char('\n')); };
    // What stays grey in the replies: the quoted lines, and the quoted comment.
    const QString quotedLines = joinedLines(article->comments[first + 1].text).section(QLatin1Char('.'), 1);
    const QString quotedWhole = text(article->comments[first + 2].text);

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), denied));
    ASSERT_EQ(s.launch(), QString());
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));
    auto page = s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("articleId=%1").arg(article->id)); });
    ASSERT_TRUE(page);

    auto greyOf = [](const QJsonObject &comment, bool wantGrey) {
        QString out;
        for (const QJsonValue &p : comment.value(QLatin1String("pieces")).toArray()) {
            const QJsonObject piece = p.toObject();
            if ((piece.value(QLatin1String("color")).toString() == kGrey) == wantGrey)
                out += piece.value(QLatin1String("text")).toString();
        }
        return out;
    };
    const auto problemsIn = [&](const QJsonArray &comments) {
        if (comments.size() != int(article->comments.size()))
            return QStringList{QStringLiteral("%1 comments shown").arg(comments.size())};
        QStringList problems;
        for (int i = 0; i < comments.size(); ++i) {
            const tolva::Comment &c = article->comments[size_t(i)];
            const QJsonObject shown = comments.at(i).toObject();
            const QString grey = greyOf(shown, true);
            const QString plain = greyOf(shown, false);
            const QString where = QStringLiteral("comment %1 (grey \"%2\", plain \"%3\"): ").arg(i).arg(grey, plain);
            if (isDenied(c)) {
                if (grey != joinedLines(c.text) || !plain.trimmed().isEmpty())
                    problems << where + QStringLiteral("not wholly grey");
            } else if (size_t(i) == first + 3) {
                if (QString(grey).remove(QLatin1Char(' ')) != QString(quotedLines).remove(QLatin1Char(' '))
                    || !plain.contains(text("재원은 지난주에")))
                    problems << where + QStringLiteral("not the quoted lines alone grey");
            } else if (size_t(i) == first + 4) {
                if (grey != quotedWhole)
                    problems << where + QStringLiteral("not the quoted comment grey");
            } else if (!grey.isEmpty()) {
                problems << where + QStringLiteral("grey");
            }
        }
        return problems;
    };
    const QStringList problems = ProblemsOnceMarked(*page, problemsIn);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    s.screenshot(QStringLiteral("multi-line-comments-denied"));
}

TEST_F(E2eArticleFiltering, UnknownAuthorsAreLearnedInTheBackgroundAndTheirTitlesTurnGrey)
{
    // Among the first ten rows of page 1: one article the recommended-best
    // list names, one it does not (its page must be read for its author).
    const tolva::Article *inBest = forum().article(tolva::ids::kFreeBoard, 100299);
    const tolva::Article *notInBest = forum().article(tolva::ids::kFreeBoard, tolva::ids::kFirstTenNotInBest[0]);
    const tolva::Article *reading = forum().article(tolva::ids::kFreeBoard, 100292);
    ASSERT_TRUE(inBest && notInBest && reading);
    const QStringList denied = {code(*inBest), code(*notInBest)};
    ASSERT_FALSE(denied.contains(code(*reading)));
    // The same author's article further down (row 14) is beyond the ten rows the scan reads.
    const tolva::Article *beyondTen = forum().article(tolva::ids::kFreeBoard, 100287);
    ASSERT_EQ(code(*beyondTen), code(*notInBest));

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), denied));
    ASSERT_EQ(s.launch(), QString());
    ASSERT_TRUE(s.typeAddress(articleUrl(reading->id)));
    auto page = s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("articleId=%1").arg(reading->id)); });
    ASSERT_TRUE(page);

    QMap<int, QJsonObject> titles;
    const bool learned = WaitUntil(
        [&] {
            titles = TitlesById(page->evaluate(ListTitlesProbe()));
            return titles.value(inBest->id).value(QLatin1String("color")).toString() == kGrey
                && titles.value(notInBest->id).value(QLatin1String("color")).toString() == kGrey;
        });
    EXPECT_TRUE(learned) << "the titles of " << denied.join(QLatin1Char(' ')).toStdString() << " did not turn grey";
    for (auto it = titles.begin(); it != titles.end(); ++it) {
        if (it.key() == inBest->id || it.key() == notInBest->id)
            continue;
        EXPECT_NE(it.value().value(QLatin1String("color")).toString(), kGrey) << "article " << it.key();
    }
    EXPECT_TRUE(titles.contains(beyondTen->id));
    // The board list stands below the article: bring it into view for the picture.
    // The answer waits for two animation frames: the scrolled page has been painted.
    page->evaluate(QStringLiteral("document.querySelector('ul.article_list').scrollIntoView(),"
                                  " new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))"));
    s.screenshot(QStringLiteral("learned-authors"));
}

} // namespace
} // namespace kestrova::e2e
