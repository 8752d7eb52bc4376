#pragma once
// Taking over a deny list posted in a forum article.
//
// From the alert (CKestrovaView::OnImportDenyBlock): after a warning and the
// clear-first question, at most 6000 lines of the block; the profile file is
// written before and read back after, so kept entries keep their profile
// names, and the alert closes.
//
// From a second completion of an article whose alert is still open
// (ImportFromArticleWithAlertOpen): the same questions worded for the page,
// at most 5000 lines; the profile file and the alert stay.
//
// Both take only the lines that can be author codes (deny_list_block.h) and
// end with the number of codes added, and of lines skipped when there were any.
#include <QString>

#include "denylist/deny_list_block.h"

namespace kestrova {

class CKestrovaView;

inline constexpr int kAlertImportLineLimit = 6000;
inline constexpr int kArticleImportLineLimit = 5000;

void ImportFromArticleWithAlertOpen(CKestrovaView *view);

// "중복을 제외한 총 N개의 차단리스트가 추가되었습니다.", and when lines were
// skipped " 아이디가 아닌 M줄은 건너뛰었습니다.".
QString DenyListImportMessage(const DenyListImport &result);

} // namespace kestrova
