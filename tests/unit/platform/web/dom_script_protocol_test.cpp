// Reading the document script's answers, and the calls sent to it.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "dom_script_protocol.h"

using namespace kestrova::web;

namespace {

// Builds a document as the script answers it: lower-case markup with a relative link, a "urls"
// list pairing that relative address with its absolute form, the text pieces and no frames.
// hasBody can be switched off.
QVariantMap Doc(const QString &url, bool hasBody = true)
{
    // The one-element list and the bare 5 in "urls" are ill-formed entries; the conversion checked
    // below still makes the link absolute with them present.
    return QVariantMap{
        {"url", url}, {"title", "T"}, {"accessible", true}, {"hasBody", hasBody},
        {"rootOpen", "<html lang=\"ko\">"}, {"rootClose", "</html>"},
        {"inner", "<head></head><body class=\"main\">hi <a href=\"read?a=1&amp;b=2\">x</a></body>"},
        {"urls", QVariantList{QVariantList{"read?a=1&b=2", "http://tolva.localhost/read?a=1&b=2"},
                              QVariantList{"bad"}, 5}},
        {"texts", QVariantList{"hi ", "x"}}, {"frames", QVariantList{}},
    };
}

// The JSON argument of a mark call.
QJsonObject MarkArgument(const QString &call)
{
    // Keeps the text after "mark(" up to, but not including, the last character, so the call must
    // end in a single ')'. For "x.mark({a})" it keeps "{a}".
    const qsizetype open = call.indexOf(QStringLiteral("mark("));
    const QString json = call.mid(open + 5, call.size() - open - 6);
    // Text that is not a JSON object gives an empty object, which the tests assert against.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

TEST(WebScriptProtocol, ReadsADocumentWithFrames)
{
    QVariantMap top = Doc("http://tolva.localhost/read");
    QVariantMap frame = Doc("file:///private/tmp/Temp.html");
    // The second frame has only an address and accessible=false, as for a frame the script could
    // not read.
    top["frames"] = QVariantList{frame, QVariantMap{{"url", "http://other.localhost/"}, {"accessible", false}}};
    const QVariantMap answer{{"docToken", "d1"}, {"token", "d1.3"}, {"doc", top}};
    // The second argument rewrites frame addresses. The file: frame gets a Windows-style path,
    // while the http frame keeps its address.
    const ScriptSnapshot s = SnapshotFromScript(answer, [](const QString &u) {
        return u.startsWith(QStringLiteral("file:")) ? QStringLiteral("file://C:\\Temp.html") : u;
    });
    EXPECT_EQ(s.docToken, QStringLiteral("d1"));
    EXPECT_EQ(s.token, QStringLiteral("d1.3"));
    EXPECT_TRUE(s.document.hasBody);
    // The engine's serialisation comes back in the old control's form, addresses absolute.
    const QString inner =
        QStringLiteral("<HEAD></HEAD><BODY class=main>hi <A href=\"http://tolva.localhost/read?a=1&amp;b=2\">x</A></BODY>");
    EXPECT_EQ(s.document.innerHtml, inner);
    // The outer markup is the converted root open tag, then the inner markup, then the converted
    // root close tag.
    EXPECT_EQ(s.document.outerHtml, QStringLiteral("<HTML lang=ko>") + inner + QStringLiteral("</HTML>"));
    EXPECT_EQ(s.document.texts, (QStringList{QStringLiteral("hi "), QStringLiteral("x")}));
    ASSERT_EQ(s.document.frames.size(), 2u);
    EXPECT_EQ(s.document.frames[0].url, QStringLiteral("file://C:\\Temp.html"));
    EXPECT_TRUE(s.document.frames[0].accessible);
    EXPECT_FALSE(s.document.frames[1].accessible);
    EXPECT_EQ(s.document.frames[1].url, QStringLiteral("http://other.localhost/"));
}

TEST(WebScriptProtocol, GarbageAnswersReadAsEmptyDocuments)
{
    // Each answer is wrong in its own way: no value, plain text, a list, a non-map doc, and a doc
    // whose fields have the wrong types (a number token, "yes" for hasBody, a string for texts, a
    // number for frames).
    const QVariant answers[] = {
        QVariant(),                                    // no script (error page)
        QVariant(QStringLiteral("nonsense")),
        QVariant(QVariantList{1, 2}),
        QVariant(QVariantMap{{"doc", 5}}),
        QVariant(QVariantMap{{"docToken", 7}, {"doc", QVariantMap{{"hasBody", "yes"}, {"accessible", true},
                                                                    {"texts", "x"}, {"frames", 3}}}}),
    };
    // Wrongly typed fields are ignored rather than converted, so "yes" does not count as a body.
    for (const QVariant &a : answers) {
        const ScriptSnapshot s = SnapshotFromScript(a);
        EXPECT_TRUE(s.docToken.isEmpty());
        EXPECT_TRUE(s.document.accessible) << "the top document is always listed";
        EXPECT_FALSE(s.document.hasBody);
        EXPECT_TRUE(s.document.outerHtml.isEmpty());
        EXPECT_TRUE(s.document.texts.isEmpty());
        EXPECT_TRUE(s.document.frames.empty());
    }
}

// A load end is trusted only when the script answered from a parsed document.
TEST(WebScriptProtocol, AnswersTellAbsentScriptsAndDocumentsStillParsing)
{
    struct Case {
        QVariant answer;
        bool scriptAnswer;
        bool parsing;
        bool missing; // a document answered without the script in it
    };
    // Only a map counts as a script answer, even one with just a numeric ready. Only the text
    // "missing" reports an absent script. "loading" means still parsing only inside a map's ready
    // field; "interactive" and "complete" count as parsed.
    const Case cases[] = {
        {QVariant(), false, false, false},
        {QVariant(QStringLiteral("loading")), false, false, false},
        {QVariant(QStringLiteral("missing")), false, false, true},
        {QVariant(true), false, false, false},
        {QVariantMap{{"docToken", "d"}, {"doc", Doc("http://a.localhost/")}}, true, false, false},
        {QVariantMap{{"docToken", "d"}, {"ready", "loading"}}, true, true, false},
        {QVariantMap{{"docToken", "d"}, {"ready", "interactive"}}, true, false, false},
        {QVariantMap{{"docToken", "d"}, {"ready", "complete"}}, true, false, false},
        {QVariantMap{{"ready", 3}}, true, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsScriptAnswer(c.answer), c.scriptAnswer) << c.answer.toString().toStdString();
        EXPECT_EQ(IsStillParsing(c.answer), c.parsing) << c.answer.toMap().value("ready").toString().toStdString();
        EXPECT_EQ(IsScriptMissing(c.answer), c.missing) << c.answer.toString().toStdString();
    }
}

// The snapshot travels as JSON text; what it decodes to reads like the object.
TEST(WebScriptProtocol, SnapshotTextDecodesToTheObject)
{
    QVariantMap top = Doc("http://tolva.localhost/read");
    top["frames"] = QVariantList{Doc("http://tolva.localhost/commentList")};
    const QVariantMap object{{"docToken", "d1"}, {"token", "d1.2"}, {"doc", top}, {"ready", "complete"}};
    // Serialised to compact JSON text, the form the decoder takes.
    const QVariant text(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(object)).toJson(QJsonDocument::Compact)));
    const QVariant decoded = DecodeSnapshotAnswer(text);
    ASSERT_TRUE(IsScriptAnswer(decoded));
    const ScriptSnapshot s = SnapshotFromScript(decoded);
    EXPECT_EQ(s.token, QStringLiteral("d1.2"));
    EXPECT_EQ(s.document.texts, (QStringList{QStringLiteral("hi "), QStringLiteral("x")}));
    ASSERT_EQ(s.document.frames.size(), 1u);
    EXPECT_EQ(s.document.frames[0].url, QStringLiteral("http://tolva.localhost/commentList"));
    // Frames go through the same markup conversion as the top document, so a frame built from the
    // same content gives the same inner markup.
    EXPECT_EQ(s.document.frames[0].innerHtml, SnapshotFromScript(QVariantMap{{"doc", top}}).document.innerHtml);
    // The address it was taken of is the top document's, not a frame's.
    EXPECT_EQ(SnapshotAddress(decoded), QUrl(QStringLiteral("http://tolva.localhost/read")));
    EXPECT_TRUE(SnapshotAddress(QVariant(QStringLiteral("missing"))).isEmpty());

