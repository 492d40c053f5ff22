// Feeds arbitrary bytes to the server as its configuration file. An accepted file must say
// exactly what was read: every key of its documented kind and every value as written (no
// number cut down to fit). The configuration written out again must read back the same.
#include "fuzz/support/ScratchFile.h"
#include "server/core/ServerConfig.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

void Require(bool holds) {
    if (!holds)
        std::abort();
}

const char* ModeName(realtime::TlsMode mode) {
    return mode == realtime::TlsMode::On ? "on" : mode == realtime::TlsMode::Off ? "off" : "auto";
}

// The file that configures `config`, every key written.
json Written(const server::ServerConfig& config) {
    json zones = json::array();
    for (const auto& zone : config.zones) {
        json rooms = json::array();
        for (const auto& room : zone.rooms)
            rooms.push_back({{"name", room.name},
                             {"group", room.group},
                             {"isGame", room.isGame},
                             {"password", room.password},
                             {"maxUsers", room.maxUsers},
                             {"maxSpectators", room.maxSpectators}});
        zones.push_back({{"name", zone.name}, {"rooms", rooms}});
    }
    return {{"host", config.host},
            {"port", config.port},
            {"dataDir", config.dataDir.string()},
            {"maxFrameBytes", config.maxFrameBytes},
            {"silenceTimeoutMs", config.silenceTimeout.count()},
            {"handshakeTimeoutMs", config.handshakeTimeout.count()},
            {"maxSendQueueBytes", config.maxSendQueueBytes},
            {"maxConnections", config.maxConnections},
            {"maxConnectionsPerAddress", config.maxConnectionsPerAddress},
            {"ioThreads", config.ioThreads},
            {"zones", zones},
            {"tls",
             {{"mode", ModeName(config.tls.mode)},
              {"certificate", config.tls.certificateFile.string()},
              {"key", config.tls.keyFile.string()}}}};
}

// Everything `source` says, `read` says the same, of the same kind: objects key by key, lists
// item by item, whole numbers only where whole numbers were read.
void RequireSays(const json& source, const json& read) {
    Require(source.type() == read.type() ||
            (source.is_number_integer() && read.is_number_integer()));
    if (source.is_object()) {
        for (const auto& [key, value] : source.items()) {
            Require(read.contains(key));
            RequireSays(value, read.at(key));
        }
    } else if (source.is_array()) {
        Require(source.size() == read.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            RequireSays(source[i], read[i]);
    } else {
        Require(source == read);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzz::ScratchFolder() / "server.json";
    fuzz::WriteScratchFile(file, bytes);
    const auto loaded = server::LoadServerConfig(file);
    if (!loaded) {
        Require(!loaded.error().empty());
        return 0;
    }
    const json written = Written(*loaded);
    RequireSays(json::parse(bytes), written);

    fuzz::WriteScratchFile(file, written.dump());
    const auto again = server::LoadServerConfig(file);
    Require(again && Written(*again) == written);
    return 0;
}
