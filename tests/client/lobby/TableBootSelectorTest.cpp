/*
 * Drives the form for creating a table through its own sliders, toggles and buttons, then checks
 * the labels it shows and the JoinTable request that reaches the test server. SetUp wires a form
 * while it is inactive and opens it last, so each test starts on a freshly opened form. Create
 * presses Play and hands back the request, or nothing when none was sent. A refused press is then
 * told by its warning and by the loader staying hidden.
 */
#include "client/lobby/TableBootSelector.h"

#include "LobbyFixture.h"
#include "client/scenes/Overlays.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

namespace client {
namespace {

template <class T> T* Add(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

class TableBootSelectorTest : public LobbyFixture {
protected:
    void SetUp() override {
        MyInfo::username = "ravi";
        MyInfo::clubId = "C7";
        // The balance equals the highest boot step, so every step can be paid for unless a test
        // lowers it.
        MyInfo::clubBalance = 1000;
        LoginAs("ravi");
        Localization::Ensure();
        Overlays::Build();
        form_ = engine::GameObject::Create("CreateTable");
        // The form stays inactive until its fields are set, because opening it fills the labels
        // and resets the values. Activated earlier, it would do so with steps and widgets still
        // unset.
        form_->SetActive(false);
        f = form_->AddComponent<TableBootSelector>();
        // Boot and buy-in steps are paired by index: 100 with 2000, 500 with 10000, 1000 with
        // 20000. The sliders below run from 0 to 2 to match, so a change in the number of steps
        // must be made in both lists and both maxima.
        f->bootAmount = {100, 500, 1000};
        f->buyInAmount = {2000, 10000, 20000};
        f->boot = Slider("Boot", 2);
        f->buyIn = Slider("BuyIn", 2);
        f->bootAmountText = Add<engine::Label>(form_, "BootText");
        f->buyInText = Add<engine::Label>(form_, "BuyInText");
        f->maxBuyInText = Add<engine::Label>(form_, "MaxBuyInText");
        f->plusButton = Add<engine::Button>(form_, "Plus");
        f->minusButton = Add<engine::Button>(form_, "Minus");
        f->classicToggle = Add<engine::Toggle>(form_, "Classic");
        f->noLimitToggle = Add<engine::Toggle>(form_, "NoLimit");
        f->variationToggle = Add<engine::Toggle>(form_, "Variation");
        f->ipRestriction = Add<engine::Toggle>(form_, "Ip");
        f->gpsRestriction = Add<engine::Toggle>(form_, "Gps");
        f->autoExtension = Add<engine::Toggle>(form_, "AutoExtension");
        f->autoExtensionSlider = Slider("Extension", 5);
        f->autoExtensionSlider->minValue = 1;
        f->autoExtensionText = Add<engine::Label>(form_, "ExtensionText");
        f->feePopUp = engine::GameObject::Create("FeePopUp", form_);
        f->feeText = Add<engine::Label>(form_, "FeeText");
        f->tableName = Add<engine::InputField>(form_, "TableName");
        f->Play = Add<engine::Button>(form_, "Play");
        // The tests pick these toggles by position, so the order matters: index 2 here stands for
        // four players, index 0 of the next list for a maximum of four, and index 2 of the last
        // for a turn of 30.
        for (const char* name : {"Min2", "Min3", "Min4", "Min5"})
            f->minPlayerToggles.push_back(Add<engine::Toggle>(form_, name));
        for (const char* name : {"Max4", "Max5", "Max6"})
            f->maxPlayerToggles.push_back(Add<engine::Toggle>(form_, name));
        for (const char* name : {"Turn15", "Turn20", "Turn30"})
            f->turnTimeToggles.push_back(Add<engine::Toggle>(form_, name));
        form_->SetActive(true);
    }

    engine::Slider* Slider(const std::string& name, float max) {
        auto* slider = Add<engine::Slider>(form_, name);
        slider->maxValue = max;
        // With whole numbers only, a slider's value can serve directly as the index of a step.
        slider->wholeNumbers = true;
        return slider;
    }

    // Presses Play and returns the request the server got, or nothing.
    std::optional<realtime::DataObject> Create() {
        // Requests from earlier presses stay in the list, so the wait is for the count to grow.
        // Waiting for a list that is merely not empty would return the old request on a second
        // press.
        const std::size_t before = Received("JoinTable").size();
        // A click that fails is reported here, so it isn't mistaken for a press the form refused.
        EXPECT_TRUE(Click(f->Play->gameObject()));
        // A refusal can only be seen as silence, so each refused press costs this full half
        // second.
        if (!WaitUntil([&] { return Received("JoinTable").size() > before; },
                       std::chrono::milliseconds(500)))
            return std::nullopt;
        return Received("JoinTable").back();
    }

    engine::GameObject* form_ = nullptr;
    TableBootSelector* f = nullptr;
};

TEST_F(TableBootSelectorTest, OpeningTheFormShowsTheFirstStepsAndResetsItsValues) {
    EXPECT_EQ(f->bootAmountText->text, "Boot: 100");
    EXPECT_EQ(f->buyInText->text, "BuyIn: 2000");
    EXPECT_EQ(f->maxBuyInText->text, "Max BuyIn: 20000");
    EXPECT_EQ(f->autoExtensionText->text, "Time: 1");
    EXPECT_EQ(f->feeText->text, "2");

    // Every value is moved off its default first, otherwise the reset after reopening would prove
    // nothing.
    f->minPlayerToggles[2]->isOn(true);
    f->maxPlayerToggles[0]->isOn(true);
    f->turnTimeToggles[2]->isOn(true);
    f->FeeSelection(5);
    f->tableName->text("Lotus");
    f->boot->value(2);
    EXPECT_EQ(f->playerCount, 4);
    EXPECT_EQ(f->maxPlayer, 4);
    EXPECT_EQ(f->currentTurnTime, 30);
    EXPECT_EQ(f->feeText->text, "5");
    EXPECT_FALSE(f->feePopUp->activeSelf());

    // Closing and opening again is all that triggers the reset. No other call is made in between.
    form_->SetActive(false);
    form_->SetActive(true);
    EXPECT_EQ(f->fee, 2);
    EXPECT_EQ(f->feeText->text, "2");
    EXPECT_EQ(f->maxPlayer, 6);
    EXPECT_EQ(f->currentTurnTime, 15);
    EXPECT_EQ(f->playerCount, 4) << "the minimum players are kept";
    EXPECT_EQ(f->tableName->text(), "");
    EXPECT_EQ(f->boot->value(), 0);
    EXPECT_EQ(f->buyIn->value(), 0) << "the buy-in follows the boot";
}

// The sliders share one step, whichever is moved. Buy-in at 2 pulls the boot to 2, and the request
// then carries 1000 and 20000, never a boot from one step with a buy-in from another. A boot equal
// to the balance of 1000 is accepted.
TEST_F(TableBootSelectorTest, EitherSliderMovesTheOtherAndTheRequestTakesBothFromOneStep) {
    f->boot->value(1);
    EXPECT_EQ(f->buyIn->value(), 1);
    EXPECT_EQ(f->bootAmountText->text, "Boot: 500");
    EXPECT_EQ(f->buyInText->text, "BuyIn: 10000");
    f->buyIn->value(2);
    EXPECT_EQ(f->boot->value(), 2);
    EXPECT_EQ(f->bootAmountText->text, "Boot: 1000");
    EXPECT_EQ(f->buyInText->text, "BuyIn: 20000");
    f->tableName->text("Lotus");
    auto request = Create();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetInt("bootAmount"), 1000);
    EXPECT_EQ(request->GetInt("buyIn"), 20000);
    EXPECT_TRUE(LoaderShown()) << "until an answer comes";
}

TEST_F(TableBootSelectorTest, TheStepButtonsMoveOnlyTheirOwnIndexWithinTheSteps) {
    // The index goes 0, 0, 1, 2, 2, 1: it stops at both ends instead of wrapping round. The rows
    // depend on each other and must keep their order. After a press the label is the bare number,
    // without the "Boot: " that the sliders write.
    const std::vector<std::pair<engine::Button*, std::string>> presses = {
        {f->minusButton.get(), "100"},
        {f->plusButton.get(), "500"},
        {f->plusButton.get(), "1000"},
        {f->plusButton.get(), "1000"},
        {f->minusButton.get(), "500"}};
    for (const auto& [button, shown] : presses) {
        ASSERT_TRUE(Click(button->gameObject()));
        EXPECT_EQ(f->bootAmountText->text, shown);
    }
    EXPECT_EQ(f->i, 1);
    EXPECT_EQ(f->boot->value(), 0) << "the sliders stay";
}

TEST_F(TableBootSelectorTest, TheRequestCarriesTheChoicesTheExtensionOnlyWhenSwitchedOn) {
    f->tableName->text("Lotus");
    f->minPlayerToggles[1]->isOn(true);
    f->maxPlayerToggles[1]->isOn(true);
    f->turnTimeToggles[1]->isOn(true);
    f->FeeSelection(4);
    f->noLimitToggle->isOn(true);
    f->ipRestriction->isOn(true);
    // The slider is moved while its toggle is off, so the 0 in the request shows that the toggle
    // decides, not the slider. Once it is switched on below, the same slider value of 2 is sent as
    // 120.
    f->autoExtensionSlider->value(2);
    EXPECT_EQ(f->autoExtensionText->text, "Time: 2");
    auto request = Create();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetInt("autoExtension"), 0) << "the extension toggle is off";
    EXPECT_EQ(request->GetInt("turnTime"), 20);
    EXPECT_EQ(request->GetInt("fee"), 4);
    EXPECT_EQ(request->GetInt("minimumPlayer"), 3);
    EXPECT_EQ(request->GetInt("maxPlayer"), 5);
    EXPECT_EQ(request->GetUtfString("tablename"), "Lotus");
    EXPECT_EQ(request->GetUtfString("type"), "NoLimit");
    EXPECT_TRUE(request->GetBool("isIp"));
    EXPECT_FALSE(request->GetBool("isGps"));
    EXPECT_FALSE(request->GetBool("isPrivate"));
    EXPECT_EQ(request->GetUtfString("clubId"), "C7");

