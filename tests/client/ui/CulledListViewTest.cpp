// A long list in a scroll view keeps only the rows in view active, follows scrolling, and lays
// itself out again when rows come and go; its fixed first child shows only while it is empty.
#include "client/ui/CulledListView.h"

#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace client {
namespace {

using engine::GameObject;

// An empty marker: it gives the template and ListContainer::Rows a component type to find rows by.
struct Row : engine::Component {};

class CulledListViewTest : public engine::EngineFixture {
protected:
    // Screen and reference resolution are both 400 by 400, to keep the canvas at a scale of one.
    // The viewport is 200 high and the row pitch 40, so exactly 200 / 40 = 5 rows fit when the
    // list is scrolled to a row's edge. The expected indexes in the tests rest on these numbers.
    CulledListViewTest() {
        engine::Screen::SetSize(400, 400);
        GameObject* canvas = GameObject::Create("Canvas");
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->referenceResolution = {400, 400};
        viewport = GameObject::Create("Viewport", canvas);
        viewport->rectTransform.SetSize(300, 200);
        scroll = viewport->AddComponent<engine::ScrollRect>();
        view = viewport->AddComponent<CulledListView>();
        // The distance from one row's top to the next. Rows are 36 high, which leaves a gap of 4.
        view->rowPitch = 40;
        view->padding = 0;
        list = GameObject::Create("Rows", viewport);
        list->rectTransform.Stretch();
        scroll->content = list;
        // Must be created before any row: ListContainer treats the first child as the fixed
        // element and counts rows from the second.
        empty = GameObject::Create("Empty", list);
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            Row* row = rowTemplate.Instantiate(list);
            row->gameObject()->SetActive(true);
        }
        // The rows were all switched on above; the view needs a frame to place them and switch off
        // those out of sight.
        StepFrames(1);
    }
    // The indexes (from 0) of the rows active now.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        const std::vector<Row*> rows = ListContainer::Rows<Row>(list);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->gameObject()->activeSelf())
                shown.push_back(static_cast<int>(i));
        return shown;
    }

    engine::Template<Row> rowTemplate{"Row", [](GameObject& root) {
                                          root.rectTransform.SetSize(300, 36);
                                          root.AddComponent<engine::Image>();
                                          root.AddComponent<Row>();
                                      }};
    GameObject* viewport = nullptr;
    GameObject* list = nullptr;
    GameObject* empty = nullptr;
    engine::ScrollRect* scroll = nullptr;
    CulledListView* view = nullptr;
};

TEST_F(CulledListViewTest, AThousandRowsKeepOnlyThoseInViewActive) {
    StepFrames(1);
    EXPECT_TRUE(empty->activeSelf()) << "an empty list shows its note";
    AddRows(1000);
    EXPECT_FALSE(empty->activeSelf());
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    // 1000 rows * 40 pitch, with no padding.
    EXPECT_FLOAT_EQ(list->rectTransform.sizeDelta.y, 40000);

    // 0 is the bottom end. The list is then moved 40000 - 200 = 39800 up, and 39800 / 40 = 995 is
    // the first row in view.
    scroll->verticalNormalizedPosition(0);
    StepFrames(1);
    EXPECT_EQ(Shown(), (std::vector<int>{995, 996, 997, 998, 999}));
    // Half a row down from the top: the row cut by the bottom edge shows too.
    scroll->verticalNormalizedPosition(1);
    // The viewport now covers 20 to 220 of the list. Row 0 (0 to 36) and row 5 (200 to 236) are
    // both cut by an edge, and both must stay active, making six.
    list->localPosition.y = 20;
    StepFrames(1);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(CulledListViewTest, RemovingRowsLaysTheListOutAgainWithinItsEnd) {
    AddRows(50);
    // With 50 rows the list is 2000 high, so its end lies at an offset of 1800, far beyond what
    // three rows can fill.
    scroll->verticalNormalizedPosition(0);
    StepFrames(1);
    // No frame passes between clearing and adding, so the view meets the old scroll offset
    // together with the new, shorter list of 3 * 40 = 120.
    ListContainer::Clear(list);
    AddRows(3);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(list->localPosition.y, 0) << "scrolled back within the shorter list";
    const std::vector<Row*> rows = ListContainer::Rows<Row>(list);
    // Rows go downwards along negative y: index 2 * 40 gives -80.
    EXPECT_FLOAT_EQ(rows[2]->gameObject()->localPosition.y, -80);
    ListContainer::Clear(list);
    StepFrames(1);
    EXPECT_TRUE(empty->activeSelf());
}

} // namespace
} // namespace client
