#pragma once

class QString;
class QUrl;

namespace memvane {

// Hands a web address to the desktop's default handler (the browser),
// without waiting for it and without reporting failure. Only http and https
// addresses ever reach the handler: anything else (a file, a script, a
// custom scheme) is refused here. Tests derive from it and override launch(),
// so that nothing real is started.
class UrlOpener {
public:
    UrlOpener() = default;
    virtual ~UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Returns whether the address was handed on.
    bool open(const QString& address);

    // A valid absolute http or https URL with a host.
    static bool isWebAddress(const QUrl& url);

    // The opener that the program uses: the desktop's default handler.
    static UrlOpener& desktop();

private:
    // Called only with addresses that passed isWebAddress.
    virtual void launch(const QUrl& url);
};

}  // namespace memvane
