/*
 * Turns the command line into checked settings, or into an exit code that tells the caller to
 * stop. CLI11 splits the arguments and fills the plain options directly, while the server address,
 * size and time arrive as text and go through strict parsers here. Checks run in a fixed order and
 * the first failure ends parsing, so the user sees one sentence about one mistake. The parsers
 * accept a value only when its whole text fits the form.
 */
#include "AppOptions.h"

#include "engine/device/FixedLocationService.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

namespace app {

const char* AppVersion() {
    return MARIGOLDS_VERSION;
}

// The bracketed form lets an IPv6 host hold colons of its own: in "[::1]:9933" the "]:" is found
// at index 4, giving host "::1" and port "9933".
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
        // A second colon means a bare IPv6 address such as "::1:9933", where host and port cannot
        // be told apart, so it is refused rather than split at a guess.
        if (colon == std::string::npos || text.find(':') != colon)
            return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // std::from_chars stops quietly at the first non-digit, so the end check is what refuses
    // "80x". The range is tested before the narrowing to 16 bits, which would otherwise turn 65537
    // into port 1.
    if (host.empty() || port.empty() || ec != std::errc{} || end != port.data() + port.size() ||
        value == 0 || value > 65535)
        return std::nullopt;
    return ServerAddress{host, std::uint16_t(value)};
}

// Puts the brackets back around a host with colons, so the result can be read by Parse again.
std::string ServerAddress::ToString() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

namespace {

// Bad usage, the usual exit code of command-line tools for it.
constexpr int kUsageExitCode = 2;

// The one sentence that says what is wrong with the command line.
std::string Sentence(const CLI::ParseError& e) {
    std::string what = e.what();
    // Cutting at the first space leaves "--seconds:", and dropping the colon gives "--seconds
    // needs a value".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // CLI11 says "--seconds: 1 required TEXT missing".
        what = what.substr(0, what.find(' '));
        if (what.ends_with(':'))
            what.pop_back();
        return what + " needs a value";
    }
    return what;
}

} // namespace

// Splits at the first 'x', so "1280x720x2" leaves "720x2" as the height, which fails as a number.
// Both limits are inclusive.
std::optional<FrameSize> FrameSize::Parse(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    // Succeeds only if the digits fill the whole text and fit an int. A negative number passes
    // here and is refused by the minimum below.
    auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    const auto width = number(std::string_view(text).substr(0, x));
    const auto height = number(std::string_view(text).substr(x + 1));
    if (!width || !height || *width < kMinWidth || *height < kMinHeight || *width > kMax ||
        *height > kMax)
        return std::nullopt;
    return FrameSize{*width, *height};
}

