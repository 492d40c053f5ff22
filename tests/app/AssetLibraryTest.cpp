/*
 * Checks the app's built-in pictures and sounds, which are looked up by name in one library shared
 * by the cases. Pictures are judged by their pixels: size, ink at the centre, transparent corners
 * and no two cards alike. Sounds are judged by length, loudness and quiet ends, and by the WAV
 * bytes made from them. The last case writes a card to a PNG file and reads it back, then tries a
 * missing file and a missing folder.
 */
#include "AssetLibrary.h"

#include "CardArt.h"
#include "PngFile.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace app {
namespace {

// Built once: drawing everything takes a moment and every case only reads it.
const AssetLibrary& Library() {
    // The static is set by the first call, so a failed build is reported in whichever case runs
    // first.
    static const std::unique_ptr<AssetLibrary> library = [] {
        std::string error;
        auto lib = AssetLibrary::Build(error);
        EXPECT_TRUE(lib) << error;
        return lib;
    }();
    return *library;
}

// The raw pixel rows as one string, pitch times height bytes long, so that whole pictures can be
// compared or kept in a set.
std::string Bytes(const Pixmap& p) {
    return {reinterpret_cast<const char*>(p.data()), std::size_t(p.pitch()) * p.height()};
}

// Four suits of thirteen numbers (2 to 14, the ace being 14) give 52 faces. The set drops
// duplicates, so it holds 52 only if no two faces share the same bytes.
TEST(AssetLibraryTest, EveryCardCodeHasItsOwnFaceAndTheBackDiffersFromAll) {
    std::set<std::string> faces;
    for (int suit = 1; suit <= 4; ++suit)
        for (int number = 2; number <= 14; ++number) {
            SCOPED_TRACE(AssetLibrary::CardName(number, suit));
            const Pixmap* face = Library().Picture(AssetLibrary::CardName(number, suit));
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->width(), CardArt::kWidth);
            EXPECT_EQ(face->height(), CardArt::kHeight);
            faces.insert(Bytes(*face));
        }
    EXPECT_EQ(faces.size(), 52u);
    ASSERT_NE(Library().Picture("card_back"), nullptr);
    EXPECT_FALSE(faces.contains(Bytes(*Library().Picture("card_back"))));
}

TEST(AssetLibraryTest, RedSuitsAreInkedRedAndBlackSuitsDark) {
    // The ace's big centre pip shows the suit's colour.
    for (int suit = 1; suit <= 4; ++suit) {
        SCOPED_TRACE(suit);
        const Pixmap& ace = *Library().Picture(AssetLibrary::CardName(14, suit));
        const Rgba centre = ace.At(CardArt::kWidth / 2, CardArt::kHeight / 2);
        EXPECT_EQ(centre, CardArt::SuitColour(static_cast<Suit>(suit)));
        const bool red = suit == 2 || suit == 4;
        // One comparison tests both ways: suits 2 and 4 must pass the red thresholds, and suits 1
        // and 3 must fail them.
        EXPECT_EQ(centre.r > 150 && centre.g < 60, red);
    }
}

TEST(AssetLibraryTest, TokensAvatarsAndIconsExistWithTransparentCorners) {
    for (const char* name : {"chip_1", "chip_10", "chip_1000", "dealer", "avatar_0", "avatar_7",
                             "icon_plus", "icon_disc", "icon_user", "logo"}) {
        SCOPED_TRACE(name);
        const Pixmap* p = Library().Picture(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->At(0, 0).a, 0);
        EXPECT_EQ(p->At(p->width() / 2, p->height() / 2).a, 255);
    }
    // A name the library does not have gives null, not some other picture.
    EXPECT_EQ(Library().Picture("chip_3"), nullptr);
}

TEST(AssetLibraryTest, EachChatEmojiIsAPictureOfItsOwn) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int number = 1; number <= 12; ++number) {
        SCOPED_TRACE(number);
        const Pixmap* p = Library().Picture("emoji_" + std::to_string(number));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->At(0, 0).a, 0);
        EXPECT_EQ(p->At(p->width() / 2, p->height() / 2).a, 255);
        std::vector<std::uint8_t> pixels;
        // Only red and alpha go into the key, so two emojis have to differ in shape or in their
        // red channel to count as different.
        for (int y = 0; y < p->height(); ++y)
            for (int x = 0; x < p->width(); ++x)
                pixels.push_back(p->At(x, y).r), pixels.push_back(p->At(x, y).a);
        EXPECT_TRUE(seen.insert(pixels).second) << "the same as another emoji";
    }
    EXPECT_EQ(Library().Picture("emoji_13"), nullptr);
}

TEST(AssetLibraryTest, SoundsAreShortEffectsAndAnEightSecondSeamlessLoop) {
    // Both bounds are inclusive, so the music's 8.0 and 8.0 ask for exactly eight seconds, while
    // the effects get a range.
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    for (const Case& c :
         {Case{"BtnClick", 0.02, 0.1}, Case{"bet", 0.1, 0.5}, Case{"card", 0.05, 0.3},
          Case{"win", 0.5, 2.0}, Case{"turn", 0.2, 0.5}, Case{"music", 8.0, 8.0}}) {
        SCOPED_TRACE(c.name);
        const PcmBuffer* sound = Library().Sound(c.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_GE(sound->Seconds(), c.minSeconds);
        EXPECT_LE(sound->Seconds(), c.maxSeconds);
        // Samples are widened to int before the absolute value is taken, so even -32768 has a
        // positive counterpart.
        int peak = 0;
        for (std::int16_t s : sound->samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000) << "audible";
        // Every sound ends in silence, so neither a cut nor the loop's seam clicks.
        EXPECT_LT(std::abs(int(sound->samples.back())), 200);
        EXPECT_LT(std::abs(int(sound->samples.front())), 200);
    }
}

TEST(AssetLibraryTest, WavHeaderDescribesTheSamples) {
    const PcmBuffer& click = *Library().Sound("BtnClick");
    const auto wav = click.ToWav();
    // A 44-byte header, then two bytes for each 16-bit sample.
    ASSERT_EQ(wav.size(), 44 + click.samples.size() * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // Bytes 4 to 7, between the two tags, hold the RIFF size field and are not checked here.
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    std::uint32_t rate = 0;
    // The sample rate sits at byte 24 of the header. It is copied out rather than read through a
    // cast pointer, which avoids alignment trouble; the comparison expects a little-endian
    // machine, as WAV stores its numbers that way.
    std::memcpy(&rate, wav.data() + 24, 4);
    EXPECT_EQ(rate, 44100u);
}

TEST(AssetLibraryTest, PngRoundTripKeepsEveryPixelAndBadFilesAreErrors) {
    const Pixmap& card = *Library().Picture("card_12_2");
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("marigolds-card-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(PngFile::Write(card, path.string(), error)) << error;
    auto back = PngFile::Read(path.string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(Bytes(*back), Bytes(card));
    // Removing the file also sets up the next check, which reads the same path and must now fail.
    std::filesystem::remove(path);

    EXPECT_FALSE(PngFile::Read(path.string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    EXPECT_FALSE(PngFile::Write(card, "/nonexistent-folder/x.png", error));
}

} // namespace
} // namespace app
