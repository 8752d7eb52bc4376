/*
 * These helpers drive a running session for the end-to-end tests, through its accessibility tree,
 * its pages and synthetic keys and clicks. Each test calls makeSession first; every other member
 * dereferences m_session, which it fills. The widget helpers wait for a node and treat an empty
 * role as "not found", then assert on it. Each dialog helper acts and then waits for its box to
 * go, so that the next step cannot match a box that is still closing.
 */
#include "e2e_fixture.h"

namespace kestrova::e2e {

// Artefacts are taken only while the program still runs; the widget tree is saved only for a
// failed test.
void E2eTest::TearDown()
{
    if (m_session && m_session->programRunning()) {
        m_session->screenshot(QStringLiteral("zz-end"));
        if (HasFailure())
            m_session->saveWidgetTree(QStringLiteral("zz-widgets"));
    }
    // Reset comes after the artefacts, since they need the live session.
    m_session.reset();
}

KestrovaSession &E2eTest::makeSession(SessionOptions options)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One artefact folder per test; parameterised names hold '/'.
    QString name = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A second call replaces and destroys any earlier session.
    m_session = std::make_unique<KestrovaSession>(name, std::move(options));
    return *m_session;
}

QString E2eTest::freeBoardListUrl() const
{
    // The path is joined with no separator, so boardServerUrl must end with '/', as the fault
    // test's override does.
    return m_session->forum().boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003");
}

QString E2eTest::articleUrl(int articleId) const
{
    return m_session->forum().boardServerUrl()
        + QStringLiteral("gaia/do/debate/read?bbsId=D003&articleId=%1").arg(articleId);
}

void E2eTest::clickRibbon(const QString &text)
{
    // Ribbon entries are accepted as push buttons or check boxes.
    const AccessibleNode button = m_session->waitForWidget([&](const AccessibleNode &n) {
        return n.shown() && n.name == text && (n.role == QLatin1String("push button") || n.role == QLatin1String("check box"));
    });
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_FALSE(button.role.isEmpty()) << "no ribbon element " << text.toStdString();
    ASSERT_TRUE(m_session->clickWidget(button));
}

void E2eTest::addDenyCodeThroughRibbon(const QString &code)
{
    clickRibbon(QStringLiteral("차단코드 추가"));
    ASSERT_TRUE(m_session->waitForWindowNamed(QStringLiteral("차단 리스트 추가")));
    const AccessibleNode edit = m_session->waitForWidget([](const AccessibleNode &n) {
        return n.shown() && n.window == QStringLiteral("차단 리스트 추가") && n.role == QLatin1String("text");
    });
    ASSERT_FALSE(edit.role.isEmpty()) << "the add dialog has no edit field";
    ASSERT_TRUE(m_session->typeInto(edit, code)) << "the add dialog's field does not hold " << code.toStdString();
    // Return submits the dialog with the typed code.
    ASSERT_TRUE(m_session->x().key(QStringLiteral("Return")));
    // "추가하였습니다." in a box with the application's caption.
    const AccessibleNode done = m_session->waitForWidget(
        [](const AccessibleNode &n) { return n.shown() && n.name == QStringLiteral("추가하였습니다."); });
    ASSERT_FALSE(done.role.isEmpty()) << "no confirmation for " << code.toStdString();
    ASSERT_TRUE(m_session->answerWindow(done.window, QStringLiteral("Return")));
    // Without this wait, a second addition could find and answer the previous confirmation box.
    ASSERT_TRUE(WaitUntil([&] { return FindNode(m_session->widgets(), [](const AccessibleNode &n) {
                                           return n.shown() && n.name == QStringLiteral("추가하였습니다.");
                                       }).role.isEmpty(); }));
}

void E2eTest::answerBox(const QString &text, const QString &keys)
{
    const AccessibleNode label = m_session->waitForShown(QStringLiteral("label"), text);
    // On a timeout, the labels that are shown go into the failure message to explain what appeared
    // instead.
    if (label.role.isEmpty()) {
        QStringList shown;
        for (const AccessibleNode &n : m_session->widgets())
            if (n.shown() && n.role == QLatin1String("label") && !n.name.isEmpty())
                shown << n.window + QStringLiteral(": ") + n.name;
        m_session->screenshot(QStringLiteral("missing-box"));
        FAIL() << "no box saying \"" << text.toStdString() << "\"; labels shown: "
               << shown.join(QStringLiteral(" | ")).toStdString();
    }
    ASSERT_TRUE(m_session->answerWindow(label.window, keys));
    // The box must be gone before the helper returns.
    ASSERT_TRUE(WaitUntil([&] { return FindShown(m_session->widgets(), QStringLiteral("label"), text).role.isEmpty(); }))
        << "the box \"" << text.toStdString() << "\" stayed";
}

