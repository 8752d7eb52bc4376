// Scenarios of the deny list itself: taking over a list posted in an article
// through the alert, profile names seen on profile pages, and edits that
// reach the disk even when the program is killed.
#include <QDateTime>
#include <QRegularExpression>

#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

const QString kDialog = QStringLiteral("차단 리스트");

class E2eDenyList : public E2eTest {
protected:
    // The deny-list dialog's rows as shown: the texts of the cells on each row, top to bottom.
    QList<QStringList> dialogRows()
    {
        QMap<int, QStringList> rows;
        for (const AccessibleNode &n : m_session->widgets())
            if (n.window == kDialog && n.shown() && isCell(n))
                rows[n.extents.y()] << n.name;
        return rows.values();
    }
    QStringList dialogRowOf(const QString &code)
    {
        for (const QStringList &row : dialogRows())
            if (row.contains(code))
                return row;
        return {};
    }
    void openDenyListDialog()
    {
        ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("차단 리스트")));
        ASSERT_TRUE(m_session->waitForWindowNamed(kDialog));
    }
};

TEST_F(E2eDenyList, AListPostedInAnArticleIsImportedThroughTheAlertAndKeptAcrossARestart)
{
    const tolva::Article *article = forum().article(tolva::ids::kFreeBoard, tolva::ids::kDenyListArticle);
    ASSERT_TRUE(article);
    QStringList block;
    for (const std::string &line : article->denyListLines)
        if (!block.contains(text(line)) && text(line).size() < 14)
            block << text(line);
    ASSERT_FALSE(block.isEmpty());
    const QString kept = QStringLiteral("qP2aTyo41kp5"); // on the list before; the import keeps it
    ASSERT_FALSE(block.contains(kept));

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), {kept}));
    ASSERT_EQ(s.launch(), QString());
    ASSERT_TRUE(s.typeAddress(articleUrl(article->id)));

    // The alert: a window of its own, outside the main window, with the link.
    const AccessibleNode link = s.waitForWidget([](const AccessibleNode &n) {
        return n.shown() && n.name.contains(QStringLiteral("이 페이지에 포함된 차단리스트를 추가하시려면 여기를 눌러주세요"));
    });
    ASSERT_FALSE(link.role.isEmpty()) << "no deny-list alert";
    ASSERT_TRUE(WaitUntil([&] { return !s.widgets().isEmpty() && FindNode(s.widgets(), [&](const AccessibleNode &n) {
                                     return n.path == link.path && n.extents == link.extents; }).shown(); }));
    const AccessibleNode settled = FindNode(s.widgets(), [&](const AccessibleNode &n) { return n.path == link.path; });
    ASSERT_TRUE(settled.shown());
    bool ownWindow = false;
    for (qulonglong w : s.x().windowsOf(s.pid()))
        if (w != s.mainWindow() && s.x().windowGeometry(w).contains(settled.center()))
            ownWindow = true;
    EXPECT_TRUE(ownWindow);
    s.screenshot(QStringLiteral("deny-list-alert"));

    // The click asks first, then whether to clear the old list, then reports.
    ASSERT_TRUE(s.clickWidget(settled));
    ASSERT_TRUE(s.waitForWindowNamed(QStringLiteral("경고")));
    const AccessibleNode yes = s.waitForWidget([](const AccessibleNode &n) {
        return n.window == QStringLiteral("경고") && n.role == QLatin1String("push button") && n.name.startsWith(QStringLiteral("예"));
    });
    const AccessibleNode no = s.waitForWidget([](const AccessibleNode &n) {
        return n.window == QStringLiteral("경고") && n.role == QLatin1String("push button") && n.name.startsWith(QStringLiteral("아니요"));
    });
    EXPECT_EQ(yes.name, QStringLiteral("예(Y)"));
    EXPECT_EQ(no.name, QStringLiteral("아니요(N)"));
    EXPECT_TRUE(s.windowTexts(QStringLiteral("경고"))
                    .contains(QStringLiteral("리스트를 올린 사람에 대한 평가나 신용, 댓글, 추천등을 확인하셨습니까?")));
    ASSERT_TRUE(s.answerWindow(QStringLiteral("경고"), QStringLiteral("alt+y")));
    ASSERT_TRUE(s.waitForWindowNamed(QStringLiteral("확인")));
    EXPECT_TRUE(WaitUntil([&] { return s.windowTexts(QStringLiteral("확인")).contains(QStringLiteral("기존의 차단 리스트 삭제후 추가하시겠습니까?")); }));
    ASSERT_TRUE(s.answerWindow(QStringLiteral("확인"), QStringLiteral("alt+n")));
    // The preview shows what the import will do before anything changes; OK is its default button.
    const QString preview = QStringLiteral("차단 리스트 가져오기");
    ASSERT_TRUE(s.waitForWindowNamed(preview));
    EXPECT_TRUE(WaitUntil([&] { return s.windowTexts(preview).contains(QStringLiteral("추가할 아이디: %1개").arg(block.size())); }));
    s.screenshot(QStringLiteral("deny-list-import-preview"));
    const AccessibleNode ok = s.waitForWidget([&](const AccessibleNode &n) {
        return n.window == preview && n.role == QLatin1String("push button") && n.name == QStringLiteral("확인") && n.shown();
    });
    ASSERT_FALSE(ok.role.isEmpty()) << "no OK in the preview";
    ASSERT_TRUE(s.clickWidget(ok));
    // More than double the one code listed before: asked once more, with the numbers.
    const QString large = QStringLiteral("이번 가져오기로 %1개의 아이디가 차단 리스트에 추가됩니다. "
                                         "지금 차단 리스트는 1개입니다. 그래도 추가하시겠습니까?").arg(block.size());
    if (block.size() > 1) {
        ASSERT_TRUE(WaitUntil([&] { return s.windowTexts(QStringLiteral("확인")).contains(large); }));
        ASSERT_TRUE(s.answerWindow(QStringLiteral("확인"), QStringLiteral("alt+y")));
    }
    const QString report = QStringLiteral("중복을 제외한 총 %1개의 차단리스트가 추가되었습니다.").arg(block.size());
    const AccessibleNode reported = s.waitForShown(QStringLiteral("label"), report);
    ASSERT_FALSE(reported.role.isEmpty()) << "no report \"" << report.toStdString() << "\"";
    ASSERT_TRUE(s.answerWindow(reported.window, QStringLiteral("Return")));
    // The import closes the alert.
    EXPECT_TRUE(WaitUntil([&] { return FindNode(s.widgets(), [&](const AccessibleNode &n) { return n.path == link.path && n.shown(); }).role.isEmpty(); }));

    // Closed like a logout closes it: both files hold the list.
    ASSERT_TRUE(s.terminate());
    const QStringList expected = QStringList{kept} + block;
    EXPECT_EQ(ReadDenyListFile(s.dataDir()).value_or(QStringList()), expected);
    const std::optional<QList<ProfileRecord>> profiles = ReadProfileFile(s.dataDir());
    ASSERT_TRUE(profiles.has_value());
    QStringList profileCodes;
    for (const ProfileRecord &r : *profiles)
        profileCodes << r.code;
    EXPECT_EQ(profileCodes, expected);

    // A restart shows the list in the deny-list dialog, in order.
    ASSERT_EQ(s.launch(), QString());
    ASSERT_NO_FATAL_FAILURE(openDenyListDialog());
    QList<QStringList> rows;
    ASSERT_TRUE(WaitUntil([&] { rows = dialogRows(); return rows.size() == expected.size(); })) << rows.size();
    for (int i = 0; i < expected.size(); ++i) {
        ASSERT_GE(rows[i].size(), 2);
        EXPECT_EQ(rows[i][0], QString::number(i + 1));
        EXPECT_EQ(rows[i][1], expected[i]);
    }
    s.screenshot(QStringLiteral("deny-list-dialog"));
}

