#pragma once
// The deny-list commands of the tab view (32780 add a code, 32781 show the
// list, 32782 deny or undeny the author shown, 32783 copy the exchange block,
// 32785 clear the list, 32787 find posted lists) live in
// CKestrovaView::OnDenyListCommand; this is what they share with others.
#include <QString>

namespace kestrova {

// A code typed by the user is taken when it is shorter than this.
inline constexpr int kTypedCodeLengthLimit = 14;

// What the deny command says on an article or profile page that shows no author code.
inline constexpr char kNoAuthorOnPageText[] = "이 페이지에서 글쓴이의 아이디를 찾지 못했습니다.";

// Puts the text on the clipboard as plain text in the locale's encoding.
// False when the clipboard cannot be used; nothing is placed then.
bool CopyTextToClipboard(const QString &text);

} // namespace kestrova
