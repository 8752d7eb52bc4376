#pragma once
// What the engine is given when a tab shows the temporary page: the file's
// text as the page itself when it fits in a content address, otherwise an
// empty shell and, once that has loaded, the text written into it. A written
// page keeps a copy of its own (the newest few of each tab), so back and
// forward show the list that was there even after another rewrite; a copy
// that is gone gives the file as it is now, as the old control read it.
#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>

#include "temp_page_address.h"

namespace kestrova::web {

struct TempPageLoad {
    QByteArray content;
    QByteArray contentType; // carries the mark (temp_page_address.h)
};

class TempPageLoads {
public:
    TempPageLoads() = default;
    ~TempPageLoads(); // removes this tab's copies
    TempPageLoads(const TempPageLoads &) = delete;
    TempPageLoads &operator=(const TempPageLoads &) = delete;

    // Reads the temporary page's file; nothing when it cannot be read.
    std::optional<TempPageLoad> prepare(const TempPageAddress &temp);
    // The text to write into the shell of `token`.
    QByteArray writtenText(const QString &token, const TempPageAddress &temp) const;

    // A rewritten page is never larger than the list pages the program takes
    // (32 MiB) and a little markup; a file past this is not read.
    static constexpr qint64 kMaxPageBytes = 40ll * 1024 * 1024;
    static constexpr size_t kMaxCopies = 4;

private:
    QString copyPath(const QString &token, const TempPageAddress &temp) const;

    std::deque<QString> m_copies; // paths, oldest first
};

} // namespace kestrova::web
