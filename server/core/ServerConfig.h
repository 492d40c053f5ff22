#pragma once

#include "realtime/Expected.h"
#include "realtime/Frame.h"
#include "realtime/TlsContext.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// A room as it is created: from the configuration at start-up or by an extension.
struct RoomSettings {
    std::string name;
    std::string group = "default";
    bool isGame = false;
    std::string password;
    // Players in a game room; users in any other room.
    std::int32_t maxUsers = 100;
    std::int32_t maxSpectators = 0;
    // Removed as soon as its last user leaves.
    bool autoRemove = false;
    // What the room is to the extension of its group, as its maker wrote it (a club table's
    // settings as JSON); never sent to clients.
    std::string record;
};

struct ZoneConfig {
    std::string name;
    std::vector<RoomSettings> rooms;
};

using LogSink = std::function<void(std::string_view line)>;

// Auto: TLS unless the server listens on a loopback address. With no files given, a
// self-signed development pair is made once in the data folder ("tls/server.crt", ".key").
struct ServerTlsConfig {
    realtime::TlsMode mode = realtime::TlsMode::Auto;
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
};

// The server's HTTP side as HandshakeOk announces it, so that a client finds the probe and
// the language packs next to the game server whatever port they are on.
struct WebSide {
    std::uint16_t port = 0;
    bool https = false;
};

// The demo club's size, in whole chips. Made only where the server is started with the demo on
// (server/demo).
struct DemoConfig {
    std::string clubName = "Marigolds Demo Club";
    // Minted once into the club's bank when the club is made.
    std::int64_t bankChips = 1000000;
    // What each member gets from the bank when he joins.
    std::int64_t memberChips = 2000;
    std::int64_t classicBoot = 10;
    std::int64_t noLimitBoot = 50;
    std::int64_t variationBoot = 20;
    // A club manager's chip request of at most this many chips is approved at once, so that a
    // new manager can try his bank; larger ones wait for the administrator. 0: none at once.
    std::int64_t approveChipRequestsUpTo = 100000;
};

struct ServerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 9933;
    std::filesystem::path dataDir;
    std::size_t maxFrameBytes = realtime::kDefaultMaxFrameBytes;
    std::chrono::milliseconds silenceTimeout{15000};
    std::chrono::milliseconds handshakeTimeout{5000};
    // A frame whose first byte has come must be complete within this.
    std::chrono::milliseconds frameTimeout{10000};
    // A connection not logged into a zone this long after its handshake is closed.
    std::chrono::milliseconds loginTimeout{60000};
    std::size_t maxSendQueueBytes = 4 * 1024 * 1024;
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerAddress = 256;
    // Of those, the connections that have not proved a name (User::authenticated()).
    std::size_t maxUnauthenticatedPerAddress = 16;
    // Threads for the network and the logic strand; 0: one per core.
    int ioThreads = 0;
    std::vector<ZoneConfig> zones = DefaultZones();
    ServerTlsConfig tls;
    DemoConfig demo;
    // Announced in the handshake; none: not announced. Set by whoever starts the HTTP side
    // (server/assembly), not read from the configuration file.
    std::optional<WebSide> webSide;
    // Where log lines go; null: standard error.
    LogSink log;

    static std::vector<ZoneConfig> DefaultZones();
};

// $XDG_DATA_HOME/marigolds-server, else ~/.local/share/marigolds-server.
std::filesystem::path DefaultDataDir();

// Reads a JSON configuration over `base`; unknown keys and wrong types are errors.
realtime::Expected<ServerConfig, std::string> LoadServerConfig(const std::filesystem::path& file,
                                                               ServerConfig base = {});

} // namespace server
