/*
 * Checks the on-screen feedback elements: loader, warning, message box, toasts, pop-up and
 * progress list. Each test builds the few objects an element needs inside a build scope, with the
 * visible part switched off, and then calls the element's show functions. Most of these are static
 * and reach the scene's element through a shared instance, so the behaviour without an instance is
 * checked too. Toasts share a static queue that outlives a single call, whereas a pop-up replaces
 * its content and hides itself before running a button's callback.
 */
#include "client/ui/LoaderIndicator.h"
#include "client/ui/LoadingIndicator.h"
#include "client/ui/Popup.h"
#include "client/ui/ShowMessage.h"
#include "client/ui/Toast.h"
#include "client/ui/Warning.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>
#include <vector>

namespace client {
namespace {

using engine::GameObject;

class FeedbackTest : public engine::EngineFixture {
protected:
    static engine::Label* AddLabel(const char* name, GameObject* parent) {
        return GameObject::Create(name, parent)->AddComponent<engine::Label>();
    }
    // The caption is a Label on a child object, which is where ButtonText looks for it.
    static GameObject* AddButton(const char* name, GameObject* parent) {
        GameObject* object = GameObject::Create(name, parent);
        object->AddComponent<engine::Button>();
        AddLabel("Text", object);
        return object;
    }
    static std::string ButtonText(GameObject* button) {
        return button->GetComponentInChildren<engine::Label>(true)->text;
    }
};

TEST_F(FeedbackTest, LoaderLightsItsFramesInTurnUntilHidden) {
    std::vector<GameObject*> dots;
    {
        engine::BuildScope scope;
        auto* host = GameObject::Create("LoaderHost")->AddComponent<LoaderIndicator>();
        GameObject* loader = GameObject::Create("Loader", host->gameObject());
        // Starts hidden, so that the test sees showLoader switch it on.
        loader->SetActive(false);
        host->loader = loader;
        for (const char* name : {"a", "b", "c"}) {
            dots.push_back(GameObject::Create(name, loader));
            host->obj.emplace_back(dots.back());
        }
    }
    // The frames' own active flags in list order, lit as '1'.
    auto lit = [&] {
        std::string s;
        for (GameObject* d : dots)
            s += d->activeSelf() ? '1' : '0';
        return s;
    };
    LoaderIndicator::showLoader();
    EXPECT_TRUE(LoaderIndicator::instance->loader->activeSelf());
    EXPECT_EQ(lit(), "100");
    // A further frame lights about every 0.2 s; the extra 0.01 puts the check just past the step.
    // After the third frame the cycle starts over with the first one alone, "111" to "100".
    AdvanceSeconds(0.21);
    EXPECT_EQ(lit(), "110");
    AdvanceSeconds(0.2);
    EXPECT_EQ(lit(), "111");
    AdvanceSeconds(0.2);
    EXPECT_EQ(lit(), "100");

    LoaderIndicator::hideLoader();
    EXPECT_FALSE(LoaderIndicator::instance->loader->activeSelf());
    // The hidden loader may stop at any pattern. What counts is that a second, long enough for
    // about five steps, does not change it.
    const std::string frozen = lit();
    AdvanceSeconds(1);
    EXPECT_EQ(lit(), frozen);
}

TEST_F(FeedbackTest, WithoutInstancesFeedbackIsDroppedWithAWarning) {
    LoaderIndicator::showLoader();
    LoaderIndicator::hideLoader();
    Warning::Show("Wrong password");
    // The null callback and the Dismiss below must also be harmless when there is no pop-up to act
    // on.
    Popup::Show("Title", "Message", "OK", nullptr);
    Popup::Dismiss();
    EXPECT_TRUE(Logged("no loader in this scene"));
    EXPECT_TRUE(Logged("no warning box in this scene for: Wrong password"));
    EXPECT_TRUE(Logged("no pop-up in this scene"));
}

TEST_F(FeedbackTest, WarningAndMessageBoxShowTheirTexts) {
    Warning* warning;
    ShowMessage* box;
    {
        engine::BuildScope scope;
        warning = GameObject::Create("Warning")->AddComponent<Warning>();
        // The component sits on the outer object, which stays active, and the panel below it is
        // what gets switched. Putting the component on the panel would make it inactive along with
        // the box.
        warning->obj = GameObject::Create("Panel", warning->gameObject());
        warning->messageText = AddLabel("Message", warning->obj.get());
        warning->obj->SetActive(false);
        box = GameObject::Create("MessageBox")->AddComponent<ShowMessage>();
        box->obj = GameObject::Create("Box", box->gameObject());
        box->headerText = AddLabel("Header", box->obj.get());
        box->messageText = AddLabel("Message", box->obj.get());
        box->obj->SetActive(false);
    }
    Warning::Show("Invalid username or password");
    EXPECT_TRUE(warning->obj->activeSelf());
    EXPECT_EQ(warning->messageText->text, "Invalid username or password");

    // Unlike Warning::Show, this is called on the instance, so a box must already exist in the
    // scene.
    ShowMessage::instance->Show("Club", "Request sent");
    EXPECT_TRUE(box->obj->activeSelf());
    EXPECT_EQ(box->headerText->text, "Club");
    EXPECT_EQ(box->messageText->text, "Request sent");
}

class ToastTest : public FeedbackTest {
protected:
    Toast* MakeToast() {
        engine::BuildScope scope;
        auto* toast = GameObject::Create("Toast")->AddComponent<Toast>();
        // Toast::elements is never assigned here, yet the tests read it: the toast has to set it
        // from its own child when it becomes active.
        GameObject* shown = GameObject::Create("Elements", toast->gameObject());
        toast->msgText = AddLabel("Text", shown);
        shown->SetActive(false);
        return toast;
    }
    // Empty when nothing is visible. The null check covers the time before a toast has set its
    // elements.
    std::string Showing() {
        GameObject* shown = Toast::elements.get();
        return shown != nullptr && shown->activeSelf() ? Toast::instance->msgText->text : "";
    }
};

TEST_F(ToastTest, QueuedToastsFollowOneAnotherEachForDisplayTimePlusABit) {
    MakeToast();
    Toast::Show("one");
    Toast::Show("two");
    Toast::Show("three");
    EXPECT_EQ(Showing(), "one");
    // The toast starts 50 below its resting place and has slid up to 0 by 0.65 s. This is checked
    // before any frame has run, so Show must set the start position itself.
    EXPECT_EQ(Toast::elements->localPosition, (engine::Vector3{0, -50, 0}));
    AdvanceSeconds(0.65);
    EXPECT_EQ(Toast::elements->localPosition, (engine::Vector3{0, 0, 0}));

    // displayTime 1 s + 0.3 s each: the texts change at 1.3 s and 2.6 s, and all is gone at 3.9 s.
    const struct {
        double at;
        const char* showing;
    } timeline[] = {{1.25, "one"},   {1.35, "two"},   {2.55, "two"},
                    {2.65, "three"}, {3.85, "three"}, {3.95, ""}};
    // The slide check above has already used 0.65 s. The loop advances by differences, so the
    // first step is 1.25 - 0.65 = 0.6 s.
    double now = 0.65;
    for (const auto& step : timeline) {
        SCOPED_TRACE(step.at);
        AdvanceSeconds(step.at - now);
        now = step.at;
        EXPECT_EQ(Showing(), step.showing);
    }
    EXPECT_TRUE(Toast::msgs.empty());
}

TEST_F(ToastTest, TextsQueuedBeforeAnyToastShowWhenOneBecomesActive) {
    // No toast exists yet, so the text waits in the static queue.
    Toast::Show("early");
    EXPECT_EQ(Toast::msgs.size(), 1u);
    MakeToast();
    // No Show call and no frame in between: becoming active is enough for the toast to take the
    // waiting text.
    EXPECT_EQ(Showing(), "early");
    AdvanceSeconds(1.4);
    EXPECT_EQ(Showing(), "");
    EXPECT_TRUE(Toast::msgs.empty());
}

class PopupTest : public FeedbackTest {
protected:
    // The pop-up receives its two labels and the parent of the button rows, but neither the rows
    // nor the buttons themselves, so it has to find those below buttonsParent. Keep the names and
    // the order of the children (One before Two, Yes before No) when changing this.
    PopupTest() {
        engine::BuildScope scope;
        popup = GameObject::Create("Popup")->AddComponent<Popup>();
        GameObject::Create("Dim", popup->gameObject());
        shown = GameObject::Create("Elements", popup->gameObject());
        popup->titleText = AddLabel("Title", shown);
        popup->msgText = AddLabel("Message", shown);
        GameObject* buttons = GameObject::Create("Buttons", shown);
        popup->buttonsParent = buttons;
        single = GameObject::Create("One", buttons);
        ok = AddButton("Ok", single);
        pair = GameObject::Create("Two", buttons);
        yes = AddButton("Yes", pair);
        no = AddButton("No", pair);
        shown->SetActive(false);
    }

