// Sections: creation and frames; shapes and images (with fills); the software path; text layout.
#include "ImGuiRenderer.h"

#include "FontFace.h"
#include "Painter.h"
#include "engine/log/Debug.h"
#include "engine/ui/Sprites.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <iterator>
#include <numbers>
#include <vector>

namespace app {

namespace {

// Text is drawn at the baked size nearest above the wanted one, so common sizes are baked.
constexpr std::array<float, 17> kFontSizes = {12, 14, 16, 18, 20, 22, 24, 26, 28,
                                              32, 36, 40, 48, 56, 64, 72, 88};

// Latin-1, general punctuation, currency signs, arrows, stars, the card suits and check marks,
// at every size: in a window larger than the layout's, any text reaches the large sizes.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2044, 0x20A0, 0x20C0, 0x2190, 0x2199,
                                    0x2605, 0x2606, 0x2660, 0x2667, 0x2713, 0x2717, 0};

// A file that cannot be read gives an empty vector, which Create turns into null fonts and an
// error.
std::vector<char> ReadFontFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ImU32 Colour(Rgba c) {
    return IM_COL32(c.r, c.g, c.b, c.a);
}

} // namespace

// Builds the ImGui context, the font atlas, its texture and the caches, in that order. The
// renderer and the assets are kept as pointers and not owned, so both must outlive this object. On
// failure the context that was current before is restored and nullptr returned; on success the new
// context stays current.
std::unique_ptr<ImGuiRenderer> ImGuiRenderer::Create(SDL_Renderer* renderer, SDL_Window* window,
                                                     const AssetLibrary& assets,
                                                     std::string& error) {
    // Checked before anything is created, so the message can name the missing file and there is
    // nothing to undo.
    for (const char* path : {FontFace::kRegularPath, FontFace::kBoldPath}) {
        if (!std::filesystem::exists(path)) {
            error = std::string("missing font ") + path + " (install fonts-dejavu-core)";
            return nullptr;
        }
    }
    std::unique_ptr<ImGuiRenderer> self(new ImGuiRenderer);
    self->renderer_ = renderer;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    self->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(self->context_);
    ImGuiIO& io = ImGui::GetIO();
    // With no file names, ImGui writes neither its window settings nor a log to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // One copy of each font file serves all its sizes (the atlas would read one per size), and
    // the atlas is as tall as its glyphs need, not the next power of two.
    std::vector<char> regularFile = ReadFontFile(FontFace::kRegularPath);
    std::vector<char> boldFile = ReadFontFile(FontFace::kBoldPath);
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    ImFontConfig config;
    // One sample per pixel and snapped advances, so a glyph drawn at its baked size maps texel to
    // pixel.
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    // The vectors own the bytes, and every size shares them; an owning atlas would try to free the
    // same memory itself. They must therefore live until the atlas has been built by the texture
    // creation below.
    config.FontDataOwnedByAtlas = false;
    for (float size : kFontSizes) {
        ImFont* regular =
            regularFile.empty()
                ? nullptr
                : io.Fonts->AddFontFromMemoryTTF(regularFile.data(), int(regularFile.size()), size,
                                                 &config, kGlyphRanges);
        ImFont* bold = boldFile.empty()
                           ? nullptr
                           : io.Fonts->AddFontFromMemoryTTF(boldFile.data(), int(boldFile.size()),
                                                            size, &config, kGlyphRanges);
        if (!regular || !bold) {
            error = "cannot load the DejaVu fonts (install fonts-dejavu-core)";
            ImGui::DestroyContext(self->context_);
            ImGui::SetCurrentContext(previous);
            // Cleared so that the destructor, which runs as `self` goes out of scope, does not
            // shut down and destroy the same context again.
            self->context_ = nullptr;
            return nullptr;
        }
        // Appended in the rising order of kFontSizes, which the searches in Font and SnappedSize
        // depend on.
        self->regular_.emplace_back(size, regular);
        self->bold_.emplace_back(size, bold);
    }
    ImGui_ImplSDLRenderer_Init(renderer);
    // The texture holds the atlas from now on; its pixels in memory (alpha and RGBA copies) and
    // the font files it was built from are not needed again.
    if (!ImGui_ImplSDLRenderer_CreateFontsTexture()) {
        error = std::string("cannot make the font texture: ") + SDL_GetError();
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui::DestroyContext(self->context_);
        ImGui::SetCurrentContext(previous);
        self->context_ = nullptr;
        return nullptr;
    }
    io.Fonts->ClearTexData();
    // This also drops the atlas's pointers into regularFile and boldFile, which end with this
    // function.
    io.Fonts->ClearInputData();
    // Without a window there is no platform backend; platform_ records that for BeginFrame and the
    // destructor.
    if (window)
        self->platform_ = ImGui_ImplSDL2_InitForSDLRenderer(window);
    self->assets_ = &assets;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Decided once: a software renderer gets cached pictures and plain copies instead of ImGui's
    // triangles.
    self->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (self->software_)
        self->cache_ = std::make_unique<TextureCache>(renderer, 96u << 20);
    std::string why;
    self->devanagari_ = DevanagariText::Load(FontFace::kRegularPath, why);
    // Not fatal: with devanagari_ null, TextWidth and DrawText send all text to the atlas fonts.
    if (!self->devanagari_)
        engine::Debug::LogWarning("Hindi texts show as boxes: " + why);
    // Made even when the Devanagari fonts are missing, because BeginFrame uses it without a check.
    self->shapedTexts_ = std::make_unique<TextureCache>(renderer, 16u << 20);
    return self;
}

