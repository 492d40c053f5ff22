#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The device's identifier as the client sends it: a keyed hash of the machine id, so that the
// machine id itself never leaves the machine and other programs cannot correlate it with ours.
class DeviceIdentifier {
public:
    // Names this app in the hash. Not a secret: it only keeps our identifier apart from other
    // programs' identifiers of the same machine.
    static constexpr std::string_view kAppKey = "marigolds.device-identifier.v1";

    // 64 lowercase hex digits: BLAKE2b-256 of the machine id, keyed with `appKey`.
    static std::string Derive(std::string_view machineId, std::string_view appKey = kAppKey);

    // Reads the machine id from `path` (its first line, surrounding blanks removed).
    // Empty when the file is missing or empty.
    static std::optional<std::string> ReadMachineId(const std::string& path);

    // The identifier of this machine, from /etc/machine-id or else /var/lib/dbus/machine-id.
    // Empty when neither can be read.
    static std::optional<std::string> OfThisMachine();
};

} // namespace engine
