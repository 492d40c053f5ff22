/*
 * Checks which pack addresses are picked from a downloaded language list, given a lookup that
 * tells the revision already known for a key.
 */
#include "client/services/LocalizationDownloadList.h"

#include <gtest/gtest.h>
#include <map>

namespace client {
namespace {

// Known packs: En-IN at revision 3.
std::optional<int> Known(const std::string& key) {
    static const std::map<std::string, int> known{{"En-IN", 3}};
    auto it = known.find(key);
    return it == known.end() ? std::nullopt : std::optional<int>(it->second);
}

TEST(LocalizationDownloadListTest, PicksUnknownKeysAndRevisionsNotBelowTheKnownOne) {
    struct Case {
        std::string list;
        std::vector<std::string> urls;
        std::size_t errors;
    };
    // With En-IN known at 3, a listed 3 or "4" is picked and 2 is passed over without an error.
    // Ta-IN is unknown, so even the revision "x" does no harm. The unreadable "3a" for a known key
    // ends the reading: "t" stays picked, but Hi-IN after it is lost. An entry without a key is
    // only skipped, and Hi-IN after it is still picked.
    for (const Case& c : std::vector<Case>{
             {R"([{"Lang_Key":"En-IN","Lang_Rev":3,"Lang_Url":"a"}])", {"a"}, 0},
             {R"([{"Lang_Key":"En-IN","Lang_Rev":"4","Lang_Url":"a"}])", {"a"}, 0},
             {R"([{"Lang_Key":"En-IN","Lang_Rev":2,"Lang_Url":"a"}])", {}, 0},
             {R"([{"Lang_Key":"Ta-IN","Lang_Rev":"x","Lang_Url":"t"}])", {"t"}, 0},
             {R"([{"Lang_Key":"Ta-IN","Lang_Rev":1,"Lang_Url":"t"},
                  {"Lang_Key":"En-IN","Lang_Rev":"3a","Lang_Url":"a"},
                  {"Lang_Key":"Hi-IN","Lang_Rev":1,"Lang_Url":"h"}])",
              {"t"},
              1},
             {R"([{"Lang_Rev":1,"Lang_Url":"x"},{"Lang_Key":"Hi-IN","Lang_Rev":1,"Lang_Url":"h"}])",
              {"h"},
              1},
             {R"({"Lang_Key":"En-IN"})", {}, 1},
             {"not json", {}, 1}}) {
        SCOPED_TRACE(c.list);
        auto selection = LocalizationDownloadList::Select(c.list, Known);
        EXPECT_EQ(selection.urls, c.urls);
        EXPECT_EQ(selection.errors.size(), c.errors);
    }
}

} // namespace
} // namespace client
