// What the deny list's machinery (DenyListServices) tells the reader: a file
// that cannot be read or written, a followed list that would add very many
// codes, the titles to mark once a board's authors are known.
// The list stays in memory whatever the disk does; a save that fails is said
// once (and again at exit), and the status bar shows the list unsaved until
// a save goes through.
#include "frame/main_frame.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>

#include "denylist/ui/followed_lists.h"
#include "net/fetch_records.h"
#include "platform/ui/prompt.h"
#include "view/kestrova_view.h"

namespace kestrova {
namespace {

QString ProblemLines(const std::vector<DataFileProblem> &problems)
{
    QStringList lines;
    for (const DataFileProblem &p : problems)
        lines << QStringLiteral("%1: %2").arg(p.path, p.reason);
    return lines.join(QStringLiteral("\r\n"));
}

const QString kSaveCaption = QStringLiteral("차단 리스트 저장");

QString DenyListSaveFailedText(const std::vector<DataFileProblem> &problems)
{
    return QStringLiteral("차단 리스트를 파일에 저장하지 못했습니다.\r\n\r\n%1\r\n\r\n"
                          "목록은 프로그램 안에 그대로 있습니다. 다음에 목록이 바뀔 때와 "
                          "프로그램을 끝낼 때 다시 저장합니다.")
        .arg(ProblemLines(problems));
}

QString DenyListExitSaveFailedText(const std::vector<DataFileProblem> &problems)
{
    return QStringLiteral("차단 리스트를 파일에 저장하지 못한 채로 끝납니다.\r\n\r\n%1\r\n\r\n"
                          "마지막으로 저장된 뒤에 바뀐 내용은 다음에 시작할 때 없습니다.")
        .arg(ProblemLines(problems));
}

QString DenyListReadFailedText(const std::vector<DataFileProblem> &problems)
{
    return QStringLiteral("차단 리스트 파일을 읽지 못했습니다.\r\n\r\n%1\r\n\r\n"
                          "읽지 못한 파일은 덮어쓰지 않습니다. 원인을 고친 뒤 프로그램을 다시 시작하세요.")
        .arg(ProblemLines(problems));
}

} // namespace

void CMainFrame::ConnectDenyList()
{
    connect(&m_denyList, &DenyListServices::saved, this, &CMainFrame::denyListSaved);
    connect(&m_denyList, &DenyListServices::saveFailed, this, [this](const std::vector<DataFileProblem> &problems) {
        MessageBox(this, DenyListSaveFailedText(problems), kSaveCaption);
    });
    connect(&m_denyList, &DenyListServices::exitSaveFailed, this, [this](const std::vector<DataFileProblem> &problems) {
        MessageBox(this, DenyListExitSaveFailedText(problems), kSaveCaption);
    });
    connect(&m_denyList, &DenyListServices::loadFailed, this, &CMainFrame::OnDenyListLoadFailed);
    connect(&m_denyList, &DenyListServices::statusMessage, this, &CMainFrame::SetStatusText);
    connect(&m_denyList, &DenyListServices::largeFollowedListRead, this, &CMainFrame::OnLargeFollowedListRead);
    // The titles are marked in the tab that is active when the authors are known.
    connect(&m_denyList, &DenyListServices::boardAuthorsKnown, this, [this](const QString &boardId) {
        if (CKestrovaView *view = activeView())
            view->MarkDeniedTitles(boardId);
    });
}

void CMainFrame::OnDenyListLoadFailed(const std::vector<DataFileProblem> &problems)
{
    if (m_unsavedPane) // otherwise shown as it is made
        m_unsavedPane->show();
    QMetaObject::invokeMethod(
        this, [this, problems] { MessageBox(this, DenyListReadFailedText(problems), QStringLiteral("차단 리스트 읽기")); },
        Qt::QueuedConnection);
}

void CMainFrame::OnLargeFollowedListRead(const FollowedListRead &read, int wouldAdd)
{
    QPointer<CMainFrame> guard(this);
    if (ConfirmLargeFollowedList(this, read.articleUrl, wouldAdd, int(stores().denyList().size())) && guard)
        m_denyList.takeConfirmedFollowedListRead(read);
}

} // namespace kestrova