    // Text as the page holds it: a lone surrogate and a NUL, as the engine escapes them.
    const QVariant odd = DecodeSnapshotAnswer(
        QStringLiteral(R"({"docToken":"d","doc":{"accessible":true,"hasBody":true,"texts":["a\ud800b\u0000c"]}})"));
    const QStringList texts = SnapshotFromScript(odd).document.texts;
    ASSERT_EQ(texts.size(), 1);
    // The escaped code units come back as they are: the lone surrogate is not replaced and the NUL
    // does not cut the text short.
    EXPECT_EQ(texts[0], QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0) + QStringLiteral("c"));

    // Not a snapshot: no answer; "missing" and non-text answers pass through.
    for (const QString &bad : {QStringLiteral("{\"docToken\": "), QStringLiteral("[1,2]"), QStringLiteral("nonsense")})
        EXPECT_FALSE(DecodeSnapshotAnswer(bad).isValid()) << bad.toStdString();
    // Truncated JSON, a JSON array and other text decode to no answer. The bare text "missing" is
    // not JSON, yet it survives decoding, so an absent script is still recognised.
    EXPECT_TRUE(IsScriptMissing(DecodeSnapshotAnswer(QStringLiteral("missing"))));
    // A missing answer stays missing, and a non-text answer such as true comes back unchanged.
    EXPECT_FALSE(DecodeSnapshotAnswer(QVariant()).isValid());
    EXPECT_EQ(DecodeSnapshotAnswer(QVariant(true)), QVariant(true));
}

