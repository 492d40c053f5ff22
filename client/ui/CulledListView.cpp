/*
 * Keeps active only the rows of a scroll list that its viewport covers. On each LateUpdate,
 * Refresh checks whether the content's children changed; if so, Relayout sizes the content, places
 * every row and hides them all, and ShowRange then switches on those in view. Child 0 is not a
 * row: it shows only while there are no rows, which start at child 1. The range first_ to last_,
 * its end excluded, records which rows are on, so other code must not toggle them.
 */
#include "client/ui/CulledListView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace client {

void CulledListView::LateUpdate() {
    Refresh();
}

void CulledListView::Refresh() {
    if (!scroll_)
        scroll_ = gameObject()->GetComponent<engine::ScrollRect>();
    engine::GameObject* content = scroll_ ? scroll_->content.get() : nullptr;
    if (content == nullptr || content->childCount() == 0)
        return;
    const int children = content->childCount();
    const engine::GameObject* second = children > 1 ? content->GetChild(1) : nullptr;
    const engine::GameObject* last = content->GetChild(children - 1);
    // Compares the count and the two end rows instead of walking the whole list each frame.
    if (children != children_ || second != secondChild_ || last != lastChild_) {
        Relayout(*content, children - 1);
        children_ = children;
        secondChild_ = second;
        lastChild_ = last;
    }
    // Which rows the viewport covers, from how far the content is scrolled.
    const engine::Rect view = engine::Layout::ScreenRect(*gameObject());
    const engine::Rect list = engine::Layout::ScreenRect(*content);
    const float pitch = rowPitch * engine::Layout::PixelsPerUnit(*content).y;
    // The pitch divides below, so zero must stop here.
    if (pitch <= 0)
        return;
    const float pad = padding * engine::Layout::PixelsPerUnit(*content).y;
    // Positive once the content's top has moved above the viewport's top; a pull past the top
    // counts as 0.
    const float scrolled = std::max(0.0f, view.y - list.y);
    // With pitch 100, pad 10, a view 300 high and 250 scrolled, first is 1 + floor(2.4) = 3 and
    // end is 1 + ceil(5.4) = 7, so rows 3 to 6 show.
    const int first = 1 + static_cast<int>(std::floor(std::max(0.0f, scrolled - pad) / pitch));
    const int end = 1 + static_cast<int>(std::ceil((scrolled + view.height - pad) / pitch));
    ShowRange(*content, std::min(first, children), std::clamp(end, first, children));
}

void CulledListView::Relayout(engine::GameObject& content, int rows) {
    const float ppu = engine::Layout::PixelsPerUnit(*gameObject()).y;
    const float viewHeight =
        ppu > 0 ? engine::Layout::ScreenRect(*gameObject()).height / ppu : 0.0f;
    content.rectTransform.anchorMin = {0, 1};
    content.rectTransform.anchorMax = {1, 1};
    content.rectTransform.pivot = {0.5f, 1};
    // Never lower than the viewport: three rows of pitch 100 with padding 10 need 320, but a 500
    // viewport makes it 500.
    content.rectTransform.sizeDelta = {
        0, std::max(viewHeight, rows == 0 ? 0.0f : 2 * padding + rowPitch * float(rows))};
    // A shorter list than before may leave the content scrolled past its end.
    const float range = std::max(0.0f, content.rectTransform.sizeDelta.y - viewHeight);
    content.localPosition.x = 0;
    content.localPosition.y = std::clamp(content.localPosition.y, 0.0f, range);
    content.GetChild(0)->SetActive(rows == 0);
    for (int i = 1; i <= rows; ++i) {
        engine::GameObject* row = content.GetChild(i);
        row->rectTransform.anchorMin = row->rectTransform.anchorMax = {0.5f, 1};
        row->rectTransform.pivot = {0.5f, 1};
        // Measured down from the content's top: with padding 10 and pitch 100, row 3 sits at -210.
        row->localPosition = {0, -padding - rowPitch * float(i - 1), 0};
        row->SetActive(false);
    }
    // Every row starts hidden; the range below shows those in view.
    first_ = last_ = 1;
}

void CulledListView::ShowRange(engine::GameObject& content, int first, int last) {
    // Toggles only the difference: going from 3–7 to 4–8, ends excluded, hides row 3 and shows row
    // 7. After a relayout the old range is empty, so indices from a longer list are not used.
    for (int i = first_; i < last_; ++i)
        if (i < first || i >= last)
            content.GetChild(i)->SetActive(false);
    for (int i = first; i < last; ++i)
        if (i < first_ || i >= last_)
            content.GetChild(i)->SetActive(true);
    first_ = first;
    last_ = last;
}

} // namespace client
