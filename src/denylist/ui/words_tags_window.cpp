/*
 * Assembles the words and tags window: two tabs, each a table over a model of the stores with
 * buttons beneath it. The buttons and a double click on the word table call the On* methods. These
 * read the current row's key from its model, ask through the shared dialogs where needed, and
 * write to the stores. The tables then follow through the models' resets, not through anything
 * done here.
 */
#include "denylist/ui/words_tags_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "denylist/kestrova_stores.h"
#include "denylist/ui/deny_list_host.h"
#include "denylist/ui/word_filter_dialog.h"
#include "denylist/ui/words_tags_commands.h"
#include "denylist/ui/words_tags_models.h"

namespace kestrova {

namespace {

QTableView *MakeTable(QAbstractItemModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    // Rows are selected whole and one at a time, so the current index names a single filter or
    // tag.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

QWidget *MakePage(QTableView *table, const QList<std::pair<QString, std::function<void()>>> &buttons, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(table);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &[text, run] : buttons) {
        auto *button = new QPushButton(text, page);
        // The page is the connection's context, so the button's function is dropped along with the
        // page.
        QObject::connect(button, &QPushButton::clicked, page, run);
        row->addWidget(button);
    }
    layout->addLayout(row);
    return page;
}

} // namespace

WordsTagsWindow::WordsTagsWindow(DenyListHost &host, QWidget *parent)
    : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("단어 차단 · 태그"));
    // The window deletes itself when closed, so any holder of its pointer must not use it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 360);
    m_wordModel = new WordFilterModel(host.stores(), this);
    m_tagModel = new AuthorTagModel(host.stores(), this);
    m_wordView = MakeTable(m_wordModel, this);
    m_tagView = MakeTable(m_tagModel, this);
    // The tag table edits label and colour in place. A double click on the word table opens the
    // filter dialog through OnEditWord instead.
    m_tagView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(m_wordView, &QTableView::doubleClicked, this, &WordsTagsWindow::OnEditWord);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(MakePage(m_wordView,
                            {{QStringLiteral("추가"), [this] { OnAddWord(); }},
                             {QStringLiteral("수정"), [this] { OnEditWord(); }},
                             {QStringLiteral("삭제"), [this] { OnRemoveWord(); }}},
                            this),
                   QStringLiteral("단어 차단"));
    m_tabs->addTab(MakePage(m_tagView,
                            {{QStringLiteral("추가"), [this] { OnAddTag(); }},
                             {QStringLiteral("삭제"), [this] { OnRemoveTag(); }}},
                            this),
                   QStringLiteral("태그"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
}

int WordsTagsWindow::currentRow(QTableView *view) const
{
    const QModelIndex index = view->currentIndex();
    // Returns -1 when nothing is current, and the models turn that into an empty phrase or code.
    return index.isValid() ? index.row() : -1;
}

void WordsTagsWindow::OnAddWord()
{
    // An empty selection starts the dialog with no phrase; the kept filter that is returned is not
    // needed here.
    AddWordFilterByDialog(this, m_host.stores(), QString());
}

void WordsTagsWindow::OnEditWord()
{
    const QString phrase = m_wordModel->phraseAt(currentRow(m_wordView));
    const WordFilter *old = m_host.stores().FindWordFilter(phrase);
    if (!old)
        return;
    const std::optional<WordFilter> changed = AskWordFilter(this, *old, m_host.stores().now());
    if (!changed)
        return;
    // A changed phrase is another filter: the old one goes.
    if (WordFilterKey(changed->phrase) != WordFilterKey(phrase) && !WordFilterKey(changed->phrase).isEmpty())
        m_host.stores().RemoveWordFilter(phrase);
    // Keys fold Latin case, so renaming "Foo" to "foo" keeps the same key, and set updates the
    // filter in place. A new phrase whose key is empty removes nothing, and set then refuses it,
    // so the old filter stays.
    m_host.stores().SetWordFilter(*changed);
}

void WordsTagsWindow::OnRemoveWord()
{
    const QString phrase = m_wordModel->phraseAt(currentRow(m_wordView));
    if (!phrase.isEmpty())
        m_host.stores().RemoveWordFilter(phrase);
}

void WordsTagsWindow::OnAddTag()
{
    bool ok = false;
    const QString code = QInputDialog::getText(this, QStringLiteral("작성자 태그"),
                                               QStringLiteral("태그를 달 작성자의 코드값을 입력하세요"),
                                               QLineEdit::Normal, QString(), &ok).trimmed();
    // Cancelling, or entering only spaces, does nothing; the tag dialog's result is not used.
    if (ok && !code.isEmpty())
        TagAuthorByDialog(this, m_host.stores(), code);
}

void WordsTagsWindow::OnRemoveTag()
{
    const QString code = m_tagModel->codeAt(currentRow(m_tagView));
    // With no current row the code is empty and nothing is removed.
    if (!code.isEmpty())
        m_host.stores().RemoveAuthorTag(code);
}

} // namespace kestrova
