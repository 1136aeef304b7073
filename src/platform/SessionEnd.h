#pragma once

#include <functional>

class QGuiApplication;

namespace memvane {

class SessionEndRequest;

// Asks the close query; when it refuses and the session manager allows
// interaction, the end of the session is refused.
void answerSessionEnd(SessionEndRequest& request, const std::function<bool()>& closeQuery);

// Answers every commitDataRequest of the application with the close query.
void connectSessionEnd(QGuiApplication& application, std::function<bool()> closeQuery);

}  // namespace memvane
