#pragma once
// The recommended-best windows of one main frame: the list window, made once
// and shared by the tags of every tab, and whether it is shown under a tag.
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QWidget;

namespace kestrova {

class CDlgExpRecom;
class CDlgNewRecom;

class RecomWindows : public QObject {
    Q_OBJECT
public:
    // `owner`: the window the list and the tags are pop-ups of. `openInActiveTab`
    // opens an address followed out of the list in the current tab.
    RecomWindows(QWidget *owner, std::function<void(const QString &url)> openInActiveTab);
    ~RecomWindows() override;

    QWidget *owner() const { return m_owner; }
    // The list window; null until EnsureList, and after DestroyList.
    CDlgExpRecom *list() const;
    bool isListShown() const { return m_bRecomShown == 1; }

    // Makes the hidden list window once; later calls do nothing.
    void EnsureList();
    // A new tag for a tab, over the owner.
    CDlgNewRecom *MakeTag();
    // The mouse is over a tag: the list drops under it, refreshed when due,
    // unless it is shown already. Without a list window the tag only drags.
    void ShowListUnder(const QRect &tagGeometry);
    // A tag moved: a shown list follows it.
    void FollowTag(const QRect &tagGeometry);
    // Hides a shown list (the mouse moved over the main window).
    void HideList();
    // Closes the list window for good; the next command makes a new one.
    void DestroyList();
    // A link followed out of the list: the list hides and the address opens
    // in the current tab.
    void OpenFromList(const QString &url);

private:
    QWidget *m_owner;
    std::function<void(const QString &)> m_openInActiveTab;
    QPointer<CDlgExpRecom> m_pRecomWnd;
    int m_bRecomShown = 0;
};

} // namespace kestrova
