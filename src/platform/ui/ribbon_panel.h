#pragma once
// A category of the ribbon (one tab's row of panels) and its panels. A panel
// lays its elements out in columns: a large button takes a column of its own,
// small buttons and check boxes stack three to a column. When the row is too
// narrow for every panel, panels fold from the right into one button with the
// panel's icon that opens the panel's elements in a pop-up.
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/ui/image_strip.h"

class QFrame;
class QGridLayout;
class QLabel;

namespace kestrova {

class RibbonBar;
class RibbonButton;
class RibbonCategory;
class RibbonElement;

class RibbonPanel : public QWidget {
    Q_OBJECT
public:
    RibbonPanel(const QString &name, const QIcon &collapsedIcon, RibbonCategory *category);

    QString name() const { return m_name; }
    QIcon collapsedIcon() const { return m_collapsedIcon; }
    // Takes the element (the panel owns its widget).
    void Add(RibbonElement *element);
    QList<RibbonElement *> elements() const { return m_elements; }

    bool isCollapsed() const { return m_collapsed; }
    void SetCollapsed(bool collapsed);
    RibbonButton *collapsedButton() const { return m_collapsedButton; }
    // Opens the folded panel's elements under its button.
    void ShowPopup();
    void HidePopup();
    int fullWidth() const;
    int collapsedWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void takeContentBack();

    QString m_name;
    QIcon m_collapsedIcon;
    RibbonCategory *m_category;
    QList<RibbonElement *> m_elements;
    QWidget *m_content = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_caption = nullptr;
    RibbonButton *m_collapsedButton = nullptr;
    QPointer<QWidget> m_popup; // compared while it is being destroyed: no narrower type
    bool m_collapsed = false;
};

class RibbonCategory : public QWidget {
    Q_OBJECT
public:
    RibbonCategory(const QString &name, const ImageStrip &small, const ImageStrip &large, RibbonBar *bar);

    QString name() const { return m_name; }
    const ImageStrip &smallImages() const { return m_small; }
    const ImageStrip &largeImages() const { return m_large; }
    RibbonBar *bar() const { return m_bar; }

    RibbonPanel *AddPanel(const QString &name, const QIcon &collapsedIcon);
    QList<RibbonPanel *> panels() const { return m_panels; }
    RibbonPanel *FindPanel(const QString &name) const;

    // Folds panels from the right until the row fits its width.
    void FitPanels();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_name;
    ImageStrip m_small;
    ImageStrip m_large;
    RibbonBar *m_bar;
    QList<RibbonPanel *> m_panels;
};

} // namespace kestrova
