/*
 * Checks an address against a few permitted schemes and hands it to the desktop only when there is
 * no reason to refuse.
 */
#include "WebAddress.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace Platform {

namespace {

/// Why the address may not be opened; empty when it may.
QString RefusalReason(const QUrl& url)
{
    if (!url.isValid())
        return QStringLiteral("it is not a valid address");
    // QUrl stores the scheme in lower case, so "HTTP:" matches too.
    const QString scheme = url.scheme();
    // A mailto address carries its recipient in the path and has no host.
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QStringLiteral("it names no recipient") : QString();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("only http, https and mailto addresses are opened");
    return url.host().isEmpty() ? QStringLiteral("it names no host") : QString();
}

} // namespace

bool OpenWebAddress(const QString& Address)
{
    // Strict parsing rejects malformed text instead of repairing it; only surrounding blanks are
    // forgiven.
    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    const QString refusal = RefusalReason(url);
    if (!refusal.isEmpty()) {
        qWarning("Not opening the address \"%s\": %s.", qUtf8Printable(Address), qUtf8Printable(refusal));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qWarning("The desktop could not open the address \"%s\".", qUtf8Printable(Address));
        return false;
    }
    return true;
}

} // namespace Platform
