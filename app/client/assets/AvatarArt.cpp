/*
 * Paints a simple portrait in layers, each covering part of the one before: disc, shoulders, hair,
 * face, eyes and mouth.
 */
#include "AvatarArt.h"

#include "Painter.h"

#include <array>

namespace app {

Pixmap AvatarArt::Avatar(int index) {
    static constexpr std::array<std::uint32_t, kCount> backgrounds = {
        0x2F6FDE, 0xD9480F, 0x2B8A3E, 0x862E9C, 0xC2255C, 0x0B7285, 0xE67700, 0x495057};
    static constexpr std::array<std::uint32_t, 4> skins = {0xF1C27D, 0xC68642, 0x8D5524, 0xFFDBAC};
    static constexpr std::array<std::uint32_t, 4> hair = {0x2B1B10, 0x6B3E26, 0x111111, 0xA0522D};
    // Wraps any index into 0..7, negative ones too: -1 % 8 is -1, plus 8 is 7, so -1 gives the
    // last avatar.
    index = ((index % kCount) + kCount) % kCount;
    Pixmap avatar(kSize, kSize);
    Painter paint(avatar);
    const float c = kSize / 2.0f;
    // Skins and hair repeat every four, so avatars 1 and 5 differ in the disc colour alone.
    paint.FillCircle(c, c, c - 1, Rgba::Hex(backgrounds[index]));
    const Rgba skin = Rgba::Hex(skins[index % 4]);
    // Shoulders are clipped to the disc so the picture stays round.
    paint.FillShape(
        0, 0, kSize, kSize,
        [=](float x, float y) {
            // An ellipse centred 6 pixels below the picture, of which only the top shows, from y =
            // 94 down.
            const float u = (x - c) / 44, v = (y - (kSize + 6)) / 40;
            const float dx = x - c, dy = y - c;
            return u * u + v * v <= 1.0f && dx * dx + dy * dy <= (c - 1) * (c - 1);
        },
        Rgba::Hex(0xFFFFFF, 230));
    // The hair is a larger circle set 6 pixels higher than the face, so once the face is painted a
    // rim of it remains on top.
    paint.FillCircle(c, c - 10, 25, Rgba::Hex(hair[index % 4]));
    paint.FillCircle(c, c - 4, 22, skin);
    paint.FillCircle(c - 8, c - 6, 2.5f, Rgba::Hex(0x222222));
    paint.FillCircle(c + 8, c - 6, 2.5f, Rgba::Hex(0x222222));
    paint.FillRoundedRect(c - 7, c + 6, 14, 3, 1.5f, Rgba::Hex(0x9C3D2E));
    return avatar;
}

} // namespace app
