#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// A keyed progress list: each pending process adds a line under the indicator until it is
// removed; the indicator shows while any is pending. A message "HIDDEN" keeps the indicator
// up without a line. Frame loop only.
class LoadingIndicator : public engine::Component {
public:
    // Register as StaticInstance when active.
    bool staticInstance = false;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::Label> text;
    std::vector<std::string> pendingsKey;
    std::vector<std::string> pendingsMsg;

    static engine::Ref<LoadingIndicator> StaticInstance;

    // Ignores an empty key; an empty message shows the key.
    void AddProccess(const std::string& key, const std::string& msg);
    // Removes the first entry with the key, if any.
    void RemoveProccess(const std::string& key);

protected:
    void OnEnable() override;

private:
    void Rewrite();
};

} // namespace client
