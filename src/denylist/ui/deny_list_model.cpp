/*
 * Keeps the deny-list table's rows in step with the stores without copying entries. m_rows maps
 * each shown row to a list position, m_rowOf maps each position back to its row, and m_numbers
 * holds each position's "#" value. The constructor numbers and arranges the rows before
 * registering as an observer. From then on the stores call denyListAboutToChange before each
 * change and denyListChanged after it, and the two together bracket the begin/end signals a Qt
 * view expects. Searching refilters with a case fold done here, and sorting builds compact keys
 * once per sort.
 */
#include "denylist/ui/deny_list_model.h"

#include "denylist/ui/profile_time_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace kestrova {
namespace {

const char16_t *const kHeadings[DenyListModel::ColumnCount] = {
    u"#", u"아이디 고유값", u"최근 프로필명", u"프로필확인 시각", u"메모", u"차단 기한",
};

// Entries for good sort after every dated one.
qint64 ExpirySortKey(qint64 expiresAt)
{
    // Zero marks an entry without expiry; mapping it to the largest value puts it last in
    // ascending order and first in descending.
    return expiresAt == 0 ? std::numeric_limits<qint64>::max() : expiresAt;
}

// Folds one UTF-16 unit: ASCII A–Z by adding 32 without a table lookup, anything else through
// QChar's single-character case folding, narrowed back to one unit.
char16_t Folded(char16_t u)
{
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return char16_t(QChar::toCaseFolded(char32_t(u)));
}

std::u16string FoldedUnits(QStringView text)
{
    // The result has the text's length, unit for unit, so a folded needle lines up with the text
    // it is compared against.
    std::u16string folded(size_t(text.size()), u'\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        folded[size_t(i)] = Folded(text[i].unicode());
    return folded;
}

// Whether the text holds the folded needle, any case (unit by unit): a
// hundred thousand entries are looked through at every key typed.
bool ContainsFolded(QStringView text, const std::u16string &needle)
{
    const qsizetype n = qsizetype(needle.size());
    // Tries each start position in turn; a needle longer than the text skips the loop and gives
    // false. For example, text "AbC" with needle "bc" fails at start 0 ('a' against 'b') and
    // matches at start 1.
    for (qsizetype start = 0; start + n <= text.size(); ++start) {
        qsizetype i = 0;
        // Only the text is folded here; the needle arrives folded, done once in setSearchText
        // rather than at every comparison.
        while (i < n && Folded(text[start + i].unicode()) == needle[size_t(i)])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

} // namespace

DenyListModel::DenyListModel(KestrovaStores &stores, QObject *parent)
    : QAbstractTableModel(parent)
    , m_stores(stores)
{
    // The numbers come first because a sort on the "#" column reads them, and arrangeRows also
    // builds m_rowOf, which every change handler indexes; registering as observer only afterwards
    // means the handlers find both ready.
    numberAll();
    arrangeRows();
    m_stores.addObserver(this);
}

DenyListModel::~DenyListModel()
{
    // Unregisters so the stores stop calling into a model that is being destroyed.
    m_stores.removeObserver(this);
}

// Numbers run from 1 in list order and m_nextNumber continues after them: with 3 entries the rows
// read 1, 2, 3 and the next appended entry gets 4.
void DenyListModel::numberAll()
{
    const size_t count = m_stores.denyList().size();
    m_numbers.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_numbers[i] = int(i) + 1;
    m_nextNumber = int(count) + 1;
}

void DenyListModel::arrangeRows()
{
    // Positions are pushed in ascending order, so with no sort column the rows stay in list order.
    const qsizetype count = qsizetype(m_stores.denyList().size());
    m_rows.clear();
    m_rows.reserve(size_t(count));
    for (qsizetype position = 0; position < count; ++position)
        if (matches(position))
            m_rows.push_back(position);
    sortRows();
}

void DenyListModel::sortRows()
{
    if (m_sortColumn >= 0) {
        // Each row's key is taken once, in one pass over the list, so that the
        // sort compares small keys side by side rather than reaching into a
        // hundred thousand entries: the first twelve units of the text (a
        // whole code; names and notes folded, codes as they are: letter case
        // tells codes apart), or the number; the whole text only where the
        // first twelve agree.
        constexpr qsizetype kUnits = 12;
        // units packs the first twelve units four to a 64-bit word, the first unit in the top 16
        // bits, so comparing the arrays orders the prefixes as unit-by-unit comparison would.
        // Shorter text pads with zeros, which sort before any unit: "ab" gives units[0] =
        // 0x0061006200000000.
        struct Key {
            std::array<quint64, 3> units{};
            qsizetype position = 0;
            const QString *text = nullptr; // the code, or the folded name or note
        };
        const bool text = m_sortColumn == CodeColumn || m_sortColumn == NameColumn || m_sortColumn == NoteColumn;
        // The folded names or notes must outlive the sort because Key::text points into this
        // vector; it is sized once and never grown, so those pointers stay valid.
        std::vector<QString> folded(m_sortColumn == NameColumn || m_sortColumn == NoteColumn ? m_rows.size() : 0);
        std::vector<Key> keys(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            Key &key = keys[i];
            key.position = m_rows[i];
            const DenyListEntry &e = entryAt(key.position);
            if (text) {
                if (m_sortColumn == CodeColumn) {
                    key.text = &e.code;
                } else {
                    folded[i] = (m_sortColumn == NameColumn ? e.profileName : e.note).toCaseFolded();
                    key.text = &folded[i];
                }
                const QChar *units = key.text->constData();
                // u / 4 picks the word and 3 - u % 4 the 16-bit slot within it: unit 5 lands in
                // units[1], bits 32 to 47.
                for (qsizetype u = 0; u < std::min(kUnits, key.text->size()); ++u)
                    key.units[size_t(u / 4)] |= quint64(units[u].unicode()) << (16 * (3 - u % 4));
            } else {
                qint64 value = m_numbers[size_t(key.position)];
                if (m_sortColumn == TimeColumn)
                    value = e.profileCheckedAt;
                else if (m_sortColumn == ExpiryColumn)
                    value = ExpirySortKey(e.expiresAt);
                // Flipping the sign bit maps signed order onto unsigned order: -1 becomes
                // 0x7FFF…FFFF and 0 becomes 0x8000…0000, so -1 still sorts below 0.
                key.units[0] = quint64(value) ^ (quint64(1) << 63); // signed order as unsigned
            }
        }
        const bool ascending = m_sortOrder == Qt::AscendingOrder;
        std::sort(keys.begin(), keys.end(), [ascending](const Key &a, const Key &b) {
            int order = a.units < b.units ? -1 : (b.units < a.units ? 1 : 0);
            // The full strings are compared only when the packed prefixes are equal and one of the
            // texts is longer than twelve units. If a has text, b does too, since both keys come
            // from the same column.
            if (order == 0 && a.text && (a.text->size() > kUnits || b.text->size() > kUnits))
                order = a.text->compare(*b.text);
            if (order == 0)
                return a.position < b.position; // equal ones in list order, either way
            // The test is true when a precedes b in ascending order, or b precedes a in descending
            // order.
            return (order < 0) == ascending;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            m_rows[i] = keys[i].position;
    }
    // Rebuilt after every filter or sort; positions that are not shown stay at -1.
    m_rowOf.assign(m_stores.denyList().size(), -1);
    for (size_t row = 0; row < m_rows.size(); ++row)
        m_rowOf[size_t(m_rows[row])] = int(row);
}

int DenyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DenyListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString DenyListModel::text(qsizetype position, int column) const
{
    const DenyListEntry &e = entryAt(position);
    const auto shown = [&]() -> const ShownProfile * {
        const auto it = m_shownProfiles.constFind(e.code);
        // The overlay applies only at the position the stores find for the code, so another entry
        // with the same code keeps its stored name and time.
        return it != m_shownProfiles.cend() && m_stores.FindDeniedPosition(e.code) == position ? &*it : nullptr;
    };
    switch (column) {
    case NumberColumn:
        return QString::number(m_numbers[size_t(position)]);
    case CodeColumn:
        return e.code;
    case NameColumn:
        if (const ShownProfile *profile = shown())
            return profile->name;
        return e.profileName;
    case TimeColumn:
        if (const ShownProfile *profile = shown())
            return ProfileTimeText(profile->time, false);
        return ProfileTimeText(e.profileCheckedAt, true);
    case NoteColumn:
        return e.note;
    case ExpiryColumn:
        return DenyExpiryText(e.expiresAt);
    }
    return QString();
}

QVariant DenyListModel::data(const QModelIndex &index, int role) const
{
    // While m_resetting is set, the positions may no longer match the list, so nothing is read; a
    // position beyond the list's current size is likewise answered with an empty value instead of
    // being read.
    if (!index.isValid() || m_resetting || index.row() >= rowCount())
        return QVariant();
    const qsizetype position = m_rows[size_t(index.row())];
    if (size_t(position) >= m_stores.denyList().size())
        return QVariant();
    if (role == Qt::DisplayRole || (role == Qt::EditRole && index.column() == NoteColumn))
        return text(position, index.column());
    if (role == kItemDataRole && index.column() == NumberColumn)
        return m_numbers[size_t(position)] - 1;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

QVariant DenyListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(kHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags DenyListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only the note is edited in place (double click or F2).
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return index.column() == NoteColumn ? flags | Qt::ItemIsEditable : flags;
}

bool DenyListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != NoteColumn || index.row() >= rowCount())
        return false;
    // The stores tell the row when it changed.
    m_stores.SetDeniedNote(entryAt(m_rows[size_t(index.row())]).code, value.toString().trimmed());
    return true;
}

void DenyListModel::sort(int column, Qt::SortOrder order)
{
    if (column >= ColumnCount)
        return;
    // Persistent indexes (selection, current row) are first translated into list positions, which
    // survive the reordering, and then mapped to their new rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows held elsewhere (selection, current row) follow their entries.
    const QModelIndexList before = persistentIndexList();
    std::vector<qsizetype> positions;
    positions.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        positions.push_back(m_rows[size_t(index.row())]);
    m_sortColumn = column;
    m_sortOrder = order;
    // For -1 sortRows leaves the rows as they are and only rebuilds m_rowOf, so list order is
    // restored here by sorting the positions themselves.
    if (column < 0)
        std::sort(m_rows.begin(), m_rows.end());
    sortRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(m_rowOf[size_t(positions[size_t(i)])], before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DenyListModel::setSearchText(const QString &text)
{
    // Returns early on unchanged text, because a reset would drop the view's selection for
    // nothing.
    if (text == m_search)
        return;
    // A full reset rather than row moves, because a new search can both add and drop rows anywhere
    // in the list.
    beginResetModel();
    m_search = text;
    m_foldedSearch = FoldedUnits(text);
    arrangeRows();
    endResetModel();
}

void DenyListModel::showProfile(const QString &code, const QString &name, qint64 time)
{
    const qsizetype position = m_stores.FindDeniedPosition(code);
    // Codes that are not in the list, and positions m_rowOf does not cover yet, are ignored.
    if (position < 0 || size_t(position) >= m_rowOf.size())
        return;
    m_shownProfiles.insert(code, {name, time});
    const int row = m_rowOf[size_t(position)];
    // The overlay is kept even for a hidden row, so it shows once the search lets that row in.
    if (row >= 0)
        emit dataChanged(index(row, NameColumn), index(row, TimeColumn));
}

bool DenyListModel::matches(qsizetype position) const
{
    // An empty search lets every entry through, including entries appended later.
    if (m_search.isEmpty())
        return true;
    const DenyListEntry &e = entryAt(position);
    return ContainsFolded(e.code, m_foldedSearch) || ContainsFolded(e.profileName, m_foldedSearch)
        || ContainsFolded(e.note, m_foldedSearch);
}

void DenyListModel::denyListAboutToChange(const DenyListChange &change)
{
    switch (change.kind) {
    case DenyListChange::Kind::Appended:
    case DenyListChange::Kind::Changed:
        break;
    case DenyListChange::Kind::Removed:
        // Overlays for the entries that are going are dropped now, while entryAt can still read
        // their codes; after the change those positions hold other entries.
        for (const qsizetype position : change.removed)
            m_shownProfiles.remove(entryAt(position).code);
        // A single removal is announced as one row removed, or not at all when it is hidden;
        // m_removingRow carries that row to denyListChanged. Several removals reset the model, and
        // data() answers nothing until the reset ends.
        if (change.removed.size() == 1) {
            m_removingRow = m_rowOf[size_t(change.removed.front())];
            if (m_removingRow >= 0)
                beginRemoveRows(QModelIndex(), m_removingRow, m_removingRow);
        } else {
            beginResetModel();
            m_resetting = true;
        }
        break;
    case DenyListChange::Kind::Reset:
        beginResetModel();
        m_resetting = true;
        break;
    }
}

void DenyListModel::denyListChanged(const DenyListChange &change)
{
    switch (change.kind) {
    case DenyListChange::Kind::Appended: {
        std::vector<qsizetype> shown;
        // Each new position gets the next number and starts hidden. For example, with 3 entries
        // and 2 appended, first = 3 and count = 2 give positions 3 and 4 the numbers 4 and 5;
        // those that pass the search become new rows at the end.
        for (qsizetype i = 0; i < change.count; ++i) {
            m_numbers.push_back(m_nextNumber++);
            m_rowOf.push_back(-1);
            if (matches(change.first + i))
                shown.push_back(change.first + i);
        }
        if (shown.empty())
            break;
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + shown.size()) - 1);
        for (const qsizetype position : shown) {
            m_rowOf[size_t(position)] = int(m_rows.size());
            m_rows.push_back(position);
        }
        endInsertRows();
        // Sorted: the new rows take their places.
        if (m_sortColumn >= 0)
            sort(m_sortColumn, m_sortOrder);
        break;
    }
    case DenyListChange::Kind::Removed:
        if (change.removed.size() == 1) {
            // The other rows keep their numbers; those behind move up.
            const qsizetype gone = change.removed.front();
            // The removed position is erased from m_numbers and m_rowOf, so later positions shift
            // down one, as they do in the list. For example, removing position 2 of 5 turns 3 and
            // 4 in m_rows into 2 and 3.
            m_numbers.erase(m_numbers.begin() + gone);
            m_rowOf.erase(m_rowOf.begin() + gone);
            if (m_removingRow >= 0) {
                m_rows.erase(m_rows.begin() + m_removingRow);
                for (int &row : m_rowOf)
                    if (row > m_removingRow)
                        --row;
            }
            for (qsizetype &position : m_rows)
                if (position > gone)
                    --position;
            if (m_removingRow >= 0)
                endRemoveRows();
            m_removingRow = -1;
        } else {
            // This walks change.removed in step with the list and relies on the removed positions
            // being listed in ascending order. m_rowOf is not trimmed here because arrangeRows
            // rebuilds it to the new list size.
            size_t position = 0;
            auto next = change.removed.cbegin();
            std::erase_if(m_numbers, [&](int) {
                const bool drop = next != change.removed.cend() && qsizetype(position) == *next;
                if (drop)
                    ++next;
                ++position;
                return drop;
            });
            arrangeRows();
            m_resetting = false;
            endResetModel();
        }
        break;
    case DenyListChange::Kind::Changed: {
        // A change covering the whole list (first 0, count equal to the list size) clears every
        // overlay and sends one dataChanged for the whole table; otherwise each changed position
        // is refreshed, and only if it is shown.
        const bool all = change.first == 0 && change.count == qsizetype(m_numbers.size());
        if (all)
            m_shownProfiles.clear();
        for (qsizetype p = change.first; p < change.first + change.count && !all; ++p) {
            m_shownProfiles.remove(entryAt(p).code);
            if (const int row = m_rowOf[size_t(p)]; row >= 0)
                emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        }
        if (all && !m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        break;
    }
    case DenyListChange::Kind::Reset:
        // After a reset, old positions mean nothing, so the overlays go and numbering restarts
        // from 1.
        m_shownProfiles.clear();
        numberAll();
        arrangeRows();
        m_resetting = false;
        endResetModel();
        break;
    }
}

} // namespace kestrova
