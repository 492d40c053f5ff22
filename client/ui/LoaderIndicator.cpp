/*
 * Shows and hides the current scene's loader through static calls and runs its frame animation as
 * a coroutine.
 */
#include "client/ui/LoaderIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace client {

engine::Ref<LoaderIndicator> LoaderIndicator::instance;

void LoaderIndicator::OnEnable() {
    instance = this;
}

void LoaderIndicator::showLoader() {
    LoaderIndicator* self = instance.get();
    if (self == nullptr || !self->loader) {
        engine::Debug::LogWarning("LoaderIndicator: no loader in this scene");
        return;
    }
    self->loader->SetActive(true);
    // A repeated show restarts the cycle, so two coroutines never switch the same frames.
    self->StopCoroutine(self->cycle_);
    // With no frames, Cycle would never reach its co_await and would loop forever.
    if (!self->obj.empty() && self->isActiveAndEnabled())
        self->cycle_ = self->StartCoroutine(self->Cycle());
}

void LoaderIndicator::hideLoader() {
    LoaderIndicator* self = instance.get();
    if (self == nullptr || !self->loader)
        return;
    self->StopCoroutine(self->cycle_);
    self->loader->SetActive(false);
}

engine::Routine LoaderIndicator::Cycle() {
    while (true) {
        for (auto& frame : obj)
            if (frame)
                frame->SetActive(false);
        // Lit frames stay lit until the round ends: three frames show 1, 2, then 3 lit, 0.6 s a
        // round. An empty slot still takes its 0.2 s.
        for (auto& frame : obj) {
            if (frame)
                frame->SetActive(true);
            co_await engine::WaitForSeconds{0.2};
        }
    }
}

} // namespace client
