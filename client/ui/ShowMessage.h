#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// A message box with a header. Frame loop only.
class ShowMessage : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Label> headerText;
    engine::Ref<engine::Label> messageText;

    static engine::Ref<ShowMessage> instance;

    // Sets both texts and shows the box.
    void Show(const std::string& header, const std::string& message);

protected:
    void OnEnable() override;
};

} // namespace client