TEST(WebScriptProtocol, DeeplyNestedFramesAreCut)
{
    QVariantMap doc = Doc("http://a.localhost/");
    // Forty wraps leave 40 frame levels below the top, more than the snapshot keeps.
    for (int i = 0; i < 40; ++i) {
        QVariantMap outer = Doc("http://a.localhost/");
        outer["frames"] = QVariantList{doc};
        doc = outer;
    }
    const ScriptSnapshot s = SnapshotFromScript(QVariantMap{{"docToken", "t"}, {"doc", doc}});
    int depth = 0;
    const DocumentSnapshot *p = &s.document;
    while (!p->frames.empty()) {
        p = &p->frames.front();
        ++depth;
    }
    // The exact cut is left open: more than 4 levels must survive, and at most 16.
    EXPECT_GT(depth, 4);
    EXPECT_LE(depth, 16);
}

TEST(WebScriptProtocol, MarkCallCarriesDataNotCode)
{
    FontInsertion ins;
    // The frame path and the node numbers travel as JSON numbers, with the path as the "path"
    // array.
    ins.framePath = {2, 0};
    ins.startNode = 3;
    ins.startOffset = 1;
    ins.endNode = 4;
    ins.endOffset = 7;
    // The attributes hold a quote that would end a JavaScript string and a closing script tag.
    // They must arrive as plain string name/value pairs, with names lower-cased.
    ins.attributes = QStringLiteral("COLOR=#DFDFDF STYLE=\"x');alert(1);//\" title=\"</script>\"");
    // JSON encoding escapes the double quote in the token, and it decodes back unchanged.
    const QString call = MarkCall(QStringLiteral("tok\"en"), ins);
    // The typeof guard makes the call evaluate to false, calling nothing, when the page has no
    // kestrovaDom object.
    EXPECT_TRUE(call.startsWith(QStringLiteral("typeof kestrovaDom==='object'&&kestrovaDom.mark({")));
    const QJsonObject arg = MarkArgument(call);
    ASSERT_FALSE(arg.isEmpty()) << call.toStdString();
    EXPECT_EQ(arg["token"].toString(), QStringLiteral("tok\"en"));
    EXPECT_EQ(arg["path"].toArray(), (QJsonArray{2, 0}));
    EXPECT_EQ(arg["startNode"].toInt(), 3);
    EXPECT_EQ(arg["startOffset"].toInt(), 1);
    EXPECT_EQ(arg["endNode"].toInt(), 4);
    EXPECT_EQ(arg["endOffset"].toInt(), 7);
    const QJsonArray attrs = arg["attributes"].toArray();
    ASSERT_EQ(attrs.size(), 3);
    EXPECT_EQ(attrs[0].toArray(), (QJsonArray{"color", "#DFDFDF"}));
    EXPECT_EQ(attrs[1].toArray(), (QJsonArray{"style", "x');alert(1);//"}));
    EXPECT_EQ(attrs[2].toArray(), (QJsonArray{"title", "</script>"}));
}