TEST_F(E2eDenyList, AProfilePageOfADeniedAuthorFillsItsRowAndTheProfileFile)
{
    const QString other = QStringLiteral("qP2aTyo41kp5");
    const QString visited = QStringLiteral("K8724j13uI8D");
    const tolva::Author *author = forum().authorByCode(visited.toStdString());
    ASSERT_TRUE(author);

    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), {other, visited}));
    ASSERT_EQ(s.launch(), QString());
    ASSERT_NO_FATAL_FAILURE(openDenyListDialog());
    QStringList row;
    ASSERT_TRUE(WaitUntil([&] { row = dialogRowOf(visited); return row.size() == 6; }));
    EXPECT_EQ(row[2], QString()) << "no profile seen yet";
    EXPECT_EQ(row[3], QString());
    EXPECT_EQ(row[5], QStringLiteral("영구"));

    // Select the row and open the profile from the dialog.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const AccessibleNode cell =
        s.waitForWidget([&](const AccessibleNode &n) { return n.window == kDialog && n.shown() && isCell(n) && n.name == visited; });
    ASSERT_TRUE(s.clickWidget(cell));
    const AccessibleNode view = s.waitForWidget([](const AccessibleNode &n) {
        return n.window == kDialog && n.shown() && n.role == QLatin1String("push button") && n.name == QStringLiteral("프로필 보기");
    });
    ASSERT_TRUE(s.clickWidget(view));
    ASSERT_TRUE(s.waitForPage([&](const QString &url) { return url.contains(QStringLiteral("/profile/list?key=") + visited); }));

    // The dialog's row now shows the profile name and when it was seen.
    const QString name = text(author->name);
    ASSERT_TRUE(WaitUntil([&] { row = dialogRowOf(visited); return row.size() == 6 && row[2] == name; }))
        << row.join(QLatin1Char('|')).toStdString();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    static const QRegularExpression timeText(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    ASSERT_TRUE(timeText.match(row[3]).hasMatch()) << row[3].toStdString();
    const QDateTime shown = QDateTime::fromString(row[3], QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    EXPECT_GE(shown.toSecsSinceEpoch(), before - 1);
    EXPECT_LE(shown.toSecsSinceEpoch(), after + 1);
    EXPECT_EQ(dialogRowOf(other).value(2), QString());
    s.screenshot(QStringLiteral("profile-row"));

    // After exit the profile file holds the name and the time.
    ASSERT_TRUE(s.terminate());
    const std::optional<QList<ProfileRecord>> profiles = ReadProfileFile(s.dataDir());
    ASSERT_TRUE(profiles.has_value());
    ASSERT_EQ(profiles->size(), 2);
    EXPECT_EQ(profiles->at(0).code, other);
    EXPECT_EQ(profiles->at(0).name, QString());
    EXPECT_EQ(profiles->at(0).checkedAt, 0);
    EXPECT_EQ(profiles->at(1).code, visited);
    EXPECT_EQ(profiles->at(1).name, name);
    EXPECT_EQ(profiles->at(1).checkedAt, shown.toSecsSinceEpoch());
}

// The program saves an edit soon after it, not only when it closes: a kill
// once both files hold the edit leaves them as they are.
TEST_F(E2eDenyList, AnEditReachesTheDiskWithoutClosingAndSurvivesAKill)
{
    const QString added = QStringLiteral("Zhb2ex9rMals");
    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.start(), QString());
    ASSERT_NO_FATAL_FAILURE(addDenyCodeThroughRibbon(added));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::optional<QList<ProfileRecord>> profiles = ReadProfileFile(s.dataDir());
            return ReadDenyListFile(s.dataDir()).value_or(QStringList()) == QStringList{added} && profiles
                && profiles->size() == 1;
        }));
    s.screenshot(QStringLiteral("before-kill"));
    ASSERT_TRUE(s.kill());
    EXPECT_EQ(ReadDenyListFile(s.dataDir()).value_or(QStringList()), QStringList{added});
    const std::optional<QList<ProfileRecord>> profiles = ReadProfileFile(s.dataDir());
    ASSERT_TRUE(profiles.has_value());
    ASSERT_EQ(profiles->size(), 1);
    EXPECT_EQ(profiles->at(0).code, added);
}

} // namespace
} // namespace kestrova::e2e
