#pragma once
// The window "단어 차단 · 태그", opened from the deny-list dialog: a tab
// "단어 차단" listing the reader's word filters (added, changed and removed
// through the word filter dialog) and a tab "태그" listing the tagged authors
// with their profile names (labels and colours edited in place, tags added
// for any author code and removed). Models over the stores, no widget per row.
#include <QDialog>

class QTabWidget;
class QTableView;

namespace kestrova {

class DenyListHost;
class WordFilterModel;
class AuthorTagModel;

class WordsTagsWindow : public QDialog {
    Q_OBJECT
public:
    explicit WordsTagsWindow(DenyListHost &host, QWidget *parent = nullptr);

    void OnAddWord();
    void OnEditWord();
    void OnRemoveWord();
    void OnAddTag();
    void OnRemoveTag();

    QTabWidget *tabs() const { return m_tabs; }
    QTableView *wordView() const { return m_wordView; }
    QTableView *tagView() const { return m_tagView; }
    WordFilterModel *wordModel() const { return m_wordModel; }
    AuthorTagModel *tagModel() const { return m_tagModel; }

private:
    int currentRow(QTableView *view) const;

    DenyListHost &m_host;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_wordView = nullptr;
    QTableView *m_tagView = nullptr;
    WordFilterModel *m_wordModel = nullptr;
    AuthorTagModel *m_tagModel = nullptr;
};

} // namespace kestrova