// A fold travels as the same command with the program's warning as data (the
// script builds its warning of these parts only); a plain mark carries no
// fold. Tags travel as a map of data.
TEST(WebScriptProtocol, FoldAndTagCallsCarryDataNotCode)
{
    FontInsertion ins;
    ins.startNode = 1;
    ins.endNode = 1;
    ins.endOffset = 4;
    // With no fold word, the argument has no "fold" key at all.
    EXPECT_FALSE(MarkArgument(MarkCall(QStringLiteral("t"), ins)).contains("fold"));
    ins.foldWord = QStringLiteral("'); alert(1); //</script>");
    const QJsonObject fold = MarkArgument(MarkCall(QStringLiteral("t"), ins));
    // The fold is a three-item array: the warning text with the word in single quotes and left
    // unescaped, then the link text, then the link style.
    EXPECT_EQ(fold["fold"].toArray(),
              (QJsonArray{QStringLiteral("'") + ins.foldWord + QStringLiteral("' 단어 차단으로 가려짐 — "),
                          QStringLiteral("보기"), QStringLiteral("cursor:pointer;color:#808080")}));
    EXPECT_EQ(fold["endOffset"].toInt(), 4);

    // The tags map goes from an identifier to its markup and colour; an identifier holding a quote
    // survives as a JSON key.
    const QString call = TagsCall(QStringLiteral("http://tolva.localhost:18470"),
                                  {{QStringLiteral("c\"1"), QStringLiteral("<b>x</b>"), QStringLiteral("#FF0000")}});
    const QString prefix = QStringLiteral("typeof kestrovaDom==='object'&&kestrovaDom.tags(");
    ASSERT_TRUE(call.startsWith(prefix) && call.endsWith(QLatin1Char(')')));
    // Strips the guard prefix and the final ')' to leave the JSON argument.
    const QJsonObject arg = QJsonDocument::fromJson(call.mid(prefix.size()).chopped(1).toUtf8()).object();
    EXPECT_EQ(arg["base"].toString(), QStringLiteral("http://tolva.localhost:18470"));
    EXPECT_EQ(arg["tags"].toObject()["c\"1"].toArray(), (QJsonArray{"<b>x</b>", "#FF0000"}));
}

