#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace memvane {

bool UrlOpener::open(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        return false;
    }
    launch(url);
    return true;
}

bool UrlOpener::isWebAddress(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

UrlOpener& UrlOpener::desktop() {
    static UrlOpener opener;
    return opener;
}

void UrlOpener::launch(const QUrl& url) {
    // The handler's answer is of no use to the caller: a browser that does not
    // start is not reported.
    static_cast<void>(QDesktopServices::openUrl(url));
}

}  // namespace memvane
