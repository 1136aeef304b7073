#pragma once

#include <functional>

class QGuiApplication;

namespace memvane {

// The session manager's request to save before the session ends, as far as
// the program answers it.
class SessionEndRequest {
public:
    virtual ~SessionEndRequest() = default;
    // Asks for permission to interact with the user (and so to refuse).
    virtual bool allowsInteraction() = 0;
    // Refuses the end of the session.
    virtual void cancel() = 0;
};

// Asks the close query; when it refuses and the session manager allows
// interaction, the end of the session is refused.
void answerSessionEnd(SessionEndRequest& request, const std::function<bool()>& closeQuery);

// Answers every commitDataRequest of the application with the close query.
void connectSessionEnd(QGuiApplication& application, std::function<bool()> closeQuery);

}  // namespace memvane
