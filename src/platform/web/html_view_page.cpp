// The page operations of the browser control that go beyond navigation:
// saving, printing, the editing commands and the engine's own context menu.
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "html_view.h"
#include "pdf_jobs.h"

namespace kestrova::web {

namespace {

// Cut and Copy map directly; Paste breaks out of the switch to the final return, so Paste and any
// value outside the three cases give the engine's Paste action.
QWebEnginePage::WebAction engineAction(HtmlView::EditCommand command)
{
    switch (command) {
    case HtmlView::EditCommand::Cut:
        return QWebEnginePage::Cut;
    case HtmlView::EditCommand::Copy:
        return QWebEnginePage::Copy;
    case HtmlView::EditCommand::Paste:
        break;
    }
    return QWebEnginePage::Paste;
}

// The engine's menu entries the program offers, with their Korean texts.
struct ActionText {
    QWebEnginePage::WebAction action;
    const char16_t *text;
};
// These texts are set on the page's own action objects, which the standard menu then shows, so
// each entry keeps its Korean text for later menus and other users of those actions.
const ActionText kActionTexts[] = {
    {QWebEnginePage::Back, u"뒤로(&B)"},
    {QWebEnginePage::Forward, u"앞으로(&F)"},
    {QWebEnginePage::Reload, u"새로 고침(&R)"},
    {QWebEnginePage::Undo, u"실행 취소(&U)"},
    {QWebEnginePage::Redo, u"다시 실행(&R)"},
    {QWebEnginePage::Cut, u"잘라내기(&T)"},
    {QWebEnginePage::Copy, u"복사(&C)"},
    {QWebEnginePage::Paste, u"붙여넣기(&P)"},
    {QWebEnginePage::PasteAndMatchStyle, u"서식 없이 붙여넣기"},
    {QWebEnginePage::SelectAll, u"모두 선택(&A)"},
    {QWebEnginePage::OpenLinkInThisWindow, u"링크 열기(&O)"},
    {QWebEnginePage::OpenLinkInNewWindow, u"새 창에서 링크 열기(&W)"},
    {QWebEnginePage::CopyLinkToClipboard, u"링크 주소 복사(&L)"},
    {QWebEnginePage::DownloadLinkToDisk, u"다른 이름으로 링크 저장(&K)..."},
    {QWebEnginePage::CopyImageToClipboard, u"이미지 복사(&Y)"},
    {QWebEnginePage::CopyImageUrlToClipboard, u"이미지 주소 복사(&E)"},
    {QWebEnginePage::DownloadImageToDisk, u"다른 이름으로 이미지 저장(&V)..."},
    {QWebEnginePage::CopyMediaUrlToClipboard, u"미디어 주소 복사"},
    {QWebEnginePage::DownloadMediaToDisk, u"다른 이름으로 미디어 저장..."},
    {QWebEnginePage::ToggleMediaPlayPause, u"재생/일시 정지"},
    {QWebEnginePage::ToggleMediaMute, u"음소거 전환"},
    {QWebEnginePage::ToggleMediaLoop, u"반복"},
    {QWebEnginePage::ToggleMediaControls, u"컨트롤 표시"},
    {QWebEnginePage::ExitFullScreen, u"전체 화면 끝내기"},
};

// Entries of the engine's menu that lead outside what the program offers
// (developer tools, the source view, its own save-page path).
bool isLeftOut(QWebEnginePage *page, QAction *action)
{
    // Matches by identity with the page's action objects, so it removes only menu entries that
    // came from one of these five page actions.
    for (auto left : {QWebEnginePage::InspectElement, QWebEnginePage::ViewSource, QWebEnginePage::SavePage,
                      QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab})
        if (action == page->action(left))
            return true;
    return false;
}

void dropStraySeparators(QMenu *menu)
{
    // Starting as true drops separators at the top; a separator right after a kept one is removed,
    // so runs collapse to one. Example: [Sep, Back, Sep, Sep, Copy, Sep] loses the first and
    // fourth here, then the last below.
    bool lastWasSeparator = true; // no separator at the top
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() && lastWasSeparator)
            menu->removeAction(action);
        else
            lastWasSeparator = action->isSeparator();
    }
    // The list is read again because the loop removed entries; a separator left at the end is
    // removed.
    const QList<QAction *> actions = menu->actions();
    if (!actions.isEmpty() && actions.last()->isSeparator())
        menu->removeAction(actions.last());
}

} // namespace

