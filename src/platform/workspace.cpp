/*
 * Holds the Workspace settings in memory and mirrors each change to the settings store. Load reads
 * all five values, with defaults for missing ones, and bounds the deadline. The setters and
 * toggles update the field and write it at once, except setFetchDeadline, which only changes this
 * run.
 */
#include "platform/workspace.h"

#include <QString>
#include <QtGlobal>

#include "platform/settings_store.h"

namespace kestrova {
namespace {
// The toggle rule: 0 becomes 1, anything else becomes 0.
int toggled(int value)
{
    // So a stored 5 or -1 reads as on and toggles to 0, and 0 toggles to 1.
    return value == 0 ? 1 : 0;
}

int clampedDeadline(int seconds)
{
    // For example 0 becomes 1, 5000 becomes 3600, and 20 stays 20.
    return qBound(1, seconds, 3600);
}
} // namespace

void Workspace::Load()
{
    m_applicationLook = ReadWorkspaceInt(QStringLiteral("ApplicationLook"), kDefaultApplicationLook);
    m_useNewTab = ReadWorkspaceInt(QStringLiteral("UseNewTab"), 1);
    m_useWebFilter = ReadWorkspaceInt(QStringLiteral("UseWebFilter"), 0);
    m_wholeWhite = ReadWorkspaceInt(QStringLiteral("WholeWhite"), 0);
    // A stored deadline outside 1..3600 is bounded on reading, so fetchDeadline always stays in
    // range.
    m_fetchDeadline = clampedDeadline(ReadWorkspaceInt(QStringLiteral("FetchDeadline"), kDefaultFetchDeadline));
}

void Workspace::setApplicationLook(int id)
{
    m_applicationLook = id;
    // The id is stored as given, with no check against the known looks.
    WriteWorkspaceInt(QStringLiteral("ApplicationLook"), id);
}

void Workspace::toggleUseNewTab()
{
    m_useNewTab = toggled(m_useNewTab);
    WriteWorkspaceInt(QStringLiteral("UseNewTab"), m_useNewTab);
}

void Workspace::toggleUseWebFilter()
{
    m_useWebFilter = toggled(m_useWebFilter);
    WriteWorkspaceInt(QStringLiteral("UseWebFilter"), m_useWebFilter);
}

void Workspace::toggleWholeWhite()
{
    m_wholeWhite = toggled(m_wholeWhite);
    WriteWorkspaceInt(QStringLiteral("WholeWhite"), m_wholeWhite);
}

void Workspace::setFetchDeadline(int seconds)
{
    // Clamped like a loaded value but never written, so the next Load brings back the stored
    // deadline.
    m_fetchDeadline = clampedDeadline(seconds);
}

} // namespace kestrova
