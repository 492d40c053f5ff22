#pragma once

// For decoders that read a file: each fuzzer process writes its inputs to a file of its own
// (workers run side by side), in memory where the system offers it. The folder is removed when
// the process ends normally; a crash leaves it for the report's reproduction.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("marigolds-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    static const bool cleaned = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)cleaned;
    return folder;
}

// Replaces `file` with exactly `bytes`.
inline void WriteScratchFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        std::abort();
}

} // namespace fuzz
