// The fixed-first-child rule of list containers: rows start at the second child, and the
// fixed element is never found, changed or removed, even when it looks like a row.
#include "client/ui/ListContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/testing/EngineFixture.h"

#include <string>
#include <vector>

namespace client {
namespace {

using engine::GameObject;

struct Row : engine::Component {
    std::string key;
    int value = 0;
};

class ListContainerTest : public engine::EngineFixture {
protected:
    ListContainerTest() {
        list = GameObject::Create("List");
        // The fixed element carries a Row with a key rows use too: it must never match.
        GameObject::Create("Header", list)->AddComponent<Row>()->key = std::string("a");
    }
    // A keyed rebuild pass, as the lobby lists do: refresh a row of the same key, else add.
    void Upsert(const std::string& key, int value) {
        auto [row, added] =
            ListContainer::FindOrAdd(list, rowTemplate, [&](const Row& r) { return r.key == key; });
        row->key = key;
        row->value = value;
        if (added)
            row->gameObject()->SetActive(true);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const Row* row : ListContainer::Rows<Row>(list))
            keys.push_back(row->key + "=" + std::to_string(row->value));
        return keys;
    }

    GameObject* list;
    engine::Template<Row> rowTemplate{"Row", [](GameObject& root) { root.AddComponent<Row>(); }};
};

TEST_F(ListContainerTest, KeyedRebuildRefreshesRowsAndNeverTouchesTheFixedElement) {
    Upsert("a", 1);
    Upsert("b", 2);
    Upsert("a", 3);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a=3", "b=2"}));
    EXPECT_EQ(ListContainer::RowCount(list), 2);
    EXPECT_EQ(list->GetChild(0)->name, "Header");
    EXPECT_EQ(list->GetChild(0)->GetComponent<Row>()->value, 0);
    EXPECT_EQ(ListContainer::Find<Row>(list, [](const Row& r) { return r.value == 0; }), nullptr);
}

TEST_F(ListContainerTest, ClearEmptiesTheListAtOnceSoTheSamePassAddsAfresh) {
    Upsert("a", 1);
    Upsert("b", 2);
    const engine::Ref<GameObject> old = list->GetChild(1);
    ListContainer::Clear(list);
    EXPECT_EQ(list->childCount(), 1);
    Upsert("a", 5);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a=5"}));
    StepFrames(1);
    EXPECT_FALSE(old) << "a cleared row is destroyed at the end of the frame";
    ListContainer::Clear(list);
    ListContainer::Clear(list);
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->GetChild(0)->name, "Header");
}

TEST_F(ListContainerTest, RemovingWhileGoingThroughTheRowsDropsOnlyThoseAsked) {
    for (const char* key : {"a", "b", "c", "d"})
        Upsert(key, 1);
    for (Row* row : ListContainer::Rows<Row>(list))
        if (row->key == "b" || row->key == "c")
            ListContainer::Remove(list, row->gameObject());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a=1", "d=1"}));
}

TEST_F(ListContainerTest, RemovingTheFixedElementOrAStrangerIsRefused) {
    GameObject* stranger = GameObject::Create("Stranger");
    ListContainer::Remove(list, list->GetChild(0));
    ListContainer::Remove(list, stranger);
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_EQ(stranger->parent(), nullptr);
    EXPECT_FALSE(stranger->destroyRequested());
    EXPECT_TRUE(Logged("'Header' is not a row of 'List'"));
    EXPECT_TRUE(Logged("'Stranger' is not a row of 'List'"));
}

} // namespace
} // namespace client
