/*
 * Turns the document script's answers into DocumentSnapshot values and builds the JavaScript calls
 * sent back to it. A snapshot answer arrives as JSON text. DecodeSnapshotAnswer bounds its length
 * and parses it, the Is* helpers and SnapshotAddress look into the parsed map, and
 * SnapshotFromScript walks it recursively into nested frame documents, rewriting their HTML
 * through ToIeHtml. Each outgoing call first tests that kestrovaDom is an object, so a document
 * without the script yields false or 'missing' instead of throwing. Arguments are embedded as
 * compact JSON, not spliced in as code.
 */
#include "dom_script_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringBuilder>

#include "attribute_text.h"
#include "ie_html.h"

namespace kestrova::web {
namespace {

// Frames nest at most this deep; the script stops earlier, this guards the reader.
constexpr int kMaxFrameDepth = 16;

// Reads a string field; a missing key or a value of any other type (number, null, list) gives an
// empty string rather than a conversion.
QString StringOf(const QVariantMap &m, const char *key)
{
    const QVariant v = m.value(QLatin1String(key));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// Only a real JSON boolean counts, so a string "true" or the number 1 reads as `fallback`.
bool BoolOf(const QVariantMap &m, const char *key, bool fallback)
{
    const QVariant v = m.value(QLatin1String(key));
    return v.typeId() == QMetaType::Bool ? v.toBool() : fallback;
}

// `depth` is 0 for the top document and grows by one per frame level, so a document at depth 16
// keeps no frames of its own.
DocumentSnapshot DocumentFromScript(const QVariant &value, const std::function<QString(const QString &)> &mapUrl,
                                    int depth)
{
    DocumentSnapshot doc;
    // A frame entry that is not an object still takes its slot, as an inaccessible document, so
    // frame indices keep the script's order.
    if (value.typeId() != QMetaType::QVariantMap) {
        doc.accessible = false;
        return doc;
    }
    const QVariantMap m = value.toMap();
    doc.url = StringOf(m, "url");
    // The address is read and mapped before the accessibility check, so even an inaccessible frame
    // keeps its mapped address.
    if (mapUrl)
        doc.url = mapUrl(doc.url);
    doc.accessible = BoolOf(m, "accessible", false);
    // An inaccessible document carries only its address; title, body and frames are not read.
    if (!doc.accessible)
        return doc;
    doc.title = StringOf(m, "title");
    doc.hasBody = BoolOf(m, "hasBody", false);
    if (doc.hasBody) {
        // Pairs map each href/src value as written to the address it resolved to; malformed pairs
        // are skipped, and a later duplicate value replaces the earlier one.
        QHash<QString, QString> urls;
        const QVariantList pairs = m.value(QStringLiteral("urls")).toList();
        urls.reserve(pairs.size());
        for (const QVariant &p : pairs) {
            const QVariantList pair = p.toList();
            if (pair.size() == 2 && pair[0].typeId() == QMetaType::QString && pair[1].typeId() == QMetaType::QString)
                urls.insert(pair[0].toString(), pair[1].toString());
        }
        doc.innerHtml = ToIeHtml(StringOf(m, "inner"), urls);
        // The root's opening tag, inner HTML and closing tag are converted separately; the closing
        // tag is converted without the URL table.
        doc.outerHtml = ToIeHtml(StringOf(m, "rootOpen"), urls) % doc.innerHtml % ToIeHtml(StringOf(m, "rootClose"));
        const QVariantList texts = m.value(QStringLiteral("texts")).toList();
        doc.texts.reserve(texts.size());
        // A non-string entry becomes an empty string rather than being dropped, so text node
        // indices stay aligned with the script's nodes, which insertions count by.
        for (const QVariant &t : texts)
            doc.texts.append(t.typeId() == QMetaType::QString ? t.toString() : QString());
    }
    // Bounds the recursion however deeply the answer nests.
    if (depth < kMaxFrameDepth) {
        const QVariantList frames = m.value(QStringLiteral("frames")).toList();
        doc.frames.reserve(size_t(frames.size()));
        for (const QVariant &f : frames)
            doc.frames.push_back(DocumentFromScript(f, mapUrl, depth + 1));
    }
    return doc;
}

} // namespace

bool IsScriptAnswer(const QVariant &answer) { return answer.typeId() == QMetaType::QVariantMap; }

bool IsStillParsing(const QVariant &answer)
{
    // Only the exact value "loading" counts; a missing or non-string field reads as not parsing.
    return IsScriptAnswer(answer) && answer.toMap().value(QStringLiteral("ready")).toString() == QLatin1String("loading");
}

QUrl SnapshotAddress(const QVariant &answer)
{
    if (!IsScriptAnswer(answer))
        return {};
    // Each missing level converts to an empty value, so an answer without `doc` or `url` gives an
    // empty QUrl.
    return QUrl(answer.toMap().value(QStringLiteral("doc")).toMap().value(QStringLiteral("url")).toString());
}

ScriptSnapshot SnapshotFromScript(const QVariant &answer, const std::function<QString(const QString &)> &mapUrl)
{
    ScriptSnapshot result;
    // A non-object answer gives empty tokens and an accessible document with no body.
    if (!IsScriptAnswer(answer)) {
        result.document.accessible = true;
        result.document.hasBody = false;
        return result;
    }
    const QVariantMap m = answer.toMap();
    result.docToken = StringOf(m, "docToken");
    result.token = StringOf(m, "token");
    result.document = DocumentFromScript(m.value(QStringLiteral("doc")), mapUrl, 0);
    // This also overrides the false DocumentFromScript gives when `doc` is absent, as in a refused
    // answer.
    result.document.accessible = true; // the top document is always there, even when unreadable
    return result;
}

// The node indices and offsets are those recordRange computed over the snapshot's `texts`; the
// script resolves them against the nodes it kept for `token`.
QString MarkCall(const QString &token, const FontInsertion &insertion)
{
    QJsonObject command;
    command.insert(QStringLiteral("token"), token);
    QJsonArray path;
    for (int i : insertion.framePath)
        path.append(i);
    command.insert(QStringLiteral("path"), path);
    command.insert(QStringLiteral("startNode"), insertion.startNode);
    command.insert(QStringLiteral("startOffset"), insertion.startOffset);
    command.insert(QStringLiteral("endNode"), insertion.endNode);
    command.insert(QStringLiteral("endOffset"), insertion.endOffset);
    // Attributes are sent as [name, value] pairs in the order ParseAttributeText returns them.
    QJsonArray attributes;
    for (const HtmlAttribute &a : ParseAttributeText(insertion.attributes))
        attributes.append(QJsonArray{a.name, a.value});
    command.insert(QStringLiteral("attributes"), attributes);
    // Only a fold insertion has a foldWord, so a plain FONT insertion has no `fold` key.
    if (!insertion.foldWord.isEmpty()) {
        const FoldWarning warning = FoldWarningFor(insertion.foldWord);
        command.insert(QStringLiteral("fold"), QJsonArray{warning.text, warning.show, warning.style});
    }
    // The && guard makes the whole call evaluate to false when kestrovaDom is absent.
    return QStringLiteral("typeof kestrovaDom==='object'&&kestrovaDom.mark(") % QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)) % QStringLiteral(")");
}

