/*
 * Keeps pending processes in two parallel vectors, keys and messages, and rebuilds the label's
 * text from them after each change.
 */
#include "client/ui/LoadingIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client {

engine::Ref<LoadingIndicator> LoadingIndicator::StaticInstance;

void LoadingIndicator::OnEnable() {
    if (staticInstance)
        StaticInstance = this;
}

void LoadingIndicator::AddProccess(const std::string& key, const std::string& msg) {
    if (key.empty())
        return;
    // Duplicate keys are kept as separate entries, so a key added twice must be removed twice
    // before the indicator can hide.
    pendingsKey.push_back(key);
    pendingsMsg.push_back(msg.empty() ? key : msg);
    if (indicator)
        indicator->SetActive(true);
    Rewrite();
}

void LoadingIndicator::RemoveProccess(const std::string& key) {
    auto it = std::find(pendingsKey.begin(), pendingsKey.end(), key);
    if (it != pendingsKey.end()) {
        const auto index = it - pendingsKey.begin();
        pendingsKey.erase(it);
        // Erased at the same index, so that each key stays paired with its message.
        pendingsMsg.erase(pendingsMsg.begin() + index);
    }
    Rewrite();
    if (pendingsKey.empty() && indicator)
        indicator->SetActive(false);
}

void LoadingIndicator::Rewrite() {
    std::string lines;
    // Messages "Login" and "HIDDEN" give the text "Login\n", while both entries still count as
    // pending.
    for (const std::string& msg : pendingsMsg)
        if (msg != "HIDDEN")
            lines += msg + "\n";
    if (engine::Label* label = text.get())
        label->text = lines;
}

} // namespace client
