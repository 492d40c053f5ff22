/*
 * Fills two name-keyed maps once, at start-up, and then serves finished pictures and sounds out of
 * them. Build loads both fonts first, since the card and chip painters draw with them, then files
 * each painter's results under generated names. The lookups hand out pointers into the maps, so a
 * pointer lasts no longer than the library.
 */
#include "AssetLibrary.h"

#include "AvatarArt.h"
#include "CardArt.h"
#include "ChipArt.h"
#include "EmojiArt.h"
#include "IconArt.h"
#include "Marigold.h"
#include "SoundSynth.h"

namespace app {

std::string AssetLibrary::CardName(int number, int suit) {
    return "card_" + std::to_string(number) + "_" + std::to_string(suit);
}

std::unique_ptr<AssetLibrary> AssetLibrary::Build(std::string& error) {
    std::unique_ptr<AssetLibrary> lib(new AssetLibrary);
    lib->regular_ = FontFace::Load(FontFace::kRegularPath, error);
    if (!lib->regular_)
        return nullptr;
    lib->bold_ = FontFace::Load(FontFace::kBoldPath, error);
    if (!lib->bold_)
        return nullptr;

    auto& pictures = lib->pictures_;
    const CardArt cards(*lib->bold_, *lib->regular_);
    // Four suits of thirteen numbers give 52 faces; number 14 of suit 1 becomes "card_14_1". The
    // cast needs Suit's values to follow the same 1 to 4 order as the names.
    for (int suit = 1; suit <= 4; ++suit)
        for (int number = 2; number <= 14; ++number)
            pictures[CardName(number, suit)] = cards.Face(number, static_cast<Suit>(suit));
    pictures["card_back"] = cards.Back();
    const ChipArt chips(*lib->bold_);
    for (int value : ChipArt::Values())
        pictures["chip_" + std::to_string(value)] = chips.Chip(value);
    pictures["dealer"] = chips.DealerBadge();
    for (int i = 0; i < AvatarArt::kCount; ++i)
        pictures["avatar_" + std::to_string(i)] = AvatarArt::Avatar(i);
    for (int number = 1; number <= EmojiArt::kCount; ++number)
        pictures["emoji_" + std::to_string(number)] = EmojiArt::Emoji(number);
    for (std::string_view name : IconArt::Names())
        pictures["icon_" + std::string(name)] = IconArt::Icon(name);
    Pixmap logo(256, 256);
    Marigold::Draw(logo, 128, 128, 110);
    pictures["logo"] = std::move(logo);

    for (std::string_view name : SoundSynth::Names())
        lib->sounds_[std::string(name)] = SoundSynth::Make(name);
    return lib;
}

const Pixmap* AssetLibrary::Picture(std::string_view name) const {
    // The maps compare with std::less<>, so the view is looked up directly, without building a
    // std::string.
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

const PcmBuffer* AssetLibrary::Sound(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

} // namespace app
