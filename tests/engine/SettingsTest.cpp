/*
 * Exercises the PlayerPrefs store together with the file behind it. Values are set in memory,
 * written by Save or by an engine shutdown, and read back after Reload or a restart, so a check
 * made after those steps speaks for the file and not for memory. Other tests write the file by
 * hand before the store first reads it, to see how damaged or out-of-range content is taken.
 */
#include "engine/settings/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

using namespace engine;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingsTest : public EngineFixture {
protected:
    std::filesystem::path file() const { return PlayerPrefs::filePath(); }
};

TEST_F(SettingsTest, ValuesSurviveASaveAndReload) {
    PlayerPrefs::SetInt("remeber", 1);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("username", "priya");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("remeber"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("username"), "priya");
    EXPECT_TRUE(PlayerPrefs::HasKey("username"));
}

TEST_F(SettingsTest, MissingKeyOrOtherKindGivesTheFallback) {
    PlayerPrefs::SetString("musicOff", "yes");
    // The key exists but holds a string, so the int getter gives the caller's 7 instead of
    // converting.
    EXPECT_EQ(PlayerPrefs::GetInt("musicOff", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "d"), "d");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("a");
    // Key a is already in the file from the first save, so this save has to take it out.
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(SettingsTest, SaveReplacesTheWholeFileAndLeavesNoTemporary) {
    // Writing the short value over this one without truncating the file would leave a run of x
    // behind.
    PlayerPrefs::SetString("k", std::string(1000, 'x'));
    PlayerPrefs::Save();
    PlayerPrefs::SetString("k", "short");
    PlayerPrefs::Save();
    const std::string text = ReadFile(file());
    EXPECT_THAT(text, ::testing::HasSubstr("\"short\""));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("xxx")));
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
}

TEST_F(SettingsTest, UnsavedChangesAreSavedWhenTheEngineShutsDown) {
    PlayerPrefs::SetInt("Vibrr", 0);
    RestartEngine();
    // The test never called Save, so the key can only come from the file written at shutdown.
    EXPECT_TRUE(PlayerPrefs::HasKey("Vibrr"));
}

TEST_F(SettingsTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Nothing has been saved yet, so the folder is made by hand. The inner scope then closes the
    // stream before PlayerPrefs reads the file.
    std::filesystem::create_directories(PlayerPrefs::folder());
    {
        std::ofstream out(file());
        out << "{\"remeber\": 1,";
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("remeber"));
    EXPECT_TRUE(Logged("is unreadable"));
    EXPECT_EQ(ReadFile(file().string() + ".corrupt"), "{\"remeber\": 1,");
    PlayerPrefs::SetInt("remeber", 0);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("remeber", 5), 0);
}

TEST_F(SettingsTest, NumbersTheStoreCannotHoldAreLeftOutNotChanged) {
    std::filesystem::create_directories(PlayerPrefs::folder());
    std::ofstream(file()) << R"({"big": 2167487294, "low": -2147483649, "huge": 1e300,
                                 "most": 2147483647, "volume": 0.5})";
    // big lies above the 32-bit int range, low is one below it, and 1e300 is beyond a float. most
    // is the largest int and must still load.
    for (const char* key : {"big", "low", "huge"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_TRUE(Logged(std::string("ignored key '") + key + "'"));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("most"), 2147483647);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
}

TEST_F(SettingsTest, UnwritableFolderReportsFailure) {
    // A plain file stands where a folder is needed, so blocker/sub cannot be created.
    const std::filesystem::path blocker = tempDir() / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    PlayerPrefs::SetFolder((blocker / "sub").string());
    PlayerPrefs::SetInt("x", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(Logged("Cannot save settings"));
}

} // namespace
