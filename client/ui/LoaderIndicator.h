#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace client {

// The busy loader a screen shows while it waits for the server: `loader` is shown and its
// frame objects (the dots of a spinner) light one after another every 0.2 s. Put it on an
// object that stays active; the last one to become active answers showLoader/hideLoader.
// Frame loop only.
class LoaderIndicator : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> obj;
    engine::Ref<engine::GameObject> loader;

    static engine::Ref<LoaderIndicator> instance;

    static void showLoader();
    static void hideLoader();

protected:
    void OnEnable() override;

private:
    engine::Routine Cycle();
    engine::Coroutine cycle_;
};

} // namespace client
