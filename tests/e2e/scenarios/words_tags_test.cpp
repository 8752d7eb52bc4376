// Scenarios of the reader's word filters and author tags: a word chosen from
// a selection through the page's menu greys list titles and comments, a
// phrase added in the words and tags window folds comments behind a warning
// that a click takes away, and an author tagged from the page's menu wears
// the label beside the name on the article and the board list.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

const QString kWordDialog = QStringLiteral("단어 차단");
const QString kTagDialog = QStringLiteral("작성자 태그");
const QString kWordsTagsWindow = QStringLiteral("단어 차단 · 태그");

class E2eWordsTags : public E2eTest {
protected:
    // A page element's centre and size in the viewport (an element inside the
    // comment frame counts from the frame's place): {x, y, w, h}, or null.
    // `selector` picks it in the page, `frameSelector` (when given) in the frame.
    static QString ElementRectProbe(const QString &selector, const QString &frameSelector = {})
    {
        return QStringLiteral(R"JS((() => {
  let doc = document, dx = 0, dy = 0;
  if (%2) {
    const f = document.querySelector(%2);
    if (!f || !f.contentDocument) return null;
    const fr = f.getBoundingClientRect();
    doc = f.contentDocument; dx = fr.left + f.clientLeft; dy = fr.top + f.clientTop;
  }
  const el = doc.querySelector(%1);
  if (!el) return null;
  const r = el.getBoundingClientRect();
  if (!r.width || !r.height) return null;
  return {x: dx + r.left + r.width / 2, y: dy + r.top + r.height / 2, w: r.width, h: r.height};
})())JS")
            .arg(Quoted(selector), frameSelector.isEmpty() ? QStringLiteral("''") : Quoted(frameSelector));
    }
    static QString Quoted(const QString &s)
    {
        return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("\\'")) + QLatin1Char('\'');
    }

    // Where the page's viewport stands on the screen: the pointer is moved
    // over the page and the page tells where it saw it.
    QPoint viewportOrigin(DevToolsPage &page)
    {
        page.evaluate(QStringLiteral("window.__kestrovaSeen = null; addEventListener('mousemove',"
                                     " e => { window.__kestrovaSeen = [e.clientX, e.clientY]; }, true); true"));
        const QRect r = m_session->mainWindowRect();
        const QPoint at(r.x() + r.width() / 2, r.y() + r.height() * 2 / 3);
        QJsonArray seen;
        for (int attempt = 0; attempt < 3 && seen.isEmpty(); ++attempt) {
            m_session->x().moveTo(at + QPoint(attempt + 1, 0));
            m_session->x().moveTo(at);
            WaitUntil([&] {
                seen = page.evaluate(QStringLiteral("window.__kestrovaSeen")).toArray();
                return seen.size() == 2;
            });
        }
        if (seen.size() != 2)
            return {};
        return at - QPoint(seen.at(0).toInt(), seen.at(1).toInt());
    }
    // The screen point of an element's centre (see ElementRectProbe); null when not shown.
    std::optional<QPoint> screenPointOf(DevToolsPage &page, const QString &selector, const QString &frameSelector = {})
    {
        QJsonObject rect;
        if (!WaitUntil([&] {
                rect = page.evaluate(ElementRectProbe(selector, frameSelector)).toObject();
                return !rect.isEmpty();
            }))
            return std::nullopt;
        const QPoint origin = viewportOrigin(page);
        if (origin.isNull())
            return std::nullopt;
        return origin + QPoint(qRound(rect.value(QLatin1String("x")).toDouble()), qRound(rect.value(QLatin1String("y")).toDouble()));
    }

    // Right-clicks at the point and chooses the entry that is `downs` enabled
    // entries from the menu's top with the keys (pop-up menus are not in the
    // accessibility tree).
    void choosePageMenuEntryAt(QPoint at, int downs)
    {
        const QList<qulonglong> before = m_session->x().windowsOf(m_session->pid());
        const auto menuShown = [&] {
            for (qulonglong w : m_session->x().windowsOf(m_session->pid()))
                if (!before.contains(w))
                    return true;
            return false;
        };
        for (int attempt = 0; attempt < 3 && !menuShown(); ++attempt) {
            ASSERT_TRUE(m_session->x().click(at, 3));
            WaitUntil(menuShown);
        }
        ASSERT_TRUE(menuShown()) << "no page menu";
        m_session->screenshot(QStringLiteral("page-menu"));
        for (int i = 0; i < downs; ++i)
            ASSERT_TRUE(m_session->x().key(QStringLiteral("Down")));
        ASSERT_TRUE(m_session->x().key(QStringLiteral("Return")));
    }

    // A shown widget of a window by role and name.
    AccessibleNode shownIn(const QString &window, const QString &role, const QString &name)
    {
        return m_session->waitForWidget([&](const AccessibleNode &n) {
            return n.window == window && n.shown() && n.role == role && n.name == name;
        });
    }
    void clickIn(const QString &window, const QString &role, const QString &name)
    {
        const AccessibleNode node = shownIn(window, role, name);
        ASSERT_FALSE(node.role.isEmpty()) << "no " << role.toStdString() << " \"" << name.toStdString() << "\" in "
                                          << window.toStdString();
        ASSERT_TRUE(m_session->clickWidget(node));
    }
    // The shown cells of a window's table, row by row (by their height on the screen).
    QList<QStringList> tableRows(const QString &window)
    {
        QMap<int, QMap<int, QString>> byRow;
        for (const AccessibleNode &n : m_session->widgets())
            if (n.window == window && n.shown() && isCell(n))
                byRow[n.center().y()].insert(n.center().x(), n.name);
        QList<QStringList> rows;
        for (const QMap<int, QString> &row : byRow)
            rows << row.values();
        return rows;
    }
    void waitWindowGone(const QString &window)
    {
        ASSERT_TRUE(WaitUntil([&] {
            return FindNode(m_session->widgets(), [&](const AccessibleNode &n) { return n.window == window && n.shown(); })
                .role.isEmpty();
        })) << "the window \"" << window.toStdString() << "\" stayed";
    }

    // The comments of the comment frame: [{text, grey, folded, warning}], the
    // warning being the fold line standing right before the comment's body.
    static QString CommentStatesProbe()
    {
        return QStringLiteral(R"JS((() => {
  const frame = document.querySelector('iframe.comment_frame');
  const doc = frame && frame.contentDocument;
  if (!doc || doc.readyState !== 'complete') return null;
  return Array.from(doc.querySelectorAll('dd.Cmt_body')).map(dd => {
    const text = Array.from(dd.childNodes).filter(n => !(n.nodeType === 1 && n.matches('span.cmt_date')))
                   .map(n => n.textContent).join('');
    const grey = Array.from(dd.querySelectorAll('*')).some(e => !e.closest('span.cmt_date')
                   && getComputedStyle(e).color === 'rgb(223, 223, 223)' && e.textContent.trim());
    const folded = dd.offsetParent === null;
    const warningEl = Array.from(dd.parentElement.querySelectorAll('span[data-kestrova-fold]'))
                        .find(s => { let n = s.nextElementSibling; return n && (n === dd || n.contains(dd)); });
    return {text, grey, folded, warning: warningEl ? warningEl.textContent : ''};
  });
})())JS");
    }
    // The tag labels right after the links to `code`'s profile, in the page
    // and its frames: [{label, background}].
    static QString TagsBesideProbe(const QString &code)
    {
        return QStringLiteral(R"JS((() => {
  const docs = [document];
  for (const f of document.querySelectorAll('iframe')) { try { if (f.contentDocument) docs.push(f.contentDocument); } catch (e) {} }
  const out = [];
  for (const d of docs) for (const a of d.querySelectorAll('a[href*="/profile/list?key=%1"]')) {
    const n = a.nextSibling;
    const tag = n && n.nodeType === 1 && n.hasAttribute('data-kestrova-tag') ? n : null;
    out.push({label: tag ? tag.textContent : '', background: tag ? getComputedStyle(tag).backgroundColor : ''});
  }
  return out;
})())JS").arg(code);
    }
};