void E2eTest::confirmImportPreview()
{
    const QString preview = QStringLiteral("차단 리스트 가져오기");
    const AccessibleNode ok = m_session->waitForWidget([&](const AccessibleNode &n) {
        return n.window == preview && n.shown() && n.role == QLatin1String("push button") && n.name == QStringLiteral("확인");
    });
    ASSERT_FALSE(ok.role.isEmpty()) << "no import preview";
    ASSERT_TRUE(m_session->clickWidget(ok));
}

void E2eTest::choosePageMenuItem(const QString &text)
{
    // The enabled items at the end of the menu, last first (the engine's
    // "기타" and "웹 페이지" sub-menus follow menu 119). Pop-up menus are not
    // in the accessibility tree: the item is reached from the menu's end with
    // Up, as a keyboard user would.
    static const QStringList fromEnd = {
        QStringLiteral("기타"), QStringLiteral("웹 페이지"), QStringLiteral("최신추천베스트"),
        QStringLiteral("아프리카 방송보기"), QStringLiteral("차단 글씨 흰색"), QStringLiteral("웹필터사용"),
        QStringLiteral("새창시새탭"), QStringLiteral("파일에서 가져오기"), QStringLiteral("파일로 내보내기"),
        QStringLiteral("마지막 가져오기 취소"), QStringLiteral("이 리스트 구독")};
    // indexOf gives -1 for an unknown text, so ups is 0 and the next assertion fails; "웹 페이지" at
    // index 1 takes two Ups.
    const int ups = int(fromEnd.indexOf(text)) + 1;
    ASSERT_GT(ups, 0) << "not an item at the menu's end: " << text.toStdString();
    const QRect window = m_session->mainWindowRect();
    ASSERT_FALSE(window.isEmpty());
    // A window at (0,0) sized 800×600 gives the point (600,400), chosen as a blank part of the
    // page.
    const QPoint blank(window.left() + window.width() * 3 / 4, window.top() + window.height() * 2 / 3);
    // The page first: a click on a page still coming up may ask for no menu.
    auto page = m_session->waitForPage([](const QString &) { return true; });
    ASSERT_TRUE(page);
    ASSERT_TRUE(m_session->waitForScript(*page, QStringLiteral("document.readyState === 'complete'")));
    ASSERT_NO_FATAL_FAILURE(openPageMenu(blank));
    // The pointer leaves the menu so that no item is active: Up then starts at the end.
    ASSERT_TRUE(m_session->x().moveTo(blank - QPoint(40, 40)));
    for (int i = 0; i < ups; ++i)
        ASSERT_TRUE(m_session->x().key(QStringLiteral("Up")));
    ASSERT_TRUE(m_session->x().key(QStringLiteral("Return")));
}

void E2eTest::openPageMenu(QPoint at)
{
    // The menu is a window that was not there before the click; a click that
    // brought none is made again.
    const QList<qulonglong> before = m_session->x().windowsOf(m_session->pid());
    const auto menuShown = [&] {
        for (qulonglong w : m_session->x().windowsOf(m_session->pid()))
            if (!before.contains(w))
                return true;
        return false;
    };
    // At most three right clicks (button 3); the check before each click stops a repeat once a
    // menu shows. The result of WaitUntil is ignored because the final assertion decides.
    for (int attempt = 0; attempt < 3 && !menuShown(); ++attempt) {
        ASSERT_TRUE(m_session->x().click(at, 3));
        WaitUntil(menuShown);
    }
    ASSERT_TRUE(menuShown()) << "no page menu";
}

// A probe that is not an array gives an empty map. An entry with no id is stored under 0, and a
// repeated id keeps the last entry.
QMap<int, QJsonObject> TitlesById(const QJsonValue &probe)
{
    QMap<int, QJsonObject> titles;
    for (const QJsonValue &v : probe.toArray()) {
        const QJsonObject o = v.toObject();
        titles.insert(o.value(QLatin1String("id")).toInt(), o);
    }
    return titles;
}

} // namespace kestrova::e2e
