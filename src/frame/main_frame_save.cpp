// The main frame's side of the deny list's files: saving after each change
// and at exit, and telling the reader when a file cannot be read or written.
// The list stays in memory whatever the disk does; a save that fails is said
// once (and again at exit), and the status bar shows the list unsaved until
// a save goes through.
#include "frame/main_frame.h"

#include <QLabel>
#include <QMetaObject>

#include "platform/ui/prompt.h"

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

void CMainFrame::ScheduleSave()
{
    if (!m_destroyed)
        m_saveTimer.start();
}

void CMainFrame::NoteSaveResult(const std::vector<DataFileProblem> &problems)
{
    m_denyListSaved = problems.empty();
    emit denyListSaved(m_denyListSaved);
}

void CMainFrame::TellLoadProblems()
{
    const std::vector<DataFileProblem> &problems = m_stores.loadProblems();
    if (problems.empty())
        return;
    // The files it names are not written in this run: the saves that skip
    // them are not told again until exit.
    m_denyListSaved = false;
    if (m_unsavedPane) // otherwise shown as it is made
        m_unsavedPane->show();
    m_saveProblemTold = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            MessageBox(this, DenyListReadFailedText(m_stores.loadProblems()), QStringLiteral("차단 리스트 읽기"));
        },
        Qt::QueuedConnection);
}

void CMainFrame::SaveNow()
{
    const std::vector<DataFileProblem> problems = m_stores.SaveFiles();
    NoteSaveResult(problems);
    if (problems.empty()) {
        m_saveProblemTold = false; // a later failure is news again
        return;
    }
    if (m_saveProblemTold)
        return;
    m_saveProblemTold = true;
    MessageBox(this, DenyListSaveFailedText(problems), kSaveCaption);
}

void CMainFrame::SaveAtExit()
{
    const std::vector<DataFileProblem> problems = m_stores.SaveFiles();
    NoteSaveResult(problems);
    if (!problems.empty())
        MessageBox(this, DenyListExitSaveFailedText(problems), kSaveCaption);
}

} // namespace kestrova
