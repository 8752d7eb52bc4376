// Scenarios of the reader's word filters and author tags: a word chosen from
// a selection through the page's menu greys list titles and comments, a
// phrase added in the words and tags window folds comments behind a warning
// that a click takes away, and an author tagged from the page's menu wears
// the label beside the name on the article and the board list.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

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
        // The pointer may stand over a frame: its document reports too, in
        // the page's coordinates.
        page.evaluate(QStringLiteral(R"JS((() => {
  window.__kestrovaSeen = null;
  const watch = (win, frame) => win.addEventListener('mousemove', e => {
    const r = frame ? frame.getBoundingClientRect() : {left: 0, top: 0};
    const dx = frame ? r.left + frame.clientLeft : 0, dy = frame ? r.top + frame.clientTop : 0;
    window.__kestrovaSeen = [e.clientX + dx, e.clientY + dy];
  }, true);
  watch(window, null);
  for (const f of document.querySelectorAll('iframe')) { try { if (f.contentWindow.document) watch(f.contentWindow, f); } catch (e) {} }
  return true;
})())JS"));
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
        return at - QPoint(qRound(seen.at(0).toDouble()), qRound(seen.at(1).toDouble()));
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
        ASSERT_NO_FATAL_FAILURE(openPageMenu(at));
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
    // The cells of the window's table whose first column is `firstColumn`,
    // row by row. Both tabs' tables report places, the hidden one too: the
    // table is told by its header.
    QList<QStringList> tableRows(const QString &window, const QString &firstColumn)
    {
        QMap<int, QMap<int, QString>> byRow;
        QString table;
        for (const AccessibleNode &n : m_session->widgets()) {
            if (n.window != window)
                continue;
            if (n.role == QLatin1String("table"))
                table.clear();
            else if (n.role == QLatin1String("column header") && table.isEmpty())
                table = n.name;
            else if (isCell(n) && table == firstColumn && n.shown())
                byRow[n.center().y()].insert(n.center().x(), n.name);
        }
        QList<QStringList> rows;
        for (const QMap<int, QString> &row : byRow)
            rows << row.values();
        return rows;
    }
    // The program's top-level window of that name on the screen.
    qulonglong windowNamed(const QString &name)
    {
        // Compared whole (a pattern holding "·" may match any name); the
        // window system's name carries the application's after a dash.
        for (qulonglong w : m_session->x().windowsOf(m_session->pid())) {
            const QString shown = m_session->x().windowName(w);
            if (shown == name || shown == name + QStringLiteral(" — Kestrova"))
                return w;
        }
        return 0;
    }
    void moveWindow(const QString &name, QPoint to)
    {
        const qulonglong window = windowNamed(name);
        ASSERT_NE(window, 0u) << "no window " << name.toStdString();
        ASSERT_TRUE(m_session->x().run({QStringLiteral("windowmove"), QString::number(window), QString::number(to.x()),
                                        QString::number(to.y())}));
        ASSERT_TRUE(WaitUntil([&] { return m_session->x().windowGeometry(window).topLeft() == to; }));
    }
    // True when the window's place on the screen shows more than one colour:
    // its widgets are drawn there, not a bare rectangle.
    bool drawnOnScreen(const QString &name)
    {
        const QRect r = m_session->x().windowGeometry(windowNamed(name));
        const QImage screen = m_session->grab();
        if (r.isEmpty() || screen.isNull())
            return false;
        QSet<QRgb> colours;
        for (int y = r.top(); y <= r.bottom() && y < screen.height(); y += 7)
            for (int x = r.left(); x <= r.right() && x < screen.width(); x += 7)
                colours.insert(screen.pixel(x, y));
        return colours.size() > 8;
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

// The words and tags window, opened from the deny-list dialog, lists the
// filters and tags kept from before; a phrase added there for comments, to
// fold, hides the comments holding it behind one warning line each, and a
// click on "보기" shows that comment again. A kept tag stands beside its
// author's name in the comments.
TEST_F(E2eWordsTags, APhraseAddedInTheWindowFoldsCommentsUntilTheReaderClicksShow)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kQuoteReplyArticle);
    ASSERT_TRUE(article);
    const QString phrase = QStringLiteral("반론 기다리겠습니다");
    const QString warning = QStringLiteral("'반론 기다리겠습니다' 단어 차단으로 가려짐 — 보기");
    int phraseComments = 0;
    for (const tolva::Comment &c : article->comments)
        phraseComments += text(c.text).contains(phrase) ? 1 : 0;
    ASSERT_GE(phraseComments, 2);
    const QString tagged = code(*forum().article(tolva::ids::kFreeBoard, 100287));
    const QString taggedToo = code(*article);

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    // Kept from before: two filters and two tags.
    const qint64 inAWeek = QDateTime::currentSecsSinceEpoch() + 7 * 24 * 3600;
    ASSERT_TRUE(WriteDenyExtrasFile(s.dataDir(), QJsonObject{
        {QStringLiteral("version"), 1},
        {QStringLiteral("wordFilters"),
         QJsonArray{QJsonObject{{QStringLiteral("phrase"), QStringLiteral("최저임금")},
                                {QStringLiteral("places"), QJsonArray{QStringLiteral("listTitles"), QStringLiteral("bestTitles")}},
                                {QStringLiteral("match"), QStringLiteral("anywhere")},
                                {QStringLiteral("expiresAt"), double(inAWeek)},
                                {QStringLiteral("action"), QStringLiteral("grey")}},
                    QJsonObject{{QStringLiteral("phrase"), QStringLiteral("R&D")},
                                {QStringLiteral("places"), QJsonArray{QStringLiteral("listTitles")}},
                                {QStringLiteral("match"), QStringLiteral("word")},
                                {QStringLiteral("action"), QStringLiteral("fold")}}}},
        {QStringLiteral("authorTags"),
         QJsonArray{QJsonObject{{QStringLiteral("code"), tagged}, {QStringLiteral("label"), QStringLiteral("요주의")},
                                {QStringLiteral("colour"), QStringLiteral("#CC0000")}},
                    QJsonObject{{QStringLiteral("code"), taggedToo}, {QStringLiteral("label"), QStringLiteral("출처 확인")},
                                {QStringLiteral("colour"), QStringLiteral("#1F6FD1")}}}}}));
    ASSERT_EQ(s.launch(), QString());

    // The deny-list dialog's button opens the window on its word tab.
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("차단 리스트")));
    const QString denyDialog = QStringLiteral("차단 리스트");
    ASSERT_NO_FATAL_FAILURE(clickIn(denyDialog, QStringLiteral("push button"), kWordsTagsWindow));
    ASSERT_TRUE(s.waitForWindowNamed(kWordsTagsWindow));
    // Moved aside, as a reader drags it, so that the dialog's buttons stay in
    // sight.
    ASSERT_NO_FATAL_FAILURE(moveWindow(kWordsTagsWindow, QPoint(100, 300)));
    EXPECT_TRUE(WaitUntil([&] { return tableRows(kWordsTagsWindow, QStringLiteral("단어")).size() == 2; }));
    const QList<QStringList> kept = tableRows(kWordsTagsWindow, QStringLiteral("단어"));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].mid(0, 3), (QStringList{QStringLiteral("최저임금"), QStringLiteral("목록 제목, 베스트 제목"), QStringLiteral("어디든")}));
    EXPECT_EQ(kept[1], (QStringList{QStringLiteral("R&D"), QStringLiteral("목록 제목"), QStringLiteral("단어 전체"),
                                    QStringLiteral("영구"), QStringLiteral("접기")}));

    // "추가": the phrase, for comments only, folded.
    ASSERT_NO_FATAL_FAILURE(clickIn(kWordsTagsWindow, QStringLiteral("push button"), QStringLiteral("추가")));
    const AccessibleNode field = s.waitForWidget([&](const AccessibleNode &n) {
        return n.window == kWordDialog && n.shown() && n.role == QLatin1String("text");
    });
    ASSERT_FALSE(field.role.isEmpty()) << "no dialog \"단어 차단\"";
    ASSERT_TRUE(s.typeInto(field, phrase));
    for (const QString &place : {QStringLiteral("목록 제목"), QStringLiteral("베스트 제목"), QStringLiteral("본문")}) {
        ASSERT_NO_FATAL_FAILURE(clickIn(kWordDialog, QStringLiteral("check box"), place));
        EXPECT_TRUE(WaitUntil([&] { return !shownIn(kWordDialog, QStringLiteral("check box"), place).checked; })) << place.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(clickIn(kWordDialog, QStringLiteral("combo box"), QStringLiteral("회색으로")));
    ASSERT_TRUE(s.x().key(QStringLiteral("Down")));
    ASSERT_TRUE(s.x().key(QStringLiteral("Return")));
    ASSERT_FALSE(shownIn(kWordDialog, QStringLiteral("combo box"), QStringLiteral("접어서 가리기")).role.isEmpty());
    ASSERT_NO_FATAL_FAILURE(clickIn(kWordDialog, QStringLiteral("push button"), QStringLiteral("확인")));
    ASSERT_NO_FATAL_FAILURE(waitWindowGone(kWordDialog));
    EXPECT_TRUE(WaitUntil([&] {
        const QList<QStringList> rows = tableRows(kWordsTagsWindow, QStringLiteral("단어"));
        return rows.size() == 3
            && rows[2] == QStringList{phrase, QStringLiteral("댓글"), QStringLiteral("어디든"), QStringLiteral("영구"), QStringLiteral("접기")};
    })) << "the new filter is not listed";
    EXPECT_TRUE(WaitUntil([&] { return drawnOnScreen(kWordsTagsWindow); })) << "the window is not drawn on the screen";
    s.screenshot(QStringLiteral("words-window"));

    // The tag tab: both authors with their labels and colours.
    ASSERT_NO_FATAL_FAILURE(clickIn(kWordsTagsWindow, QStringLiteral("page tab"), QStringLiteral("태그")));
    EXPECT_TRUE(WaitUntil([&] {
        const QList<QStringList> rows = tableRows(kWordsTagsWindow, QStringLiteral("코드"));
        return rows.size() == 2 && rows[0].contains(tagged) && rows[0].contains(QStringLiteral("요주의"))
            && rows[0].contains(QStringLiteral("#CC0000")) && rows[1].contains(taggedToo)
            && rows[1].contains(QStringLiteral("출처 확인"));
    })) << "the tags are not listed";
    s.screenshot(QStringLiteral("tags-window"));
    ASSERT_NO_FATAL_FAILURE(clickIn(denyDialog, QStringLiteral("push button"), QStringLiteral("닫기")));
    ASSERT_NO_FATAL_FAILURE(waitWindowGone(kWordsTagsWindow));

    // The article: each comment holding the phrase folded behind its warning.
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));
    auto page = s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("articleId=%1").arg(article->id)); });
    ASSERT_TRUE(page);
    const auto foldedAsWanted = [&](int shownAgain) {
        const QJsonArray comments = page->evaluate(CommentStatesProbe()).toArray();
        if (comments.size() != int(article->comments.size()))
            return false;
        int seen = 0;
        for (const QJsonValue &c : comments) {
            const bool holds = c[QLatin1String("text")].toString().contains(phrase);
            const bool fold = holds && seen++ >= shownAgain;
            if (c[QLatin1String("folded")].toBool() != fold
                || c[QLatin1String("warning")].toString() != (fold ? warning : QString()))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil([&] { return foldedAsWanted(0); }))
        << QJsonDocument(page->evaluate(CommentStatesProbe()).toArray()).toJson().toStdString();
    // A tag kept from before stands beside its author's name in the comments too.
    const QString commentTags = QStringLiteral(
        "Array.from(document.querySelector('iframe.comment_frame').contentDocument"
        ".querySelectorAll('a[href*=\"/profile/list?key=%1\"]')).map(a => { const n = a.nextSibling;"
        " return n && n.nodeType === 1 && n.hasAttribute('data-kestrova-tag') ? n.textContent : ''; })").arg(tagged);
    int taggedComments = 0;
    for (const tolva::Comment &c : article->comments)
        taggedComments += text(forum().authors().at(size_t(c.author)).code) == tagged ? 1 : 0;
    ASSERT_GE(taggedComments, 1);
    EXPECT_TRUE(WaitUntil([&] {
        return page->evaluate(commentTags).toArray() == QJsonArray::fromStringList(QStringList(taggedComments, QStringLiteral("요주의")));
    })) << QJsonDocument(page->evaluate(commentTags).toArray()).toJson().toStdString();
    page->evaluate(QStringLiteral("document.querySelector('iframe.comment_frame').scrollIntoView(),"
                                  " new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))"));
    s.screenshot(QStringLiteral("word-fold"));

    // The reader clicks the first warning's "보기": that comment shows, the others stay folded.
    const std::optional<QPoint> show = screenPointOf(*page, QStringLiteral("span[data-kestrova-fold] u"), QStringLiteral("iframe.comment_frame"));
    ASSERT_TRUE(show) << "no \"보기\" on the page";
    ASSERT_TRUE(s.x().click(*show));
    EXPECT_TRUE(WaitUntil([&] { return foldedAsWanted(1); }))
        << QJsonDocument(page->evaluate(CommentStatesProbe()).toArray()).toJson().toStdString();
    s.screenshot(QStringLiteral("word-fold-shown"));

    // The side file holds the three filters, the new one last.
    ASSERT_TRUE(s.terminate());
    const QJsonArray filters = ReadDenyExtrasFile(s.dataDir()).value_or(QJsonObject()).value(QLatin1String("wordFilters")).toArray();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[2][QLatin1String("phrase")].toString(), phrase);
    EXPECT_EQ(filters[2][QLatin1String("places")].toArray(), QJsonArray{QStringLiteral("comments")});
    EXPECT_EQ(filters[2][QLatin1String("action")].toString(), QStringLiteral("fold"));
}

