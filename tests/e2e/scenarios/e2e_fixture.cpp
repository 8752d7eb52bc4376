#include "e2e_fixture.h"

namespace kestrova::e2e {

void E2eTest::TearDown()
{
    if (m_session && m_session->programRunning()) {
        m_session->screenshot(QStringLiteral("zz-end"));
        if (HasFailure())
            m_session->saveWidgetTree(QStringLiteral("zz-widgets"));
    }
    m_session.reset();
}

KestrovaSession &E2eTest::makeSession(SessionOptions options)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One artefact folder per test; parameterised names hold '/'.
    QString name = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    m_session = std::make_unique<KestrovaSession>(name, std::move(options));
    return *m_session;
}

QString E2eTest::freeBoardListUrl() const
{
    return m_session->forum().boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003");
}

QString E2eTest::articleUrl(int articleId) const
{
    return m_session->forum().boardServerUrl()
        + QStringLiteral("gaia/do/debate/read?bbsId=D003&articleId=%1").arg(articleId);
}

void E2eTest::clickRibbon(const QString &text)
{
    const AccessibleNode button = m_session->waitForWidget([&](const AccessibleNode &n) {
        return n.shown() && n.name == text && (n.role == QLatin1String("push button") || n.role == QLatin1String("check box"));
    });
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
    ASSERT_TRUE(m_session->x().key(QStringLiteral("Return")));
    // "추가하였습니다." in a box with the application's caption.
    const AccessibleNode done = m_session->waitForWidget(
        [](const AccessibleNode &n) { return n.shown() && n.name == QStringLiteral("추가하였습니다."); });
    ASSERT_FALSE(done.role.isEmpty()) << "no confirmation for " << code.toStdString();
    ASSERT_TRUE(m_session->answerWindow(done.window, QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntil([&] { return FindNode(m_session->widgets(), [](const AccessibleNode &n) {
                                           return n.shown() && n.name == QStringLiteral("추가하였습니다.");
                                       }).role.isEmpty(); },
                          10000));
}

void E2eTest::answerBox(const QString &text, const QString &keys)
{
    const AccessibleNode label = m_session->waitForShown(QStringLiteral("label"), text, 20000);
    ASSERT_FALSE(label.role.isEmpty()) << "no box saying \"" << text.toStdString() << "\"";
    ASSERT_TRUE(m_session->answerWindow(label.window, keys));
    ASSERT_TRUE(WaitUntil([&] { return FindShown(m_session->widgets(), QStringLiteral("label"), text).role.isEmpty(); },
                          10000))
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
