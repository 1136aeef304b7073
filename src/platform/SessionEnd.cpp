/*
 * Turns Qt's commitDataRequest into a yes-or-no question for the program: the signal's manager is
 * wrapped as a SessionEndRequest, and a false from the close query cancels the logout where
 * interaction is allowed.
 */
#include "platform/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <utility>

#include "platform/SessionEndRequest.h"

namespace memvane {

namespace {

class QtSessionEndRequest final : public SessionEndRequest {
public:
    explicit QtSessionEndRequest(QSessionManager& manager) : manager_(manager) {}
    bool allowsInteraction() override { return manager_.allowsInteraction(); }
    void cancel() override { manager_.cancel(); }

private:
    // Not owned; the wrapper lives on the lambda's stack and must not outlast the signal.
    QSessionManager& manager_;
};

}  // namespace

void answerSessionEnd(SessionEndRequest& request, const std::function<bool()>& closeQuery) {
    // True lets the session end: neither interaction nor cancel is asked for.
    if (closeQuery()) {
        return;
    }
    // A session manager that allows no interaction cannot be refused.
    if (request.allowsInteraction()) {
        request.cancel();
    }
}

void connectSessionEnd(QGuiApplication& application, std::function<bool()> closeQuery) {
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [query = std::move(closeQuery)](QSessionManager& manager) {
                         QtSessionEndRequest request(manager);
                         answerSessionEnd(request, query);
                     });
}

}  // namespace memvane