// Must run while the SDL renderer still exists, since the textures and ImGui's backend belong to
// it.
ImGuiRenderer::~ImGuiRenderer() {
    for (auto& [name, sprite] : textures_)
        SDL_DestroyTexture(sprite.texture);
    if (context_) {
        // The shutdown calls act on the current context, so this one is made current first. The
        // earlier one is put back unless it was this very context, which no longer exists by then.
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context_);
        if (platform_)
            ImGui_ImplSDL2_Shutdown();
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
    }
}

// Starts a frame; the drawing calls must come between this and EndFrame, because they append to
// ImGui's draw list for the current frame.
void ImGuiRenderer::BeginFrame(int width, int height, float deltaSeconds) {
    ImGui::SetCurrentContext(context_);
    if (platform_)
        ImGui_ImplSDL2_NewFrame();
    // The scene is laid out in drawing pixels, whatever the platform layer measured.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // Kept to at least one pixel each way, so a minimised or empty window does not give ImGui a
    // zero size.
    io.DisplaySize = ImVec2(float(std::max(width, 1)), float(std::max(height, 1)));
    // ImGui requires a positive time step, and two frames may fall on the same clock tick.
    io.DeltaTime = std::max(deltaSeconds, 1e-4f);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    // The callbacks of the last frame pointed into ops_. They ran in its EndFrame, so the entries
    // can go now.
    ops_.clear();
    if (cache_)
        cache_->BeginFrame();
    shapedTexts_->BeginFrame();
}

// The queued ops run inside RenderDrawData, so ops_ and the textures they name must stay alive
// until it returns. The clear comes first because that call draws straight to the renderer.
void ImGuiRenderer::EndFrame(Rgba background) {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

// Everything is added to this one list, so shapes, text and queued callbacks keep the order in
// which they were called.
ImDrawList& ImGuiRenderer::List() const {
    return *ImGui::GetBackgroundDrawList();
}

void ImGuiRenderer::FillRect(const UiRect& r, Rgba c, float rounding) {
    if (software_) {
        // The edges are rounded, not the size, so rectangles that touch still touch in whole
        // pixels. With x = 10.4 and w = 10.4 the edges fall at 10 and 21, and a neighbour starting
        // at 20.8 starts at 21 too.
        const int x = int(std::lround(r.x)), y = int(std::lround(r.y));
        const int w = int(std::lround(r.x + r.w)) - x, h = int(std::lround(r.y + r.h)) - y;
        // The radius is kept in half pixels: 3.3 becomes 7, drawn as 3.5. At half a pixel or less
        // the corners are treated as square and a plain fill is enough.
        const long round = std::lround(rounding * 2);
        if (round <= 1)
            Queue({this, nullptr, {0, 0, w, h}, {x, y, w, h}, c});
        else
            SoftShape("rr" + std::to_string(round), x, y, w, h, [=] {
                Pixmap p(w, h);
                Painter(p).FillRoundedRect(0, 0, float(w), float(h), round / 2.0f, c);
                return p;
            });
        return;
    }
    List().AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, Colour(c), rounding);
}

