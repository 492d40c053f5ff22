/*
 * Lays a JSON configuration file over a set of base values and supplies the default zones and data
 * folder. LoadServerConfig checks the key names of a section, then reads each value into its own
 * copy of the base, so a key that is absent keeps the value it had. The helpers throw on a bad
 * value, and LoadServerConfig turns that into a returned error naming the file, so the caller
 * never gets a half-read configuration.
 */
#include "server/core/ServerConfig.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

namespace server {
namespace {

using nlohmann::json;

// Read passes over absent keys in silence, so without this check a misspelt key would simply have
// no effect. The names here must be kept in step with the reads that follow each call.
void CheckKeys(const json& object, std::initializer_list<std::string_view> known,
               const std::string& where) {
    for (const auto& [name, value] : object.items()) {
        bool found = false;
        for (auto k : known) {
            found = found || k == name;
        }
        if (!found) {
            throw std::runtime_error("unknown key \"" + name + "\" in " + where);
        }
    }
}

// A number cut down to fit would configure something else than what was written.
template <class T> bool FitsIn(const json& value) {
    using Limits = std::numeric_limits<T>;
    // The parser stores non-negative numbers as unsigned. They are compared as such, since one
    // above the int64 maximum would turn negative in the signed path below. For a 16-bit unsigned
    // T, 70000 is more than 65535 and is refused.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
    }
    // The cmp functions compare by value. With a plain >= and a 64-bit unsigned T, -1 would first
    // become the largest number and pass as not below 0.
    const auto number = value.get<std::int64_t>();
    return std::cmp_greater_equal(number, Limits::min()) &&
           std::cmp_less_equal(number, Limits::max());
}

// Leaves `out` alone when the key is absent and assigns it only after the checks pass. A key that
// is present with null is not absent: it fails the type check.
template <class T> void Read(const json& object, const char* name, T& out) {
    if (!object.contains(name)) {
        return;
    }
    const json& value = object.at(name);
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // The JSON library would read true as 1.
        if (!value.is_number()) {
            throw std::runtime_error(std::string(name) + ": type must be number, but is " +
                                     value.type_name());
        }
        // A number written as 2.0 is a floating-point value to the library and is refused too.
        // FitsIn relies on this test coming first, as it reads integers only.
        if (!value.is_number_integer() || !FitsIn<T>(value)) {
            throw std::runtime_error(std::string(name) + " must be a whole number from " +
                                     std::to_string(std::numeric_limits<T>::min()) + " to " +
                                     std::to_string(std::numeric_limits<T>::max()));
        }
    }
    out = value.get<T>();
}

// A section or list of another kind would be read as something else, or as nothing.
const json& List(const json& value, const std::string& what) {
    if (!value.is_array()) {
        throw std::runtime_error(what + " must be a list");
    }
    // Refers to the caller's value, not a copy, so a loop over the result is valid as long as the
    // parsed document lives.
    return value;
}

// A time limit of zero or less would close every connection at once.
void ReadMillis(const json& object, const char* name, std::chrono::milliseconds& out) {
    // Starts from the present value, so with the key absent the check below tests the base value
    // instead.
    std::int64_t millis = out.count();
    Read(object, name, millis);
    if (millis < 1) {
        throw std::runtime_error(std::string(name) + " must be at least 1");
    }
    out = std::chrono::milliseconds(millis);
}

// Whole chips from `least` up to the most one movement of the ledger carries.
void ReadChips(const json& object, const char* name, std::int64_t least, std::int64_t& out) {
    constexpr std::int64_t kMost = 10'000'000'000;
    Read(object, name, out);
    // Both ends are allowed: with `least` 1, 0 is refused, 10000000000 passes and 10000000001 does
    // not. A default left in place is tested as well.
    if (out < least || out > kMost) {
        throw std::runtime_error("demo " + std::string(name) + " must be from " +
                                 std::to_string(least) + " to " + std::to_string(kMost) + " chips");
    }
}

DemoConfig ReadDemo(const json& object, DemoConfig demo) {
    // CheckKeys would let null or an empty list through, as neither has a key to reject, and every
    // read would then find nothing.
    if (!object.is_object()) {
        throw std::runtime_error("demo must be an object");
    }
    CheckKeys(object,
              {"clubName", "bankChips", "memberChips", "classicBoot", "noLimitBoot",
               "variationBoot", "approveChipRequestsUpTo"},
              "demo");
    Read(object, "clubName", demo.clubName);
    if (demo.clubName.empty()) {
        throw std::runtime_error("demo clubName must not be empty");
    }
    ReadChips(object, "bankChips", 0, demo.bankChips);
    ReadChips(object, "memberChips", 0, demo.memberChips);
    // A boot must be at least 1, while the bank, the members' chips and the approval limit may be
    // 0.
    ReadChips(object, "classicBoot", 1, demo.classicBoot);
    ReadChips(object, "noLimitBoot", 1, demo.noLimitBoot);
    ReadChips(object, "variationBoot", 1, demo.variationBoot);
    ReadChips(object, "approveChipRequestsUpTo", 0, demo.approveChipRequestsUpTo);
    return demo;
}

