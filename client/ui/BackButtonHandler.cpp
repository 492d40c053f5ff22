/*
 * Keeps back actions in a static list used as a stack and runs the newest live one when Escape
 * goes down. The Register overloads wrap their target and go through Append, which also makes the
 * host whose Update polls the key; the Remove overloads share RemoveFirst. Running an action does
 * not take it off the list, so whoever registered it must remove it.
 */
#include "client/ui/BackButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace client {

std::vector<BackButtonHandler::BackAction> BackButtonHandler::registeredActions;
engine::Ref<BackButtonHandler> BackButtonHandler::host_;

// Runs during static initialisation; registeredActions is defined above, and statics of one source
// file are initialised in order. The bool only gives the initialiser something to store.
const bool BackButtonHandler::registered_ = [] {
    engine::ProcessState::Register(&registeredActions, [] { registeredActions.clear(); });
    return true;
}();

namespace {
// Matches only an entry of the same kind whose target is alive. Without the null check, an expired
// entry would match a null target.
template <class Weak> bool Holds(const BackButtonHandler::BackAction& action, const void* target) {
    if (const auto* weak = std::get_if<Weak>(&action)) {
        const auto live = weak->lock();
        return live != nullptr && live.get() == target;
    }
    return false;
}
} // namespace

void BackButtonHandler::Append(BackAction action) {
    // The host is made on the first registration, and again if the stored Ref has become empty.
    if (!host_) {
        engine::GameObject* object = engine::GameObject::Create("BackButtonHandler");
        engine::SceneManager::DontDestroyOnLoad(object);
        host_ = object->AddComponent<BackButtonHandler>();
    }
    registeredActions.push_back(std::move(action));
}

void BackButtonHandler::RemoveFirst(const std::function<bool(const BackAction&)>& same) {
    // Searches from the oldest entry, so a target registered twice loses its older entry and keeps
    // its newer place.
    auto it = std::find_if(registeredActions.begin(), registeredActions.end(), same);
    if (it != registeredActions.end())
        registeredActions.erase(it);
}

void BackButtonHandler::Register(engine::Button* button) {
    if (button != nullptr)
        Append(engine::Ref<engine::Button>(button));
}

void BackButtonHandler::Register(const BackEvent& event) {
    if (event)
        Append(std::weak_ptr<engine::Event<>>(event));
}

void BackButtonHandler::Register(const BackFunction& function) {
    if (function)
        Append(std::weak_ptr<const std::function<void()>>(function));
}

void BackButtonHandler::Remove(engine::Button* button) {
    // A Ref may read null once its button is gone, so a null button must match nothing.
    RemoveFirst([button](const BackAction& a) {
        const auto* ref = std::get_if<engine::Ref<engine::Button>>(&a);
        return ref != nullptr && button != nullptr && ref->get() == button;
    });
}

void BackButtonHandler::Remove(const BackEvent& event) {
    RemoveFirst([&event](const BackAction& a) {
        return Holds<std::weak_ptr<engine::Event<>>>(a, event.get());
    });
}

void BackButtonHandler::Remove(const BackFunction& function) {
    RemoveFirst([&function](const BackAction& a) {
        return Holds<std::weak_ptr<const std::function<void()>>>(a, function.get());
    });
}

void BackButtonHandler::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        RunMostRecent();
}

void BackButtonHandler::RunMostRecent() {
    // Goes from newest to oldest until a live target is found. With A, B, C registered and C gone,
    // C is dropped and B runs; B stays listed, so the next press runs it again unless it was
    // removed.
    while (!registeredActions.empty()) {
        // A copy: the action may register or remove entries while it runs.
        const BackAction action = registeredActions.back();
        if (const auto* ref = std::get_if<engine::Ref<engine::Button>>(&action)) {
            if (engine::Button* button = ref->get()) {
                button->onClick.Invoke();
                return;
            }
        } else if (const auto* weak = std::get_if<std::weak_ptr<engine::Event<>>>(&action)) {
            // The locked pointer keeps the event alive while it runs, even if its owner lets go of
            // it meanwhile.
            if (auto event = weak->lock()) {
                event->Invoke();
                return;
            }
        } else if (auto function =
                       std::get<std::weak_ptr<const std::function<void()>>>(action).lock()) {
            (*function)();
            return;
        }
        // Its target is gone without being removed: drop it and ask the one before.
        registeredActions.pop_back();
    }
}

} // namespace client
