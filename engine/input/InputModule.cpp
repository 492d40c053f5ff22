// InputModule: hit-testing and delivery of pointer, key and text events.
#include "engine/input/InputModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/EventHandlers.h"
#include "engine/log/Debug.h"
#include "engine/ui/Form.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModalLayer.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace engine {

namespace {

// Keeps the engine from loading a scene while a handler's object is on the stack.
struct Busy {
    // The world is remembered so that EndBusy goes to the one that got BeginBusy, even if the
    // current world differs by then.
    World& world = World::current();
    Busy() { world.BeginBusy(); }
    ~Busy() { world.EndBusy(); }
};

// A handler that throws is logged; the pointer's state stays consistent and input goes on.
template <class F> void Deliver(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + " handler threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(what) + " handler threw an unknown exception");
    }
}

// The first active, enabled component implementing H on the object or above it.
template <class H> H* FindHandler(GameObject* from, GameObject** owner = nullptr) {
    // An inactive object is passed over, not the end of the search. When nothing is found `owner`
    // is left untouched, so callers set it to null beforehand.
    for (GameObject* o = from; o != nullptr; o = o->parent()) {
        if (!o->activeInHierarchy())
            continue;
        for (int i = 0; i < o->componentCount(); ++i) {
            Component* c = o->GetComponentAt(i);
            if (!c->isActiveAndEnabled())
                continue;
            if (auto* h = dynamic_cast<H*>(c)) {
                if (owner != nullptr)
                    *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}

// Searches again at delivery instead of storing the handler, so a component disabled since the
// press is skipped and one further up may answer.
template <class H> H* HandlerOn(const Ref<GameObject>& ref) {
    GameObject* o = ref.get();
    return o != nullptr ? FindHandler<H>(o) : nullptr;
}

// A graphic that is a raycast target counts even without a handler, so a plain panel stops the
// pointer from reaching what is drawn behind it.
bool TakesPointer(GameObject& o) {
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (!c->isActiveAndEnabled())
            continue;
        if (auto* g = dynamic_cast<Graphic*>(c))
            if (g->raycastTarget)
                return true;
        if (dynamic_cast<IPointerClickHandler*>(c) || dynamic_cast<IPointerDownHandler*>(c) ||
            dynamic_cast<IPointerUpHandler*>(c) || dynamic_cast<IBeginDragHandler*>(c) ||
            dynamic_cast<IDragHandler*>(c) || dynamic_cast<IDropHandler*>(c) ||
            dynamic_cast<IScrollHandler*>(c))
            return true;
    }
    return false;
}

// Copies the state as it is now; callers then overwrite the fields that differ for their event.
PointerEventData MakeData(const InputState& s) {
    PointerEventData d;
    d.position = s.pointer;
    d.pressPosition = s.pressPosition;
    d.pointerPress = s.pressHit;
    d.pointerDrag = s.dragTarget;
    d.dragging = s.dragging;
    return d;
}

// The drawing order, shared by every hit test and key of one call.
std::vector<DrawItem>& DrawList() {
    // Each call refills the same list, so a handler that causes another hit test changes it under
    // a caller still holding the reference.
    static thread_local std::vector<DrawItem> items;
    Layout::CollectDrawList(items);
    return items;
}

// True when an open pop-up lies above the object, so that input must not reach it.
bool UnderPopup(const std::vector<DrawItem>& items, const GameObject* object) {
    // Items from the floor on may receive input. With a floor of 5, an object at index 3 is
    // covered, and so is one that is not in the list at all; with a floor of 0 nothing is.
    const std::size_t floor = ModalLayer::InputFloor(items);
    for (std::size_t i = floor; i < items.size(); ++i)
        if (items[i].object == object)
            return false;
    return floor > 0;
}

InputField* KeyTarget(const std::vector<DrawItem>& items) {
    // A covered field keeps its focus; it just gets no keys until the pop-up is gone.
    InputField* field = World::current().input.focused.get();
    return field != nullptr && !UnderPopup(items, field->gameObject()) ? field : nullptr;
}

// A press anywhere but on the focused field ends its edit, unless a pop-up covers the field.
void UnfocusUnless(GameObject* hit) {
    InputState& s = World::current().input;
    InputField* field = s.focused.get();
    // A hit on a child of the field, such as its text, counts as a hit on the field.
    if (field == nullptr || (hit != nullptr && hit->IsChildOf(field->gameObject())))
        return;
    if (!UnderPopup(DrawList(), field->gameObject()))
        Deliver("onEndEdit", [&] { field->DeactivateInputField(); });
}

// Tab: along the focused field's form, then on through the screen's other forms in drawing
// order (Shift+Tab the other way round), so that every field on a screen can be reached from
// the keyboard; with nothing focused, into the first (last) form that takes input. Handlers
// that focusing raises may walk the draw list again, so the forms are listed first.
void Tab(const std::vector<DrawItem>& items, InputField* field, Form::Direction direction) {
    // A focused field outside any form keeps the focus, and Tab does nothing.
    Form* own = field != nullptr ? Form::Of(*field) : nullptr;
    if (field != nullptr && own == nullptr)
        return;
    // Held as Ref and tested again before use, because a handler run by an earlier form may have
    // destroyed a later one.
    std::vector<Ref<Form>> forms;
    for (std::size_t i = ModalLayer::InputFloor(items); i < items.size(); ++i)
        if (Form* form = items[i].object->GetComponent<Form>();
            form != nullptr && form->isActiveAndEnabled())
            forms.emplace_back(form);
    if (direction == Form::Direction::Backward)
        std::reverse(forms.begin(), forms.end());
    const auto at = std::find_if(forms.begin(), forms.end(),
                                 [&](const Ref<Form>& form) { return form.get() == own; });
    // The field's own form is tried first, from the field on. If it has no further field, forms A
    // B C D with B as the own one are tried as C D A B, so B comes last and is then entered from
    // its start.
    if (own != nullptr) {
        bool moved = false;
        Deliver("Tab", [&] { moved = own->FocusNext(field, direction); });
        if (moved)
            return;
        // Past the form's end: the forms after it, then round to it again.
        std::rotate(forms.begin(), at == forms.end() ? at : at + 1, forms.end());
    }
    for (const Ref<Form>& form : forms) {
        bool focused = false;
        if (form)
            Deliver("Tab", [&] { focused = form->FocusNext(nullptr, direction); });
        if (focused)
            return;
    }
}

// The event data is taken before the state changes, because the delta needs the previous pointer
// position. Hover is updated on each move, but drag events need a press.
void Move(Vector2 position, GameObject* hovered) {
    InputState& s = World::current().input;
    PointerEventData d = MakeData(s);
    d.delta = position - s.pointer;
    d.position = position;
    d.hovered = hovered;
    s.hovered = hovered;
    s.pointer = position;
    if (!s.pressed)
        return;
    // The distance is measured from the press, not from the last move, so slow movement adds up.
    // Exactly the threshold is enough, which DragObject relies on.
    if (!s.dragging && s.dragTarget &&
        (position - s.pressPosition).magnitude() >= InputModule::kDragThreshold) {
        // Set before delivery, so the move that begins a drag also sends OnDrag below.
        s.dragging = true;
        d.dragging = true;
        if (auto* h = HandlerOn<IBeginDragHandler>(s.dragTarget))
            Deliver("OnBeginDrag", [&] { h->OnBeginDrag(d); });
    }
    if (s.dragging)
        if (auto* h = HandlerOn<IDragHandler>(s.dragTarget))
            Deliver("OnDrag", [&] { h->OnDrag(d); });
}

// The order is pointer up, then either drop and end of drag, or click. A press that turned into a
// drag never clicks.
void Release(GameObject* hit, GameObject* dropOn) {
    InputState& s = World::current().input;
    PointerEventData d = MakeData(s);
    d.hovered = hit;
    if (auto* h = HandlerOn<IPointerUpHandler>(s.downTarget))
        Deliver("OnPointerUp", [&] { h->OnPointerUp(d); });
    if (s.dragging) {
        if (dropOn != nullptr)
            if (auto* h = FindHandler<IDropHandler>(dropOn))
                Deliver("OnDrop", [&] { h->OnDrop(d); });
        if (auto* h = HandlerOn<IEndDragHandler>(s.dragTarget))
            Deliver("OnEndDrag", [&] { h->OnEndDrag(d); });
    } else if (GameObject* target = s.clickTarget.get()) {
        // The release must lead to the same click owner as the press: pressing a button's label
        // and letting go on its icon clicks, letting go on another button does not.
        GameObject* under = nullptr;
        if (hit != nullptr)
            FindHandler<IPointerClickHandler>(hit, &under);
        if (under == target)
            if (auto* h = FindHandler<IPointerClickHandler>(target)) {
                d.clickCount = 1;
                Deliver("OnPointerClick", [&] { h->OnPointerClick(d); });
            }
    }
    // Cleared only after the deliveries, which look their targets up through these references.
    s.pressed = false;
    s.dragging = false;
    s.pressHit.Reset();
    s.clickTarget.Reset();
    s.downTarget.Reset();
    s.dragTarget.Reset();
}

// Click, down and drag targets are found separately, so one press can click a button and drag a
// list that contains it.
void Press(Vector2 position, GameObject* hit) {
    InputState& s = World::current().input;
    s.pointer = position;
    s.pressPosition = position;
    s.pressed = true;
    s.dragging = false;
    s.pressHit = hit;
    // Ending an edit runs handlers, so it comes before the lookups, which then see the objects as
    // those handlers left them.
    UnfocusUnless(hit);
    GameObject* owner = nullptr;
    FindHandler<IPointerClickHandler>(hit, &owner);
    s.clickTarget = owner;
    owner = nullptr;
    FindHandler<IPointerDownHandler>(hit, &owner);
    s.downTarget = owner;
    owner = nullptr;
    // An object that handles the beginning of a drag wins over a nearer one that only handles
    // OnDrag.
    if (FindHandler<IBeginDragHandler>(hit, &owner) == nullptr)
        FindHandler<IDragHandler>(hit, &owner);
    s.dragTarget = owner;
    PointerEventData d = MakeData(s);
    d.hovered = hit;
    if (auto* h = HandlerOn<IPointerDownHandler>(s.downTarget))
        Deliver("OnPointerDown", [&] { h->OnPointerDown(d); });
}

} // namespace

GameObject* InputModule::Raycast(Vector2 position) {
    const std::vector<DrawItem>& items = DrawList();
    const std::size_t floor = ModalLayer::InputFloor(items);
    // Runs from the last drawn item, the topmost, down to the floor: with 5 items and a floor of 2
    // it visits 4, 3 and 2.
    for (std::size_t i = items.size(); i-- > floor;) {
        const DrawItem& item = items[i];
        if (!item.blocksRaycasts || !item.Hits(position))
            continue;
        if (TakesPointer(*item.object))
            return item.object;
    }
    return nullptr;
}

void InputModule::PointerDown(Vector2 position) {
    Busy busy;
    Press(position, Raycast(position));
}

void InputModule::PointerMove(Vector2 position) {
    Busy busy;
    Move(position, Raycast(position));
}

void InputModule::PointerUp(Vector2 position) {
    Busy busy;
    InputState& s = World::current().input;
    // A release without a press, or a second one, sends nothing.
    if (!s.pressed)
        return;
    GameObject* hit = Raycast(position);
    // A release elsewhere first counts as a move, so a drag gets its last step. At an unchanged
    // position this is skipped, which avoids an OnDrag without movement.
    if (!(position == s.pointer))
        Move(position, hit);
    Release(hit, hit);
}

// The release does its own hit test, after the press handlers have run, so a handler that moves or
// hides the object can prevent the click.
void InputModule::Click(Vector2 position) {
    PointerDown(position);
    PointerUp(position);
}

void InputModule::Scroll(Vector2 position, Vector2 delta) {
    Busy busy;
    GameObject* hit = Raycast(position);
    if (hit == nullptr)
        return;
    // Built from scratch and not with MakeData, so a press or drag under way does not show in a
    // scroll event.
    PointerEventData d;
    d.position = position;
    d.delta = delta;
    d.hovered = hit;
    if (auto* h = FindHandler<IScrollHandler>(hit))
        Deliver("OnScroll", [&] { h->OnScroll(d); });
}

void InputModule::KeyDown(KeyCode key, KeyModifiers modifiers) {
    Busy busy;
    InputState& s = World::current().input;
    const auto i = static_cast<std::size_t>(key);
    // Recorded before any early return, so polling code sees the key even when a field or Tab uses
    // it.
    s.held[i] = true;
    s.pressedSinceFrame[i] = true;
    const std::vector<DrawItem>& items = DrawList();
    InputField* field = KeyTarget(items);
    if (key == KeyCode::Tab) {
        Tab(items, field, modifiers.shift ? Form::Direction::Backward : Form::Direction::Forward);
        return;
    }
    if (field == nullptr)
        return;
    // Return submits the whole form when the field belongs to one, otherwise just the field.
    if (key == KeyCode::Return) {
        if (Form* form = Form::Of(*field))
            Deliver("Submit", [&] { form->Submit(); });
        else
            Deliver("onEndEdit", [&] { field->Submit(); });
        return;
    }
    Deliver("onValueChanged", [&] { field->HandleKey(key, modifiers); });
}

// No handler runs here, so the world is not marked busy. A key pressed and released within one
// frame leaves both since-frame flags set.
void InputModule::KeyUp(KeyCode key) {
    InputState& s = World::current().input;
    const auto i = static_cast<std::size_t>(key);
    s.held[i] = false;
    s.releasedSinceFrame[i] = true;
}

void InputModule::TextInput(std::string_view utf8) {
    Busy busy;
    if (InputField* field = KeyTarget(DrawList()))
        Deliver("onValueChanged", [&] { field->Type(utf8); });
}

// Presses and releases on the object without a hit test, so it works even when something is drawn
// over it.
bool InputModule::ClickObject(GameObject* object) {
    if (object == nullptr || !object->activeInHierarchy())
        return false;
    Busy busy;
    const Vector2 centre = Layout::ScreenRect(*object).center();
    Press(centre, object);
    // Read now because Release clears the click target.
    const bool handled = World::current().input.clickTarget.get() != nullptr;
    Release(object, object);
    return handled;
}

bool InputModule::DragObject(GameObject* from, GameObject* to, int steps) {
    if (from == nullptr || !from->activeInHierarchy())
        return false;
    Busy busy;
    const Vector2 start = Layout::ScreenRect(*from).center();
    const Vector2 end = to != nullptr ? Layout::ScreenRect(*to).center() : start;
    Press(start, from);
    InputState& s = World::current().input;
    // Without a drag target this is still a full press and release, so a click handler may run
    // although the result is false.
    if (!s.dragTarget) {
        Release(from, nullptr);
        return false;
    }
    // Step past the threshold first so the drag begins even between close objects.
    Move(start + Vector2{InputModule::kDragThreshold, 0}, from);
    // With 4 steps the pointer goes to 0.25, 0.5, 0.75 and 1 of the way, so the last move lands on
    // the end point; fewer than 1 counts as 1.
    const int n = steps < 1 ? 1 : steps;
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        Move(start + (end - start) * t, to);
    }
    // Read before Release, which resets the flag.
    const bool began = s.dragging;
    Release(to, to);
    return began;
}

// Goes straight to the field, past focus and pop-up checks, and without Deliver, so this function
// does not catch what a handler throws.
void InputModule::TypeInto(InputField* field, std::string_view utf8, bool submit) {
    if (field == nullptr)
        return;
    Busy busy;
    field->ActivateInputField();
    field->Type(utf8);
    if (submit)
        field->Submit();
}

GameObject* InputModule::pressedObject() {
    const InputState& s = World::current().input;
    return s.pressed ? s.pressHit.get() : nullptr;
}

GameObject* InputModule::hoveredObject() {
    return World::current().input.hovered.get();
}

InputField* InputModule::focusedField() {
    return World::current().input.focused.get();
}

// Unlike focusedField, this is null while a pop-up covers the focused field.
InputField* InputModule::keyTarget() {
    return KeyTarget(DrawList());
}

void InputModule::Focus(InputField* field) {
    if (field != nullptr)
        field->ActivateInputField();
    else if (InputField* current = focusedField())
        current->DeactivateInputField();
}

} // namespace engine
