#pragma once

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

}  // namespace memvane
