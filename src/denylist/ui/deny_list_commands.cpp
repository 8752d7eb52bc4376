#include "denylist/ui/deny_list_commands.h"

#include <QPointer>
#include <QWidget>

#include "denylist/deny_list_block.h"
#include "denylist/kestrova_stores.h"
#include "denylist/ui/deny_list_host.h"
#include "denylist/ui/dlg_deny_list_add.h"
#include "denylist/ui/dlg_deny_list_view.h"
#include "platform/code_page.h"
#include "platform/hosts.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"

namespace kestrova {
namespace {

// A new entry made by the reader, denied for `days` from now (0: for good).
DenyListEntry NewEntry(const KestrovaStores &stores, const QString &code, DenySourceKind source, int days)
{
    DenyListEntry entry(code, QString(), 0);
    entry.source.kind = source;
    if (days > 0)
        entry.expiresAt = stores.now() + qint64(days) * 24 * 60 * 60;
    return entry;
}

} // namespace

void AddDenyCodeByDialog(QWidget *owner, KestrovaStores &stores)
{
    // The tab may go while the dialog is open (it takes the dialog with it).
    QPointer<QWidget> guard(owner);
    QPointer<CDlgDenyListAdd> dialog = new CDlgDenyListAdd(owner);
    const int result = dialog->exec();
    if (!guard || !dialog)
        return;
    const QString code = dialog->code();
    const int days = dialog->days();
    delete dialog;
    if (result != QDialog::Accepted)
        return;
    // An empty code would stand for every author whose code is unknown.
    if (code.isEmpty() || code.size() >= kTypedCodeLengthLimit)
        return;
    if (stores.IsDenied(code)) {
        MessageBox(owner, QStringLiteral("이미 존재하는 값입니다"));
        return;
    }
    stores.AddDenied(NewEntry(stores, code, DenySourceKind::Typed, days));
    MessageBox(owner, QStringLiteral("추가하였습니다."));
}

QWidget *ShowDenyListDialog(QWidget *owner, DenyListHost &host)
{
    auto *dialog = new CDlgDenyListView(&host, owner);
    dialog->show();
    return dialog;
}

void ToggleAuthor(QWidget *owner, KestrovaStores &stores, const QString &pageUrl, const QString &authorCode,
                  int days)
{
    const bool onAuthorPage = pageUrl.contains(ForumHost() + kForumArticlePath)
        || pageUrl.contains(ForumHost() + kForumProfilePath);
    if (!onAuthorPage) {
        MessageBox(owner, QStringLiteral("현재 읽고있는 글을 쓴 아이디 또는 프로필을 차단 하는 기능입니다. "
                                         "차단하려면 차단하려는 글 또는 프로필을 보고 있는 상태에서 가능합니다."));
        return;
    }
    // A page without a readable author code has no author to deny.
    if (authorCode.isEmpty()) {
        MessageBox(owner, QString::fromUtf8(kNoAuthorOnPageText));
        return;
    }
    const QString code = authorCode;
    if (!stores.IsDenied(code)) {
        stores.AddDenied(NewEntry(stores, code, DenySourceKind::Toggled, days));
        MessageBox(owner, days > 0 ? QStringLiteral("%1 를 %2일 동안 차단하였습니다.").arg(code).arg(days)
                                   : QStringLiteral("%1 를 차단하였습니다.").arg(code));
        return;
    }
    QPointer<QWidget> guard(owner);
    if (MessageBox(owner, QStringLiteral("이미 존재하는 값입니다. 해당 아이디를 차단리스트에서 삭제하시겠습니까?"),
                   QStringLiteral("차단 리스트"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !guard)
        return;
    stores.RemoveDeniedByHand(code);
    MessageBox(guard, QStringLiteral("해당 아이디를 차단리스트에서 삭제하였습니다."));
}

void CopyDenyList(const KestrovaStores &stores)
{
    // A clipboard that cannot be used is not reported.
    CopyTextToClipboard(BuildDenyListBlock(stores.denyList()));
}

void DeleteAllDenied(QWidget *owner, KestrovaStores &stores)
{
    QPointer<QWidget> guard(owner);
    if (MessageBox(owner, QStringLiteral("정말 모든 차단 리스트를 삭제하시겠습니까?"),
                   QStringLiteral("차단 리스트삭제"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !guard)
        return;
    stores.ClearDenyList();
    MessageBox(guard, QStringLiteral("모든 차단 리스트를 삭제하였습니다."));
}

bool CopyTextToClipboard(const QString &text)
{
    // The bytes go without a terminating zero: the clipboard keeps the length.
    return SetClipboardAnsiText(ToAnsi(text));
}

} // namespace kestrova
