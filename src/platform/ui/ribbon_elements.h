#pragma once
// The elements of our ribbon bar: buttons (large, small, with a drop-down
// menu, or entries of the application menu), check boxes and labels. Every
// element carries the command id it sends, its text ("label\nkeys": the part
// after a line break is the key tip), the indices of its small and large
// images in the strips of the category it sits in, and its tooltip and
// description, kept byte for byte as given.
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <functional>

class QMenu;

namespace kestrova {

class ImageStrip;
class RibbonBar;

class RibbonElement {
public:
    virtual ~RibbonElement() = default;

    int id() const { return m_id; }
    // The text as given, key tip included ("\nf").
    QString text() const { return m_text; }
    // The shown part of the text (before the line break), with '&' mnemonics.
    QString label() const;
    // The key tip (after the line break) and the key tip of the drop-down.
    QString keys() const;
    QString menuKeys() const { return m_menuKeys; }
    void SetKeys(const QString &keys, const QString &menuKeys = {});
    int smallImageIndex() const { return m_smallImage; }
    int largeImageIndex() const { return m_largeImage; }
    QString toolTipText() const { return m_toolTip; }
    QString description() const { return m_description; }
    void SetToolTipText(const QString &text);
    void SetDescription(const QString &text);

    virtual QWidget *widget() = 0;
    // Follows the command's check and enable state.
    virtual void UpdateCommandState(const std::function<bool(int)> &checked,
                                    const std::function<bool(int)> &enabled) = 0;
    // Takes the images of the category it is placed in.
    virtual void SetImages(const ImageStrip &small, const ImageStrip &large);
    void SetBar(RibbonBar *bar) { m_bar = bar; }
    RibbonBar *bar() const { return m_bar; }

protected:
    RibbonElement(int id, const QString &text, int smallImage, int largeImage);
    void applyToolTip();
    // Sends the command through the bar the element belongs to.
    void sendCommand(int id);

    int m_id;
    QString m_text;
    QString m_keys;
    QString m_menuKeys;
    int m_smallImage;
    int m_largeImage;
    QString m_toolTip;
    QString m_description;
    RibbonBar *m_bar = nullptr; // the bar the element sits in (it outlives its elements)
};

// The way a button is laid out where it is placed.
enum class RibbonButtonMode {
    Small,        // 16x16 icon beside the text (panels)
    Large,        // 32x32 icon over the text (panels)
    IconOnly,     // 16x16 icon alone (quick access toolbar, category tab row)
    TextOnly,     // the text with a drop-down arrow (category tab row)
    MenuEntry,    // 32x32 icon and text (application menu)
    MenuSubEntry, // 32x32 icon, bold text and description under it (application sub-menus)
    BottomButton, // 16x16 icon and text in a frame (bottom of the application menu)
};

class RibbonButton : public QToolButton, public RibbonElement {
    Q_OBJECT
public:
    RibbonButton(int id, const QString &text, int smallImage = -1, int largeImage = -1, bool alwaysLarge = false);
    RibbonButton(int id, const QString &text, const QIcon &icon);
    ~RibbonButton() override;
    using RibbonElement::text;

    bool isLargeButton() const { return m_largeImage >= 0 || m_alwaysLarge; }
    bool alwaysLarge() const { return m_alwaysLarge; }
    void SetMode(RibbonButtonMode mode);
    RibbonButtonMode mode() const { return m_mode; }
    QIcon smallIcon() const { return m_smallIcon; }
    QIcon largeIcon() const { return m_largeIcon; }

    // A drop-down built from a copy of the menu's items (command ids, texts,
    // sub-menus). With defaultCommand false a click only opens the menu and
    // never sends the button's own id. rightAlign puts the menu's right edge
    // under the button's right edge.
    void SetMenu(const QMenu *menu, bool defaultCommand = false, bool rightAlign = false);
    QMenu *dropDownMenu() const { return m_menu; }
    bool isDefaultCommand() const { return m_defaultCommand; }
    bool isMenuRightAligned() const { return m_rightAlign; }
    void ShowDropDown();
    // Where a button with both a command and a menu opens the menu: a large
    // button's label under its icon, a small one's arrow at its right end.
    bool isMenuPart(const QPoint &pos) const;

    // Items of a sub-menu shown beside the application menu (print).
    void AddSubItem(RibbonElement *item);
    QList<RibbonElement *> subItems() const { return m_subItems; }

    QWidget *widget() override { return this; }
    void UpdateCommandState(const std::function<bool(int)> &checked,
                            const std::function<bool(int)> &enabled) override;
    void SetImages(const ImageStrip &small, const ImageStrip &large) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void hovered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    void onClicked();
    void decorateMenu(QMenu *menu);
    QIcon iconForMode() const;

    bool m_alwaysLarge = false;
    RibbonButtonMode m_mode = RibbonButtonMode::Small;
    QIcon m_smallIcon;
    QIcon m_largeIcon;
    bool m_fixedIcon = false;
    QMenu *m_menu = nullptr;
    bool m_defaultCommand = false;
    bool m_pressOnMenuPart = false; // the last press hit the part that opens the menu
    bool m_rightAlign = false;
    QList<RibbonElement *> m_subItems;
};

class RibbonCheckBox : public QCheckBox, public RibbonElement {
    Q_OBJECT
public:
    RibbonCheckBox(int id, const QString &text);
    using RibbonElement::text;

    QWidget *widget() override { return this; }
    void UpdateCommandState(const std::function<bool(int)> &checked,
                            const std::function<bool(int)> &enabled) override;

protected:
    // The check mark shows the command's state, not the click: the state comes
    // back from the command's owner.
    void nextCheckState() override {}
};

// A caption line inside a menu of the ribbon ("Preview and print the document").
class RibbonLabel : public QLabel, public RibbonElement {
    Q_OBJECT
public:
    explicit RibbonLabel(const QString &text);
    using RibbonElement::text;
    QWidget *widget() override { return this; }
    void UpdateCommandState(const std::function<bool(int)> &, const std::function<bool(int)> &) override {}
};

// Turns a tooltip or description given with "\r\n" line breaks into the
// rich text a tooltip shows (a bold title over the description).
QString RibbonToolTipHtml(const QString &title, const QString &description);

} // namespace kestrova
