/*
 * Covers loading scenes through SceneManager and building objects from a Template. The fixture
 * registers two builders, each making one canvas with a Recorder, and collects the names announced
 * by sceneLoaded. A load replaces the objects of the old scene except those marked to persist.
 * When it happens depends on the caller: at once between frames, but put off while a frame or a
 * hook is running, so that running code does not lose its own object.
 */
#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class SceneTest : public EngineFixture {
protected:
    // Ends the engine while journal is still alive, because the recorders write to it as they are
    // destroyed.
    ~SceneTest() override { ShutdownEngine(); }
    std::vector<std::string> journal;
    std::vector<std::string> loaded;
    // Declared after loaded, so it is destroyed before the vector its handler writes to.
    Subscription onLoaded = SceneManager::sceneLoaded.Subscribe(
        [this](const std::string& name) { loaded.push_back(name); });

    SceneTest() {
        SceneManager::Register("Login", [this] {
            GameObject::Create("LoginCanvas")->AddComponent<Recorder>(&journal);
        });
        SceneManager::Register("Lobby", [this] {
            GameObject::Create("LobbyCanvas")->AddComponent<Recorder>(&journal);
        });
    }
};

TEST_F(SceneTest, LoadSceneBetweenFramesBuildsAtOnce) {
    SceneManager::LoadScene("Login");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Login");
    EXPECT_NE(GameObject::Find("LoginCanvas"), nullptr);
    EXPECT_THAT(loaded, ElementsAre("Login"));
}

// The frame that completes the load first runs Start and Update for the old scene. Then the old
// canvas is torn down before the new one is built. The new canvas has no Start yet, as that
// belongs to its first frame, and the persistent object sees no OnDisable or OnDestroy.
TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameAndKeepsPersistentObjects) {
    SceneManager::LoadScene("Login");
    GameObject* host = GameObject::Create("SFS");
    host->AddComponent<Recorder>(&journal);
    SceneManager::DontDestroyOnLoad(host);
    Ref<GameObject> hostRef = host;
    Ref<GameObject> login = GameObject::Find("LoginCanvas");
    // Drops the Awake and OnEnable entries of the setup, so the list below covers the load alone.
    journal.clear();

    auto op = SceneManager::LoadSceneAsync("Lobby");
    int completed = 0;
    auto sub = op->completed.Subscribe([&] { ++completed; });
    EXPECT_FALSE(op->isDone());
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(login);
    EXPECT_TRUE(hostRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lobby");
    EXPECT_THAT(journal, ElementsAre("LoginCanvas.Start", "SFS.Start", "LoginCanvas.Update",
                                     "SFS.Update", "LoginCanvas.OnDisable", "LoginCanvas.OnDestroy",
                                     "LobbyCanvas.Awake", "LobbyCanvas.OnEnable"));
}

TEST_F(SceneTest, AsyncLoadRequestedDuringAFrameWaitsForTheNextFrame) {
    struct Loader : Component {
        std::shared_ptr<AsyncOperation> op;
        void Update() override {
            // Asks once only; without the check every later frame would begin another load.
            if (!op)
                op = SceneManager::LoadSceneAsync("Lobby");
        }
    };
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    // Keeps the loader alive through the load it asked for, since the test reads op from it
    // afterwards.
    SceneManager::DontDestroyOnLoad(loader->gameObject());
    StepFrames(1);
    ASSERT_TRUE(loader->op);
    EXPECT_FALSE(loader->op->isDone());
    StepFrames(1);
    EXPECT_TRUE(loader->op->isDone());
}

TEST_F(SceneTest, LoadSceneDuringAFrameHappensAtItsEnd) {
    struct Switcher : Component {
        bool afterCall = false;
        void Update() override {
            // Called from inside a frame, so the current scene, including this component, stays
            // until the frame ends. The empty Ref after StepFrames shows that the switch happened
            // within that same frame.
            SceneManager::LoadScene("Lobby");
            afterCall = GameObject::Find("LobbyCanvas") == nullptr;
        }
    };
    SceneManager::LoadScene("Login");
    auto* s = GameObject::Create("switcher")->AddComponent<Switcher>();
    Ref<Switcher> ref = s;
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_NE(GameObject::Find("LobbyCanvas"), nullptr);
}

TEST_F(SceneTest, LoadSceneFromAHookBetweenFramesWaitsForTheHookToReturn) {
    struct LoadsOnEnable : Component {
        bool stillAlive = false;
        void OnEnable() override {
            SceneManager::LoadScene("Lobby");
            stillAlive = gameObject()->name == "trigger";
        }
    };
    SceneManager::LoadScene("Login");
    GameObject* trigger = GameObject::Create("trigger");
    // Switched off before the component is added, so OnEnable runs from SetActive(true) below and
    // not from AddComponent. That call happens between frames, yet the load still waits until the
    // hook has returned, and it is finished when SetActive returns.
    trigger->SetActive(false);
    auto* hook = trigger->AddComponent<LoadsOnEnable>();
    Ref<LoadsOnEnable> ref = hook;
    trigger->SetActive(true);
    EXPECT_FALSE(ref);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lobby");
}

TEST_F(SceneTest, FailingBuilderIsLoggedAndTheEngineKeepsWorking) {
    SceneManager::Register("Broken", [] {
        // Objects built before the exception stay in the scene; nothing is rolled back.
        GameObject::Create("half");
        throw std::runtime_error("missing asset");
    });
    SceneManager::LoadScene("Broken");
    EXPECT_TRUE(Logged("The builder of scene 'Broken' threw: missing asset"));
    EXPECT_NE(GameObject::Find("half"), nullptr);
    auto* r = GameObject::Create("after")->AddComponent<Recorder>(&journal);
    // New objects must still wake at once, so a failed builder may not leave the engine deferring
    // Awake.
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
    SceneManager::LoadScene("Login");
    SceneManager::LoadScene("Nowhere");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Login");
    // A load that cannot start still finishes, with succeeded() false, so code waiting for
    // isDone() is not stuck.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(Logged("'Nowhere'"));
}

// The fixture's constructor registers Login but not Gameplay, so a name left over from another
// engine would show up here.
TEST_F(SceneTest, SceneRegistryStartsEmptyWithEachEngine) {
    EXPECT_TRUE(SceneManager::IsRegistered("Login"));
    EXPECT_FALSE(SceneManager::IsRegistered("Gameplay"));
}

// A row as a list template builds it: the root component plus a label child.
struct Row : Component {
    int awakeCount = 0;
    GameObject* label = nullptr;
    void Awake() override { ++awakeCount; }
};

TEST_F(SceneTest, TemplateBuildsFreshInactiveCopiesUnderTheParent) {
    GameObject* list = GameObject::Create("list");
    // Runs once for each Instantiate, so every copy gets its own row and its own label.
    Template<Row> rowTemplate("Row", [](GameObject& root) {
        Row* row = root.AddComponent<Row>();
        row->label = GameObject::Create("Label", &root);
    });
    Row* a = rowTemplate.Instantiate(list);
    Row* b = rowTemplate.Instantiate(list);
    EXPECT_NE(a, b);
    EXPECT_EQ(list->childCount(), 2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // Awake has run although the copy is inactive, and only once. OnEnable is left for the
    // caller's SetActive(true), which gives time to fill the row before it appears.
    EXPECT_EQ(a->awakeCount, 1);
    EXPECT_FALSE(a->isActiveAndEnabled());
    EXPECT_EQ(a->gameObject()->GetChild(0), a->label);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->isActiveAndEnabled());
}

} // namespace
