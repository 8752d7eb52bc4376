#include "document_script.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <utility>

#include "dom_script_protocol.h"

// Resources of a static library must be registered by hand.
static void InitWebResources() { Q_INIT_RESOURCE(kestrova_web); }

namespace kestrova::web {
namespace {

QString ReadResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

void DocumentBridge::frameLoaded(const QString &docToken, const QString &url)
{
    emit frameReported(docToken, url);
}

void DocumentBridge::documentLoaded(const QString &docToken, const QString &snapshotText)
{
    if (docToken.isEmpty())
        return;
    emit documentReported(docToken, IsOversizedSnapshot(snapshotText) ? QString() : snapshotText);
}

QString DocumentScript::source()
{
    static const QString text = [] {
        InitWebResources();
        return ReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QStringLiteral("\n")
            + ReadResource(QStringLiteral(":/kestrova/web/kestrova_dom.js"));
    }();
    return text;
}

DocumentScript::DocumentScript(QWebEnginePage *page)
    : QObject(page)
    , m_page(page)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("kestrova-dom"));
    script.setSourceCode(source());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Frames are reached from the top document; the script needs no copy in them.
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    auto *channel = new QWebChannel(this);
    auto *bridge = new DocumentBridge(channel);
    connect(bridge, &DocumentBridge::frameReported, this, &DocumentScript::frameLoaded);
    connect(bridge, &DocumentBridge::documentReported, this, [this](const QString &docToken, const QString &text) {
        m_loadedSnapshot = text;
        emit documentSentSnapshot(docToken);
    });
    channel->registerObject(QStringLiteral("kestrovaBridge"), bridge);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        m_rendererGone = true;
        m_loadedSnapshot.clear();
    });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            m_rendererGone = false; // a new load brings a new renderer
            m_loadedSnapshot.clear(); // belongs to the document being left
        }
    });
}

void DocumentScript::takeSnapshot(bool keepNodes, std::function<void(const QVariant &)> done)
{
    flushInsertions(); // a snapshot asked for after insertions sees them
    QPointer<DocumentScript> self(this);
    if (m_rendererGone) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(QVariant()); });
        return;
    }
    m_page->runJavaScript(SnapshotCall(keepNodes), QWebEngineScript::ApplicationWorld,
                          [self, keepNodes, done = std::move(done)](const QVariant &answer) {
                              if (!self)
                                  return;
                              if (!IsScriptMissing(answer)) {
                                  done(DecodeSnapshotAnswer(answer));
                                  return;
                              }
                              // The document came up without the script: put it in
                              // and ask once more (it keeps the first copy it finds).
                              self->m_page->runJavaScript(source(), QWebEngineScript::ApplicationWorld);
                              self->m_page->runJavaScript(SnapshotCall(keepNodes), QWebEngineScript::ApplicationWorld,
                                                          [self, done](const QVariant &again) {
                                                              if (self)
                                                                  done(DecodeSnapshotAnswer(again));
                                                          });
                          });
}

void DocumentScript::writePage(const QString &page, const QString &docToken, std::function<void(bool)> done)
{
    QPointer<DocumentScript> self(this);
    if (m_rendererGone) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(false); });
        return;
    }
    const QString call = WritePageCall(page, docToken);
    m_page->runJavaScript(call, QWebEngineScript::ApplicationWorld, [self, call, done = std::move(done)](const QVariant &answer) {
        if (!self)
            return;
        if (!IsScriptMissing(answer)) {
            done(answer.toBool());
            return;
        }
        // The shell came up without the script: put it in and write once more.
        self->m_page->runJavaScript(source(), QWebEngineScript::ApplicationWorld);
        self->m_page->runJavaScript(call, QWebEngineScript::ApplicationWorld, [self, done](const QVariant &again) {
            if (self)
                done(again.toBool());
        });
    });
}

QVariant DocumentScript::takeLoadedSnapshot()
{
    flushInsertions(); // as a snapshot asked for now would see them
    if (m_loadedSnapshot.isEmpty())
        return {};
    return DecodeSnapshotAnswer(std::exchange(m_loadedSnapshot, QString()));
}

void DocumentScript::applyInsertion(const QString &snapshotToken, const FontInsertion &insertion)
{
    if (snapshotToken.isEmpty())
        return;
    // A filter marks dozens of ranges at once: one script for all of them
    // costs one round trip to the renderer instead of one per mark. Each mark
    // stands alone, so one that fails does not stop the others.
    sendWithInsertions(MarkCall(snapshotToken, insertion));
}

void DocumentScript::sendWithInsertions(const QString &call)
{
    queue(m_pendingInsertions, call);
}

void DocumentScript::sendAfterInsertions(const QString &call)
{
    queue(m_pendingAfter, call);
}

void DocumentScript::queue(QString &pending, const QString &call)
{
    const bool first = m_pendingInsertions.isEmpty() && m_pendingAfter.isEmpty();
    pending += QStringLiteral("try{") + call + QStringLiteral("}catch(e){}\n");
    if (first)
        QMetaObject::invokeMethod(this, &DocumentScript::flushInsertions, Qt::QueuedConnection);
}

void DocumentScript::flushInsertions()
{
    for (QString *pending : {&m_pendingInsertions, &m_pendingAfter}) {
        if (!pending->isEmpty())
            m_page->runJavaScript(std::exchange(*pending, QString()), QWebEngineScript::ApplicationWorld);
    }
}

} // namespace kestrova::web
