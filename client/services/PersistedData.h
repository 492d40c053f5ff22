#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace client {

// The small record DataManager keeps on the device. `p` may hold a password, so the file never
// carries it: DataManager keeps it in the credential store.
struct PersistedData {
    std::string gameVersion;
    int bestScore = 0;
    std::string u;
    std::string p;

    // The file's text: every field but `p`.
    std::string Serialize() const;
    // The record in `text` (with `p` empty), or nothing with `error` saying why.
    static std::optional<PersistedData> Deserialize(std::string_view text, std::string& error);
};

} // namespace client