    f->autoExtension->isOn(true);
    // With no type toggle on, the key is left out altogether and not sent as an empty text.
    f->noLimitToggle->isOn(false);
    request = Create();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetInt("autoExtension"), 120);
    EXPECT_FALSE(request->ContainsKey("type")) << "no type toggle is on";
}

TEST_F(TableBootSelectorTest, WithoutTypeTogglesTheFormsOwnTypeIsSent) {
    // Clearing this one toggle is enough for the form to use its tableType, sent as the name of
    // the enum value.
    f->classicToggle = nullptr;
    f->tableType = TableType::Variation;
    f->tableName->text("Lotus");
    auto request = Create();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetUtfString("type"), "Variation");
}

TEST_F(TableBootSelectorTest, TheClubMustHoldTheBootAndTheBalanceIsCheckedFirst) {
    struct Case {
        double balance;
        const char* name;
        const char* warning;
    };
    // The step is set once and must survive the refusals, since the accepted case still expects
    // boot 500 and buy-in 10000.
    f->boot->value(1); // boot 500
    // A balance of 499 is refused with or without a name, so the balance is judged first, and 500
    // against a boot of 500 is enough. The accepted case stays last: a sent request leaves the
    // loader shown, while refused cases expect it hidden.
    for (const Case& c :
         {Case{499, "Lotus", "Club Balance is low!"}, Case{499, "", "Club Balance is low!"},
          Case{500, "", "Enter Table Name!"}, Case{500, "Lotus", ""}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " '" + c.name + "'");
        MyInfo::clubBalance = c.balance;
        f->tableName->text(c.name);
        auto request = Create();
        EXPECT_EQ(request.has_value(), std::string(c.warning).empty());
        if (request) {
            EXPECT_EQ(request->GetInt("bootAmount"), 500);
            EXPECT_EQ(request->GetInt("buyIn"), 10000);
        } else {
            EXPECT_EQ(WarningShown(), c.warning);
            EXPECT_FALSE(LoaderShown());
        }
    }
}

} // namespace
} // namespace client