void ImGuiRenderer::StrokeRect(const UiRect& r, Rgba c, float rounding, float thickness) {
    if (software_) {
        const int x = int(std::lround(r.x)), y = int(std::lround(r.y));
        const int w = int(std::lround(r.x + r.w)) - x, h = int(std::lround(r.y + r.h)) - y;
        // Radius and thickness are both taken to the nearest half pixel, so a thickness of 1.3 is
        // drawn as 1.5.
        const long round = std::lround(rounding * 2), thick = std::lround(thickness * 2);
        SoftShape("sr" + std::to_string(round) + "/" + std::to_string(thick), x, y, w, h, [=] {
            Pixmap p(w, h);
            Painter(p).StrokeRoundedRect(0, 0, float(w), float(h), round / 2.0f, thick / 2.0f, c);
            return p;
        });
        return;
    }
    List().AddRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, Colour(c), rounding, 0, thickness);
}

void ImGuiRenderer::FillCircle(float cx, float cy, float radius, Rgba c) {
    if (software_) {
        // The diameter is a whole number of pixels and at least 1, so a tiny dot stays visible. A
        // radius of 3.3 gives 7, and the position is then rounded from the centre minus half of
        // that.
        const int d = std::max(1, int(std::lround(radius * 2)));
        const int x = int(std::lround(cx - d / 2.0f)), y = int(std::lround(cy - d / 2.0f));
        SoftShape("c", x, y, d, d, [=] {
            Pixmap p(d, d);
            Painter(p).FillCircle(d / 2.0f, d / 2.0f, d / 2.0f, c);
            return p;
        });
        return;
    }
    List().AddCircleFilled({cx, cy}, radius, Colour(c));
}

// Has no software branch: the triangle goes through ImGui's geometry on either kind of renderer,
// in order with the queued ops around it.
void ImGuiRenderer::FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2,
                                 Rgba c) {
    List().AddTriangleFilled({x0, y0}, {x1, y1}, {x2, y2}, Colour(c));
}

// One of `texture` and `asset` is set and the other null, as Find builds it.
int ImGuiRenderer::Source::width() const {
    return texture ? texture->width : asset->width();
}

int ImGuiRenderer::Source::height() const {
    return texture ? texture->height : asset->height();
}

// Returns a picture of its own in either case, so the caller may scale or tint it without touching
// the source.
Pixmap ImGuiRenderer::Source::ToPixmap() const {
    return texture ? Pixmap::FromRgba(texture->width, texture->height, texture->rgba.data())
                   : *asset;
}

// Sprites registered with the engine win over assets of the same name. Assets carry generation 0,
// so their textures are not replaced for as long as the name resolves to an asset. An empty or
// unknown name gives nullopt, which the image methods draw as a plain tinted shape.
std::optional<ImGuiRenderer::Source> ImGuiRenderer::Find(std::string_view name) const {
    if (name.empty())
        return std::nullopt;
    if (auto texture = engine::Sprites::Find(name))
        return Source{texture, nullptr, engine::Sprites::generation(name)};
    if (const Pixmap* asset = assets_->Picture(name))
        return Source{nullptr, asset, 0};
    return std::nullopt;
}

// Returns the uploaded texture of a sprite, uploading again when its generation differs from the
// stored one. The textures belong to textures_, so callers must not destroy them.
SDL_Texture* ImGuiRenderer::TextureFor(std::string_view name, const Source& source) {
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.generation == source.generation)
        return it->second.texture;
    // Uploaded before the old one is destroyed, so a failed upload leaves the map entry intact;
    // the caller gets null and draws without a picture.
    SDL_Texture* texture = TextureCache::Upload(renderer_, source.ToPixmap());
    if (!texture)
        return nullptr;
    if (it != textures_.end()) {
        SDL_DestroyTexture(it->second.texture);
        it->second = {texture, source.generation};
    } else {
        textures_.emplace(std::string(name), Sprite{texture, source.generation});
    }
    return texture;
}

// Width over height, so 200 x 100 gives 2. Unknown names and pictures without height give 1, which
// avoids a division by zero.
float ImGuiRenderer::SpriteAspect(std::string_view name) const {
    const auto source = Find(name);
    return !source || source->height() == 0 ? 1.0f
                                            : float(source->width()) / float(source->height());
}

