/*
 * Turns the machine id into a stable identifier for this app. OfThisMachine() tries the known
 * files in order, ReadMachineId() cleans up the first line, and Derive() hashes it, so the same
 * machine id and key give the same result on every run.
 */
#include "engine/device/DeviceIdentifier.h"

#include <array>
#include <cassert>
#include <fstream>
#include <sodium.h>

namespace engine {

std::string DeviceIdentifier::Derive(std::string_view machineId, std::string_view appKey) {
    const int ready = sodium_init();
    assert(ready >= 0 && "libsodium could not be initialised");
    (void)ready;
    // BLAKE2b takes keys of 16 to 64 bytes here; the default key has 30.
    assert(appKey.size() >= crypto_generichash_KEYBYTES_MIN &&
           appKey.size() <= crypto_generichash_KEYBYTES_MAX);
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(),
                       reinterpret_cast<const unsigned char*>(appKey.data()), appKey.size());
    // Two digits for each hash byte plus the terminating zero: 32 bytes need 65 places.
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return std::string(hex.data());
}

std::optional<std::string> DeviceIdentifier::ReadMachineId(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) {
        return std::nullopt;
    }
    const auto first = line.find_first_not_of(" \t\r\n");
    // A blank first line counts as no id, so the caller moves on to the next file instead of
    // hashing an empty text.
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

std::optional<std::string> DeviceIdentifier::OfThisMachine() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (auto id = ReadMachineId(path)) {
            return Derive(*id);
        }
    }
    return std::nullopt;
}

} // namespace engine
