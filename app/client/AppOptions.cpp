#include "AppOptions.h"

#include "engine/device/FixedLocationService.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

namespace app {

const char* AppVersion() {
    return MARIGOLDS_VERSION;
}

std::optional<ServerAddress> ServerAddress::Parse(const std::string& text) {
    std::string host;
    std::string port;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("]:");
        if (close == std::string::npos)
            return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos || text.find(':') != colon)
            return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (host.empty() || port.empty() || ec != std::errc{} || end != port.data() + port.size() ||
        value == 0 || value > 65535)
        return std::nullopt;
    return ServerAddress{host, std::uint16_t(value)};
}

std::string ServerAddress::ToString() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

AppOptions::Parsed AppOptions::Parse(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err) {
    CLI::App cli{"Marigolds: Teen Patti and Rummy tables of your clubs.", "marigolds"};
    AppOptions options;
    std::string server;
    double seconds = 0;
    cli.add_option("--server", server,
                   "Game server as HOST:PORT (default: start the local server in-process)");
    cli.add_flag("--headless", options.headless, "Run without a window, drawing off-screen");
    auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
                              ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot,
                   "Save the last frame to FILE.png before stopping");
    cli.add_option("--data-dir", options.dataDir, "Folder for downloaded and saved files");
    cli.add_option("--config-dir", options.configDir, "Folder of the settings store");
    cli.add_option("--location", options.location,
                   "Device position as LAT,LON in decimal degrees (default: the setting "
                   "\"location\")");
    cli.add_option("--ca-file", options.caFile,
                   "PEM file of the authority that signs the game server's TLS certificate "
                   "(default: the system's store)")
        ->check(CLI::ExistingFile);
    cli.set_version_flag("--version", std::string("marigolds ") + AppVersion());

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty())
        reversed.pop_back();
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, cli.exit(e, out, err)};
    }
    if (!server.empty()) {
        options.server = ServerAddress::Parse(server);
        if (!options.server) {
            err << "--server: expected HOST:PORT with a port from 1 to 65535, got \"" << server
                << "\"\n";
            return {std::nullopt, 2};
        }
    }
    if (!options.location.empty() && !engine::FixedLocationService::Parse(options.location)) {
        err << "--location: expected LAT,LON in decimal degrees, got \"" << options.location
            << "\"\n";
        return {std::nullopt, 2};
    }
    if (*secondsOption)
        options.seconds = seconds;
    return {options, 0};
}

} // namespace app
