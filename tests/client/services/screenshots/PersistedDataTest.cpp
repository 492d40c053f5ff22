#include "client/services/PersistedData.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(PersistedDataTest, ScoresAreReadAsWrittenOrNotAtAll) {
    std::string error;
    for (const int score : {2147483647, -2147483647 - 1, 0}) {
        const auto read =
            PersistedData::Deserialize(R"({"bestScore":)" + std::to_string(score) + "}", error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->bestScore, score);
    }
    for (const char* text : {R"({"bestScore":4294967297})", R"({"bestScore":-2147483649})",
                             R"({"bestScore":18446744073709551615})", R"({"bestScore":7.5})"}) {
        SCOPED_TRACE(text);
        error.clear();
        EXPECT_FALSE(PersistedData::Deserialize(text, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace client
