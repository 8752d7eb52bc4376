#pragma once
// JSON text written and read in one pass, for the deny list's side file,
// which holds an object per code (a hundred thousand of them for some
// readers): no document tree is built either way. The writer makes UTF-8
// that any JSON reader takes; the reader takes any JSON text (RFC 8259; it
// lets raw control characters in strings pass) and is pulled value by value
// by the code that knows the file's shape.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringEncoder>
#include <array>
#include <optional>
#include <vector>

namespace kestrova {

// Appends to `out` through room it keeps ahead (no call per byte into the
// array): what was written stands in `out` in full once the writer is gone.
class JsonWriter {
public:
    explicit JsonWriter(QByteArray &out) : m_out(out), m_used(out.size()) {}
    ~JsonWriter() { m_out.truncate(m_used); }
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void beginObject();
    void endObject();
    // `oneElementPerLine`: each element starts a line (long arrays stay readable).
    void beginArray(bool oneElementPerLine = false);
    void endArray();
    // A member's name (plain ASCII); its value follows.
    void key(QLatin1StringView name);
    void value(const QString &text);
    void value(QLatin1StringView text);
    void value(qint64 number);
    void value(bool flag);

private:
    void beforeValue();
    void writeString(QStringView text);
    // Room for `bytes` more at the end of what was written; `done` marks
    // how far the writing went.
    char *room(qsizetype bytes);
    void done(const char *end) { m_used = end - m_out.constData(); }
    void put(char c) { *room(1) = c, ++m_used; }
    void put(QByteArrayView bytes);

    struct Level {
        bool first = true;
        bool perLine = false;
    };
    QByteArray &m_out;
    qsizetype m_used; // of m_out, which is longer while writing
    QStringEncoder m_utf8{QStringEncoder::Utf8};
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

class JsonReader {
public:
    explicit JsonReader(QByteArrayView text) : m_text(text) {}

    // Any text that is not JSON, or a value that does not end where the text
    // does: what was read of it must be thrown away.
    bool failed() const { return m_failed; }
    // True when nothing but blanks is left (after the last value).
    bool atEnd();

    // An object: true and inside it when the next value is one; otherwise that
    // value is passed over and false. Then nextMember until it says false.
    bool beginObject();
    // `name` stays good until the next call: compare it with a literal.
    bool nextMember(QByteArrayView &name);
    // An array likewise, with nextElement.
    bool beginArray();
    bool nextElement();

    // The next value when it is of the kind, otherwise passed over: nothing.
    std::optional<QString> readString();
    // As readString, but the text is appended to `to` (no string of its
    // own): true when the value was a string.
    bool appendString(QString &to);
    std::optional<double> readNumber();
    // The value, whatever it is, passed over.
    void skip();

    // Texts read with readInterned of equal bytes share one string (the
    // same origin stands beside thousands of codes).
    std::optional<QString> readInterned();

private:
    // The next character that is not a blank (or 0 at the end), not taken.
    char peek()
    {
        skipBlanks();
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }
    bool expect(char c)
    {
        if (peek() != c) {
            fail();
            return false;
        }
        ++m_pos;
        return true;
    }
    // An object or array opened by `open`: beginObject and beginArray.
    bool enter(char open);
    // Past the comma to the next item of the object or array that `close`
    // ends; false, and out of it, at its end.
    bool next(char close);
    bool parseString(QString *into);
    // At a string: its bytes between the quotes when it has no escapes
    // (passed over), otherwise a null view (nothing passed over).
    QByteArrayView plainString();
    bool stringValue(QString &text);
    // A member's name as bytes (escapes decoded into m_nameBuffer).
    bool parseName(QByteArrayView &name);
    bool skipNumber(double *into);
    bool skipLiteral(QByteArrayView word);
    void fail() { m_failed = true; m_pos = m_text.size(); }
    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return;
            ++m_pos;
        }
    }

    struct Level {
        bool first = true;
    };
    QByteArrayView m_text;
    qsizetype m_pos = 0;
    bool m_failed = false;
    std::vector<Level> m_levels;
    struct Interned {
        QByteArray bytes;
        QString text;
    };
    QHash<QByteArray, QString> m_interned;
    std::array<Interned, 4> m_recent; // the last ones asked for: the next is often one of them
    size_t m_nextRecent = 0;
    QByteArray m_nameBuffer;
};

} // namespace kestrova
