#pragma once

#include "FontFace.h"
#include "PcmBuffer.h"
#include "Pixmap.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Every picture and sound the app draws or plays, made by code at start-up.
///
/// Picture names: "card_<N>_<S>" (card number 2..14, suit 1..4: spades, hearts, clubs,
/// diamonds), "card_back", "chip_<value>", "dealer", "avatar_<0..7>", "icon_<name>" (see
/// IconArt) and "logo". Sound names: "BtnClick", "bet", "card", "win", "turn", "music".
class AssetLibrary {
public:
    /// Draws and synthesizes everything; fails only when the fonts cannot be read.
    static std::unique_ptr<AssetLibrary> Build(std::string& error);

    /// The picture of that name, or nullptr.
    const Pixmap* Picture(std::string_view name) const;
    /// The sound of that name, or nullptr.
    const PcmBuffer* Sound(std::string_view name) const;
    const std::map<std::string, Pixmap, std::less<>>& pictures() const { return pictures_; }
    const std::map<std::string, PcmBuffer, std::less<>>& sounds() const { return sounds_; }
    const FontFace& regularFont() const { return *regular_; }
    const FontFace& boldFont() const { return *bold_; }

    static std::string CardName(int number, int suit);

private:
    AssetLibrary() = default;

    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
    std::map<std::string, Pixmap, std::less<>> pictures_;
    std::map<std::string, PcmBuffer, std::less<>> sounds_;
};

} // namespace app
