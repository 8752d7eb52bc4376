/*
 * Matches the reader's word filters against a forum page's items and greys or folds the items that
 * hit. PlaceWords compiles the filters for one place into three things: an index keyed by the
 * first two folded characters, a bitset of first characters, and the entries in list order.
 * CompiledPlaceWords caches that result per thread and place. FilterWordsOnPage picks the place
 * from the page kind and serialises the document only when that place has filters. It then scans
 * rows, best titles or the article body with matchMarkup and passes the hits to MarkWordItems.
 * Article and comment-list pages then add the comment pass.
 */
#include "filter/page_words.h"

#include "filter/board_scan.h"
#include "filter/comment_marks.h"
#include "filter/deny_mark.h"
#include "filter/page_filters.h"
#include "filter/visible_text.h"
#include "platform/c_integer.h"

#include <QVarLengthArray>

namespace kestrova::filter {

namespace {

// Packs two UTF-16 units into one hash key, the first in the high half: 'a' and 'b' give
// 0x00610062.
quint32 StartKey(char16_t first, char16_t second)
{
    return (quint32(first) << 16) | second;
}

} // namespace

// Entries are appended in list order, so each m_byStart list holds ascending indexes; firstIn
// relies on that to stop early.
PlaceWords::PlaceWords(const WordFilterList &filters, WordPlace place, qint64 now)
{
    for (const WordFilter &f : filters.items()) {
        // A filter whose expiresAt is 0 never runs out; one whose expiresAt equals now is already
        // out.
        if (!f.places.testFlag(place) || (f.expiresAt != 0 && f.expiresAt <= now))
            continue;
        WordPattern pattern(f.phrase, f.wholeWord);
        // Empty patterns are skipped, so folded[0] below always exists.
        if (pattern.isEmpty())
            continue;
        const QString &folded = pattern.folded();
        const bool single = folded.size() == 1;
        m_anySingle |= single;
        // The bitset is made only with the first kept entry: 65536 / 64 = 1024 words, one bit per
        // UTF-16 unit. A PlaceWords with no entries allocates nothing, and firstIn returns at
        // once.
        if (m_firstChars.empty())
            m_firstChars.assign(65536 / 64, 0);
        m_firstChars[folded[0].unicode() / 64] |= quint64(1) << (folded[0].unicode() % 64);
        // A one-character pattern is keyed with 0xFFFF as its second unit; firstIn probes that key
        // in its second pass.
        m_byStart[StartKey(folded[0].unicode(), single ? 0xFFFF : folded[1].unicode())].append(int(m_entries.size()));
        m_entries.push_back({std::move(pattern), {f.phrase, f.action}});
    }
}

// Example: filters "ab" (0) and "a" (1) on the line "xab". At position 1, key (a,b) lists 0, which
// matches, so best becomes 0. Key (a,0xFFFF) lists 1, which is not below best, so that loop
// breaks.
int PlaceWords::firstIn(QStringView folded, int before) const
{
    int best = -1;
    if (m_firstChars.empty())
        return best;
    for (qsizetype at = 0; at < folded.size(); ++at) {
        const char16_t first = folded[at].unicode();
        if (!(m_firstChars[first / 64] & (quint64(1) << (first % 64))))
            continue;
        for (int pass = 0; pass < 2; ++pass) {
            const char16_t second = pass == 0 ? (at + 1 < folded.size() ? folded[at + 1].unicode() : 0) : 0xFFFF;
            // On the last position there is no second unit, so only the one-unit key can apply;
            // that key is skipped when no pattern has a single unit.
            if ((pass == 0 && at + 1 >= folded.size()) || (pass == 1 && !m_anySingle))
                continue;
            const auto found = m_byStart.constFind(StartKey(folded[at].unicode(), second));
            if (found == m_byStart.cend())
                continue;
            for (int i : *found) {
                if (i >= before || (best >= 0 && i >= best))
                    break; // in order: no later one can win
                if (m_entries[size_t(i)].pattern.matchesFoldedAt(folded, at))
                    best = i;
            }
        }
    }
    return best;
}

const WordHit *PlaceWords::firstMatch(const QStringList &visibleLines) const
{
    // Starting one past the last entry lets every entry count at first; each later line only looks
    // for entries before the best so far.
    int best = int(m_entries.size());
    for (const QString &line : visibleLines) {
        // Lines needing no Latin folding are searched as they stand, sparing a copy.
        const int i = NeedsLatinFolding(line) ? firstIn(FoldLatin(line), best) : firstIn(line, best);
        if (i >= 0)
            best = i;
    }
    // The pointer points into m_entries and is valid as long as this PlaceWords lives.
    return best < int(m_entries.size()) ? &m_entries[size_t(best)].hit : nullptr;
}

const WordHit *PlaceWords::matchMarkup(const QString &markup) const
{
    // With no entries the bitset was never allocated, and returning here keeps firstChars below
    // from pointing at nothing.
    if (m_entries.empty())
        return nullptr;
    // Each piece between tags is decoded and folded in one pass into a buffer
    // and searched there, unless no character of it starts a pattern (most
    // pieces). Untrimmed, it gives the same matches as its line: a pattern
    // neither starts nor ends in a blank, and a blank ends a word.
    int best = int(m_entries.size());
    QVarLengthArray<char16_t, 512> folded;
    const quint64 *firstChars = m_firstChars.data();
    ForEachTextPiece(markup, [&](QStringView piece) {
        folded.resize(piece.size()); // a reference is never shorter than its character
        char16_t *to = folded.data();
        bool anyStart = false;
        const auto put = [&](char16_t c) {
            *to++ = c;
            anyStart |= (firstChars[c / 64] >> (c % 64)) & 1;
        };
        for (qsizetype i = 0; i < piece.size(); ++i) {
            char32_t decoded = 0;
            qsizetype behind = 0;
            // A '&' that does not start a decodable reference is kept and folded as a plain unit.
            if (piece[i] != u'&' || !DecodeReferenceAt(piece, i, decoded, behind)) {
                put(FoldLatinChar(piece[i]).unicode());
                continue;
            }
            // A supplementary character goes into the buffer as its surrogate pair, without Latin
            // folding.
            if (QChar::requiresSurrogates(decoded)) {
                put(QChar::highSurrogate(decoded));
                put(QChar::lowSurrogate(decoded));
            } else {
                put(FoldLatinChar(QChar(char16_t(decoded))).unicode());
            }
            // behind is the index just past the ';', less one because the loop's ++i follows.
            i = behind - 1;
        }
        if (!anyStart)
            return false;
        // Only entries before best count, so a later piece can only replace the result with an
        // earlier filter.
        const int i = firstIn(QStringView(folded.data(), to - folded.data()), best);
        if (i >= 0)
            best = i;
        return best == 0; // nothing comes before the first
    });
    return best < int(m_entries.size()) ? &m_entries[size_t(best)].hit : nullptr;
}

std::shared_ptr<const PlaceWords> CompiledPlaceWords(const WordFilterList &filters, WordPlace place, qint64 now)
{
    struct Compiled {
        quint64 version = 0;
        qint64 validUntil = 0; // the first expiry among them; 0: none
        std::shared_ptr<const PlaceWords> words;
    };
    // One slot per place, chosen by the count of trailing zero bits in the place value, masked to
    // four slots. For example, a place of value 4 takes slot 2.
    thread_local Compiled cache[4];
    Compiled &c = cache[qCountTrailingZeroBits(quint32(place)) & 3];
    // Reused while the list's version is unchanged and no filter for this place has reached its
    // expiry.
    if (c.words && c.version == filters.version() && (c.validUntil == 0 || now < c.validUntil))
        return c.words;
    c.version = filters.version();
    c.words = std::make_shared<const PlaceWords>(filters, place, now);
    // validUntil becomes the earliest expiresAt still ahead of now among the place's filters. With
    // expiries 100 and 200 and now 50 it is 100, so a call at 100 rebuilds and drops that filter.
    c.validUntil = 0;
    for (const WordFilter &f : filters.items())
        if (f.places.testFlag(place) && f.expiresAt > now && (c.validUntil == 0 || f.expiresAt < c.validUntil))
            c.validUntil = f.expiresAt;
    return c.words;
}

QList<WordItem> FindWordListRows(const QString &html, const PlaceWords &words)
{
    QList<WordItem> items;
    if (words.isEmpty())
        return items;
    // Each hit is copied into the item, since the WordHit pointer belongs to words. The article
    // number lets MarkWordItems find the row.
    ForEachListRow(html, [&](const ListRow &row, const QString &) {
        if (const WordHit *hit = words.matchMarkup(row.title))
            items.append({row.title, row.articleIdText, *hit});
    });
    return items;
}

QList<WordItem> FindWordBestTitles(const QString &html, const PlaceWords &words)
{
    QList<WordItem> items;
    if (words.isEmpty())
        return items;
    // Best titles carry no article number, so MarkWordItems marks them wherever their lines stand.
    ForEachBestRow(html, [&](const QString &title, const QString &) {
        if (const WordHit *hit = words.matchMarkup(title))
            items.append({title, {}, *hit});
    });
    return items;
}

std::optional<QString> ReadArticleBody(const QString &html)
{
    // The search is case-sensitive and takes the first such element only.
    const qsizetype start = html.indexOf(QStringLiteral("<DIV class=article_body"));
    if (start < 0)
        return std::nullopt;
    const qsizetype open = html.indexOf(QLatin1Char('>'), start);
    if (open < 0)
        return std::nullopt;
    const QString divOpen = QStringLiteral("<DIV");
    const QString divClose = QStringLiteral("</DIV>");
    int depth = 1;
    // Example: "<DIV class=article_body x>a<DIV>b</DIV>c</DIV>". The inner <DIV comes first,
    // raising depth to 2; the first </DIV> lowers it to 1 and the second to 0, returning
    // "a<DIV>b</DIV>c".
    for (qsizetype at = open + 1;;) {
        const qsizetype nextClose = html.indexOf(divClose, at);
        // A body whose closing tag never comes yields no value rather than the rest of the page.
        if (nextClose < 0)
            return std::nullopt;
        const qsizetype nextOpen = html.indexOf(divOpen, at);
        if (nextOpen >= 0 && nextOpen < nextClose) {
            ++depth;
            at = nextOpen + divOpen.size();
            continue;
        }
        if (--depth == 0)
            return html.mid(open + 1, nextClose - open - 1);
        at = nextClose + divClose.size();
    }
}

std::optional<WordItem> FindWordArticleBody(const QString &html, const PlaceWords &words)
{
    if (words.isEmpty())
        return std::nullopt;
    const std::optional<QString> body = ReadArticleBody(html);
    if (!body)
        return std::nullopt;
    if (const WordHit *hit = words.matchMarkup(*body))
        return WordItem{*body, {}, *hit};
    return std::nullopt;
}

WordMarks MarkWordItems(web::HtmlDocument *document, const QList<WordItem> &items, bool wholeWhite)
{
    WordMarks marks;
    // A null document gives all-zero marks.
    if (!document)
        return marks;
    const QString attributes = DenyMarkAttributes(wholeWhite);
    // Rows come in page order: one walk for the greyed, one for the folded.
    MarkupWalk greyWalk(*document);
    MarkupWalk foldWalk(*document);
    for (const WordItem &item : items) {
        const bool fold = item.hit.action == WordAction::Fold;
        bool done = false;
        if (!item.articleIdText.isEmpty()) {
            done = fold ? foldWalk.FoldRowTitle(item.articleIdText, item.markup, item.hit.phrase)
                        : greyWalk.MarkRowTitle(item.articleIdText, item.markup, attributes);
            // Only greyed rows are recorded by article number; folded rows are only counted.
            if (done && !fold)
                marks.greyedArticles.append(ParseLeadingInt(item.articleIdText));
        } else {
            // Items without an article number get a fresh walk each, because every occurrence in
            // the document is marked.
            MarkupWalk walk(*document);
            done = fold ? walk.FoldEveryOccurrence(item.markup, item.hit.phrase)
                        : walk.MarkEveryLine(item.markup, attributes);
        }
        // An item the walk could not find counts as neither greyed nor folded.
        if (done)
            ++(fold ? marks.folded : marks.greyed);
    }
    return marks;
}

namespace {

void Add(WordMarks &into, const WordMarks &more)
{
    into.greyedArticles += more.greyedArticles;
    into.greyed += more.greyed;
    into.folded += more.folded;
    into.comments += more.comments;
}

WordMarks FilterComments(web::HtmlDocument *commentList, const WordFilterPage &page)
{
    // Comments use their own place's filters and cache slot. With none in force, no comment list
    // is looked at.
    const std::shared_ptr<const PlaceWords> words = CompiledPlaceWords(*page.filters, WordPlace::Comments, page.now);
    if (words->isEmpty())
        return {};
    const std::optional<CommentMarks> found = MarkComments(commentList, {{}, words.get(), page.wholeWhite, page.forumBaseUrl});
    WordMarks marks;
    // When MarkComments gives no value, the marks stay zero.
    if (found) {
        marks.greyed = found->greyed;
        marks.folded = found->folded;
        marks.comments = found->words();
    }
    return marks;
}

} // namespace

std::optional<WordPlace> ItemPlace(PageKind kind)
{
    // Comment lists, profiles, the rewritten list and non-forum pages have no item place.
    switch (kind) {
    case PageKind::List:
        return WordPlace::ListTitles;
    case PageKind::BestContent:
        return WordPlace::BestTitles;
    case PageKind::Article:
        return WordPlace::ArticleBodies;
    case PageKind::CommentList:
    case PageKind::None:
    case PageKind::Profile:
    case PageKind::TempPage:
        break;
    }
    return std::nullopt;
}

WordMarks MarkItemWords(web::HtmlDocument *document, PageKind kind, const QString &html, const PlaceWords &words,
                        bool wholeWhite)
{
    if (words.isEmpty())
        return {};
    switch (kind) {
    case PageKind::List:
        return MarkWordItems(document, FindWordListRows(html, words), wholeWhite);
    case PageKind::BestContent:
        return MarkWordItems(document, FindWordBestTitles(html, words), wholeWhite);
    case PageKind::Article:
        // An article has at most one item, its body.
        if (const std::optional<WordItem> body = FindWordArticleBody(html, words))
            return MarkWordItems(document, {*body}, wholeWhite);
        break;
    case PageKind::CommentList:
    case PageKind::None:
    case PageKind::Profile:
    case PageKind::TempPage:
        break;
    }
    return {};
}

WordMarks FilterWordsOnPage(web::HtmlDocument *document, PageKind kind, const WordFilterPage &page)
{
    WordMarks marks;
    // A null document, a missing filter list or an empty one does nothing, not even the comment
    // pass.
    if (!document || !page.filters || page.filters->isEmpty())
        return marks;
    if (const std::optional<WordPlace> place = ItemPlace(kind)) {
        const std::shared_ptr<const PlaceWords> words = CompiledPlaceWords(*page.filters, *place, page.now);
        // Serialising the page costs; only filters for its items need it.
        if (!words->isEmpty()) {
            // List pages are scanned on the document's inner markup, other kinds on its full
            // markup.
            const QString html = kind == PageKind::List ? GetDocumentInnerHtml(document) : GetDocumentHtml(document);
            marks = MarkItemWords(document, kind, html, *words, page.wholeWhite);
        }
    }
    // The rewritten list (TempPage): the rewrite did its titles.
    if (kind == PageKind::Article || kind == PageKind::CommentList)
        Add(marks, FilterComments(CommentListOf(document, kind == PageKind::CommentList), page));
    return marks;
}

} // namespace kestrova::filter