// The rewrite's warning markup is the script's warning: the same text (the
// word escaped), link text and style.
TEST(WebScriptProtocol, FoldWarningMarkupIsTheScriptsWarning)
{
    // FoldWarningFor gives the raw warning parts. FoldWarningMarkup wraps them in a span marked
    // data-kestrova-fold="1", escapes the word as &lt;b&gt; and underlines the link text.
    const FoldWarning warning = FoldWarningFor(QStringLiteral("<b>"));
    EXPECT_EQ(FoldWarningMarkup(QStringLiteral("<b>")),
              QStringLiteral("<span data-kestrova-fold=\"1\" style=\"cursor:pointer;color:#808080\">"
                             "'&lt;b&gt;' 단어 차단으로 가려짐 — <u>보기</u></span>"));
    EXPECT_EQ(warning.text, QStringLiteral("'<b>' 단어 차단으로 가려짐 — "));
}

// A snapshot text past the limit is refused before it is parsed: the page
// completes with an empty, bodiless document of no known token.
TEST(WebScriptProtocol, OversizedSnapshotIsRefusedUnread)
{
    // The inner markup alone is kMaxSnapshotChars long, so the whole text passes the limit by its
    // surrounding JSON.
    QString huge = QStringLiteral(R"({"docToken":"d","token":"d.1","doc":{"url":"http://x.localhost/","accessible":true,"hasBody":true,"inner":")");
    huge += QString(kMaxSnapshotChars, u'a');
    huge += QStringLiteral(R"("}})");
    ASSERT_TRUE(IsOversizedSnapshot(huge));
    // The refused answer still counts as a script answer, so the load completes, but it reads as a
    // bodiless document with no tokens.
    const QVariant refused = DecodeSnapshotAnswer(huge);
    ASSERT_TRUE(IsScriptAnswer(refused));
    EXPECT_EQ(refused, RefusedSnapshotAnswer());
    const ScriptSnapshot s = SnapshotFromScript(refused);
    EXPECT_TRUE(s.docToken.isEmpty());
    EXPECT_TRUE(s.token.isEmpty());
    EXPECT_FALSE(s.document.hasBody);
    EXPECT_TRUE(s.document.innerHtml.isEmpty());

    // Just inside the limit it is read.
    QString fits = QStringLiteral(R"({"docToken":"d","doc":{"accessible":true,"hasBody":true,"inner":"x"}})");
    // Blanks go in before the closing "}}", where JSON allows whitespace. A text of size S gains
    // kMaxSnapshotChars - S - 16 blanks, ending 16 characters below the limit.
    fits.insert(fits.size() - 2, QString(kMaxSnapshotChars - fits.size() - 16, u' '));
    ASSERT_FALSE(IsOversizedSnapshot(fits));
    EXPECT_EQ(SnapshotFromScript(DecodeSnapshotAnswer(fits)).docToken, QStringLiteral("d"));
}

// The page to write travels as a JSON string argument: nothing in it can end
// the call or run as the program's code.
TEST(WebScriptProtocol, WritePageCallCarriesThePageAsData)
{
    // The page holds a double quote, the ")});" that would close the call, a script end tag, a
    // newline, a backslash and U+2028, a line terminator in JavaScript source.
    const QString page = QStringLiteral("<script>\")});alert(1);//</script>\n목록 \\ \u2028 끝");
    const QString call = WritePageCall(page, QStringLiteral("tok\"1"));
    // When kestrovaDom is absent, the call yields 'missing', the answer IsScriptMissing
    // recognises.
    const QString prefix = QStringLiteral("typeof kestrovaDom==='object'?(function(a){return kestrovaDom.writePage(a[0],a[1]);})(");
    const QString suffix = QStringLiteral("):'missing'");
    ASSERT_TRUE(call.startsWith(prefix)) << call.toStdString();
    ASSERT_TRUE(call.endsWith(suffix)) << call.toStdString();
    // The text between prefix and suffix must parse as a JSON array holding exactly the page and
    // the token.
    const QJsonDocument args = QJsonDocument::fromJson(call.mid(prefix.size(), call.size() - prefix.size() - suffix.size()).toUtf8());
    ASSERT_TRUE(args.isArray());
    EXPECT_EQ(args.array(), (QJsonArray{page, QStringLiteral("tok\"1")}));
}
