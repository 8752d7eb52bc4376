#pragma once
// What the program and the document script (kestrova_dom.js, running in the
// page's isolated world) hand each other.
//
// The script answers a snapshot request with a plain object (as JSON text):
//   { docToken, token, doc: DOC }
//   DOC = { url, title, accessible, hasBody, rootOpen, inner, rootClose,
//           urls: [[value, absolute]...], texts: [string...], frames: [DOC...] }
// The HTML parts are the engine's own serialisation; they are rewritten into
// the old control's form here (ie_html.h), with href/src values replaced by
// the absolute addresses the document resolved (`urls`).
// `docToken` names the top document (one per loaded document), `token` this
// snapshot: FONT insertions carry it, and the script drops any insertion whose
// snapshot it no longer holds (the document was replaced).
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <vector>

#include "html_document.h"

namespace kestrova::web {

struct ScriptSnapshot {
    QString docToken; // empty when the document has no script (error pages, crashed renderer)
    QString token;
    DocumentSnapshot document;
};

// True when `answer` came from the document script (a page without it, or a
// request that reached no document, answers nothing).
bool IsScriptAnswer(const QVariant &answer);
// True when a document answered but the script was not in it (the engine
// now and then leaves a page's injected scripts out of its documents).
bool IsScriptMissing(const QVariant &answer);
// True when the answering document was still being parsed.
bool IsStillParsing(const QVariant &answer);
// The address of the top document an answer was taken of (empty when none).
QUrl SnapshotAddress(const QVariant &answer);

// Reads the script's answer. Anything missing or of the wrong type reads as
// empty; an answer that is not an object gives an empty, bodiless document.
// URLs are passed through `mapUrl` (the temporary page's file becomes its
// program address).
ScriptSnapshot SnapshotFromScript(const QVariant &answer,
                                  const std::function<QString(const QString &)> &mapUrl = {});

// The script call that applies one insertion of snapshot `token`. The
// attribute text is parsed here; values travel as JSON strings, never as code.
QString MarkCall(const QString &token, const FontInsertion &insertion);

// The one-line warning a folded item stands behind: the text naming the
// word ("'<word>' 단어 차단으로 가려짐 — "), the link text that shows the item
// ("보기") and the warning's style. The fold command carries these parts (the
// document script builds its warning of them); the list rewrite writes the
// same warning as markup (FoldWarningMarkup).
struct FoldWarning {
    QString text;
    QString show;
    QString style;
};
FoldWarning FoldWarningFor(const QString &word);
// The warning as markup: a SPAN with the attribute "data-kestrova-fold"
// (the word escaped), which the document script arms when it snapshots.
QString FoldWarningMarkup(const QString &word);

// An author's tag as the page shows it: a label beside the author's name.
struct PageTag {
    QString code;
    QString label;  // plain text
    QString colour; // "#RRGGBB"; a tag of any other colour is not shown
};
// The script call that puts the tags beside every link to a tagged author's
// profile on the forum at `forumBaseUrl` (and after a tagged profile's name)
// in the page and its same-origin frames, and takes away labels of authors
// no longer tagged. Values travel as JSON data, never as code.
QString TagsCall(const QString &forumBaseUrl, const std::vector<PageTag> &tags);

// The script call that takes a snapshot. `keepNodes` false: a read-only
// snapshot that cannot receive insertions (and evicts nothing). The object
// comes back as its JSON text.
QString SnapshotCall(bool keepNodes);

// The snapshot object from what the snapshot call answered: its JSON text
// decoded; "missing" and answers that are no text are passed on as they
// came, text that is not a JSON object reads as no answer, and a text past
// kMaxSnapshotChars is refused undecoded (RefusedSnapshotAnswer).
QVariant DecodeSnapshotAnswer(const QVariant &raw);

// The longest snapshot text the program reads. The document script hands
// over nothing longer (it answers an empty, bodiless snapshot instead); this
// guards the reader as well.
inline constexpr qsizetype kMaxSnapshotChars = 64 * 1024 * 1024 + 4096;
bool IsOversizedSnapshot(const QString &text);
// What a refused snapshot reads as: an answer with no document token and an
// empty, bodiless document, so the page completes with nothing to filter.
QVariant RefusedSnapshotAnswer();

// The script call that writes `page` into the current (empty) document, which
// then goes by `docToken`. It answers true when the page was written.
QString WritePageCall(const QString &page, const QString &docToken);

} // namespace kestrova::web