AppOptions::Parsed AppOptions::Parse(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err) {
    CLI::App cli{"Marigolds: Teen Patti and Rummy tables of your clubs.", "marigolds"};
    // CLI11 holds references to these variables and writes to them during parse, so they must
    // outlive that call and mean nothing before it. The three strings stay empty when their option
    // is not given.
    AppOptions options;
    std::string server;
    std::string seconds;
    std::string size;
    cli.add_option("--server", server,
                   "Game server as HOST:PORT (default: start the local server in-process)");
    cli.add_flag("--headless", options.headless, "Run without a window, drawing off-screen");
    cli.add_option("--size", size,
                   "Window (or off-screen) size as WIDTHxHEIGHT (default 1280x720; a window "
                   "is made smaller to fit the screen)");
    cli.add_option("--seconds", seconds, "Stop after S seconds of game time");
    cli.add_option("--screenshot", options.screenshot,
                   "Save the last frame to FILE.png before stopping");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for downloaded and saved files (screenshots go to its Screenshots "
                   "folder)");
    cli.add_option("--config-dir", options.configDir, "Folder of the settings store");
    cli.add_option("--location", options.location,
                   "Device position as LAT,LON in decimal degrees (default: the setting "
                   "\"location\")");
    cli.add_option("--ca-file", options.caFile,
                   "PEM file of the authority that signs the game server's TLS certificate "
                   "(default: the system's store)");
    cli.add_option("--record", options.recordFile,
                   "Write every message to and from the server to FILE, with times and the "
                   "secrets masked (docs/recording.md)");
    cli.add_option("--replay", options.replayFile,
                   "Play the server's side of a recording (--record) back into the client, "
                   "with no server; with --headless, --seconds and --screenshot it reproduces "
                   "the screen");
    cli.set_version_flag("--version", std::string("marigolds ") + AppVersion());
    // Left over, in the order given, so the first stray one is named.
    cli.allow_extras();

    // Prints the sentence and yields a result without options, which is how the caller knows not
    // to run.
    const auto usage = [&err](const std::string& sentence) {
        err << "marigolds: " << sentence << "\n";
        return Parsed{std::nullopt, kUsageExitCode};
    };
    // CLI11's vector overload takes the arguments last to first. Reversing puts the program name
    // at the back, where pop_back drops it: {marigolds, --size, 800x600} becomes {800x600,
    // --size}. An empty list has no name to drop.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty())
        reversed.pop_back();
    // Help and version requests are exceptions derived from ParseError, so their handlers must
    // come before the general one, or asking for help would be reported as bad usage.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, cli.exit(e, out, err)};
    } catch (const CLI::CallForAllHelp& e) {
        return {std::nullopt, cli.exit(e, out, err)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, cli.exit(e, out, err)};
    } catch (const CLI::ParseError& e) {
        return usage(Sentence(e));
    }
    // Stray arguments do not throw once extras are allowed, so they have to be looked for here. A
    // mistyped option is named as it is, a loose word in quotes.
    if (const std::vector<std::string> extras = cli.remaining(); !extras.empty()) {
        const std::string& first = extras.front();
        return usage((first.starts_with("-") ? first : "\"" + first + "\"") +
                     " is not an option of marigolds (see marigolds --help)");
    }
    if (!server.empty()) {
        options.server = ServerAddress::Parse(server);
        if (!options.server)
            return usage("--server must be HOST:PORT with a port between 1 and 65535, not \"" +
                         server + "\"");
    }
    if (!seconds.empty()) {
        double value = -1;
        const auto [end, ec] =
            std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
        // Written as !(value >= 0) so that NaN, which std::from_chars accepts as text, fails too;
        // isfinite refuses "inf". Zero is allowed.
        if (ec != std::errc{} || end != seconds.data() + seconds.size() || !(value >= 0) ||
            !std::isfinite(value))
            return usage("--seconds must be a number of seconds, 0 or more, not \"" + seconds +
                         "\"");
        options.seconds = value;
    }
    if (!size.empty()) {
        const auto parsed = FrameSize::Parse(size);
        if (!parsed)
            return usage(
                "--size must be WIDTHxHEIGHT from " + std::to_string(FrameSize::kMinWidth) + "x" +
                std::to_string(FrameSize::kMinHeight) + " to " + std::to_string(FrameSize::kMax) +
                "x" + std::to_string(FrameSize::kMax) + ", not \"" + size + "\"");
        options.size = *parsed;
    }
    // Only checks the form; the text itself stays in the options and is parsed again when the
    // location service is set up.
    if (!options.location.empty() && !engine::FixedLocationService::Parse(options.location))
        return usage("--location must be LAT,LON in decimal degrees, not \"" + options.location +
                     "\"");
    if (!options.caFile.empty()) {
        // With an error code the call does not throw, so an unreadable path is reported like a
        // missing file. The contents are not looked at here.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.caFile, ec))
            return usage("--ca-file must name an existing PEM file, and \"" + options.caFile +
                         "\" is none");
    }
    if (!options.replayFile.empty()) {
        // Tested before the file itself, so a conflicting combination is reported even when the
        // recording does not exist.
        if (!options.recordFile.empty() || options.server)
            return usage("--replay plays a recording in place of a server: it goes with neither "
                         "--record nor --server");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.replayFile, ec))
            return usage("--replay must name a recording made with --record, and \"" +
                         options.replayFile + "\" is no file");
    }
    return {options, 0};
}

} // namespace app