void ImGuiRenderer::Image(std::string_view sprite, const UiRect& r, Rgba tint, const UiFill& fill) {
    if (software_) {
        SoftImage(sprite, r, tint, fill);
        return;
    }
    ImDrawList& list = List();
    const auto source = Find(sprite);
    SDL_Texture* picture = source ? TextureFor(sprite, *source) : nullptr;
    const bool textured = picture != nullptr;
    // Without a picture, the atlas's white pixel is used as the texture, so the tint alone gives
    // the colour and the fill code below needs no second version.
    const ImTextureID texture = textured ? ImTextureID(picture) : ImGui::GetIO().Fonts->TexID;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    // Clamped: SDL refuses a whole batch whose coordinates stray past 1 by a rounding error.
    auto uvAt = [&](float x, float y) {
        return textured ? ImVec2(std::clamp((x - r.x) / r.w, 0.0f, 1.0f),
                                 std::clamp((y - r.y) / r.h, 0.0f, 1.0f))
                        : white;
    };
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    // Must come before the first use of uvAt, which divides by the width and the height.
    if (r.w <= 0 || r.h <= 0 || (fill.method != UiFill::Method::None && amount <= 0))
        return;
    // The cut moves the corners, and uvAt derives the texture coordinates from them, so the
    // picture is cropped and not squeezed. At amount 0.25, a width of 200 shows 0 to 50 from
    // origin 0 and 150 to 200 otherwise; a height of 100 shows 75 to 100 from origin 0, the
    // bottom.
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (fill.method == UiFill::Method::Horizontal) {
        if (fill.origin == 0)
            x1 = r.x + r.w * amount;
        else
            x0 = x1 - r.w * amount;
    } else if (fill.method == UiFill::Method::Vertical) {
        if (fill.origin == 0)
            y0 = y1 - r.h * amount;
        else
            y1 = r.y + r.h * amount;
    }
    // A complete turn covers the whole rectangle, so it needs no fan.
    if (fill.method != UiFill::Method::Radial360 || amount >= 1.0f) {
        list.AddImage(texture, {x0, y0}, {x1, y1}, uvAt(x0, y0), uvAt(x1, y1), Colour(tint));
        return;
    }
    // A fan from the centre over the swept part, each ray cut at the rectangle's edge; the
    // corners inside the sweep are added so the outline keeps them.
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // Maths angles for origins 0 to 3: bottom, right, top, left. An origin outside that range is
    // clamped to the nearest entry.
    static constexpr std::array<float, 4> startAngles = {-kTau / 4, 0, kTau / 4, kTau / 2};
    const float start = startAngles[std::clamp(fill.origin, 0, 3)];
    // Angles grow anticlockwise on screen once y is mirrored below, so a clockwise sweep runs
    // negative.
    const float direction = fill.clockwise ? -1.0f : 1.0f;
    std::vector<float> angles;
    constexpr int kSteps = 48;
    // Forty-nine evenly spaced rays including both ends; at a quarter turn they lie 1.875 degrees
    // apart.
    for (int i = 0; i <= kSteps; ++i)
        angles.push_back(amount * kTau * i / kSteps);
    for (auto [sx, sy] : {std::pair{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}) {
        // Angle of each corner measured along the sweep from the start.
        const float a = std::atan2(-sy * r.h / 2, sx * r.w / 2);
        // The remainder lies between minus and plus half a turn, so negative values are moved up
        // by a whole turn. In a square swept clockwise from the top, the top right corner comes at
        // 45 degrees and the top left one at 315, so a quarter turn takes in only the first.
        float along = std::remainder((a - start) * direction, kTau);
        if (along < 0)
            along += kTau;
        if (along < amount * kTau)
            angles.push_back(along);
    }
    // The corners were appended after the even steps, and the fan joins neighbours in the array,
    // so they must be put in sweep order.
    std::sort(angles.begin(), angles.end());
    const ImU32 col = Colour(tint);
    list.PushTextureID(texture);
    const int n = int(angles.size());
    // The counts must match what is written below: one centre plus n rim vertices, and three
    // indices for each of the n - 1 triangles. Without corners that is 50 vertices and 144
    // indices.
    list.PrimReserve((n - 1) * 3, n + 1);
    // Read after reserving: a reserve may start a new command with its own vertex offset.
    const auto base = ImDrawIdx(list._VtxCurrentIdx);
    list.PrimWriteVtx({cx, cy}, uvAt(cx, cy), col);
    for (float along : angles) {
        const float a = start + direction * along;
        // Screen y grows downwards, so the maths angle is mirrored.
        const float dx = std::cos(a), dy = -std::sin(a);
        // Distances along the ray to the vertical and the horizontal edges; the nearer one is
        // where it leaves the rectangle. In a 100 x 60 box the direction (0.6, 0.8) gives 83.3 and
        // 37.5, so the point lies 22.5 across and 30 down from the centre. A ray parallel to an
        // edge gets a huge distance, so that edge never wins.
        const float tx = std::abs(dx) > 1e-6f ? (r.w / 2) / std::abs(dx) : 1e9f;
        const float ty = std::abs(dy) > 1e-6f ? (r.h / 2) / std::abs(dy) : 1e9f;
        const float t = std::min(tx, ty);
        const float px = cx + dx * t, py = cy + dy * t;
        list.PrimWriteVtx({px, py}, uvAt(px, py), col);
    }
    // Each triangle joins the centre with two neighbouring rim vertices.
    for (int i = 1; i < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(ImDrawIdx(base + i));
        list.PrimWriteIdx(ImDrawIdx(base + i + 1));
    }
    list.PopTextureID();
}

// The software path. ------------------------------------------------------------------------

namespace {

// Clears what lies outside a radial fill, sampling each pixel 2 x 2 times; the same sweep as
// the window's triangle fan.
void MaskRadial(Pixmap& p, float amount, int origin, bool clockwise) {
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    static constexpr std::array<float, 4> startAngles = {-kTau / 4, 0, kTau / 4, kTau / 2};
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float direction = clockwise ? -1.0f : 1.0f;
    const float cx = p.width() / 2.0f, cy = p.height() / 2.0f;
    // Turns a point into its distance along the sweep, from 0 to a whole turn. The y difference is
    // negated because picture rows grow downwards.
    auto inside = [&](float x, float y) {
        float along = std::remainder((std::atan2(-(y - cy), x - cx) - start) * direction, kTau);
        if (along < 0)
            along += kTau;
        return along <= amount * kTau;
    };
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            int hits = 0;
            // The samples sit at 0.25 and 0.75 in each direction. The share inside scales the
            // alpha, which softens the cut: three hits turn 200 into 150.
            for (int s = 0; s < 4; ++s)
                hits += inside(x + 0.25f + 0.5f * (s % 2), y + 0.25f + 0.5f * (s / 2)) ? 1 : 0;
            Rgba c = p.At(x, y);
            c.a = std::uint8_t(c.a * hits / 4);
            p.Set(x, y, c);
        }
}

// Writes two digits per channel, so 255, 128, 0, 255 becomes "ff8000ff"; eight digits and the
// terminator fit the buffer.
std::string Hex(Rgba c) {
    char text[10];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return text;
}

} // namespace

