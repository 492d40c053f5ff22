#pragma once

#include "AssetLibrary.h"
#include "DevanagariText.h"
#include "RichText.h"
#include "TextureCache.h"
#include "UiRect.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct ImGuiContext;
struct ImFont;
struct ImDrawList;
struct ImDrawCmd;

namespace engine {
struct Texture2D;
}

namespace app {

/// Draws one frame of 2-D interface through Dear ImGui's draw lists onto an SDL renderer: the
/// same path for the window (hardware or software renderer) and the off-screen surface.
/// Holds its own ImGui context, the font atlas and a texture for every picture. Frame loop only.
///
/// On SDL's software renderer, shapes and pictures skip ImGui's triangles: each is prepared
/// once at its pixel size, tint and fill (TextureCache) and copied in place by a draw-list
/// callback, which keeps the order of the draw list; opaque plain rectangles are filled.
class ImGuiRenderer {
public:
    /// `window` (nullptr off-screen) lets ImGui's SDL platform layer set the mouse cursor.
    static std::unique_ptr<ImGuiRenderer> Create(SDL_Renderer* renderer, SDL_Window* window,
                                                 const AssetLibrary& assets, std::string& error);
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    /// Starts a frame of `width` x `height` pixels.
    void BeginFrame(int width, int height, float deltaSeconds);
    /// Clears to `background` and renders what was drawn since BeginFrame.
    void EndFrame(Rgba background);

    void FillRect(const UiRect& r, Rgba c, float rounding = 0);
    void StrokeRect(const UiRect& r, Rgba c, float rounding, float thickness);
    void FillCircle(float cx, float cy, float radius, Rgba c);
    void FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c);
    /// Draws the picture `sprite` tinted by `tint`, cut by `fill`. An unknown name draws a
    /// plain rectangle of the tint, as an image without a picture does.
    void Image(std::string_view sprite, const UiRect& r, Rgba tint, const UiFill& fill = {});
    /// Lays out `runs` in `r` (sizes in pixels), wrapping at spaces when `wrap` is set.
    void Text(const UiRect& r, const std::vector<TextRun>& runs, UiAlign horizontal,
              UiAlign vertical, bool wrap);
    float TextWidth(std::string_view text, float size, bool bold) const;
    void PushClip(const UiRect& r);
    void PopClip();

    enum class Cursor { Arrow, Hand, Text };
    /// The mouse cursor shape from the next frame on (windows only).
    void SetCursor(Cursor cursor);

    bool HasSprite(std::string_view name) const { return Find(name).has_value(); }
    /// Width over height of a picture; 1 for an unknown name.
    float SpriteAspect(std::string_view name) const;

    /// True when drawing goes through SDL's software renderer.
    bool software() const { return software_; }

private:
    ImGuiRenderer() = default;
    // A picture by sprite name: the engine's store first (generation above 0), then the app's
    // own assets (generation 0).
    struct Source {
        std::shared_ptr<const engine::Texture2D> texture;
        const Pixmap* asset = nullptr;
        std::uint64_t generation = 0;
        int width() const;
        int height() const;
        Pixmap ToPixmap() const;
    };
    std::optional<Source> Find(std::string_view name) const;
    /// The window path's texture of a picture, uploaded again when its generation changes.
    SDL_Texture* TextureFor(std::string_view name, const Source& source);
    ImFont* Font(float size, bool bold) const;
    /// The size text of `size` pixels is drawn at: the nearest baked size when close enough.
    float SnappedSize(float size) const;
    ImDrawList& List() const;
    /// One piece of text at `top` (the line's top at this size): through the font atlas, and
    /// its Devanagari runs as shaped pictures.
    void DrawText(float x, float top, float size, bool bold, Rgba colour, std::string_view text);
    void DrawShaped(float x, float top, float size, bool bold, Rgba colour, std::string_view text);

    // The software renderer's path: copies and fills queued as draw-list callbacks.
    struct Op {
        ImGuiRenderer* self;
        SDL_Texture* texture; // nullptr: fill
        int src[4];
        int dst[4];
        Rgba colour;
    };
    void Queue(const Op& op);
    void SoftImage(std::string_view sprite, const UiRect& r, Rgba tint, const UiFill& fill);
    void SoftShape(const std::string& key, int x, int y, int w, int h,
                   const std::function<Pixmap()>& draw);
    static void RunOp(const ImDrawList* list, const ImDrawCmd* command);

    SDL_Renderer* renderer_ = nullptr;
    const AssetLibrary* assets_ = nullptr;
    bool platform_ = false;
    bool software_ = false;
    std::unique_ptr<TextureCache> cache_;
    /// Shaped Devanagari runs (none when its fonts are missing: those runs show as boxes).
    std::unique_ptr<DevanagariText> devanagari_;
    std::unique_ptr<TextureCache> shapedTexts_;
    /// Where each shaped run's origin lies in its picture, by text, size and weight.
    std::unordered_map<std::string, std::pair<int, int>> shapedOrigins_;
    std::deque<Op> ops_;
    ImGuiContext* context_ = nullptr;
    struct Sprite {
        SDL_Texture* texture;
        std::uint64_t generation;
    };
    std::map<std::string, Sprite, std::less<>> textures_;
    /// Baked sizes, regular then bold, ascending.
    std::vector<std::pair<float, ImFont*>> regular_;
    std::vector<std::pair<float, ImFont*>> bold_;
};

} // namespace app
