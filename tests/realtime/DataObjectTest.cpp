/*
 * Checks how DataObject and DataArray store typed values and hand them back. A key keeps the
 * position of its first Put, and kinds are never converted on reading. The strict getters throw a
 * DataError that names the key or index, while GetOr and TryGet treat a missing key, a null or
 * another kind as absent. Dump and ElementTexts turn the stored values into text.
 */
#include "realtime/DataObject.h"

#include "realtime/DataArray.h"
#include "realtime/DataError.h"

#include <gtest/gtest.h>

using namespace realtime;

TEST(DataObject, KeepsInsertionOrderAndReplacesInPlace) {
    DataObject object;
    object.PutInt("b", 1);
    object.PutUtfString("a", "x");
    // The second Put of "b" changes its value but not its place, so "b" still comes before "a".
    object.PutInt("b", 2);
    EXPECT_EQ(object.GetKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(object.GetInt("b"), 2);
    EXPECT_EQ(object.GetKind("a"), DataKind::UtfString);
    EXPECT_TRUE(object.ContainsKey("a"));
    EXPECT_FALSE(object.ContainsKey("c"));
}

TEST(DataObject, LargeObjectsFindEveryKey) {
    DataObject object;
    for (int i = 0; i < 200; ++i) {
        // Keys run from "1000" to "1199", each holding its number less 1000, so "1199" must give
        // 199.
        object.PutInt(std::to_string(i + 1000), i);
    }
    object.PutInt("1007", -7);
    EXPECT_EQ(object.size(), 200u);
    EXPECT_EQ(object.GetInt("1199"), 199);
    EXPECT_EQ(object.GetInt("1007"), -7);
    EXPECT_TRUE(object.Remove("1000"));
    EXPECT_FALSE(object.ContainsKey("1000"));
    // Read after the first key was removed, so a later key must still lead to its own value and
    // not to a neighbour's.
    EXPECT_EQ(object.GetInt("1150"), 150);
}

TEST(DataObject, GetterOfMissingKeyOrOtherKindNamesKeyAndKinds) {
    DataObject object;
    object.PutUtfString("amount", "12");
    struct Case {
        std::function<void()> get;
        std::string text;
    };
    // Text that looks like a number is still not an int: "12" is refused by GetInt. Plain Get
    // accepts any kind, so its message names only the missing key.
    const std::vector<Case> cases = {
        {[&] { object.GetInt("amount"); },
         "key \"amount\": expected int but the value is utf_string"},
        {[&] { object.GetBool("status"); }, "key \"status\": expected bool but the key is missing"},
        {[&] { object.GetBoolArray("amount"); },
         "key \"amount\": expected bool_array but the value is utf_string"},
        {[&] { object.Get("nothing"); }, "key \"nothing\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.get();
            // Without this, a getter that returned normally would let the case pass.
            ADD_FAILURE() << "no error raised";
        } catch (const DataError& error) {
            EXPECT_EQ(error.what(), c.text);
        }
    }
}

TEST(DataObject, DumpShowsKindsNestingAndMasksKeys) {
    DataObject inner;
    inner.PutBool("ok", true);
    DataObject object;
    object.PutUtfString("username", "bob");
    object.PutUtfString("password", "secret");
    object.PutIntArray("seats", {1, 2});
    object.PutDataObject("inner", inner);
    DumpOptions options;
    // Masking replaces the value alone; the kind and the key still appear in the dump.
    options.maskedKeys.insert("password");
    EXPECT_EQ(object.Dump(options), "(utf_string) username: bob\n"
                                    "(utf_string) password: ***\n"
                                    "(int_array) seats: [1, 2]\n"
                                    "(data_object) inner:\n"
                                    "    (bool) ok: true\n");
    EXPECT_EQ(object.Get("seats").ElementTexts(), (std::vector<std::string>{"1", "2"}));
}

TEST(DataArray, TypedElementsAndErrorsNameTheIndex) {
    DataArray array;
    array.AddInt(3);
    array.AddUtfString("x");
    EXPECT_EQ(array.GetInt(0), 3);
    EXPECT_THROW(array.GetInt(1), DataError);
    try {
        array.GetDouble(5);
    } catch (const DataError& error) {
        // An array has no keys, so the error carries the index in brackets in place of one.
        EXPECT_EQ(error.key(), "[5]");
    }
}

TEST(DataObject, OptionalGettersTreatMissingNullAndOtherKindsAsAbsent) {
    DataObject inner;
    inner.PutInt("k", 1);
    DataArray list;
    list.AddInt(1);
    list.AddInt(2);
    DataObject object;
    object.PutInt("n", 7);
    object.PutLong("l", 5);
    object.PutUtfString("s", "x");
    object.PutNull("z");
    object.PutDataObject("o", inner);
    object.PutDataArray("a", list);

    // Here -1 is both the fallback and the mark for "absent", so only "n" is expected to be found.
    // "l" holds the long 5, which would fit an int, yet reading it as one still gives the
    // fallback.
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"n", 7}, {"missing", -1}, {"z", -1}, {"s", -1}, {"l", -1}};
    for (const auto& [key, expected] : ints) {
        SCOPED_TRACE(key);
        EXPECT_EQ(object.GetOr(key, -1), expected);
        // TryGet returns a pointer, null when absent, so a stored value can be told from a
        // fallback that happens to equal it.
        EXPECT_EQ(object.TryGet<std::int32_t>(key) != nullptr, expected != -1);
    }
    EXPECT_EQ(object.GetOr<std::int64_t>("l", 0), 5);
    EXPECT_EQ(object.GetOr("s", "none"), "x");
    // The type of the fallback selects the kind that is looked for: a text fallback does not match
    // the int stored under "n".
    EXPECT_EQ(object.GetOr("n", "none"), "none");
    EXPECT_EQ(object.GetOr("z", std::string("none")), "none");
    EXPECT_FALSE(object.GetOr("missing", false));

    ASSERT_NE(object.TryGet<DataObject>("o"), nullptr);
    EXPECT_EQ(object.TryGet<DataObject>("o")->GetInt("k"), 1);
    // Objects and arrays are separate kinds too, so asking for one where the other is stored gives
    // null.
    EXPECT_EQ(object.TryGet<DataObject>("a"), nullptr);
    ASSERT_NE(object.TryGet<DataArray>("a"), nullptr);
    EXPECT_EQ(object.TryGet<DataArray>("a")->size(), 2u);
    EXPECT_EQ(object.TryGet<DataArray>("o"), nullptr);
}
