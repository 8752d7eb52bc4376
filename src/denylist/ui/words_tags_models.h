#pragma once
// The reader's word filters and author tags as table models over the
// stores, for the deny-list window's tabs. They follow the stores' parts
// they show (a change announced resets them: a few hundred rows at most).
#include <QAbstractTableModel>

namespace kestrova {

class KestrovaStores;

// One row per word filter, in the list's order.
class WordFilterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PhraseColumn, PlacesColumn, MatchColumn, ExpiryColumn, ActionColumn, ColumnCount };

    explicit WordFilterModel(KestrovaStores &stores, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The phrase of the row, as the stores find the filter by.
    QString phraseAt(int row) const;

private:
    KestrovaStores &m_stores;
};

// One row per tagged author, in the order they were tagged: the code, the
// profile name the deny list knows, the label (edited in place; an empty
// one takes the tag away) and the colour (edited in place, "#RRGGBB").
class AuthorTagModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CodeColumn, NameColumn, LabelColumn, ColourColumn, ColumnCount };

    explicit AuthorTagModel(KestrovaStores &stores, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QString codeAt(int row) const;

private:
    KestrovaStores &m_stores;
};

// "목록 제목, 댓글": the places of a word filter as the window lists them.
QString WordPlacesText(int places);

} // namespace kestrova
