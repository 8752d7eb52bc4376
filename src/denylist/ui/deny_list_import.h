#pragma once
// Taking over a deny list posted in a forum article, over the owner's stores.
// `owner` is the tab's view: the questions are its children, and a view that
// goes while one is open ends the import with nothing changed.
//
// From the alert (ImportFromAlert): after a warning and the clear-first
// question, at most 6000 lines of the block. From a second completion of an
// article whose alert is still open (ImportFromArticle): the same questions
// worded for the page, at most 5000 lines.
//
// Both then show the preview (import_preview_dialog.h) before anything changes;
// an import that would add more than 500 codes, or more than double the list,
// asks once more with the numbers. Only lines that can be author codes
// (deny_list_block.h) are added, each with the article as its source; codes
// the reader removed by hand within 30 days only when ticked. What the import
// did is kept for "마지막 가져오기 취소". Both end with the number of codes
// added, and of lines skipped when there were any.
#include <QString>

#include "denylist/deny_list_text_file.h"

#include <functional>

#include "denylist/deny_list_block.h"
#include "denylist/import_plan.h"

class QWidget;

namespace kestrova {

class KestrovaStores;

inline constexpr int kAlertImportLineLimit = 6000;
inline constexpr int kArticleImportLineLimit = 5000;

// `html`: the page as it was when the import began; `pageUrl` its address
// (the added codes' source). True when the import ran. `imported` runs right
// after the block went in, before the count is shown (the alert closes there).
bool ImportFromAlert(QWidget *owner, KestrovaStores &stores, const QString &html, const QString &pageUrl = {},
                     const std::function<void()> &imported = {});
bool ImportFromArticle(QWidget *owner, KestrovaStores &stores, const QString &html, const QString &pageUrl = {});

// The steps every import shares once its lines are known: the clear-first
// question (when `askClearFirst`), the preview, the size question, applying
// the plan, `imported`, the final count. True when the plan was applied.
bool RunImport(QWidget *owner, KestrovaStores &stores, const QStringList &lines, const DenySource &source,
               bool askClearFirst, const QHash<QString, QString> &notes = {},
               const std::function<void()> &imported = {});
// As RunImport for a list file's whole content: its codes and notes, and the
// word filters and author tags behind its block.
bool RunImport(QWidget *owner, KestrovaStores &stores, const DenyListFileContent &content, const DenySource &source,
               bool askClearFirst);

// "마지막 가져오기 취소": after a question that names how many codes leave
// and how many come back, takes back what the last import did and nothing
// done since (KestrovaStores::UndoLastImport).
void UndoLastImport(QWidget *owner, KestrovaStores &stores);

// "중복을 제외한 총 N개의 차단리스트가 추가되었습니다.", and when lines were
// skipped " 아이디가 아닌 M줄은 건너뛰었습니다.".
QString DenyListImportMessage(const DenyListImport &result);

} // namespace kestrova
