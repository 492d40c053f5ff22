/*
 * Checks how the demo section of a JSON configuration turns into a DemoConfig: what is taken over,
 * what keeps its default and which message a refused value gives. The first two tests pass their
 * text through Load, so the real loader reads a real file. The last one builds the server options
 * directly and asks them for their refusal.
 */
#include "server/assembly/ReferenceServer.h"
#include "server/core/ServerConfig.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Loads `text` as a configuration file, which is gone again afterwards.
realtime::Expected<server::ServerConfig, std::string> Load(const std::string& text) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("marigolds-demo-config-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so the text is flushed and closed at the end of this statement,
    // before the loader opens the file.
    std::ofstream(file) << text;
    auto loaded = server::LoadServerConfig(file);
    std::filesystem::remove(file);
    return loaded;
}

TEST(DemoConfig, TheSizesComeFromTheConfigurationFileAndKeepTheirDefaultsElsewhere) {
    // A bankChips of 0 is the lowest value allowed, and shows that a written zero is not mistaken
    // for a missing key.
    auto config = Load(R"({"demo": {"clubName": "Riverside", "bankChips": 0, "noLimitBoot": 75}})");
    ASSERT_TRUE(config) << config.error();
    const server::DemoConfig defaults;
    EXPECT_EQ(config->demo.clubName, "Riverside");
    EXPECT_EQ(config->demo.bankChips, 0);
    EXPECT_EQ(config->demo.noLimitBoot, 75);
    EXPECT_EQ(config->demo.memberChips, defaults.memberChips);
    EXPECT_EQ(config->demo.classicBoot, defaults.classicBoot);
    EXPECT_EQ(config->demo.variationBoot, defaults.variationBoot);
    // A bank that covers many newcomers, and boots a newcomer can play.
    EXPECT_GE(defaults.bankChips, 100 * defaults.memberChips);
    for (const auto boot : {defaults.classicBoot, defaults.noLimitBoot, defaults.variationBoot}) {
        EXPECT_GE(defaults.memberChips, 10 * boot);
    }
}

TEST(DemoConfig, SizesOutOfRangeAndUnknownKeysAreRefused) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"demo": {"bank": 10}})", "unknown key \"bank\" in demo"},
        {R"({"demo": 5})", "demo must be an object"},
        {R"({"demo": {"clubName": ""}})", "demo clubName must not be empty"},
        {R"({"demo": {"bankChips": -1}})", "demo bankChips must be from 0 to 10000000000 chips"},
        {R"({"demo": {"memberChips": 10000000001}})",
         "demo memberChips must be from 0 to 10000000000 chips"},
        {R"({"demo": {"classicBoot": 0}})", "demo classicBoot must be from 1 to 10000000000 chips"},
        {R"({"demo": {"variationBoot": 2.5}})", "variationBoot must be a whole number"},
    };
    // The expected words may stand anywhere in the message, so text around them does not matter.
    for (const auto& [text, expected] : bad) {
        SCOPED_TRACE(text);
        auto loaded = Load(text);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().find(expected), std::string::npos) << loaded.error();
    }
}

TEST(DemoConfig, TheDemoWithoutSignInIsRefused) {
    server::ReferenceServerOptions options;
    options.demo = true;
    options.signIn.reset();
    EXPECT_EQ(options.Refusal(), "the demo club needs the sign-in, which these options leave out");
}

} // namespace
