// Hooks that move, detach or destroy objects while the engine walks their parent's children:
// every child still there gets its notice once, and activation stays consistent.
#include "Recorder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/testing/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

enum class Walk { Enable, Disable, Pause, Focus, Quit, Destroy };
enum class Target { Self, EarlierSibling };
enum class Change { Detach, Reparent, DetachAndDestroy };

// Runs a change once, from the hook of the walk it is armed for.
class Mover : public Component {
public:
    void Arm(Walk walk, std::function<void()> change) {
        walk_ = walk;
        change_ = std::move(change);
    }

protected:
    void OnEnable() override { Fire(Walk::Enable); }
    void OnDisable() override { Fire(Walk::Disable); }
    void OnApplicationPause(bool) override { Fire(Walk::Pause); }
    void OnApplicationFocus(bool) override { Fire(Walk::Focus); }
    void OnApplicationQuit() override { Fire(Walk::Quit); }
    void OnDestroy() override { Fire(Walk::Destroy); }

private:
    void Fire(Walk walk) {
        if (walk == walk_ && change_)
            std::exchange(change_, nullptr)();
    }
    Walk walk_{};
    std::function<void()> change_;
};

// The journal entry each walk leaves on a Recorder.
const char* NoteOf(Walk walk) {
    switch (walk) {
    case Walk::Enable:
        return "OnEnable";
    case Walk::Disable:
        return "OnDisable";
    case Walk::Pause:
        return "Pause";
    case Walk::Focus:
        return "Blur";
    case Walk::Quit:
        return "Quit";
    case Walk::Destroy:
        return "OnDestroy";
    }
    return "";
}

struct Case {
    Walk walk;
    Target target;
    Change change;
};

class TreeWalkTest : public EngineFixture {
protected:
    ~TreeWalkTest() override { ShutdownEngine(); }

    GameObject* Make(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Recorder>(&journal);
        return go;
    }
    long Count(const std::string& entry) const {
        return std::count(journal.begin(), journal.end(), entry);
    }
    void Apply(Change change, GameObject* target, GameObject* elsewhere) {
        switch (change) {
        case Change::Detach:
            target->SetParent(nullptr);
            break;
        case Change::Reparent:
            target->SetParent(elsewhere);
            break;
        case Change::DetachAndDestroy:
            target->SetParent(nullptr);
            Destroy(target);
            break;
        }
    }
    // Every live object is active exactly when it and all its parents are, and so are its
    // components; the next frame updates exactly the active ones.
    void ExpectConsistent(const std::vector<Ref<GameObject>>& objects) {
        for (const Ref<GameObject>& ref : objects) {
            GameObject* go = ref.get();
            if (go == nullptr)
                continue;
            const bool want =
                go->activeSelf() && (go->parent() == nullptr || go->parent()->activeInHierarchy());
            EXPECT_EQ(go->activeInHierarchy(), want) << go->name;
            for (int i = 0; i < go->componentCount(); ++i)
                EXPECT_EQ(go->GetComponentAt(i)->isActiveAndEnabled(), want) << go->name;
        }
        journal.clear();
        StepFrames(1);
        for (const Ref<GameObject>& ref : objects) {
            GameObject* go = ref.get();
            if (go == nullptr || go->GetComponent<Recorder>() == nullptr)
                continue;
            EXPECT_EQ(Count(go->name + ".Update"), go->activeInHierarchy() ? 1 : 0) << go->name;
        }
    }

    std::vector<std::string> journal;
};

class TreeWalkUnderChange : public TreeWalkTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TreeWalkUnderChange, EveryChildLeftGetsItsNoticeOnce) {
    const Case param = GetParam();
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = Make("a", parent);
    GameObject* b = Make("b", parent);
    Make("c", parent);
    GameObject* elsewhere = GameObject::Create("elsewhere");
    auto* mover = b->AddComponent<Mover>();
    if (param.walk == Walk::Enable)
        parent->SetActive(false);
    const std::vector<Ref<GameObject>> objects({parent, a, b, parent->GetChild(2), elsewhere});
    journal.clear();
    mover->Arm(param.walk,
               [=, this] { Apply(param.change, param.target == Target::Self ? b : a, elsewhere); });

    switch (param.walk) {
    case Walk::Enable:
        parent->SetActive(true);
        break;
    case Walk::Disable:
        parent->SetActive(false);
        break;
    case Walk::Pause:
        Application::NotifyPause(true);
        break;
    case Walk::Focus:
        Application::NotifyFocus(false);
        break;
    case Walk::Quit:
        ShutdownEngine();
        break;
    case Walk::Destroy:
        Destroy(parent);
        StepFrames(1);
        break;
    }

    const std::string note = NoteOf(param.walk);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(Count(std::string(name) + "." + note), 1) << name;
    if (param.walk != Walk::Quit && param.walk != Walk::Destroy)
        ExpectConsistent(objects);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Walk walk :
         {Walk::Enable, Walk::Disable, Walk::Pause, Walk::Focus, Walk::Quit, Walk::Destroy})
        for (Target target : {Target::Self, Target::EarlierSibling})
            for (Change change : {Change::Detach, Change::Reparent, Change::DetachAndDestroy})
                cases.push_back({walk, target, change});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const walks[] = {"Enable", "Disable", "Pause", "Focus", "Quit", "Destroy"};
    static const char* const targets[] = {"Self", "EarlierSibling"};
    static const char* const changes[] = {"Detach", "Reparent", "DetachAndDestroy"};
    return std::string(walks[static_cast<int>(info.param.walk)]) +
           targets[static_cast<int>(info.param.target)] +
           changes[static_cast<int>(info.param.change)];
}

INSTANTIATE_TEST_SUITE_P(Hooks, TreeWalkUnderChange, ::testing::ValuesIn(AllCases()), CaseName);

TEST_F(TreeWalkTest, UnloadingRunsEveryRootsHooksWhenOneMovesUnderAnother) {
    GameObject* a = Make("a", nullptr);
    GameObject* b = Make("b", nullptr);
    Make("c", nullptr);
    b->AddComponent<Mover>()->Arm(Walk::Disable, [=] { b->SetParent(a); });
    journal.clear();
    ShutdownEngine();
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(Count(std::string(name) + ".OnDisable"), 1) << name;
        EXPECT_EQ(Count(std::string(name) + ".OnDestroy"), 1) << name;
    }
}

TEST_F(TreeWalkTest, AChildMovedUnderAnInactiveParentDuringEnableStaysInactive) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = Make("a", parent);
    GameObject* b = Make("b", parent);
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    parent->SetActive(false);
    a->AddComponent<Mover>()->Arm(Walk::Enable, [=] { b->SetParent(hidden); });
    journal.clear();
    parent->SetActive(true);
    EXPECT_EQ(Count("b.OnEnable"), 0);
    ExpectConsistent({parent, a, b, hidden});
}

} // namespace