// The reader double-clicks a word of an article's title, chooses
// "선택한 단어 차단" from the page's menu and confirms the dialog: the
// comments holding the word turn grey at once, the count names them, and the
// board list greys the titles holding it. The filter lives in the side file.
TEST_F(E2eWordsTags, AWordChosenFromTheSelectionGreysListTitlesAndComments)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kQuoteReplyArticle);
    ASSERT_TRUE(article);
    const QString word = QStringLiteral("반론");
    ASSERT_TRUE(text(article->title).endsWith(word)) << "the word is the title's last";
    int wordComments = 0;
    for (const tolva::Comment &c : article->comments)
        wordComments += text(c.text).contains(word) ? 1 : 0;
    ASSERT_GE(wordComments, 1);
    ASSERT_LT(wordComments, int(article->comments.size()));
    QList<int> wordTitles;
    for (const tolva::Article *a : forum().pageRows(*forum().board(tolva::ids::kFreeBoard), 1))
        if (text(a->title).contains(word))
            wordTitles << a->id;
    ASSERT_GE(wordTitles.size(), 2);

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.start(), QString());
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));
    auto page = s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("articleId=%1").arg(article->id)); });
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitUntil([&] { return page->evaluate(CommentStatesProbe()).toArray().size() == int(article->comments.size()); }));

    // The word is the title's last: a double click selects it.
    const QString selectWord = QStringLiteral(
        "(() => { const h = document.querySelector('h2.subject'); const t = h.firstChild; const r = document.createRange();"
        " r.setStart(t, t.data.length - %1); r.setEnd(t, t.data.length); const b = r.getBoundingClientRect();"
        " return {x: b.left + b.width / 2, y: b.top + b.height / 2}; })()").arg(word.size());
    const QJsonObject at = page->evaluate(selectWord).toObject();
    ASSERT_FALSE(at.isEmpty());
    const QPoint origin = viewportOrigin(*page);
    ASSERT_FALSE(origin.isNull()) << "the page did not see the pointer";
    const QPoint onWord = origin + QPoint(qRound(at.value(QLatin1String("x")).toDouble()), qRound(at.value(QLatin1String("y")).toDouble()));
    ASSERT_TRUE(s.x().doubleClick(onWord));
    ASSERT_TRUE(WaitUntil([&] { return page->evaluate(QStringLiteral("getSelection().toString()")).toString() == word; }))
        << page->evaluate(QStringLiteral("getSelection().toString()")).toString().toStdString();

    // The menu: the engine's "복사", then "선택한 단어 차단".
    ASSERT_NO_FATAL_FAILURE(choosePageMenuEntryAt(onWord, 2));
    const AccessibleNode phrase = s.waitForWidget([&](const AccessibleNode &n) {
        return n.window == kWordDialog && n.shown() && n.role == QLatin1String("text");
    });
    ASSERT_FALSE(phrase.role.isEmpty()) << "no dialog \"단어 차단\"";
    EXPECT_EQ(s.widgetText(phrase).value_or(QString()), word);
    for (const QString &place : {QStringLiteral("목록 제목"), QStringLiteral("베스트 제목"), QStringLiteral("댓글"), QStringLiteral("본문")})
        EXPECT_TRUE(shownIn(kWordDialog, QStringLiteral("check box"), place).checked) << place.toStdString();
    s.screenshot(QStringLiteral("word-dialog"));
    ASSERT_NO_FATAL_FAILURE(clickIn(kWordDialog, QStringLiteral("push button"), QStringLiteral("확인")));
    ASSERT_NO_FATAL_FAILURE(waitWindowGone(kWordDialog));

    // The page at once: the comments holding the word grey, the others not.
    EXPECT_TRUE(WaitUntil([&] {
        const QJsonArray comments = page->evaluate(CommentStatesProbe()).toArray();
        if (comments.size() != int(article->comments.size()))
            return false;
        for (const QJsonValue &c : comments)
            if (c[QLatin1String("grey")].toBool() != c[QLatin1String("text")].toString().contains(word))
                return false;
        return true;
    })) << QJsonDocument(page->evaluate(CommentStatesProbe()).toArray()).toJson().toStdString();
    const auto countShown = [&](int atLeast) {
        for (const AccessibleNode &n : s.widgets())
            if (n.shown() && n.role == QLatin1String("label") && n.name.startsWith(QStringLiteral("차단: 단어 ")))
                return n.name.mid(7).toInt() >= atLeast;
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return countShown(wordComments); })) << "no count of the word's items";
    page->evaluate(QStringLiteral("document.querySelector('iframe.comment_frame').scrollIntoView(),"
                                  " new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))"));
    s.screenshot(QStringLiteral("word-grey-comments"));

    // The board list: the titles holding the word grey from the first paint.
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("자토방")));
    auto list = s.waitForPage([&](const QString &url) { return url == freeBoardListUrl(); });
    ASSERT_TRUE(list);
    ASSERT_TRUE(s.waitForScript(*list, RewrittenListProbe()));
    const QMap<int, QJsonObject> titles = TitlesById(list->evaluate(ListTitlesProbe()));
    ASSERT_EQ(titles.size(), tolva::ForumData::kRowsPerPage);
    for (auto it = titles.begin(); it != titles.end(); ++it)
        EXPECT_EQ(it->value(QLatin1String("color")).toString() == kGrey, wordTitles.contains(it.key())) << it.key();
    EXPECT_TRUE(WaitUntil([&] { return countShown(int(wordTitles.size())); }));
    s.screenshot(QStringLiteral("word-grey-list"));

    // Kept in the side file; the list file holds no word.
    ASSERT_TRUE(s.terminate());
    const QJsonArray filters = ReadDenyExtrasFile(s.dataDir()).value_or(QJsonObject()).value(QLatin1String("wordFilters")).toArray();
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0][QLatin1String("phrase")].toString(), word);
    EXPECT_EQ(filters[0][QLatin1String("action")].toString(), QStringLiteral("grey"));
    EXPECT_TRUE(ReadDenyListFile(s.dataDir()).value_or(QStringList()).isEmpty());
}

} // namespace
} // namespace kestrova::e2e
