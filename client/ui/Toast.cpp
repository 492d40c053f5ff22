/*
 * Runs a static queue whose front is the text on screen. Show appends, ShowFront displays the
 * front and schedules End, and End removes it and calls ShowFront for the next one.
 */
#include "client/ui/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Label.h"

namespace client {

engine::Ref<Toast> Toast::instance;
engine::Ref<engine::GameObject> Toast::elements;
std::deque<std::string> Toast::msgs;
Interpolate::Position Toast::anim;
std::shared_ptr<Delayed::Action<>> Toast::end_;

const bool Toast::registered_ = [] {
    engine::ProcessState::Register(&msgs, [] {
        msgs.clear();
        anim = {};
        end_.reset();
    });
    return true;
}();

void Toast::OnEnable() {
    instance = this;
    elements = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    // The end of a toast runs on the routine host of its scene; if that scene went away
    // mid-toast, the queue would otherwise wait forever.
    if (!msgs.empty() && !(end_ && end_->cr.running()))
        ShowFront();
}

void Toast::Show(const std::string& msg) {
    msgs.push_back(msg);
    // The shown text stays queued until End, so a size of 1 means that nothing was showing or
    // waiting.
    if (msgs.size() == 1)
        ShowFront();
}

void Toast::ShowFront() {
    Toast* self = instance.get();
    engine::GameObject* shown = elements.get();
    // The text stays in the queue, and OnEnable shows it later.
    if (self == nullptr || shown == nullptr)
        return;
    shown->SetActive(true);
    if (engine::Label* label = self->msgText.get())
        label->text = msgs.front();
    anim.Stop();
    anim = Interpolate::Position(shown, {0, -50, 0}, {0, 0, 0}, 0.6f, true);
    // Counted from the start of the 0.6 s slide: a displayTime of 1 ends the toast after 1.3 s.
    end_ = Delayed::Function(End, self->displayTime + 0.3f);
}

void Toast::End() {
    if (engine::GameObject* shown = elements.get())
        shown->SetActive(false);
    if (!msgs.empty())
        msgs.pop_front();
    if (!msgs.empty())
        ShowFront();
}

} // namespace client
