#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class Label;
} // namespace engine

namespace client {

// The way to the table that needs the local player most (TableQueue): the Tab key and the
// next-table button bring the most urgent waiting table other than the one in front to the
// front; the button shows only while such a table waits. A table that begins to wait while
// another is in front plays kSound. Frame loop only.
class TableQueueControl : public engine::Component {
public:
    static constexpr const char* kSound = "turn";

    engine::Ref<engine::Button> nextButton;
    // "Next table (N)": how many tables wait behind the one in front.
    engine::Ref<engine::Label> nextText;

    // Brings the most urgent table behind the one in front to the front; false when none waits.
    bool JumpToNext();
    const std::string& inFront() const { return inFront_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();

    std::string inFront_;
    engine::Subscription click_, selected_, changed_, joined_;
};

} // namespace client
