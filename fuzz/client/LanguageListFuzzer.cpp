// Feeds arbitrary text to the downloadable-languages list reader. The first byte picks the
// known packs: none, or every key at a revision around zero, so both the unknown-key and the
// revision paths are reached. Every address chosen must be one the list holds.
#include "client/services/LocalizationDownloadList.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int known = int(data[0]) - 128;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto selection = client::LocalizationDownloadList::Select(
        text, [known](const std::string&) -> std::optional<int> {
            if (known < 0)
                return std::nullopt;
            return known - 64;
        });
    if (selection.urls.empty())
        return 0;
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array() || selection.urls.size() > list.size())
        std::abort();
    for (const std::string& url : selection.urls) {
        bool listed = false;
        for (const nlohmann::json& element : list)
            listed = listed || (element.is_object() && element.value("Lang_Url", "") == url);
        if (!listed)
            std::abort();
    }
    return 0;
}