// The name is the one required key: at() throws without it. The others fall back to the defaults
// of RoomSettings.
RoomSettings ReadRoom(const json& object) {
    CheckKeys(object, {"name", "group", "isGame", "password", "maxUsers", "maxSpectators"},
              "a room");
    RoomSettings room;
    room.name = object.at("name").get<std::string>();
    Read(object, "group", room.group);
    Read(object, "isGame", room.isGame);
    Read(object, "password", room.password);
    Read(object, "maxUsers", room.maxUsers);
    Read(object, "maxSpectators", room.maxSpectators);
    return room;
}

} // namespace

std::vector<ZoneConfig> ServerConfig::DefaultZones() {
    RoomSettings lobby;
    lobby.name = "Lobby";
    lobby.group = "lobby";
    lobby.maxUsers = 100000;
    RoomSettings rummy;
    rummy.name = "Dummy";
    rummy.group = "rummy";
    rummy.isGame = true;
    rummy.maxUsers = 6;
    rummy.maxSpectators = 100;
    // The lobby is copied into the first and the last zone, so the two share no state.
    return {{"cardroomZone", {lobby}}, {"RummyZone", {rummy}}, {"CorvaneZone", {lobby}}};
}

// An empty variable counts as unset. XDG_DATA_HOME=/data gives /data/marigolds-server; with
// neither variable set the path is relative to the working directory. Nothing is created here.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "marigolds-server";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" /
           "marigolds-server";
}

realtime::Expected<ServerConfig, std::string> LoadServerConfig(const std::filesystem::path& file,
                                                               ServerConfig base) {
    std::ifstream in(file);
    if (!in) {
        return realtime::MakeUnexpected("cannot read " + file.string());
    }
    try {
        const json root = json::parse(in);
        if (!root.is_object()) {
            throw std::runtime_error("the configuration must be a JSON object");
        }
        CheckKeys(root,
                  {"host", "port", "dataDir", "maxFrameBytes", "silenceTimeoutMs",
                   "handshakeTimeoutMs", "frameTimeoutMs", "loginTimeoutMs", "maxSendQueueBytes",
                   "maxConnections", "maxConnectionsPerAddress", "maxUnauthenticatedPerAddress",
                   "ioThreads", "zones", "tls", "demo"},
                  "the configuration");
        Read(root, "host", base.host);
        Read(root, "port", base.port);
        if (root.contains("dataDir")) {
            base.dataDir = root.at("dataDir").get<std::string>();
        }
        Read(root, "maxFrameBytes", base.maxFrameBytes);
        ReadMillis(root, "silenceTimeoutMs", base.silenceTimeout);
        ReadMillis(root, "handshakeTimeoutMs", base.handshakeTimeout);
        ReadMillis(root, "frameTimeoutMs", base.frameTimeout);
        ReadMillis(root, "loginTimeoutMs", base.loginTimeout);
        Read(root, "maxSendQueueBytes", base.maxSendQueueBytes);
        Read(root, "maxConnections", base.maxConnections);
        Read(root, "maxConnectionsPerAddress", base.maxConnectionsPerAddress);
        Read(root, "maxUnauthenticatedPerAddress", base.maxUnauthenticatedPerAddress);
        Read(root, "ioThreads", base.ioThreads);
        if (root.contains("tls")) {
            const json& tls = root.at("tls");
            CheckKeys(tls, {"mode", "certificate", "key"}, "tls");
            // Unlike the other keys, a missing mode does not keep the base's: a tls section that
            // names only its files sets the mode to auto.
            const std::string mode = tls.value("mode", std::string("auto"));
            if (mode != "auto" && mode != "on" && mode != "off") {
                throw std::runtime_error("tls mode must be auto, on or off");
            }
            base.tls.mode = mode == "on"    ? realtime::TlsMode::On
                            : mode == "off" ? realtime::TlsMode::Off
                                            : realtime::TlsMode::Auto;
            if (tls.contains("certificate")) {
                base.tls.certificateFile = tls.at("certificate").get<std::string>();
            }
            if (tls.contains("key")) {
                base.tls.keyFile = tls.at("key").get<std::string>();
            }
        }
        if (root.contains("demo")) {
            // The base's demo is moved out, which is harmless if ReadDemo throws, because the
            // whole base is then dropped.
            base.demo = ReadDemo(root.at("demo"), std::move(base.demo));
        }
        if (root.contains("zones")) {
            // A list in the file replaces the base zones and is not merged with them: an empty
            // list leaves no zones, an absent key keeps them all.
            base.zones.clear();
            for (const auto& zone : List(root.at("zones"), "zones")) {
                CheckKeys(zone, {"name", "rooms"}, "a zone");
                ZoneConfig config{zone.at("name").get<std::string>(), {}};
                if (zone.contains("rooms")) {
                    for (const auto& room : List(zone.at("rooms"), "rooms")) {
                        config.rooms.push_back(ReadRoom(room));
                    }
                }
                base.zones.push_back(std::move(config));
            }
        }
    } catch (const std::exception& error) {
        // Catches the JSON library's parse and type errors as well as those thrown by the helpers
        // above.
        return realtime::MakeUnexpected(file.string() + ": " + error.what());
    }
    // Read accepts a negative number that fits the type, so the sign is tested here, for a value
    // that came with the base too.
    if (base.ioThreads < 0) {
        return realtime::MakeUnexpected(file.string() +
                                        ": ioThreads must be 0 (one per core) or more");
    }
    return base;
}

} // namespace server
