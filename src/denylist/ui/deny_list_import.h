#pragma once
// Taking over a deny list posted in a forum article.
//
// From the alert (CKestrovaView::OnImportDenyBlock): after a warning and the
// clear-first question, the codes of the block shorter than 14 characters,
// at most 6000 lines; the profile file is written before and read back after,
// so kept entries keep their profile names, and the alert closes.
//
// From a second completion of an article whose alert is still open
// (ImportFromArticleWithAlertOpen): the same questions worded for the page,
// at most 5000 lines of any length; the profile file and the alert stay.
//
// Neither adds an empty code; both end with the number of codes added.

namespace kestrova {

class CKestrovaView;

inline constexpr int kAlertImportLineLimit = 6000;
inline constexpr int kAlertImportLengthLimit = 14;
inline constexpr int kArticleImportLineLimit = 5000;

void ImportFromArticleWithAlertOpen(CKestrovaView *view);

} // namespace kestrova
