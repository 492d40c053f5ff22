#pragma once

#include "client/ui/Delayed.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client::rummy {

// The table's short messages: a box shown for kSeconds; a newer message restarts the time.
class GameMessage : public engine::Component {
public:
    static constexpr float kSeconds = 2;

    engine::Ref<engine::Label> messageText;
    engine::Ref<engine::GameObject> obj;

    void ShowMessage(const std::string& text);
    void HideMessage();

protected:
    void OnDisable() override;

private:
    std::shared_ptr<Delayed::Action<>> hide_;
};

} // namespace client::rummy
