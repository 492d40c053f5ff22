/*
 * Checks how a provider's HTTP status and body are turned into a verification result, calling the
 * reading step directly so that no network is needed.
 */
#include "server/accounts/TokenVerifier.h"

#include <gtest/gtest.h>

namespace {

using Status = server::TokenVerifier::Result::Status;

TEST(TokenVerifierTest, OnlyA200ProfileWithAnAccountIdVerifies) {
    struct Case {
        int status;
        const char* body;
        Status expected;
        const char* id;
    };
    // The status is judged before the body: a good id does not help a 401 or a 500. With a 200, an
    // id that is empty, a number or absent counts as Unreachable, not Refused, since the provider
    // has not rejected the token.
    for (const Case& c : {
             Case{200, R"({"id":"100000000000042","name":"Alice"})", Status::Verified,
                  "100000000000042"},
             Case{200, R"({"id":""})", Status::Unreachable, ""},
             Case{200, R"({"id":42})", Status::Unreachable, ""},
             Case{200, "[]", Status::Unreachable, ""},
             Case{200, "not json", Status::Unreachable, ""},
             Case{401, R"({"id":"100000000000042"})", Status::Refused, ""},
             Case{403, "", Status::Refused, ""},
             Case{500, R"({"id":"100000000000042"})", Status::Unreachable, ""},
         }) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        const auto result = server::TokenVerifier::ReadAnswer(c.status, c.body);
        EXPECT_EQ(result.status, c.expected);
        EXPECT_EQ(result.id, c.id);
        // A reason is given exactly when verification did not succeed.
        EXPECT_EQ(result.reason.empty(), c.expected == Status::Verified);
    }
}

} // namespace
