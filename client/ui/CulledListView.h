#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ScrollRect;
} // namespace engine

namespace client {

// Lays out the rows of a list container (ListContainer's rule: the first child is fixed) one
// under the other in a ScrollRect's content, and keeps only the rows that overlap the viewport
// active, so a list of thousands costs what its visible rows cost. The fixed first child shows
// only while the list has no row (an empty-list note). Rows are re-laid
// when the list changes (rows added or removed); scrolling touches only the rows that come into
// or leave view. The fixed child keeps the place its builder gave it. Put it on the
// ScrollRect's object (of fixed size), whose content is the list. Frame loop only.
class CulledListView : public engine::Component {
public:
    // Canvas units from the top of one row to the top of the next.
    float rowPitch = 50;
    // Canvas units above the first row and below the last.
    float padding = 8;

    // Lays the rows out again and shows the ones in view, now (also done once a frame).
    void Refresh();
    // The rows shown, as child indexes of the content: [first, last).
    int firstShown() const { return first_; }
    int lastShown() const { return last_; }

protected:
    void LateUpdate() override;

private:
    void Relayout(engine::GameObject& content, int rows);
    void ShowRange(engine::GameObject& content, int first, int last);

    engine::Ref<engine::ScrollRect> scroll_;
    // What the content held at the last layout, to notice a rebuild.
    int children_ = -1;
    const engine::GameObject* secondChild_ = nullptr;
    const engine::GameObject* lastChild_ = nullptr;
    int first_ = 1;
    int last_ = 1;
};

} // namespace client
