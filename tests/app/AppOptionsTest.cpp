/*
 * Checks how the command line becomes an AppOptions, or a message and an exit code. Most tests go
 * through the local Parse, which captures both output streams, so nothing is printed and no app
 * starts. Server addresses are also parsed on their own, and the last test goes through RunApp to
 * see the exit code come out of the program's entry.
 */
#include "AppOptions.h"

#include "App.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace app {
namespace {

// Puts the program's name in front, as in a real argv, so tests list just the arguments. The
// captured texts are handed over only where a caller passes a string for them.
AppOptions::Parsed Parse(std::vector<std::string> args, std::string* out = nullptr,
                         std::string* err = nullptr) {
    args.insert(args.begin(), "marigolds");
    std::ostringstream o, e;
    auto parsed = AppOptions::Parse(args, o, e);
    if (out)
        *out = o.str();
    if (err)
        *err = e.str();
    return parsed;
}

TEST(AppOptionsTest, NoArgumentsMeansWindowAndEmbeddedServer) {
    auto parsed = Parse({});
    ASSERT_TRUE(parsed.options);
    EXPECT_FALSE(parsed.options->server);
    EXPECT_FALSE(parsed.options->headless);
    EXPECT_FALSE(parsed.options->seconds);
}

TEST(AppOptionsTest, EveryOptionIsRead) {
    // The file for --ca-file has to exist, as a missing one is refused further down; /etc/hostname
    // is a file commonly present on Linux.
    auto parsed =
        Parse({"--server", "example.org:9933", "--headless", "--seconds", "2.5", "--screenshot",
               "a.png", "--data-dir", "/d", "--config-dir", "/c", "--ca-file", "/etc/hostname"});
    ASSERT_TRUE(parsed.options);
    const AppOptions& o = *parsed.options;
    EXPECT_EQ(o.server->host, "example.org");
    EXPECT_EQ(o.server->port, 9933);
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.configDir, "/c");
    EXPECT_EQ(o.caFile, "/etc/hostname");
}

TEST(AppOptionsTest, ARecordingIsMadeOrPlayedBack) {
    auto record = Parse({"--record", "/tmp/hand.recording", "--server", "example.org:9933"});
    ASSERT_TRUE(record.options);
    EXPECT_EQ(record.options->recordFile, "/tmp/hand.recording");
    EXPECT_TRUE(record.options->replayFile.empty());
    auto replay = Parse({"--replay", "/etc/hostname", "--headless"});
    ASSERT_TRUE(replay.options);
    EXPECT_EQ(replay.options->replayFile, "/etc/hostname");
    EXPECT_FALSE(replay.options->server);
}

TEST(AppOptionsTest, ServerAddresses) {
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    // A null host marks text that must be refused. Ports 1 and 65535 are the accepted ends, with 0
    // and 65536 just outside. An IPv6 host needs brackets, so "[::1]:1" gives "::1", while "a:b:1"
    // is refused for its extra colon.
    for (const Case& c :
         {Case{"127.0.0.1:9933", "127.0.0.1", 9933}, Case{"[::1]:1", "::1", 1},
          Case{"host:65535", "host", 65535}, Case{"host", nullptr, 0}, Case{":9933", nullptr, 0},
          Case{"host:0", nullptr, 0}, Case{"host:65536", nullptr, 0}, Case{"host:99x", nullptr, 0},
          Case{"a:b:1", nullptr, 0}, Case{"[::1]9933", nullptr, 0}}) {
        SCOPED_TRACE(c.text);
        auto address = ServerAddress::Parse(c.text);
        ASSERT_EQ(address.has_value(), c.host != nullptr);
        if (address) {
            EXPECT_EQ(address->host, c.host);
            EXPECT_EQ(address->port, c.port);
            // Written out and parsed again, the host must be the same, so ToString has to put the
            // brackets back around "::1".
            EXPECT_EQ(ServerAddress::Parse(address->ToString())->host, c.host);
        }
    }
}

TEST(AppOptionsTest, BadArgumentsStopWithAMessageAndHelpAndVersionStopCleanly) {
    struct Case {
        std::vector<std::string> args;
        bool fails;
        const char* says;
    };
    // Each `says` is a part of the expected text. The cases that combine --replay with another
    // option name a file that exists, so the refusal comes from the combination and not from a
    // missing recording.
    for (const Case& c :
         {Case{{"--server", "nowhere"}, true, "HOST:PORT"},
          Case{{"--server", "host:70000"},
               true,
               "--server must be HOST:PORT with a port between 1 and 65535"},
          Case{{"--seconds", "-1"}, true, "--seconds must be a number of seconds, 0 or more"},
          Case{{"--seconds", "soon"}, true, "not \"soon\""},
          Case{{"--seconds"}, true, "--seconds needs a value"},
          Case{{"--frobnicate"}, true, "--frobnicate is not an option of marigolds"},
          Case{{"--location", "north"}, true, "--location must be LAT,LON"},
          Case{{"--ca-file", "/nonexistent/ca.pem"}, true, "--ca-file"},
          Case{{"--replay", "/nonexistent/hand.recording"}, true, "--replay must name a recording"},
          Case{{"--replay", "/etc/hostname", "--record", "/tmp/r"}, true, "neither --record"},
          Case{{"--replay", "/etc/hostname", "--server", "h:1"}, true, "nor --server"},
          Case{{"--record"}, true, "--record needs a value"},
          Case{{"--help"}, false, "--screenshot"}, Case{{"--version"}, false, AppVersion()}}) {
        SCOPED_TRACE(c.args.front());
        std::string out, err;
        auto parsed = Parse(c.args, &out, &err);
        // Help and version give no options either, so a caller tells them from a mistake by the
        // exit code, which is 0 for them.
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode != 0, c.fails);
        // Both streams are searched together, as the table does not say which one a text goes to.
        // For a failure, the checks below then require that standard output is empty.
        EXPECT_NE((out + err).find(c.says), std::string::npos) << out << err;
        if (c.fails) {
            EXPECT_EQ(parsed.exitCode, 2) << "the usual code for bad usage";
            EXPECT_TRUE(out.empty());
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one sentence: " << err;
            EXPECT_TRUE(err.starts_with("marigolds: ")) << err;
        }
    }
}

TEST(AppOptionsTest, TheProgramExitsWithTwoOnABadCommandLine) {
    std::string program = "marigolds", option = "--seconds", value = "x";
    // argv needs writable characters, so the strings are locals that outlive the call. The count
    // of 3 leaves out the closing null.
    char* argv[] = {program.data(), option.data(), value.data(), nullptr};
    EXPECT_EQ(RunApp(3, argv), 2);
}

} // namespace
} // namespace app