FoldWarning FoldWarningFor(const QString &word)
{
    // The word is quoted as given, unescaped; FoldWarningMarkup escapes the text when it builds
    // markup.
    return {QStringLiteral("'") + word + QStringLiteral("' 단어 차단으로 가려짐 — "), QStringLiteral("보기"),
            QStringLiteral("cursor:pointer;color:#808080")};
}

QString FoldWarningMarkup(const QString &word)
{
    const FoldWarning warning = FoldWarningFor(word);
    // Only the text part, which holds the word, is HTML-escaped.
    return QStringLiteral("<span data-kestrova-fold=\"1\" style=\"") + warning.style + QStringLiteral("\">")
        + warning.text.toHtmlEscaped() + QStringLiteral("<u>") + warning.show + QStringLiteral("</u></span>");
}

QString TagsCall(const QString &forumBaseUrl, const std::vector<PageTag> &tags)
{
    QJsonObject map;
    // Tags sharing a code collapse to the last one, since QJsonObject::insert replaces.
    for (const PageTag &tag : tags)
        map.insert(tag.code, QJsonArray{tag.label, tag.colour});
    const QJsonObject command{{QStringLiteral("base"), forumBaseUrl}, {QStringLiteral("tags"), map}};
    return QStringLiteral("typeof kestrovaDom==='object'&&kestrovaDom.tags(")
        % QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)) % QStringLiteral(")");
}

// Both branches evaluate to the string 'missing' when the script is absent, which IsScriptMissing
// recognises.
QString SnapshotCall(bool keepNodes)
{
    // One JSON text rather than the object itself: the engine converts an
    // answer value by value, twice (in the renderer and again for Qt), which
    // for a page of a few hundred comments costs more than the snapshot.
    return keepNodes ? QStringLiteral("typeof kestrovaDom==='object'?kestrovaDom.snapshotText(true):'missing'")
                     : QStringLiteral("typeof kestrovaDom==='object'?kestrovaDom.snapshotText(false):'missing'");
}

QString WritePageCall(const QString &page, const QString &docToken)
{
    // Page and token go as one JSON array literal handed to an inline function, so the page text
    // needs no quoting of its own.
    const QByteArray arguments = QJsonDocument(QJsonArray{page, docToken}).toJson(QJsonDocument::Compact);
    return QStringLiteral("typeof kestrovaDom==='object'?(function(a){return kestrovaDom.writePage(a[0],a[1]);})(")
        % QString::fromUtf8(arguments) % QStringLiteral("):'missing'");
}

// Counts UTF-16 code units, the unit QString::size measures.
bool IsOversizedSnapshot(const QString &text) { return text.size() > kMaxSnapshotChars; }

QVariant DecodeSnapshotAnswer(const QVariant &raw)
{
    // Non-string answers and 'missing' pass through unchanged, so IsScriptAnswer and
    // IsScriptMissing can still tell them apart.
    if (raw.typeId() != QMetaType::QString || IsScriptMissing(raw))
        return raw;
    // Shared, not copied, until its size is known to be sane.
    const QString text = raw.toString();
    // The size check comes before toUtf8, which would make a full converted copy.
    if (IsOversizedSnapshot(text))
        return RefusedSnapshotAnswer();
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    // Text that fails to parse, or parses to something other than an object, gives an invalid
    // QVariant, which IsScriptAnswer rejects.
    return json.isObject() ? json.toVariant() : QVariant();
}

QVariant RefusedSnapshotAnswer()
{
    // A map, so IsScriptAnswer accepts it, but with no docToken or doc, so SnapshotFromScript
    // reads empty tokens.
    return QVariantMap{{QStringLiteral("refused"), true}};
}

bool IsScriptMissing(const QVariant &answer)
{
    return answer.typeId() == QMetaType::QString && answer.toString() == QLatin1String("missing");
}

} // namespace kestrova::web
