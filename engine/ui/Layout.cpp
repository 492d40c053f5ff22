/*
 * Works out where UI objects land on screen. CollectDrawList searches the active and persistent
 * scenes for outermost canvases, walks down from each one and sorts the resulting items.
 * ScreenRect and PixelsPerUnit instead climb from one object through FrameOf; both ways build on
 * ChildFrame, so scaling and placement follow the same rules. Z turns stay out of the frames: the
 * walk gathers them separately, and DrawItem applies them to its upright rect when asked for
 * corners or hits.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// An object's rect in its own layout units and the axis-aligned map from those units to
// screen pixels: screen = origin + scale * local (scale.y is negative: y flips).
struct Frame {
    Rect rect;
    Vector2 origin;
    Vector2 scale;
};

// The whole screen in units of k pixels, with local y going up from the bottom. For 1920x1080 and
// k = 2 the rect is 960x540, local (0, 0) maps to pixel (0, 1080) and (960, 540) to (1920, 0). k
// must not be 0.
Frame ScreenFrame(float k) {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {{0, 0, w / k, h / k}, {0, h}, {k, -k}};
}

// Checks the component alone; the walks test activeInHierarchy themselves.
Canvas* ActiveCanvas(const GameObject& o) {
    Canvas* c = o.GetComponent<Canvas>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

bool HasCanvasAbove(const GameObject& o) {
    for (const GameObject* p = o.parent(); p != nullptr; p = p->parent())
        if (ActiveCanvas(*p) != nullptr)
            return true;
    return false;
}

// Scales about the pivot, which must stay at the same pixel. With parent origin 0 and scale 2, a
// pivot at 100 and a local scale of 0.5, the origin becomes 100 and the scale 1, so the pivot
// still maps to 200.
Frame ChildFrame(const Frame& parent, const GameObject& o) {
    Frame f;
    f.rect = o.rectTransform.Layout(parent.rect, o.anchoredPosition());
    const Vector2 pivot{f.rect.x + f.rect.width * o.rectTransform.pivot.x,
                        f.rect.y + f.rect.height * o.rectTransform.pivot.y};
    const Vector2 s{o.localScale.x, o.localScale.y};
    f.origin = {parent.origin.x + parent.scale.x * (pivot.x - s.x * pivot.x),
                parent.origin.y + parent.scale.y * (pivot.y - s.y * pivot.y)};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return f;
}

Frame FrameOf(const GameObject& o) {
    // Just the outermost canvas sets the scale; a nested one is laid out in its parent like other
    // objects.
    if (const Canvas* canvas = ActiveCanvas(o); canvas != nullptr && !HasCanvasAbove(o))
        return ScreenFrame(canvas->ScaleFor(static_cast<float>(Screen::width()),
                                            static_cast<float>(Screen::height())));
    // Without a canvas above, a root is laid out on the screen at one pixel per unit.
    if (o.parent() == nullptr)
        return ChildFrame(ScreenFrame(1.0f), o);
    return ChildFrame(FrameOf(*o.parent()), o);
}

// The y flip and negative scales swap edges, hence min and abs: with origin 1080 and scale -2,
// local y 0 to 100 gives 1080 and 880, so y is 880 and the height 200.
Rect ToScreen(const Frame& f) {
    const float x0 = f.origin.x + f.scale.x * f.rect.x;
    const float x1 = f.origin.x + f.scale.x * f.rect.xMax();
    const float y0 = f.origin.y + f.scale.y * f.rect.y;
    const float y1 = f.origin.y + f.scale.y * f.rect.yMax();
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rects that do not meet give a size of zero, never a negative one, and further intersections
    // stay empty.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Screen pixels have y down, so a turn seen counterclockwise is a negative angle here.
Vector2 Rotated(Vector2 p, float degreesSeen) {
    if (degreesSeen == 0)
        return p;
    // A turn of 90 takes (1, 0) to (0, -1), which is up on screen.
    const float r = -degreesSeen * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

struct Turn {
    float rotation = 0;
    Vector2 offset;
};

// The parent's turn followed by turning `degreesSeen` about `pivot` (upright screen pixels):
// p -> Rp(R(p - c) + c) + tp = R(a + b) p + Rp(c - R c) + tp.
Turn Compose(const Turn& parent, Vector2 pivot, float degreesSeen) {
    if (degreesSeen == 0)
        return parent;
    // The offset brings the pivot back to its place: with no parent turn, 90 degrees about (100,
    // 100) takes the pivot to (100, -100), and the offset (0, 200) restores it.
    const Vector2 local = pivot - Rotated(pivot, degreesSeen);
    return {parent.rotation + degreesSeen, Rotated(local, parent.rotation) + parent.offset};
}

// What an object hands down to its children. Walk takes it by value, so changes made in one branch
// do not reach its siblings.
struct WalkState {
    Frame frame;
    Rect clip;
    float alpha;
    int sortingOrder;
    bool blocksRaycasts;
    Turn turn;
};

void Walk(GameObject& o, WalkState state, bool isCanvasRoot, std::vector<DrawItem>& out) {
    if (!o.activeInHierarchy())
        return;
    // The canvas root already has the screen as its frame, so its own placement, scale and Z angle
    // are not applied.
    if (!isCanvasRoot) {
        const Frame parent = state.frame;
        state.frame = ChildFrame(parent, o);
        if (o.localEulerAngles.z != 0) {
            // Turned about the pivot; a mirrored frame shows the turn the other way.
            const Rect& r = state.frame.rect;
            const Vector2 pivot{r.x + r.width * o.rectTransform.pivot.x,
                                r.y + r.height * o.rectTransform.pivot.y};
            const Vector2 screenPivot{parent.origin.x + parent.scale.x * pivot.x,
                                      parent.origin.y + parent.scale.y * pivot.y};
            // An unmirrored frame has x positive and y negative, so equal signs mean that one axis
            // has been flipped.
            const bool mirrored = (parent.scale.x < 0) == (parent.scale.y < 0);
            state.turn = Compose(state.turn, screenPivot,
                                 mirrored ? -o.localEulerAngles.z : o.localEulerAngles.z);
        }
    }
    // A nested canvas replaces the inherited order rather than adding to it.
    if (Canvas* canvas = ActiveCanvas(o))
        state.sortingOrder = canvas->sortingOrder;
    for (int i = 0; i < o.componentCount(); ++i) {
        if (auto* group = dynamic_cast<CanvasGroup*>(o.GetComponentAt(i));
            group != nullptr && group->isActiveAndEnabled()) {
            // Nested groups multiply, so 0.5 inside 0.5 gives 0.25; once a group stops blocking
            // raycasts, nothing below can turn that back on.
            state.alpha *= group->alpha;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
    }
    const Rect screen = ToScreen(state.frame);
    // Added before the children, which puts parents first in hierarchy order.
    out.push_back({&o, screen, state.clip, state.alpha, state.sortingOrder,
                   std::abs(state.frame.scale.x), state.blocksRaycasts, state.turn.rotation,
                   state.turn.offset});
    // Narrowed after the item is stored, so the scroll area clips what is inside it but not
    // itself.
    if (ScrollRect* scroll = o.GetComponent<ScrollRect>(); scroll != nullptr && scroll->enabled())
        state.clip = Intersect(state.clip, screen);
    for (int i = 0; i < o.childCount(); ++i)
        Walk(*o.GetChild(i), state, false, out);
}

void WalkForCanvases(GameObject& o, std::vector<DrawItem>& out) {
    if (!o.activeInHierarchy())
        return;
    if (Canvas* canvas = ActiveCanvas(o)) {
        const float k = canvas->ScaleFor(static_cast<float>(Screen::width()),
                                         static_cast<float>(Screen::height()));
        // A quarter of the largest float, so that the width 2 * inf and the far edge -inf + 2 *
        // inf stay finite.
        const float inf = std::numeric_limits<float>::max() / 4;
        WalkState state{ScreenFrame(k), {-inf, -inf, 2 * inf, 2 * inf}, 1.0f, 0, true, {}};
        Walk(o, state, true, out);
        // Walk has covered the whole subtree, nested canvases included; searching further would
        // list objects twice.
        return;
    }
    for (int i = 0; i < o.childCount(); ++i)
        WalkForCanvases(*o.GetChild(i), out);
}

} // namespace

Vector2 DrawItem::Turn(Vector2 p) const {
    return Rotated(p, rotation) + turnOffset;
}

Vector2 DrawItem::Unturn(Vector2 p) const {
    // Undoes Turn in reverse order: the offset first, then the rotation.
    return Rotated(p - turnOffset, -rotation);
}

std::array<Vector2, 4> DrawItem::corners() const {
    const Rect& r = screenRect;
    return {Turn({r.x, r.y}), Turn({r.xMax(), r.y}), Turn({r.xMax(), r.yMax()}),
            Turn({r.x, r.yMax()})};
}

bool DrawItem::Hits(Vector2 screenPoint) const {
    // The clip rect is held in screen pixels and takes the point as it is; the upright screenRect
    // needs it turned back first.
    return clipRect.Contains(screenPoint) && screenRect.Contains(Unturn(screenPoint));
}

Rect Layout::ScreenRect(const GameObject& object) {
    return ToScreen(FrameOf(object));
}

Vector2 Layout::PixelsPerUnit(const GameObject& object) {
    const Frame f = FrameOf(object);
    // Scales can be negative from the y flip or mirroring. A zero scale gives 0, which callers
    // must check before dividing.
    return {std::abs(f.scale.x), std::abs(f.scale.y)};
}

void Layout::CollectDrawList(std::vector<DrawItem>& out) {
    out.clear();
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::persistentScene()})
        for (int i = 0; i < scene->rootCount(); ++i)
            WalkForCanvases(*scene->GetRoot(i), out);
    // Stable, because items of equal order must keep the walk's order: parents before children,
    // the active scene before the persistent one.
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

} // namespace engine
