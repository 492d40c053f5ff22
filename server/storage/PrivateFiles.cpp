/*
 * Creates the database file and its folder with owner-only modes, or tightens the modes of what is
 * already there. MakePrivateFile calls MakePrivateFolder only for a missing folder, and both set
 * modes through OwnerOnly. Failures come back as text, and the first one ends the work.
 */
#include "server/storage/PrivateFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace server::storage {
namespace {

namespace fs = std::filesystem;

// Replaces the whole mode instead of removing bits, so 0644 becomes exactly 0600.
std::optional<std::string> OwnerOnly(const fs::path& path, fs::perms perms) {
    std::error_code error;
    fs::permissions(path, perms, fs::perm_options::replace, error);
    if (error) {
        return "cannot make " + path.string() + " private: " + error.message();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> MakePrivateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return "cannot create " + folder.string() + ": " + error.message();
    }
    return OwnerOnly(folder, fs::perms::owner_all);
}

std::optional<std::string> MakePrivateFile(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::error_code error;
    // A bare file name has an empty parent path, and there is no folder to make then.
    if (!folder.empty() && !fs::exists(folder, error)) {
        if (auto failed = MakePrivateFolder(folder)) {
            return failed;
        }
    }
    // Made here with its mode rather than by SQLite, whose mode follows the umask.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL lets this one call both test and create. The empty file is a valid new database to
    // SQLite.
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (errno != EEXIST) {
        return "cannot create " + file.string() + ": " + std::strerror(errno);
    }
    const auto ownerFile = fs::perms::owner_read | fs::perms::owner_write;
    if (auto failed = OwnerOnly(file, ownerFile)) {
        return failed;
    }
    // The suffix joins the full name, as in "x.db-wal". Either file may be absent, which is no
    // error.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (fs::exists(companion, error)) {
            if (auto failed = OwnerOnly(companion, ownerFile)) {
                return failed;
            }
        }
    }
    return std::nullopt;
}

} // namespace server::storage
