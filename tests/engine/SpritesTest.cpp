/*
 * Checks the store that maps names to pictures and the numbers it gives out to show change. A
 * successful Register raises the generation of its name and the revision of the store, while a
 * refused one leaves the picture and its generation as they were. The last test carries a
 * generation across an engine restart, which empties the store but not the count.
 */
#include "engine/ui/Sprites.h"

#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class SpritesTest : public EngineFixture {};

// Fills all four channels, alpha included, with the same value. A zero side gives no bytes, so
// Solid(0, 3, 0) agrees with its own size and can only be refused for its width.
std::shared_ptr<const Texture2D> Solid(int width, int height, std::uint8_t grey) {
    auto t = std::make_shared<Texture2D>();
    t->width = width;
    t->height = height;
    t->rgba.assign(static_cast<std::size_t>(width * height * 4), grey);
    return t;
}

TEST_F(SpritesTest, ReplacingOrRemovingAPictureChangesItsGeneration) {
    const auto first = Solid(2, 1, 10);
    ASSERT_TRUE(Sprites::Register("avatar", first));
    const std::uint64_t registered = Sprites::generation("avatar");
    EXPECT_NE(registered, 0u);
    EXPECT_EQ(Sprites::Find("avatar"), first);

    // Read after the first Register, so the rise checked below comes from the replacement alone.
    const std::uint64_t before = Sprites::revision();
    const auto second = Solid(1, 1, 20);
    ASSERT_TRUE(Sprites::Register("avatar", second));
    EXPECT_EQ(Sprites::Find("avatar"), second);
    EXPECT_GT(Sprites::generation("avatar"), registered);
    EXPECT_GT(Sprites::revision(), before);

    ASSERT_TRUE(Sprites::Register("logo", first));
    EXPECT_THAT(Sprites::names(), ElementsAre("avatar", "logo"));

    EXPECT_TRUE(Sprites::Remove("avatar"));
    EXPECT_FALSE(Sprites::Remove("avatar"));
    EXPECT_EQ(Sprites::Find("avatar"), nullptr);
    // 0 stands for a name without a picture, which is why a registered one must differ from it.
    EXPECT_EQ(Sprites::generation("avatar"), 0u);
    EXPECT_THAT(Sprites::names(), ElementsAre("logo"));
}

TEST_F(SpritesTest, BadPicturesAreRefusedAndTheStoreIsKept) {
    const auto kept = Solid(1, 1, 5);
    ASSERT_TRUE(Sprites::Register("card_back", kept));
    auto shortBytes = std::make_shared<Texture2D>(*Solid(2, 2, 0));
    // 2 x 2 needs 16 bytes, and this leaves 15.
    shortBytes->rgba.pop_back();
    const struct {
        const char* what;
        std::string name;
        std::shared_ptr<const Texture2D> texture;
    } cases[] = {
        {"no name", "", Solid(1, 1, 0)},
        {"no picture", "card_back", nullptr},
        {"no width", "card_back", Solid(0, 3, 0)},
        {"bytes short of the size", "card_back", shortBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t generation = Sprites::generation("card_back");
        EXPECT_FALSE(Sprites::Register(c.name, c.texture));
        EXPECT_EQ(Sprites::Find("card_back"), kept);
        EXPECT_EQ(Sprites::generation("card_back"), generation);
    }
    EXPECT_TRUE(Logged("Sprites: refused the picture 'card_back'"));
    EXPECT_THAT(Sprites::names(), ElementsAre("card_back"));
}

TEST_F(SpritesTest, ANewEngineStartsEmptyAndNeverRepeatsAGeneration) {
    ASSERT_TRUE(Sprites::Register("chip_100", Solid(1, 1, 1)));
    const std::uint64_t old = Sprites::generation("chip_100");
    RestartEngine();
    EXPECT_EQ(Sprites::Find("chip_100"), nullptr);
    EXPECT_TRUE(Sprites::names().empty());
    ASSERT_TRUE(Sprites::Register("chip_100", Solid(1, 1, 2)));
    // Were the count to start again, code that remembers the old number could take the new picture
    // for the one it knew.
    EXPECT_GT(Sprites::generation("chip_100"), old);
}

} // namespace
