// Every scene fits small and large windows: each object of each scene (hidden pop-ups too),
// laid out on a 800 x 600, 1280 x 720 and 1920 x 1080 screen, stays inside the window by the
// screen margin and inside the panel that holds it by the panel margin, unless it fills its
// parent (a background, a shade, a button's caption), whose own place is checked instead.
#include "engine/ui/Layout.h"

#include "client/scenes/SceneBuilder.h"
#include "client/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace client {
namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kTolerance = 0.5f;

bool Same(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
           std::abs(a.width - b.width) < kTolerance && std::abs(a.height - b.height) < kTolerance;
}

bool Inside(const Rect& r, const Rect& bound) {
    return r.x >= bound.x - kTolerance && r.y >= bound.y - kTolerance &&
           r.xMax() <= bound.xMax() + kTolerance && r.yMax() <= bound.yMax() + kTolerance;
}

Rect Inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return out.str();
}

// A panel is something drawn that holds other things: an object with a picture of its own or
// a background filling it.
bool IsPanel(const GameObject& o, const Rect& rect) {
    if (o.GetComponent<engine::Image>() != nullptr)
        return true;
    for (int i = 0; i < o.childCount(); ++i) {
        const GameObject& child = *o.GetChild(i);
        if (child.GetComponent<engine::Image>() != nullptr &&
            Same(engine::Layout::ScreenRect(child), rect))
            return true;
    }
    return false;
}

class LayoutTest
    : public engine::EngineFixture,
      public ::testing::WithParamInterface<std::tuple<const char*, std::pair<int, int>>> {
protected:
    struct Bound {
        Rect rect;
        std::string owner;
    };

    void Check(GameObject& o, const Rect& parent, const Bound& bound, const std::string& path) {
        const Rect rect = engine::Layout::ScreenRect(o);
        const std::string name = path + "/" + o.name;
        const bool fills = Same(rect, parent);
        if (!fills && rect.width > 0 && rect.height > 0 && !Inside(rect, bound.rect))
            offences.push_back(name + " at " + Describe(rect) + " leaves " + bound.owner + " " +
                               Describe(bound.rect));
        Bound inner = bound;
        if (!fills && IsPanel(o, rect)) {
            // A panel covering the screen keeps the screen's margin; others their own.
            const bool screenWide = Same(rect, screen);
            inner = {Inset(rect,
                           (screenWide ? SceneBuilder::kScreenMargin : SceneBuilder::kPanelMargin) *
                               scale),
                     name};
        }
        for (int i = 0; i < o.childCount(); ++i)
            Check(*o.GetChild(i), rect, inner, name);
    }

    Rect screen;
    float scale = 1;
    std::vector<std::string> offences;
};

TEST_P(LayoutTest, EveryObjectKeepsItsMargins) {
    const auto [scene, size] = GetParam();
    engine::Screen::SetSize(size.first, size.second);
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene(scene);
    StepFrames(1);
    screen = {0, 0, float(size.first), float(size.second)};
    int canvases = 0;
    for (engine::Scene* s :
         {&engine::SceneManager::GetActiveScene(), &engine::SceneManager::persistentScene()})
        for (int i = 0; i < s->rootCount(); ++i) {
            GameObject& root = *s->GetRoot(i);
            const auto* canvas = root.GetComponent<engine::Canvas>();
            if (canvas == nullptr)
                continue;
            ++canvases;
            scale = canvas->ScaleFor(screen.width, screen.height);
            const Bound window{Inset(screen, SceneBuilder::kScreenMargin * scale), "the window"};
            for (int k = 0; k < root.childCount(); ++k)
                Check(*root.GetChild(k), screen, window, root.name);
        }
    EXPECT_GE(canvases, 2) << "the scene's canvas and the overlays";
    for (const std::string& offence : offences)
        ADD_FAILURE() << offence;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LayoutTest,
    ::testing::Combine(::testing::Values("Splash", "Login", "Lobby", "Gameplay", "Rummy"),
                       ::testing::Values(std::pair{800, 600}, std::pair{1280, 720},
                                         std::pair{1920, 1080})),
    [](const auto& info) {
        const auto size = std::get<1>(info.param);
        return std::string(std::get<0>(info.param)) + "At" + std::to_string(size.first) + "x" +
               std::to_string(size.second);
    });

} // namespace
} // namespace client
