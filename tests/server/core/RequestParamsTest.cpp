/*
 * Checks the typed reads that take a server request's parameters apart. Each test builds a reader
 * over one sample object: a good Required read hands back a pointer, an Optional one a value or
 * its fallback. A failed read is reported through ok() and refusal(), so callers read first and
 * check once before they dereference.
 */
#include "server/core/RequestParams.h"

#include <gtest/gtest.h>

using realtime::DataObject;
using server::RequestParams;

namespace {

// Holds no "table" or "missing" key; "gone" is present but null, which the tests tell apart from a
// value of the wrong type.
DataObject Params() {
    DataObject params;
    params.PutInt("seat", 3);
    params.PutUtfString("name", "ann");
    params.PutNull("gone");
    DataObject nested;
    nested.PutBool("ready", true);
    params.PutDataObject("options", nested);
    return params;
}

} // namespace

TEST(RequestParams, ReadsGoodKeysAndFallsBackForAbsentOptionalOnes) {
    const DataObject params = Params();
    RequestParams in(params);
    const auto* seat = in.Required<std::int32_t>("seat");
    const auto* options = in.Required<DataObject>("options");
    EXPECT_EQ(in.Optional<std::string>("name", "?"), "ann");
    EXPECT_EQ(in.Optional<std::string>("missing", "?"), "?");
    EXPECT_EQ(in.Optional<std::int32_t>("gone", -1), -1) << "null reads as absent";
    // This has to stop the test on failure, because the pointers from Required are dereferenced
    // right after it.
    ASSERT_TRUE(in.ok()) << *in.refusal();
    EXPECT_EQ(*seat, 3);
    EXPECT_TRUE(options->GetBool("ready"));
}

TEST(RequestParams, TheFirstBadKeyBecomesTheRefusal) {
    const DataObject params = Params();
    const std::vector<std::pair<std::function<void(RequestParams&)>, std::string>> cases = {
        {[](RequestParams& in) { in.Required<std::int32_t>("table"); },
         "key \"table\": expected int but the key is missing"},
        {[](RequestParams& in) { in.Required<std::string>("seat"); },
         "key \"seat\": expected utf_string but the value is int"},
        {[](RequestParams& in) { in.Required<bool>("gone"); },
         "key \"gone\": expected bool but the value is null"},
        {[](RequestParams& in) { in.Optional<bool>("name", false); },
         "key \"name\": expected bool but the value is utf_string"},
        {[](RequestParams& in) { in.Required<realtime::DataArray>("options"); },
         "key \"options\": expected data_array but the value is data_object"},
        {[](RequestParams& in) {
             // Two bad reads on one reader: the later, missing "table" must not replace the
             // refusal for "seat". An int is not widened to a long either.
             in.Required<std::int64_t>("seat");
             in.Required<std::int32_t>("table");
         },
         "key \"seat\": expected long but the value is int"},
    };
    for (const auto& [read, refusal] : cases) {
        SCOPED_TRACE(refusal);
        // A new reader for each case, since a refusal stays with its reader.
        RequestParams in(params);
        read(in);
        ASSERT_FALSE(in.ok());
        EXPECT_EQ(*in.refusal(), refusal);
    }
}
