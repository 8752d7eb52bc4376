/*
 * Serves the static files. A fixed table, built on first use, maps each path to its content type,
 * its bytes and an ETag hashed from those bytes; the font is read from the system on its first
 * request. AssetResponse picks the asset for the path, adds caching headers and answers 304 with
 * no body when If-None-Match names the current ETag. A path outside the table gives no response,
 * so the caller can try other handlers.
 */
#include "site_assets.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "page_shell.h"
#include "site_pictures.h"
#include "site_text_files.h"

namespace tolva {
namespace {

struct Asset {
    std::string contentType;
    std::string body;
    std::string etag;
};

// A strong validator from the bytes (FNV-1a, 64 bits).
std::string EtagOf(std::string_view bytes)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001B3ull;
    char text[24];
    // The 64-bit hash prints as 16 lower-case hex digits inside double quotes, as an ETag needs;
    // 24 bytes hold those 18 characters and the terminator.
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

Asset Make(std::string contentType, std::string body)
{
    std::string etag = EtagOf(body);
    return {std::move(contentType), std::move(body), std::move(etag)};
}

std::string Path(std::string_view href)
{
    // Drops the version query, so "/css/tolva.css?v=3" is stored at "/css/tolva.css", which
    // matches request.path because that path excludes the query.
    return std::string(href.substr(0, href.find('?')));
}

const std::map<std::string, Asset, std::less<>> &Assets()
{
    // The pictures are encoded once, when the table is first used; C++ initialises a
    // function-local static only once, even when threads reach it together.
    static const std::map<std::string, Asset, std::less<>> assets = {
        {Path(kStylesheetHref), Make("text/css; charset=utf-8", std::string(site_files::kStylesheet))},
        {Path(kScriptHref), Make("application/javascript; charset=utf-8", std::string(site_files::kScript))},
        {std::string(kLogoPath), Make("image/png", EncodePng(pictures::Logo()))},
        {std::string(kNewIconPath), Make("image/gif", EncodeGif(pictures::NewIcon()))},
        {std::string(kReplyIconPath), Make("image/gif", EncodeGif(pictures::ReplyIcon()))},
        {std::string(kFileIconPath), Make("image/png", EncodePng(pictures::FileIcon()))},
        {"/img/bullet.gif", Make("image/gif", EncodeGif(pictures::Bullet()))},
        {std::string(kPortalLogoPath), Make("image/png", EncodePng(pictures::PortalBadge()))},
        {"/favicon.ico", Make("image/x-icon", EncodeIco(pictures::Favicon()))},
    };
    return assets;
}

// The system's font, read on first use; nothing when it is not installed.
const Asset *Font()
{
    // A missing or empty font file is kept as null, so it is not read again while the server runs.
    static const std::unique_ptr<Asset> font = []() -> std::unique_ptr<Asset> {
        std::ifstream file{std::string(kSystemFontFile), std::ios::binary};
        if (!file)
            return nullptr;
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            return nullptr;
        return std::make_unique<Asset>(Make("font/ttf", std::move(bytes)));
    }();
    return font.get();
}

// True when the If-None-Match header names the ETag ("*" or a list of tags).
bool Matches(std::string_view ifNoneMatch, std::string_view etag)
{
    if (ifNoneMatch == "*")
        return true;
    for (size_t at = ifNoneMatch.find(etag); at != std::string_view::npos; at = ifNoneMatch.find(etag, at + 1)) {
        // A found tag counts only where it begins a list item (at the start, or after a space or
        // comma) or follows "/", as in a weak tag W/"...".
        const bool startsItem = at == 0 || ifNoneMatch[at - 1] == ' ' || ifNoneMatch[at - 1] == ',' || ifNoneMatch[at - 1] == '/';
        if (startsItem)
            return true;
    }
    return false;
}

} // namespace

std::optional<PageResponse> AssetResponse(const PageRequest &request)
{
    const Asset *asset = nullptr;
    // The font path is checked before the table. A missing font answers 404 instead of nothing, so
    // the request does not fall through to other handlers.
    if (request.path == kFontPath) {
        asset = Font();
        if (!asset)
            return ErrorResponse(404, "글꼴이 설치되어 있지 않습니다.");
    } else {
        const auto it = Assets().find(request.path);
        if (it == Assets().end())
            return std::nullopt;
        asset = &it->second;
    }
    PageResponse r;
    r.contentType = asset->contentType;
    r.headers = {{"Cache-Control", "public, max-age=86400"}, {"ETag", asset->etag},
                 {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"}};
    // The 304 carries the same headers as a full answer, so the browser renews its cached copy's
    // lifetime; only the body is left out.
    if (!request.ifNoneMatch.empty() && Matches(request.ifNoneMatch, asset->etag)) {
        r.status = 304;
        return r;
    }
    r.body = asset->body;
    return r;
}

} // namespace tolva
