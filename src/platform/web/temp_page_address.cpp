/*
 * Maps between the program's name for the temporary page and what the engine is given. Program
 * addresses are matched by prefix, and any other address becomes an engine URL.
 * TempPageContentType writes the mark into a content type, and ReadTempPageMark reads it back from
 * addresses the engine reports. FitsInContentAddress decides whether a page can travel inside a
 * data address or must be written into the shell from WrittenPageShell.
 */
#include "temp_page_address.h"

#include <QStringView>

#include <algorithm>

#include "platform/data_paths.h"

namespace kestrova::web {
namespace {

constexpr QLatin1StringView kMarkKey{"kestrova-page="};
constexpr QLatin1StringView kContentMark{"content"};
constexpr QLatin1StringView kWrittenMark{"written-"};
// A longer token, or one with any character outside ASCII letters and digits, makes the whole mark
// unread.
constexpr int kMaxTokenLength = 64;

// Chromium's longest address (url::kMaxURLChars).
constexpr qsizetype kMaxAddressChars = 2 * 1024 * 1024;

bool IsTokenChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The unreserved characters of URI syntax, the only bytes a percent-encoded address carries as one
// character. A byte of 0x80 or above is a negative char here and so counts as reserved.
bool IsUnreserved(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

TempPageAddress CurrentTempPageAddress()
{
    return {kestrova::TempPageUrl(), kestrova::TempPagePath()};
}

bool IsTempPageProgramAddress(const QString &address, const TempPageAddress &temp, QString *fragment)
{
    const QString trimmed = address.trimmed();
    // An empty program address would prefix every address, so it matches none.
    if (temp.programUrl.isEmpty() || !trimmed.startsWith(temp.programUrl, Qt::CaseInsensitive))
        return false;
    const QString rest = trimmed.mid(temp.programUrl.size());
    if (!rest.isEmpty() && !rest.startsWith(u'#'))
        return false;
    // Without a "#", `rest` is empty and the fragment given back is empty too.
    if (fragment)
        *fragment = rest.mid(1);
    return true;
}

QUrl ToEngineUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    // fromUserInput turns a bare host such as "example.com" into an http address and a local path
    // into a file address.
    const QUrl url = QUrl::fromUserInput(trimmed);
    return url.isValid() ? url : QUrl();
}

QByteArray TempPageContentType(TempPageForm form, const QString &token)
{
    QByteArray type = QByteArrayLiteral("text/html;charset=UTF-8");
    switch (form) {
    case TempPageForm::Content:
        // Gives "text/html;charset=UTF-8;kestrova-page=content".
        return type + ';' + QByteArray(kMarkKey.data(), kMarkKey.size()) + kContentMark.data();
    case TempPageForm::Written:
        // A Written page with token "ab12" gives
        // "text/html;charset=UTF-8;kestrova-page=written-ab12". Any non-Latin-1 character in the
        // token is lost in toLatin1, which ReadTempPageMark would then refuse.
        return type + ';' + QByteArray(kMarkKey.data(), kMarkKey.size()) + kWrittenMark.data() + token.toLatin1();
    case TempPageForm::None:
        break;
    }
    return type;
}

TempPageMark ReadTempPageMark(const QUrl &url)
{
    if (url.scheme() != QLatin1String("data"))
        return {};
    // Only the media type, before the first comma, is read.
    const QString path = url.path(QUrl::FullyEncoded);
    const qsizetype comma = path.indexOf(u',');
    // Without a comma the whole path is taken as the type.
    const QStringView type = QStringView(path).left(comma < 0 ? path.size() : comma);
    for (QStringView part : type.split(u';')) {
        part = part.trimmed();
        // Other parameters, such as charset, are skipped. The first part carrying the key decides
        // the result.
        if (!part.startsWith(kMarkKey))
            continue;
        const QStringView mark = part.mid(kMarkKey.size());
        if (mark == kContentMark)
            return {TempPageForm::Content, {}};
        // A key with an unknown value ends the search instead of looking at later parts.
        if (!mark.startsWith(kWrittenMark))
            return {};
        const QStringView token = mark.mid(kWrittenMark.size());
        // A token needs 1 to 64 characters, all ASCII letters or digits.
        if (token.isEmpty() || token.size() > kMaxTokenLength || !std::all_of(token.begin(), token.end(), IsTokenChar))
            return {};
        return {TempPageForm::Written, token.toString()};
    }
    return {};
}

bool FitsInContentAddress(const QByteArray &page, const QByteArray &contentType)
{
    // With the Content type (45 characters), the count starts at 51. A page "a b" then adds 1 + 3
    // + 1, giving 56.
    qsizetype length = 5 + contentType.size() + 1; // "data:" TYPE ","
    for (const char c : page) {
        length += IsUnreserved(c) ? 1 : 3;
        // Stops at the first byte past the limit, so a page many times too large is not scanned to
        // its end.
        if (length > kMaxAddressChars)
            return false;
    }
    return true;
}

QByteArray WrittenPageShell()
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>");
}

} // namespace kestrova::web
