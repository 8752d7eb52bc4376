// Connecting by scheme kind: HTTPS keeps libcurl's certificate checks (a
// server whose certificate no authority signed fails the request); FTP
// only connects.
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <thread>

#include "net/w3_client.h"
#include "wait_until.h"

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
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request &, httplib::Response &res) { res.set_content("secret", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { server.listen_after_bind(); });
    ASSERT_TRUE(test::WaitWithoutEvents([&] { return server.is_running(); }, 10000));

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

    server.stop();
    listener.join();
}

TEST(W3ClientSchemeTest, FtpConnectsOverTcpButSendsNoHttpRequest)
{
    httplib::Server server;
    std::atomic<int> requests{0};
    server.Get(".*", [&](const httplib::Request &, httplib::Response &) { ++requests; });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    ASSERT_TRUE(test::WaitWithoutEvents([&] { return server.is_running(); }, 10000));

    W3Client client;
    ASSERT_TRUE(client.ConnectUrl("ftp://user:pw@127.0.0.1:" + QByteArray::number(port) + "/pub"));
    EXPECT_EQ(client.schemeKind(), SchemeFtp);
    EXPECT_EQ(client.user(), "user");
    EXPECT_FALSE(client.Request("/pub"));
    EXPECT_FALSE(client.hasRequest());
    client.Close();
    EXPECT_EQ(requests, 0);

    server.stop();
    listener.join();
}

} // namespace
} // namespace kestrova