// Puts a fill or a copy into ImGui's draw list as a callback, which keeps it in order with other
// drawing and under the clip rectangle of the moment. Empty or invisible ops are dropped here, so
// callers may pass them.
void ImGuiRenderer::Queue(const Op& op) {
    if (op.dst[2] <= 0 || op.dst[3] <= 0 || op.colour.a == 0)
        return;
    ops_.push_back(op);
    // ImGui holds this address until EndFrame, so ops_ must be a container whose elements stay in
    // place as it grows.
    List().AddCallback(&ImGuiRenderer::RunOp, &ops_.back());
}

// Called by ImGui's backend during EndFrame, not when the op is queued, and so takes all it needs
// from the op and the command.
void ImGuiRenderer::RunOp(const ImDrawList*, const ImDrawCmd* command) {
    const Op& op = *static_cast<const Op*>(command->UserCallbackData);
    SDL_Renderer* r = op.self->renderer_;
    const ImVec4& c = command->ClipRect;
    // The start is cut down and the end rounded up, so partly covered pixels stay inside: a clip
    // from 10.5 to 20.2 becomes x = 10 with width 11.
    const SDL_Rect clip{int(c.x), int(c.y), int(std::ceil(c.z) - int(c.x)),
                        int(std::ceil(c.w) - int(c.y))};
    SDL_RenderSetClipRect(r, &clip);
    const SDL_Rect dst{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
    // A copy ignores op.colour; any tint must already be in the texture's pixels.
    if (op.texture) {
        const SDL_Rect src{op.src[0], op.src[1], op.src[2], op.src[3]};
        SDL_RenderCopy(r, op.texture, &src, &dst);
        return;
    }
    // An opaque fill needs no blending, and SDL then fills at memory speed.
    SDL_SetRenderDrawBlendMode(r, op.colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
    SDL_RenderFillRect(r, &dst);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void ImGuiRenderer::SoftShape(const std::string& key, int x, int y, int w, int h,
                              const std::function<Pixmap()>& draw) {
    if (w <= 0 || h <= 0)
        return;
    SDL_Texture* texture =
        cache_->Get(key + "|" + std::to_string(w) + "x" + std::to_string(h), draw);
    // The picture was drawn at exactly w by h, so the copy does not scale it. The white colour has
    // no effect on it beyond an alpha that Queue does not drop. Without a texture the shape is
    // left out.
    if (texture)
        Queue({this, texture, {0, 0, w, h}, {x, y, w, h}, {255, 255, 255, 255}});
}

// Draws an image on a software renderer: a picture scaled and tinted to the whole target size is
// fetched from the cache, and straight fills then copy only a part of it. Position and size are
// rounded by their edges, as in FillRect.
void ImGuiRenderer::SoftImage(std::string_view sprite, const UiRect& r, Rgba tint,
                              const UiFill& fill) {
    const int x = int(std::lround(r.x)), y = int(std::lround(r.y));
    const int w = int(std::lround(r.x + r.w)) - x, h = int(std::lround(r.y + r.h)) - y;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (w <= 0 || h <= 0 || tint.a == 0 || (fill.method != UiFill::Method::None && amount <= 0))
        return;
    // Straight fills show part of the whole picture; only radial ones need a picture of their own.
    Op op{this, nullptr, {0, 0, w, h}, {x, y, w, h}, tint};
    // Source and target are cut alike. With w = 200, amount 0.25 and an origin other than 0, cut
    // is 50, and columns 150 to 199 land 150 pixels right of x. A cut that rounds to 0 is dropped
    // by Queue.
    if (fill.method == UiFill::Method::Horizontal) {
        const int cut = int(std::lround(w * amount));
        if (fill.origin != 0)
            op.src[0] = w - cut, op.dst[0] = x + w - cut;
        op.src[2] = op.dst[2] = cut;
    } else if (fill.method == UiFill::Method::Vertical) {
        const int cut = int(std::lround(h * amount));
        // Origin 0 fills from the bottom, so the lower rows are kept, and they stay at the bottom
        // of the target.
        if (fill.origin == 0)
            op.src[1] = h - cut, op.dst[1] = y + h - cut;
        op.src[3] = op.dst[3] = cut;
    }
    const bool radial = fill.method == UiFill::Method::Radial360 && amount < 1.0f;
    const auto picture = Find(sprite);
    // With no picture and no sweep, a rectangle in the tint colour does the job without a cache
    // entry.
    if (!picture && !radial) {
        Queue(op);
        return;
    }
    // Sweeps are kept in steps of 1/240 of a turn, so a running timer reuses its pictures.
    const int step = radial ? std::max(1, int(std::lround(amount * 240))) : 240;
    // The key names all that shapes the pixels. The generation retires pictures of a replaced
    // sprite, and the size is the uncut one, so a bar whose amount changes keeps one picture. An
    // example is "coin#3|64x64|ffffffff".
    std::string key = std::string(sprite) + "#" +
                      std::to_string(picture ? picture->generation : 0) + "|" + std::to_string(w) +
                      "x" + std::to_string(h) + "|" + Hex(tint);
    // Only sweeps carry this part: an amount of 0.3 from origin 2, clockwise, adds "|r72/2c".
    if (radial)
        key += "|r" + std::to_string(step) + "/" + std::to_string(fill.origin) +
               (fill.clockwise ? "c" : "a");
    op.texture = cache_->Get(key, [&] {
        Pixmap p = picture ? picture->ToPixmap().Scaled(w, h) : Pixmap(w, h, {255, 255, 255, 255});
        p.Tint(tint);
        // Masks by the rounded step and not by the exact amount, so the picture agrees with its
        // key whichever amount drew it first.
        if (radial)
            MaskRadial(p, step / 240.0f, fill.origin, fill.clockwise);
        return p;
    });
    // The tint is in the pixels by now. White keeps the op from being dropped by Queue, which
    // looks at the alpha.
    op.colour = {255, 255, 255, 255};
    if (op.texture)
        Queue(op);
}

// Takes the first baked size within one pixel or 6 percent, whichever is more, and otherwise
// returns the size unchanged. Size 50 becomes 48 and 13 becomes 12, while 30 stays 30, since 28
// and 32 both lie more than 1.8 away.
float ImGuiRenderer::SnappedSize(float size) const {
    // Glyphs drawn at their baked size map pixel to pixel; scaled by a hair, thin stems (an
    // "l", an "i") can drop out on the software renderer. A size within a pixel or two of a
    // baked one is drawn at that one.
    for (const auto& [baked, font] : regular_)
        if (std::abs(baked - size) <= std::max(1.0f, size * 0.06f))
            return baked;
    return size;
}

// Picks the first baked font no more than 2 percent below the wanted size, so glyphs are mostly
// scaled down: 30 uses the 32 font. Beyond the largest baked size the last font is scaled up.
ImFont* ImGuiRenderer::Font(float size, bool bold) const {
    const auto& fonts = bold ? bold_ : regular_;
    for (const auto& [baked, font] : fonts)
        if (baked >= size * 0.98f)
            return font;
    return fonts.back().second;
}

// Must choose fonts and sizes just as DrawText does, or the layout and the drawn text drift apart.
// Atlas text is measured at its snapped size and Devanagari at the exact one, and a mixed text is
// the sum of its runs.
float ImGuiRenderer::TextWidth(std::string_view text, float size, bool bold) const {
    const auto atlasWidth = [&](std::string_view part) {
        const float drawn = SnappedSize(size);
        return Font(drawn, bold)
            ->CalcTextSizeA(drawn, 1e9f, 0, part.data(), part.data() + part.size())
            .x;
    };
    if (!devanagari_ || !DevanagariText::HasDevanagari(text))
        return atlasWidth(text);
    float width = 0;
    for (const DevanagariText::Run& run : DevanagariText::Split(text))
        width += run.devanagari ? devanagari_->Width(run.text, size, bold) : atlasWidth(run.text);
    return width;
}

void ImGuiRenderer::DrawText(float x, float top, float size, bool bold, Rgba colour,
                             std::string_view text) {
    const auto atlasText = [&](float at, std::string_view part) {
        const float drawn = SnappedSize(size);
        List().AddText(Font(drawn, bold), drawn, {std::round(at), std::round(top)}, Colour(colour),
                       part.data(), part.data() + part.size());
    };
    // Text without Devanagari takes the short way in one call. So does all text when the shaping
    // fonts did not load.
    if (!devanagari_ || !DevanagariText::HasDevanagari(text)) {
        atlasText(x, text);
        return;
    }
    for (const DevanagariText::Run& run : DevanagariText::Split(text)) {
        if (run.devanagari)
            DrawShaped(x, top, size, bold, colour, run.text);
        else
            atlasText(x, run.text);
        // The pen keeps its fraction and each run is rounded only when drawn, so rounding errors
        // do not add up along the line.
        x += TextWidth(run.text, size, bold);
    }
}

// Draws one Devanagari run from a cached picture. It goes through Queue on both kinds of renderer,
// so a window also draws it as an SDL copy in a callback.
void ImGuiRenderer::DrawShaped(float x, float top, float size, bool bold, Rgba colour,
                               std::string_view text) {
    if (colour.a == 0)
        return;
    // Leaves out the colour, because the origin of a run does not depend on it, while the
    // texture's key adds it. Sizes are told apart in quarter pixels, so 16.0 and 16.1 share an
    // entry.
    const std::string shape =
        std::string(text) + "|" + std::to_string(std::lround(size * 4)) + (bold ? "b" : "r");
    SDL_Texture* texture = shapedTexts_->Get(shape + "|" + Hex(colour), [&] {
        DevanagariText::Picture picture = devanagari_->Render(text, size, bold, colour);
        // Stored apart from the texture, because on a cache hit Render does not run and the origin
        // is still needed for placing the picture.
        shapedOrigins_[shape] = {picture.left, picture.baseline};
        return std::move(picture.pixels);
    });
    const auto origin = shapedOrigins_.find(shape);
    if (!texture || origin == shapedOrigins_.end())
        return;
    int w = 0, h = 0;
    // On a cache hit no Pixmap is at hand, so the size is asked of the texture.
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // On the baseline the atlas's glyphs of this line sit on.
    const int left = int(std::lround(x)) - origin->second.first;
    const int baseline = int(std::lround(top + devanagari_->BaselineAt(size)));
    // The picture's top lies above the baseline by the stored amount: a baseline at 118 and an
    // origin of 14 put it at 104.
    Queue({this,
           texture,
           {0, 0, w, h},
           {left, baseline - origin->second.second, w, h},
           {255, 255, 255, 255}});
}

// Intersects with the clip already in force, so a nested area cannot reach outside its parent.
// Every call needs a matching PopClip. Queued ops obey it too, through the ClipRect of their
// command.
void ImGuiRenderer::PushClip(const UiRect& r) {
    List().PushClipRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, true);
}

void ImGuiRenderer::PopClip() {
    List().PopClipRect();
}

void ImGuiRenderer::SetCursor(Cursor cursor) {
    ImGui::SetMouseCursor(cursor == Cursor::Hand   ? ImGuiMouseCursor_Hand
                          : cursor == Cursor::Text ? ImGuiMouseCursor_TextInput
                                                   : ImGuiMouseCursor_Arrow);
}

// Lays out and draws in three passes: cut the runs into pieces and gather them into lines, settle
// the width and height of each line, then place the lines by the two alignments and draw them.
// Explicit line breaks count even when `wrap` is off. Nothing is clipped here, so text too large
// for r runs over its edges.
void ImGuiRenderer::Text(const UiRect& r, const std::vector<TextRun>& runs, UiAlign horizontal,
                         UiAlign vertical, bool wrap) {
    struct Piece {
        // Pieces point into `runs` and its strings, so they hold only for the length of this call.
        const TextRun* run;
        std::string_view text;
        float width;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0, height = 0;
    };
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        std::string_view rest = run.text;
        while (!rest.empty()) {
            // A piece is one word with its trailing spaces, or a line break.
            if (rest.front() == '\n') {
                // The run that holds the break also gives its size to the line it ends, so a blank
                // line keeps its height.
                lines.back().height = std::max(lines.back().height, run.size);
                lines.emplace_back();
                rest.remove_prefix(1);
                continue;
            }
            // Finds the end of the word, then skips the spaces after it: "go  to" gives "go  "
            // first. The text does not start with a break here, so each piece has at least one
            // character and the loop moves on.
            std::size_t end = rest.find_first_of(" \n");
            end = end == std::string_view::npos ? rest.size() : rest.find_first_not_of(' ', end);
            end = end == std::string_view::npos ? rest.size() : end;
            const std::string_view word = rest.substr(0, end);
            rest.remove_prefix(end);
            const float width = TextWidth(word, run.size, run.bold);
            const std::size_t visible = word.find_last_not_of(' ');
            const float visibleWidth =
                visible == std::string_view::npos
                    ? 0
                    : TextWidth(word.substr(0, visible + 1), run.size, run.bold);
            // Only the visible part has to fit, so spaces may hang over the edge: in a width of
            // 100, a line of 70 still takes a word of 28 with a space of 5. The first piece of a
            // line is always accepted, so a word wider than the box gets its own line.
            if (wrap && !lines.back().pieces.empty() && lines.back().width + visibleWidth > r.w)
                lines.emplace_back();
            Line& line = lines.back();
            line.pieces.push_back({&run, word, width});
            line.width += width;
            line.height = std::max(line.height, run.size);
        }
    }
    float total = 0;
    for (Line& line : lines) {
        // Trailing spaces do not count when the line is aligned.
        if (!line.pieces.empty()) {
            const Piece& last = line.pieces.back();
            const std::size_t visible = last.text.find_last_not_of(' ');
            line.width -= last.width - (visible == std::string_view::npos
                                            ? 0
                                            : TextWidth(last.text.substr(0, visible + 1),
                                                        last.run->size, last.run->bold));
        }
        // A line without pieces or a break, such as the one after a final line break, takes the
        // size of the last run.
        if (line.height == 0)
            line.height = runs.empty() ? 0 : runs.back().size;
        total += line.height * 1.15f;
    }
    // The result is negative when the content is larger than the room: centring 120 in 100 gives
    // -10, which spills over both sides equally.
    auto offset = [](UiAlign align, float room, float used) {
        return align == UiAlign::Start    ? 0.0f
               : align == UiAlign::Centre ? (room - used) / 2
                                          : room - used;
    };
    float y = r.y + offset(vertical, r.h, total);
    for (const Line& line : lines) {
        float x = r.x + offset(horizontal, r.w, line.width);
        const float lineHeight = line.height * 1.15f;
        for (const Piece& piece : line.pieces) {
            // Smaller text moves down by 0.8 of the difference in size, and 0.075 is half of the
            // 15 percent line spacing. In a line of height 20, size 20 starts at y + 1.5 and size
            // 10 at y + 9.5.
            const float size = piece.run->size;
            // Runs of different sizes share a baseline near the bottom of the line.
            const float top = y + (line.height - size) * 0.8f + line.height * 0.075f;
            DrawText(x, top, size, piece.run->bold, piece.run->colour, piece.text);
            // Uses the full width with its trailing spaces, which keeps the gaps between words.
            x += piece.width;
        }
        y += lineHeight;
    }
}

} // namespace app