    Popup* popup;
    GameObject* shown;
    GameObject* single;
    GameObject* pair;
    GameObject* ok;
    GameObject* yes;
    GameObject* no;
    // What the button callbacks record, in the order they ran.
    std::vector<std::string> calls;
};

TEST_F(PopupTest, OneButtonShowsTheSingleRowAndDismissesBeforeCalling) {
    // The callback notes whether the elements are still active when it runs, which turns the order
    // of hiding and calling into a value to compare.
    Popup::Show("Connection lost", "Check your network", "Retry",
                [this] { calls.push_back(shown->activeSelf() ? "shown" : "dismissed"); });
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_TRUE(single->activeSelf());
    EXPECT_FALSE(pair->activeSelf());
    EXPECT_EQ(ButtonText(ok), "Retry");
    EXPECT_EQ(popup->titleText->text, "Connection lost");
    EXPECT_EQ(popup->msgText->text, "Check your network");
    // The pop-up opens at 0.8 of its size and must be at exactly 1 after 0.2 s, with no rounding
    // left over.
    EXPECT_NEAR(shown->localScale.x, 0.8f, 1e-6);
    AdvanceSeconds(0.2);
    EXPECT_EQ(shown->localScale, engine::Vector3::one());

    EXPECT_TRUE(Click(ok));
    EXPECT_EQ(calls, std::vector<std::string>{"dismissed"});
    EXPECT_FALSE(shown->activeSelf());
}

TEST_F(PopupTest, TwoButtonsShowThePairRowAndEachCallsItsOwnFunction) {
    Popup::Show(
        "Leave table", "Are you sure?", "Yes", [this] { calls.push_back("yes"); }, "No",
        [this] { calls.push_back("no"); });
    EXPECT_TRUE(pair->activeSelf());
    EXPECT_FALSE(single->activeSelf());
    EXPECT_EQ(ButtonText(yes), "Yes");
    EXPECT_EQ(ButtonText(no), "No");
    // Clicking one button must run its own function alone: a "yes" in the list would fail the
    // comparison.
    EXPECT_TRUE(Click(no));
    EXPECT_EQ(calls, std::vector<std::string>{"no"});
    EXPECT_FALSE(shown->activeSelf());
}

TEST_F(PopupTest, AButtonMayShowTheNextPopUp) {
    // The callback opens a pop-up while the click on the first is still being handled. This works
    // because hiding comes before the callback; the other way round, the first pop-up's dismissal
    // would close the second.
    Popup::Show(
        "Leave table", "Are you sure?", "Yes",
        [] { Popup::Show("Left", "See you", "OK", nullptr); }, "No", nullptr);
    EXPECT_TRUE(Click(yes));
    EXPECT_TRUE(shown->activeSelf());
    // The second pop-up has one button, so the row must change from the pair to the single one.
    EXPECT_TRUE(single->activeSelf());
    EXPECT_EQ(popup->titleText->text, "Left");
    // A button with a null callback still dismisses.
    EXPECT_TRUE(Click(ok));
    EXPECT_FALSE(shown->activeSelf());
}

TEST_F(FeedbackTest, ProgressListShowsPendingMessagesExceptHidden) {
    LoadingIndicator* list;
    {
        engine::BuildScope scope;
        list = GameObject::Create("Progress")->AddComponent<LoadingIndicator>();
        // Set inside the scope, before it closes, so that this list becomes the shared
        // StaticInstance checked below.
        list->staticInstance = true;
        list->indicator = GameObject::Create("Indicator", list->gameObject());
        list->text = AddLabel("Text", list->indicator.get());
        list->indicator->SetActive(false);
    }
    EXPECT_EQ(LoadingIndicator::StaticInstance.get(), list);

    // An entry with an empty key is ignored, so the indicator stays off.
    list->AddProccess("", "ignored");
    EXPECT_FALSE(list->indicator->activeSelf());
    list->AddProccess("tables", "Loading tables");
    // The text "HIDDEN" keeps a process pending without giving it a line, while an empty text
    // makes the key itself the line, as "clubs" shows.
    list->AddProccess("quiet", "HIDDEN");
    list->AddProccess("clubs", "");
    EXPECT_TRUE(list->indicator->activeSelf());
    EXPECT_EQ(list->text->text, "Loading tables\nclubs\n");

    list->RemoveProccess("tables");
    list->RemoveProccess("clubs");
    // Removing a key that was never added changes nothing.
    list->RemoveProccess("unknown");
    EXPECT_EQ(list->text->text, "");
    // The hidden process is still pending, so the indicator stays on with no text until that one
    // is removed as well.
    EXPECT_TRUE(list->indicator->activeSelf());
    list->RemoveProccess("quiet");
    EXPECT_FALSE(list->indicator->activeSelf());
}

} // namespace
} // namespace client
