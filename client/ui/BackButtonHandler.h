#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace engine {
class Button;
}

namespace client {

// The device back key (Escape): when it goes down, the most recently registered back action
// runs — a button's click event, an event, or a function. Nothing registered: the key does
// nothing. Events and functions are held weakly: the registrant keeps the shared_ptr, and an
// entry whose target is gone is skipped and dropped. The host object "BackButtonHandler" that
// polls the key is made on first registration and survives scene loads. Frame loop only.
class BackButtonHandler : public engine::Component {
public:
    using BackEvent = std::shared_ptr<engine::Event<>>;
    using BackFunction = std::shared_ptr<const std::function<void()>>;
    // Exactly one of a button, an event or a function.
    using BackAction = std::variant<engine::Ref<engine::Button>, std::weak_ptr<engine::Event<>>,
                                    std::weak_ptr<const std::function<void()>>>;

    static std::vector<BackAction> registeredActions;

    static void Register(engine::Button* button);
    static void Register(const BackEvent& event);
    static void Register(const BackFunction& function);
    // Each removes the first entry holding that same button, event or function.
    static void Remove(engine::Button* button);
    static void Remove(const BackEvent& event);
    static void Remove(const BackFunction& function);

protected:
    void Update() override;

private:
    static void Append(BackAction action);
    static void RemoveFirst(const std::function<bool(const BackAction&)>& same);
    static void RunMostRecent();

    static engine::Ref<BackButtonHandler> host_;
    static const bool registered_;
};

} // namespace client