// On an article, the reader right-clicks a blank part of the page and
// chooses "작성자 태그": the dialog names the article's author, and the label
// typed there stands in its colour right after every link to the author, on
// the article and on the board list, and is kept in the side file.
TEST_F(E2eWordsTags, AnAuthorTaggedFromThePagesMenuWearsTheLabelOnTheArticleAndTheList)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, 100287);
    ASSERT_TRUE(article);
    const QString author = code(*article);
    QList<int> rowsOfAuthor;
    for (const tolva::Article *a : forum().pageRows(*forum().board(tolva::ids::kFreeBoard), 1))
        if (code(*a) == author)
            rowsOfAuthor << a->id;
    ASSERT_GE(rowsOfAuthor.size(), 2) << "the author has two rows on the list's first page";
    const QString label = QStringLiteral("요주의");
    const QString red = QStringLiteral("rgb(204, 0, 0)"); // "#CC0000", the dialog's first colour

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.start(), QString());
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));
    auto page = s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("articleId=%1").arg(article->id)); });
    ASSERT_TRUE(page);
    ASSERT_TRUE(s.waitForScript(*page, QStringLiteral("document.readyState === 'complete' && !!document.querySelector('h2.subject')")));

    // A blank part of the page, right of the article: the engine's "뒤로" and
    // "새로 고침" come first, then "작성자 태그" (the greyed entries are passed over).
    const QRect window = s.mainWindowRect();
    const std::optional<QPoint> subject = screenPointOf(*page, QStringLiteral("h2.subject"));
    ASSERT_TRUE(subject);
    ASSERT_NO_FATAL_FAILURE(choosePageMenuEntryAt(QPoint(window.right() - 60, subject->y()), 3));
    ASSERT_TRUE(s.waitForWindowNamed(kTagDialog)) << "no dialog \"작성자 태그\"";
    EXPECT_FALSE(shownIn(kTagDialog, QStringLiteral("label"), author).role.isEmpty()) << "the dialog does not name the author";
    AccessibleNode field;
    ASSERT_TRUE(WaitUntil([&] {
        // The label's field is the upper of the two (the colour box is editable too).
        field = {};
        for (const AccessibleNode &n : s.widgets())
            if (n.window == kTagDialog && n.shown() && n.role == QLatin1String("text")
                && (field.role.isEmpty() || n.extents.top() < field.extents.top()))
                field = n;
        return !field.role.isEmpty();
    }));
    ASSERT_TRUE(s.typeInto(field, label));
    s.screenshot(QStringLiteral("tag-dialog"));
    ASSERT_NO_FATAL_FAILURE(clickIn(kTagDialog, QStringLiteral("push button"), QStringLiteral("확인")));
    ASSERT_NO_FATAL_FAILURE(waitWindowGone(kTagDialog));

    // Every link to the author on the article page, the list below it included, wears the label.
    const auto allTagged = [&](DevToolsPage &p, int atLeast) {
        const QJsonArray links = p.evaluate(TagsBesideProbe(author)).toArray();
        if (links.size() < atLeast)
            return false;
        for (const QJsonValue &l : links)
            if (l[QLatin1String("label")].toString() != label || l[QLatin1String("background")].toString() != red)
                return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil([&] { return allTagged(*page, 1 + int(rowsOfAuthor.size())); }))
        << QJsonDocument(page->evaluate(TagsBesideProbe(author)).toArray()).toJson().toStdString();
    page->evaluate(QStringLiteral("window.scrollTo(0, 0), new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))"));
    s.screenshot(QStringLiteral("tag-article"));

    // The board list: both rows of the author.
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("자토방")));
    auto list = s.waitForPage([&](const QString &url) { return url == freeBoardListUrl(); });
    ASSERT_TRUE(list);
    ASSERT_TRUE(s.waitForScript(*list, RewrittenListProbe()));
    EXPECT_TRUE(WaitUntil([&] {
        return list->evaluate(TagsBesideProbe(author)).toArray().size() == rowsOfAuthor.size() && allTagged(*list, int(rowsOfAuthor.size()));
    })) << QJsonDocument(list->evaluate(TagsBesideProbe(author)).toArray()).toJson().toStdString();
    EXPECT_EQ(list->evaluate(QStringLiteral("document.querySelectorAll('[data-kestrova-tag]').length")).toInt(), rowsOfAuthor.size())
        << "a label beside another author";
    s.screenshot(QStringLiteral("tag-list"));

    ASSERT_TRUE(s.terminate());
    const QJsonArray tags = ReadDenyExtrasFile(s.dataDir()).value_or(QJsonObject()).value(QLatin1String("authorTags")).toArray();
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags[0][QLatin1String("code")].toString(), author);
    EXPECT_EQ(tags[0][QLatin1String("label")].toString(), label);
    EXPECT_EQ(tags[0][QLatin1String("colour")].toString(), QStringLiteral("#CC0000"));
}

} // namespace
} // namespace kestrova::e2e
