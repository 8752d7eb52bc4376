#pragma once
// Taking over a deny list posted in a forum article, over the owner's stores.
// `owner` is the tab's view: the questions are its children, and a view that
// goes while one is open ends the import with nothing changed after it.
//
// From the alert (ImportFromAlert): after a warning and the clear-first
// question, at most 6000 lines of the block; the profile file is written
// before and read back after, so kept entries keep their profile names.
//
// From a second completion of an article whose alert is still open
// (ImportFromArticle): the same questions worded for the page, at most 5000
// lines; the profile file stays.
//
// Both take only the lines that can be author codes (deny_list_block.h) and
// end with the number of codes added, and of lines skipped when there were any.
#include <QString>

#include <functional>

#include "denylist/deny_list_block.h"

class QWidget;

namespace kestrova {

class KestrovaStores;

inline constexpr int kAlertImportLineLimit = 6000;
inline constexpr int kArticleImportLineLimit = 5000;

// `html`: the page as it was when the import began. True when the import ran
// (the reader said yes to both questions). `imported` runs right after the
// block went in, before the profiles come back and the count is shown (the
// alert closes there).
bool ImportFromAlert(QWidget *owner, KestrovaStores &stores, const QString &html,
                     const std::function<void()> &imported = {});
bool ImportFromArticle(QWidget *owner, KestrovaStores &stores, const QString &html);

// "중복을 제외한 총 N개의 차단리스트가 추가되었습니다.", and when lines were
// skipped " 아이디가 아닌 M줄은 건너뛰었습니다.".
QString DenyListImportMessage(const DenyListImport &result);

} // namespace kestrova