void HtmlView::SavePage(const QString &filePath, SaveFormat format)
{
    engineView()->page()->save(filePath, format == SaveFormat::CompletePage
                                             ? QWebEngineDownloadRequest::CompleteHtmlSaveFormat
                                             : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

bool HtmlView::PrintPage(QPrinter *printer, std::function<void(bool ok)> done)
{
    QWebEngineView *view = engineView();
    // A dynamic property on the engine view marks a print in progress, so a second call returns
    // false without calling `done` until `finish` clears it.
    if (!printer || view->property("kestrovaPrinting").toBool())
        return false;
    view->setProperty("kestrovaPrinting", true);
    QPointer<QWebEngineView> guard(view);
    // The flag is cleared only if the view still exists; `done` still runs after the view is gone.
    auto finish = [guard, done](bool ok) {
        if (guard)
            guard->setProperty("kestrovaPrinting", false);
        if (done)
            done(ok);
    };
    // Printing to a PDF file writes the engine's own PDF, text and all; a
    // printer gets the pages as the engine draws them.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        const QString path = printer->outputFileName();
        // The connection lives on the heap so the slot can disconnect itself and free it after its
        // one matching signal.
        auto *connection = new QMetaObject::Connection;
        *connection = connect(view->page(), &QWebEnginePage::pdfPrintingFinished, this,
                              [connection, finish, path](const QString &filePath, bool ok) {
                                  // pdfPrintingFinished can report other PDF writes of this page;
                                  // only the one for this file ends the print.
                                  if (filePath != path)
                                      return;
                                  QObject::disconnect(*connection);
                                  delete connection;
                                  finish(ok);
                              });
        view->page()->printToPdf(path, printer->pageLayout());
        return true;
    }
    // The same one-shot pattern: the first printFinished disconnects, frees the connection and
    // calls `finish`.
    auto *connection = new QMetaObject::Connection;
    *connection = connect(view, &QWebEngineView::printFinished, this, [connection, finish](bool ok) {
        QObject::disconnect(*connection);
        delete connection;
        finish(ok);
    });
    view->print(printer);
    return true;
}

void HtmlView::FocusPage()
{
    engineView()->setFocus(Qt::OtherFocusReason);
}

void HtmlView::ExecEdit(EditCommand command)
{
    engineView()->page()->triggerAction(engineAction(command));
}

bool HtmlView::CanEdit(EditCommand command) const
{
    // Reports the enabled state the engine keeps on the page action, following the current
    // selection or focused field.
    return engineView()->page()->action(engineAction(command))->isEnabled();
}

QMenu *HtmlView::CreatePageContextMenu(QWidget *parent)
{
    QWebEngineView *view = engineView();
    QWebEngineContextMenuRequest *request = view->lastContextMenuRequest();
    if (!request)
        return nullptr;
    QWebEnginePage *page = view->page();
    // The texts are applied before the standard menu is built, so its entries show them.
    for (const ActionText &entry : kActionTexts)
        page->action(entry.action)->setText(QString::fromUtf16(entry.text));

    QMenu *menu = view->createStandardContextMenu();
    // Reparenting with the menu's own window flags keeps it a popup while tying it to `parent`;
    // WA_DeleteOnClose then frees it when closed.
    menu->setParent(parent, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions())
        if (isLeftOut(page, action))
            menu->removeAction(action);

    // A link opens in a new tab of the program, whatever the new-window setting says.
    const QUrl link = request->linkUrl();
    // Only a valid, non-empty link gets the entry; it goes first in the menu, or alone when every
    // other entry was removed.
    if (link.isValid() && !link.isEmpty()) {
        auto *newTab = new QAction(QStringLiteral("새 탭에서 링크 열기(&T)"), menu);
        newTab->setObjectName(QStringLiteral("openLinkInNewTab"));
        QPointer<HtmlView> self(this);
        const QString url = link.toString();
        // The guard keeps a trigger after the view's destruction from calling into it.
        connect(newTab, &QAction::triggered, this, [self, url] {
            if (self)
                self->OnOpenLinkInNewTab(url);
        });
        const QList<QAction *> actions = menu->actions();
        menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), newTab);
    }
    // Runs after the removals and the insertion, which can leave separators at the ends or side by
    // side.
    dropStraySeparators(menu);
    return menu;
}

QString HtmlView::SelectedText() const
{
    return engineView()->selectedText();
}

QString HtmlView::ContextLinkUrl() const
{
    const QWebEngineContextMenuRequest *request = engineView()->lastContextMenuRequest();
    // Reads the same last request as the menu, so it is empty before any right click or off a
    // link.
    return request ? request->linkUrl().toString() : QString();
}

void HtmlView::OnOpenLinkInNewTab(const QString &)
{
    engineView()->page()->triggerAction(QWebEnginePage::OpenLinkInNewTab);
}

void HtmlView::RenderPdf(const QPageLayout &layout, std::function<void(const QByteArray &pdf)> done)
{
    PdfJobs::of(engineView())->request(std::move(done), layout);
}

void HtmlView::SetContextMenuHandler(std::function<void(const QPoint &globalPos)> handler)
{
    QWebEngineView *view = engineView();
    // With a handler the view emits customContextMenuRequested instead of showing the engine's
    // menu; without one the default menu returns.
    view->setContextMenuPolicy(handler ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    static const char kConnection[] = "kestrovaContextMenuHandler";
    // Only a direct child with this object name is looked for; deleting it also removes the
    // connection made with it as context, so at most one handler stays connected.
    if (auto *old = view->findChild<QObject *>(QString::fromLatin1(kConnection), Qt::FindDirectChildrenOnly))
        delete old; // the earlier handler's connection goes with it
    if (!handler)
        return;
    // The holder is the connection's context object and a child of the view, so the connection
    // ends with either; the handler gets the click mapped from view to global coordinates.
    auto *holder = new QObject(view);
    holder->setObjectName(QString::fromLatin1(kConnection));
    QObject::connect(view, &QWidget::customContextMenuRequested, holder,
                     [view, handler](const QPoint &pos) { handler(view->mapToGlobal(pos)); });
}

} // namespace kestrova::web
