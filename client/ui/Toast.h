#pragma once

#include "client/ui/Delayed.h"
#include "client/ui/Interpolate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <deque>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// Short messages shown one at a time: each slides in and stays displayTime + 0.3 s, then the
// next queued one follows. The toast's first child is the part shown and moved. Texts queued
// while no toast is in the scene are shown once one becomes active. Frame loop only.
class Toast : public engine::Component {
public:
    engine::Ref<engine::Label> msgText;
    float displayTime = 1;

    static engine::Ref<Toast> instance;
    static engine::Ref<engine::GameObject> elements;
    static std::deque<std::string> msgs;
    static Interpolate::Position anim;

    // Queues the text; shows it at once when nothing else is queued.
    static void Show(const std::string& msg);

protected:
    void OnEnable() override;

private:
    static void ShowFront();
    static void End();
    static std::shared_ptr<Delayed::Action<>> end_;
    static const bool registered_;
};

} // namespace client
