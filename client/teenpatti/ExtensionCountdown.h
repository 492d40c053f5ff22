#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}

namespace client {

// The live results' count of the table's time left: from the seconds an answer gave, down on
// game time to 00:00:00 (which the label keeps), written into `target` every frame as "Table
// Extension: HH:MM:SS"; a table without an end reads "Table Extension: -". There is one count:
// beginning again, or clearing, replaces the one running, so an earlier answer's count never
// writes over a later answer. Frame loop only.
class ExtensionCountdown : public engine::Component {
public:
    engine::Ref<engine::Label> target;

    void Begin(double seconds);
    // The table has no end.
    void Clear();
    bool running() const { return running_; }

protected:
    void Update() override;

private:
    void Write();

    double remaining_ = 0;
    bool running_ = false;
};

} // namespace client
