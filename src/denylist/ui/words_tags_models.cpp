/*
 * Presents the stores' word filters and author tags as two flat tables. Neither model keeps rows
 * of its own: each call reads the stores' extras afresh, and each model resets whenever the
 * notifier announces a change to a part it shows. AuthorTagModel also writes back. Label and
 * colour edits go through the stores, which decide whether the tag changes or is removed.
 */
#include "denylist/ui/words_tags_models.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

#include "denylist/kestrova_stores.h"
#include "denylist/ui/profile_time_text.h"
#include "denylist/ui/words_tags_commands.h"

namespace kestrova {


QString WordPlacesText(int places)
{
    // Flags are tested in a fixed order, so ListTitles | Comments gives "목록 제목, 댓글" whatever order
    // they were set in. No flags give an empty string.
    const WordPlaces p = WordPlaces::fromInt(places);
    QStringList parts;
    if (p.testFlag(WordPlace::ListTitles))
        parts << QStringLiteral("목록 제목");
    if (p.testFlag(WordPlace::BestTitles))
        parts << QStringLiteral("베스트 제목");
    if (p.testFlag(WordPlace::Comments))
        parts << QStringLiteral("댓글");
    if (p.testFlag(WordPlace::ArticleBodies))
        parts << QStringLiteral("본문");
    return parts.join(QStringLiteral(", "));
}

WordFilterModel::WordFilterModel(KestrovaStores &stores, QObject *parent)
    : QAbstractTableModel(parent), m_stores(stores)
{
    // The word filters are extras; a change of them resets the model: its rows are few.
    connect(&stores.notifier(), &StoresNotifier::extrasChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int WordFilterModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_stores.extras().wordFilters.size());
}

int WordFilterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString WordFilterModel::phraseAt(int row) const
{
    const auto &items = m_stores.extras().wordFilters.items();
    // Rows out of range, including -1 for no current row, give an empty phrase.
    return row >= 0 && row < int(items.size()) ? items[size_t(row)].phrase : QString();
}

QVariant WordFilterModel::data(const QModelIndex &index, int role) const
{
    const auto &items = m_stores.extras().wordFilters.items();
    // Only display text is given, because word filters are not edited in place.
    if (!index.isValid() || index.row() >= int(items.size()) || role != Qt::DisplayRole)
        return {};
    const WordFilter &f = items[size_t(index.row())];
    switch (index.column()) {
    case PhraseColumn: return f.phrase;
    case PlacesColumn: return WordPlacesText(f.places.toInt());
    case MatchColumn: return f.wholeWord ? QStringLiteral("단어 전체") : QStringLiteral("어디든");
    case ExpiryColumn: return DenyExpiryText(f.expiresAt);
    case ActionColumn: return f.action == WordAction::Fold ? QStringLiteral("접기") : QStringLiteral("회색");
    }
    return {};
}

QVariant WordFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the Column enum's order; a section outside it gives no header.
    static const char16_t *const titles[] = {u"단어", u"적용할 곳", u"맞춤", u"기간", u"처리"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}

AuthorTagModel::AuthorTagModel(KestrovaStores &stores, QObject *parent)
    : QAbstractTableModel(parent), m_stores(stores)
{
    // The tags are extras, and a tagged author's name is the profile of its
    // entry, if denied: each part resets the model (its rows are few).
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    StoresNotifier *notifier = &stores.notifier();
    // One lambda serves all three signals. Each emission resets the whole model, which clears the
    // views' selection and current index.
    for (const auto part : {&StoresNotifier::listChanged, &StoresNotifier::profilesChanged, &StoresNotifier::extrasChanged})
        connect(notifier, part, this, reset);
}

int AuthorTagModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_stores.extras().authorTags.size());
}

int AuthorTagModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AuthorTagModel::codeAt(int row) const
{
    const auto &items = m_stores.extras().authorTags.items();
    return row >= 0 && row < int(items.size()) ? items[size_t(row)].code : QString();
}

QVariant AuthorTagModel::data(const QModelIndex &index, int role) const
{
    const auto &items = m_stores.extras().authorTags.items();
    if (!index.isValid() || index.row() >= int(items.size()))
        return {};
    const AuthorTag &t = items[size_t(index.row())];
    // The colour column also gives a swatch, a QColor built from the stored colour text.
    if (role == Qt::DecorationRole && index.column() == ColourColumn)
        return QColor(t.colour);
    // Display and edit roles give the same text, so an editor opens on the current value.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case CodeColumn: return t.code;
    // The name is looked up on each call and is empty when the author is not on the deny list.
    case NameColumn: return KnownProfileName(m_stores, t.code);
    case LabelColumn: return t.label;
    case ColourColumn: return t.colour;
    }
    return {};
}

QVariant AuthorTagModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char16_t *const titles[] = {u"코드", u"프로필 이름", u"태그", u"색"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}

Qt::ItemFlags AuthorTagModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only label and colour are editable; the code keys the tag, and the name comes from the deny
    // list.
    if (index.column() == LabelColumn || index.column() == ColourColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool AuthorTagModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // The tag is found again by the row's code. A copy is changed, so the stores compare it and
    // keep it themselves.
    const AuthorTag *old = m_stores.FindAuthorTag(codeAt(index.row()));
    if (!old)
        return false;
    AuthorTag tag = *old;
    if (index.column() == LabelColumn) {
        tag.label = TagLabel(value.toString());
        // A label that is empty after TagLabel removes the tag rather than storing a blank one.
        if (tag.label.isEmpty())
            return m_stores.RemoveAuthorTag(tag.code);
    } else if (index.column() == ColourColumn) {
        // The text is trimmed and upper-cased before the check, so " #ff8800 " is checked as
        // "#FF8800". Text that IsTagColour rejects leaves the tag unchanged.
        tag.colour = value.toString().trimmed().toUpper();
        if (!IsTagColour(tag.colour))
            return false;
    } else {
        return false;
    }
    // No dataChanged is emitted here; views refresh only through the resets connected in the
    // constructor.
    return m_stores.SetAuthorTag(tag);
}

} // namespace kestrova
