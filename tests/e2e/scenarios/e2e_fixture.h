#pragma once
// The fixture of the end-to-end scenarios: one session per test, named after
// the test, with a screenshot of the display at the end of each.
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

#include "forum_data.h"
#include "harness.h"
#include "page_probes.h"

namespace kestrova::e2e {

class E2eTest : public ::testing::Test {
protected:
    void TearDown() override;

    // A cell of a table as the accessibility bus names it (Qt gives both roles).
    static bool isCell(const AccessibleNode &n)
    {
        return n.role == QLatin1String("cell") || n.role == QLatin1String("table cell");
    }

    // Makes the session (not yet started).
    KestrovaSession &makeSession(SessionOptions options = {});
    KestrovaSession &session() { return *m_session; }

    // Forum facts the scenarios check against.
    static const tolva::ForumData &forum() { return tolva::ForumData::instance(); }
    static QString code(const tolva::Article &a) { return QString::fromStdString(forum().authorOf(a).code); }
    static QString text(const std::string &s) { return QString::fromStdString(s); }
    // The free-debate board's list URL as the program's built-in site names it.
    QString freeBoardListUrl() const;
    QString articleUrl(int articleId) const;

    // Ribbon commands by their button text.
    void clickRibbon(const QString &text);
    // "차단코드 추가": types the code into the add dialog and confirms both boxes.
    void addDenyCodeThroughRibbon(const QString &code);
    // Waits for a message box saying `text`, answers it with the keys and
    // waits for it to go.
    void answerBox(const QString &text, const QString &keys);
    // The deny-list import's preview "차단 리스트 가져오기": its OK button.
    void confirmImportPreview();
    // Right-clicks a blank part of the page and chooses an item of the
    // program's own entries at the menu's end (menu 119) by the keys.
    void choosePageMenuItem(const QString &text);
    // Right-clicks the page at the screen point and waits for its menu.
    void openPageMenu(QPoint at);

    std::unique_ptr<KestrovaSession> m_session;
};

// The list titles of a page probe, by article id.
QMap<int, QJsonObject> TitlesById(const QJsonValue &probe);

} // namespace kestrova::e2e
