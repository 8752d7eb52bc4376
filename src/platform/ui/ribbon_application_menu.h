#pragma once
// The application button at the top left of the ribbon and the menu it opens:
// a column of commands with large pictures, a pane on the right that lists
// recent documents or, while the pointer rests on an entry that has them, that
// entry's sub-items, and a row of buttons at the bottom (exit).
#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QToolButton>

#include "platform/ui/image_strip.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QHBoxLayout;

namespace kestrova {

class RibbonBar;
class RibbonButton;
class RibbonElement;

class RibbonApplicationButton : public QToolButton {
    Q_OBJECT
public:
    RibbonApplicationButton(const QPixmap &picture, QWidget *parent = nullptr);

    // "label\nkeys", as the other elements take it.
    void SetRibbonText(const QString &text) { m_text = text; }
    QString ribbonText() const { return m_text; }
    QString keys() const;
    void SetToolTipText(const QString &text);
    QString toolTipText() const { return m_toolTip; }
    QPixmap picture() const { return m_picture; }

    QSize sizeHint() const override { return QSize(45, 45); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QString m_text;
    QString m_toolTip;
};

class RibbonApplicationMenu : public QFrame {
    Q_OBJECT
public:
    RibbonApplicationMenu(const QString &name, const ImageStrip &small, const ImageStrip &large, RibbonBar *bar);

    QString name() const { return m_name; }
    // Adds an entry to the left column (its sub-items, if any, show on the right).
    void Add(RibbonElement *element);
    void AddSeparator();
    void AddRecentFilesList(const QString &label, int width = 300);
    void AddToBottom(RibbonElement *element);

    // The left column's entries in order; a null entry stands for a separator.
    QList<RibbonElement *> items() const { return m_items; }
    QList<RibbonElement *> bottomItems() const { return m_bottom; }
    QString recentFilesLabel() const { return m_recentLabel; }
    int recentFilesWidth() const { return m_recentWidth; }

    void Popup(const QPoint &globalPos);
    // Shows the entry's sub-items in the right pane (recent documents for null).
    void ShowSubItemsOf(RibbonButton *entry);
    RibbonButton *subItemsShownFor() const { return m_shownFor; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void adoptSubItems(RibbonButton *entry);

    QString m_name;
    ImageStrip m_small;
    ImageStrip m_large;
    RibbonBar *m_bar;
    QList<RibbonElement *> m_items;
    QList<RibbonElement *> m_bottom;
    QString m_recentLabel;
    int m_recentWidth = 300;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_bottomRow = nullptr;
    QStackedWidget *m_rightPane = nullptr;
    QWidget *m_recentPage = nullptr;
    QLabel *m_recentTitle = nullptr;
    QHash<RibbonButton *, QWidget *> m_subPages;
    RibbonButton *m_shownFor = nullptr;
};

} // namespace kestrova
