// Silent mode: the page's own dialog boxes never show and never block; a bad
// certificate fails the navigation without a question.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "test_environment.h"
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

// The page calls alert, confirm and prompt while it loads; if any of them blocked, the load would
// never complete and loadAndWait would fail.
TEST_F(WebTest, SilentPageDialogsDoNotBlock)
{
    server.setPage(QStringLiteral("/dialogs"),
                   Page(QStringLiteral("<p id=out>x</p><script>"
                                       "alert('hello');"
                                       "var c = confirm('sure?'); var p = prompt('name?', 'default');"
                                       "document.getElementById('out').textContent = 'confirm=' + c + ' prompt=' + p;"
                                       "</script>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/dialogs"))));
    // confirm answered false and prompt null, as when each dialog is dismissed, and the script ran
    // on past them to write its text.
    EXPECT_TRUE(view->GetHtmlDocument()->RootInnerHtml().contains(QStringLiteral("<P id=out>confirm=false prompt=null</P>")))
        << view->GetHtmlDocument()->RootInnerHtml().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WebTest, BadCertificateFailsTheNavigation)
{
    // The certificate is self-signed and made by openssl, so without it the test is skipped rather
    // than failed.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is needed to make a certificate";
    const QString dir = MakeTempDir(QStringLiteral("cert"));
    const QString cert = dir + QStringLiteral("/cert.pem"), key = dir + QStringLiteral("/key.pem");
    QProcess make;
    make.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                         QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                         QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    LoopbackServer https(cert, key);
    ASSERT_TRUE(https.start());
    https.setPage(QStringLiteral("/secure"), Page(QStringLiteral("secret content")));
    const QString url = https.url(QStringLiteral("/secure"));
    // A completion is still recorded for the failed navigation, at the address asked for, so
    // loadAndWait returns true.
    ASSERT_TRUE(view->loadAndWait(url));
    EXPECT_EQ(view->completions.last().url, url);
    EXPECT_FALSE(view->GetHtmlDocument()->RootInnerHtml().contains(QStringLiteral("secret content")));
    // No request for the page reached the server, so the navigation failed at the certificate and
    // not after fetching the content.
    EXPECT_EQ(https.requestCount(QStringLiteral("/secure")), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
