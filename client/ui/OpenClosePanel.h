#pragma once

#include "client/ui/Delayed.h"
#include "client/ui/OnEnableBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace client {

// What UIPopUp and UISlideOut share: `elements` opens and closes, with or without an
// animation of animationTime seconds, and the onEnable behaviour is applied each time the
// component becomes active. A closed panel's elements are hidden once the animation is over;
// opening again before that keeps them shown. Frame loop only.
class OpenClosePanel : public engine::Component {
public:
    float animationTime = 0.3f;
    // The object shown while open.
    engine::Ref<engine::GameObject> elements;
    OnEnableBehaviour onEnable = OnEnableBehaviour::None;
    bool open = false;
    engine::Event<> OnOpen;
    engine::Event<> OnClose;

    void Open(bool animate);
    void Close(bool animate);
    void Toggle(bool animate);

protected:
    void OnEnable() override;

    // Called first when opening and closing.
    virtual void BeforeOpen() {}
    virtual void BeforeClose() {}
    virtual void StopAnimation() = 0;
    // Moves elements to the open or closed state, animated or at once.
    virtual void Animate(bool opening, bool animate) = 0;

private:
    std::shared_ptr<Delayed::Action<>> hide_;
};

} // namespace client
