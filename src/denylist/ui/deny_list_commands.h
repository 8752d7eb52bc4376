#pragma once
// The deny-list commands of a tab (32780 add a code, 32781 show the list,
// 32782 deny or undeny the author shown, 32783 copy the exchange block, 32785
// clear the list), over the owner's stores. `owner` is the tab's view: the
// questions and messages are its children, and a view that goes while one is
// open ends the command.
#include <QString>

class QWidget;

namespace kestrova {

class DenyListHost;
class KestrovaStores;

// How long a code may be denied: the add dialog and the deny command offer these.
struct DenyDuration {
    int days; // 0: for good
    const char16_t *text;
};
inline constexpr DenyDuration kDenyDurations[] = {{1, u"1일"}, {7, u"7일"}, {30, u"30일"}, {0, u"영구"}};

// A code typed by the user is taken when it is shorter than this.
inline constexpr int kTypedCodeLengthLimit = 14;

// What the deny command says on an article or profile page that shows no author code.
inline constexpr char kNoAuthorOnPageText[] = "이 페이지에서 글쓴이의 아이디를 찾지 못했습니다.";

// "차단코드 추가": asks for a code and adds it.
void AddDenyCodeByDialog(QWidget *owner, KestrovaStores &stores);
// "차단 리스트": opens the deny-list dialog, owned by `owner`; returns it.
QWidget *ShowDenyListDialog(QWidget *owner, DenyListHost &host);
// Denies the author of the page at `pageUrl` (an article or a profile), or
// after a question removes the author when denied already.
// `days`: how long the author is denied (0: for good).
void ToggleAuthor(QWidget *owner, KestrovaStores &stores, const QString &pageUrl, const QString &authorCode,
                  int days = 0);
// Puts the exchange block of the whole list on the clipboard.
void CopyDenyList(const KestrovaStores &stores);
// After a question, clears the whole list.
void DeleteAllDenied(QWidget *owner, KestrovaStores &stores);

// Puts the text on the clipboard as plain text in the locale's encoding.
// False when the clipboard cannot be used; nothing is placed then.
bool CopyTextToClipboard(const QString &text);

} // namespace kestrova
