#pragma once
// Our ribbon bar: a Qt widget that takes the place of a menu bar. From the top:
// the application button (over the first two rows) and the quick access
// toolbar; the category tabs with elements on their right; the panels of the
// selected category. Every element sends its command id through
// commandTriggered(); check marks and enabled states follow the functions the
// owner gives (refreshed on request and on a light idle timer).
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/ui/image_strip.h"

class QAction;
class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;

namespace kestrova {

class RibbonApplicationButton;
class RibbonApplicationMenu;
class RibbonButton;
class RibbonCategory;
class RibbonElement;

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    // The standard ribbon window id.
    static constexpr int kRibbonId = 59398;

    explicit RibbonBar(QWidget *parent = nullptr);
    ~RibbonBar() override;

    // The application button with its picture; text "label\nkeys" and tooltip.
    RibbonApplicationButton *SetApplicationButton(const QPixmap &picture, const QString &text,
                                                  const QString &toolTip, const QSize &size);
    RibbonApplicationButton *applicationButton() const { return m_appButton; }
    // The application menu (the main category) opened by the application button.
    RibbonApplicationMenu *AddMainCategory(const QString &name, const ImageStrip &small, const ImageStrip &large);
    RibbonApplicationMenu *applicationMenu() const { return m_appMenu; }
    void ShowApplicationMenu();

    RibbonCategory *AddCategory(const QString &name, const ImageStrip &small, const ImageStrip &large);
    QList<RibbonCategory *> categories() const { return m_categories; }
    RibbonCategory *activeCategory() const;
    void SetActiveCategory(RibbonCategory *category);

    // An element on the right of the category tabs, in the order added.
    void AddToTabs(RibbonElement *element);
    QList<RibbonElement *> tabElements() const { return m_tabElements; }

    // The quick access toolbar: the commands in order; each takes the picture
    // and text of the first element of the ribbon with the same id.
    void SetQuickAccessCommands(const QList<int> &ids);
    QList<int> quickAccessCommands() const { return m_quickAccessIds; }
    QList<RibbonButton *> quickAccessButtons() const { return m_quickAccessButtons; }

    // Every element with the command id, wherever it sits (panels, tabs row,
    // application menu and its sub-items, quick access toolbar).
    QList<RibbonElement *> FindElements(int id) const;
    QList<RibbonElement *> elements() const { return m_elements; }

    // The owner's command state and menu pictures.
    void SetCommandStateProvider(std::function<bool(int)> checked, std::function<bool(int)> enabled);
    bool IsCommandChecked(int id) const;
    bool IsCommandEnabled(int id) const;
    // Gives the picture for a drop-down item: its command id in data() (-1 for
    // a sub-menu item, whose menu() is set). A null icon draws none.
    void SetMenuImageHook(std::function<QIcon(const QAction *)> hook);
    QIcon MenuImage(const QAction *action) const;

    // Registers an element placed by a category, the application menu or the
    // tabs row (elements route their commands through the bar).
    void Adopt(RibbonElement *element);
    // Closes the ribbon's pop-ups and announces the command.
    void SendCommand(int id);

public slots:
    void RefreshCommandStates();

signals:
    void commandTriggered(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeApplicationButton();
    void onLookChanged();

    RibbonApplicationButton *m_appButton = nullptr;
    RibbonApplicationMenu *m_appMenu = nullptr;
    QWidget *m_quickAccess = nullptr;
    QHBoxLayout *m_quickAccessRow = nullptr;
    QWidget *m_tabRow = nullptr;
    QHBoxLayout *m_tabButtons = nullptr;
    QHBoxLayout *m_tabRight = nullptr;
    QButtonGroup *m_tabGroup = nullptr;
    QStackedWidget *m_categoryStack = nullptr;
    QList<RibbonCategory *> m_categories;
    QList<RibbonElement *> m_tabElements;
    QList<int> m_quickAccessIds;
    QList<RibbonButton *> m_quickAccessButtons;
    QList<RibbonElement *> m_elements;
    std::function<bool(int)> m_checked;
    std::function<bool(int)> m_enabled;
    std::function<QIcon(const QAction *)> m_menuImageHook;
    QTimer m_idleRefresh;
};

} // namespace kestrova
