/*
 * Checks how answerSessionEnd turns the result of a close query into calls on the session's
 * request. A query that returns true leaves the request untouched. One that returns false asks
 * once whether interaction is allowed, and the end of the session is cancelled only if it is.
 */
#include <gtest/gtest.h>

#include "platform/SessionEnd.h"
#include "platform/SessionEndRequest.h"

namespace memvane {
namespace {

class FakeRequest final : public SessionEndRequest {
public:
    explicit FakeRequest(bool interactionAllowed) : interactionAllowed_(interactionAllowed) {}
    bool allowsInteraction() override {
        // Counted, so that a test can also tell that permission was not asked for when nothing
        // needed it.
        ++interactionRequests;
        return interactionAllowed_;
    }
    void cancel() override { cancelled = true; }

    int interactionRequests = 0;
    bool cancelled = false;

private:
    bool interactionAllowed_;
};

TEST(SessionEndTest, AnAcceptedCloseLetsTheSessionEndWithoutAskingToInteract) {
    FakeRequest request(true);
    int queries = 0;
    answerSessionEnd(request, [&] {
        ++queries;
        return true;
    });
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(request.interactionRequests, 0);
    EXPECT_FALSE(request.cancelled);
}

TEST(SessionEndTest, ARefusedCloseCancelsTheEndWhereInteractionIsAllowed) {
    FakeRequest request(true);
    answerSessionEnd(request, [] { return false; });
    EXPECT_EQ(request.interactionRequests, 1);
    EXPECT_TRUE(request.cancelled);
}

TEST(SessionEndTest, ARefusedCloseCannotCancelWithoutInteraction) {
    FakeRequest request(false);
    answerSessionEnd(request, [] { return false; });
    EXPECT_EQ(request.interactionRequests, 1);
    EXPECT_FALSE(request.cancelled);
}

}  // namespace
}  // namespace memvane
