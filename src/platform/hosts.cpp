/*
 * Builds the URLs of the forum and the sites around it. Each base value is read once from its
 * environment variable, or else falls back to a loopback default on the demo port, and is kept in
 * a function-local static. The recommended list, live home and news page URLs are built again on
 * every call from those cached values.
 */
#include "platform/hosts.h"

#include <QUrl>

namespace kestrova {
namespace {

QString fromEnv(const char *name, const QString &fallback)
{
    const QByteArray value = qgetenv(name);
    // An unset variable and one set to an empty string both give the fallback.
    return value.isEmpty() ? fallback : QString::fromUtf8(value);
}

QString defaultHost(const char *name)
{
    // For example, "tolva" gives "tolva.localhost:18470".
    return QStringLiteral("%1.localhost:%2").arg(QLatin1String(name)).arg(kDemoForumPort);
}

// Scheme, host and port of a URL, without a trailing slash.
QString originOf(const QString &url)
{
    const QUrl u(url);
    QString origin = u.scheme() + QStringLiteral("://") + u.host();
    if (u.port() != -1)
        origin += QLatin1Char(':') + QString::number(u.port());
    return origin;
}

} // namespace

const QString &ForumHost()
{
    static const QString v = fromEnv("KESTROVA_FORUM_HOST", defaultHost("tolva"));
    return v;
}

const QString &ForumBaseUrl()
{
    // Built from ForumHost, so overriding the host moves the base URL too.
    static const QString v = QStringLiteral("http://") + ForumHost();
    return v;
}

const QString &BoardServerUrl()
{
    static const QString v = fromEnv("KESTROVA_BOARD_SERVER_URL",
                                     QStringLiteral("http://") + defaultHost("bbs.tolva") + QLatin1Char('/'));
    return v;
}

const QString &PortalHomeUrl()
{
    static const QString v = fromEnv("KESTROVA_PORTAL_HOME_URL",
                                     QStringLiteral("http://") + defaultHost("portal") + QLatin1Char('/'));
    return v;
}

const QString &PlayerPopupPrefix()
{
    static const QString v =
        fromEnv("KESTROVA_PLAYER_POPUP_PREFIX",
                QStringLiteral("http://") + defaultHost("live") + QStringLiteral("/opentv/opentv_pop.asp?"));
    return v;
}

const QString &MakerUrl()
{
    static const QString v = fromEnv("KESTROVA_MAKER_URL", QStringLiteral("http://") + defaultHost("maker"));
    return v;
}

QString RecomListUrl()
{
    return MakerUrl() + QStringLiteral("/tolva/BestArticleSmall.php");
}

QString LiveHomeUrl()
{
    return originOf(PlayerPopupPrefix()) + QLatin1Char('/');
}

QString NewsPageUrl()
{
    return originOf(PortalHomeUrl())
        + QStringLiteral("/_blog/ArticleCateList.do?blogid=0Kestrova&CATEGORYID=16&dispkind=B2201#ajax_history_home");
}

const QStringList &OutsideSiteUrls()
{
    // Fixed list with no environment override.
    static const QStringList v = {
        QStringLiteral("http://www.khan.co.kr/"),
        QStringLiteral("http://www.hani.co.kr/"),
        QStringLiteral("http://www.615tv.net/"),
        QStringLiteral("http://www.ohmynews.com/"),
        QStringLiteral("http://www.imbc.com/"),
    };
    return v;
}

} // namespace kestrova
