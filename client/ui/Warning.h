#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// The warning box through which screens report server and validation messages. The panel is
// closed by its own button in the scene. Frame loop only.
class Warning : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Label> messageText;

    static engine::Ref<Warning> instance;

    // Shows the message on the instance that became active last.
    static void Show(const std::string& message);
    // Sets the text and opens the panel if it is closed.
    void ShowMessage(const std::string& message);

protected:
    void OnEnable() override;
};

} // namespace client
