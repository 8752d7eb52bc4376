// Connecting by scheme kind: HTTPS keeps libcurl's certificate checks (a
// server whose certificate no authority signed fails the request); FTP
// only connects.
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QFile>

#include "loopback_server.h"
#include "net/w3_client.h"
#include "test_environment.h"

namespace kestrova {
namespace {

// A self-signed certificate for "localhost" and its key.
struct SelfSigned {
    SelfSigned()
    {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    // Writes both as PEM files: the certificate to certFile, the key to keyFile.
    bool save(const QString &certFile, const QString &keyFile) const
    {
        BIO *certOut = BIO_new_file(QFile::encodeName(certFile).constData(), "w");
        BIO *keyOut = BIO_new_file(QFile::encodeName(keyFile).constData(), "w");
        const bool ok = certOut && keyOut && PEM_write_bio_X509(certOut, cert) == 1
            && PEM_write_bio_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        BIO_free(certOut);
        BIO_free(keyOut);
        return ok;
    }
    ~SelfSigned()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
};

TEST(W3ClientSchemeTest, UntrustedCertificatesFailTheRequest)
{
    SelfSigned identity;
    ASSERT_NE(identity.key, nullptr);
    const QString dir = test::MakeTempDir(QStringLiteral("cert"));
    const QString certFile = dir + QStringLiteral("/cert.pem"), keyFile = dir + QStringLiteral("/key.pem");
    ASSERT_TRUE(identity.save(certFile, keyFile));
    test::LoopbackServer server(certFile, keyFile);
    ASSERT_TRUE(server.start());
    server.setPage(QStringLiteral("/"), "secret", "text/plain");
    const int port = server.port();

    // The server does answer TLS (checked here without verification)...
    httplib::SSLClient probe("127.0.0.1", port);
    probe.enable_server_certificate_verification(false);
    const auto answer = probe.Get("/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "secret");

    // ...but the program's client does not accept its certificate.
    W3Client client;
    for (const QByteArray host : {"localhost", "127.0.0.1"}) {
        ASSERT_TRUE(client.ConnectUrl("https://" + host + ":" + QByteArray::number(port) + "/"));
        EXPECT_FALSE(client.Request("/"));
        EXPECT_FALSE(client.hasRequest());
        client.Close();
    }
}

TEST(W3ClientSchemeTest, FtpConnectsOverTcpButSendsNoHttpRequest)
{
    test::LoopbackServer server;
    ASSERT_TRUE(server.start());
    const int port = server.port();

    W3Client client;
    ASSERT_TRUE(client.ConnectUrl("ftp://user:pw@127.0.0.1:" + QByteArray::number(port) + "/pub"));
    EXPECT_EQ(client.schemeKind(), SchemeFtp);
    EXPECT_EQ(client.user(), "user");
    EXPECT_FALSE(client.Request("/pub"));
    EXPECT_FALSE(client.hasRequest());
    client.Close();
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
} // namespace kestrova
