#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace server::storage {

// The database holds password hashes and contact details, so it is for the server's own user
// alone: files 0600, the folder 0700. Each returns the error text, or nothing.

// Creates `file` empty and 0600 when it is missing (and its folder 0700 when that is missing
// too); takes group and other access away from an existing file and from its -wal and -shm
// files, which SQLite otherwise creates with the database's mode.
std::optional<std::string> MakePrivateFile(const std::filesystem::path& file);

// Creates `folder` 0700, or takes group and other access away from an existing one.
std::optional<std::string> MakePrivateFolder(const std::filesystem::path& folder);

} // namespace server::storage
