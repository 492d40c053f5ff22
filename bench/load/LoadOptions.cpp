/*
 * Reads the command line into a LoadOptions, in one pass from left to right. An option that takes
 * a value pulls it from argv through the loop's own index, so the loop goes on after the value.
 * The first bad argument ends the pass with an error text, and nullopt means success. Fields are
 * written as they are read, so after an error the struct may be partly changed. The warm-up is
 * fitted to the run length after the loop, when both are final.
 */
#include "LoadOptions.h"

#include <charconv>
#include <string_view>

namespace load {

namespace {

// The whole text has to be a number: "12x" is refused because parsing stops before its end, though
// 12 is already in `value` by then. Empty text, a leading "+" or space, and numbers too big for
// int fail too.
bool ToInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

const char* Usage() {
    return "usage: bench_load [--players N] [--seconds S] [--soak] [--rummy-percent P]\n"
           "                  [--persons-per-table N] [--club-size N] [--think MIN_MS MAX_MS]\n"
           "                  [--warm-up S] [--sample S] [--loaders N] [--network-threads N]\n"
           "                  [--server PATH] [--address HOST:PORT [--server-pid PID]\n"
           "                  [--server-data DIR]] [--keep-data] [--seed N]\n";
}

std::optional<std::string> ParseOptions(int argc, char** argv, LoadOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        auto text = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                return std::nullopt;
            }
            // Moves the loop's `i` as well, so the value isn't taken for an option name next time
            // round.
            return std::string_view(argv[++i]);
        };
        auto number = [&](int& into, int least) -> std::optional<std::string> {
            const auto value = text();
            // The tests run in this order so that `into` is compared only after a successful
            // parse.
            if (!value || !ToInt(*value, into) || into < least) {
                return std::string(name) + " takes a whole number of at least " +
                       std::to_string(least);
            }
            return std::nullopt;
        };
        std::optional<std::string> error;
        int percent = 0;
        int seed = 0;
        if (name == "--players") {
            error = number(options.players, 1);
        } else if (name == "--seconds") {
            error = number(options.seconds, 1);
        } else if (name == "--soak") {
            // A preset that sits in the same pass, so order counts: "--soak --seconds 600" runs
            // 600 seconds, "--seconds 600 --soak" runs 1800.
            options.seconds = 1800;
            options.warmUpSeconds = 300;
            options.sampleSeconds = 30;
        } else if (name == "--rummy-percent") {
            // The assignment is meant: the upper limit is tested only when number() gave no error,
            // which keeps its message. 30 becomes a share of 0.3.
            if (!(error = number(percent, 0)) && percent > 100) {
                error = "--rummy-percent takes 0 to 100";
            }
            options.rummyShare = percent / 100.0;
        } else if (name == "--persons-per-table") {
            if (!(error = number(options.personsPerTable, 1)) && options.personsPerTable > 5) {
                error = "--persons-per-table takes 1 to 5 (a table has at most 6 seats)";
            }
        } else if (name == "--club-size") {
            error = number(options.clubSize, 2);
        } else if (name == "--think") {
            error = number(options.thinkMinMs, 0);
            if (!error) {
                // The first number is the least allowed for the second, so the range can't be
                // reversed: "--think 500 300" is refused.
                error = number(options.thinkMaxMs, options.thinkMinMs);
            }
        } else if (name == "--warm-up") {
            error = number(options.warmUpSeconds, 0);
        } else if (name == "--sample") {
            error = number(options.sampleSeconds, 1);
        } else if (name == "--loaders") {
            error = number(options.loaders, 1);
        } else if (name == "--network-threads") {
            error = number(options.networkThreads, 1);
        } else if (name == "--server") {
            const auto value = text();
            error = value ? std::nullopt : std::optional<std::string>("--server takes a path");
            options.serverBinary = value.value_or("");
        } else if (name == "--address") {
            const auto value = text();
            // Only the presence of a colon is checked here, not the host or the port.
            error = value && value->find(':') != std::string_view::npos
                        ? std::nullopt
                        : std::optional<std::string>("--address takes HOST:PORT");
            options.address = value.value_or("");
        } else if (name == "--server-pid") {
            error = number(options.serverPid, 1);
        } else if (name == "--server-data") {
            const auto value = text();
            error = value ? std::nullopt : std::optional<std::string>("--server-data takes a path");
            options.serverDataDir = value.value_or("");
        } else if (name == "--keep-data") {
            options.keepData = true;
        } else if (name == "--seed") {
            error = number(seed, 0);
            options.seed = static_cast<unsigned>(seed);
        } else {
            error = "unknown option " + std::string(name);
        }
        if (error) {
            return error;
        }
    }
    // With --seconds 40 and a warm-up of 60, the warm-up becomes 10. For runs under 4 seconds the
    // division gives 0.
    if (options.warmUpSeconds >= options.seconds) {
        options.warmUpSeconds = options.seconds / 4;
    }
    return std::nullopt;
}

} // namespace load
