#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputModule.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class WidgetTest : public EngineFixture {
protected:
    GameObject* canvas = GameObject::Create("Canvas");
    WidgetTest() { canvas->AddComponent<Canvas>(); }

    template <class T> T* Widget(const char* name) {
        GameObject* go = GameObject::Create(name, canvas);
        go->AddComponent<Image>();
        return go->AddComponent<T>();
    }
};

TEST_F(WidgetTest, ToggleRaisesOnChangeFromCodeAndNotWithoutNotify) {
    auto* t = Widget<Toggle>("t");
    std::vector<bool> seen;
    auto sub = t->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
    t->isOn(true);
    t->isOn(true);
    t->SetIsOnWithoutNotify(false);
    Click(t->gameObject());
    EXPECT_THAT(seen, ElementsAre(true, true));
    EXPECT_TRUE(t->isOn());
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    auto* a = Widget<Toggle>("a");
    auto* b = Widget<Toggle>("b");
    a->group(group);
    b->group(group);
    std::vector<std::string> seen;
    auto sa = a->onValueChanged.Subscribe(
        [&](bool v) { seen.push_back(std::string("a") + (v ? "1" : "0")); });
    auto sb = b->onValueChanged.Subscribe(
        [&](bool v) { seen.push_back(std::string("b") + (v ? "1" : "0")); });
    a->isOn(true);
    b->isOn(true);
    EXPECT_THAT(seen, ElementsAre("a1", "a0", "b1"));
    Click(b->gameObject()); // the last one on stays on
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    Click(b->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, ToggleGroupBuiltWithSeveralOnKeepsTheFirst) {
    ToggleGroup* group;
    Toggle* a;
    Toggle* b;
    {
        BuildScope scope;
        group = canvas->AddComponent<ToggleGroup>();
        a = Widget<Toggle>("a");
        b = Widget<Toggle>("b");
        a->group(group);
        b->group(group);
        a->isOn(true);
        b->isOn(true);
    }
    StepFrames(1);
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
}

TEST_F(WidgetTest, SliderClampsRoundsAndRaisesOnlyOnChange) {
    auto* s = Widget<Slider>("s");
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> seen;
    auto sub = s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    s->value(3.4f);
    s->value(3.0f);
    s->value(42);
    s->SetValueWithoutNotify(5);
    EXPECT_THAT(seen, ElementsAre(3.0f, 10.0f));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

TEST_F(WidgetTest, SliderFollowsThePointerAcrossItsWidth) {
    Screen::SetSize(800, 600);
    auto* s = Widget<Slider>("s");
    s->gameObject()->rectTransform.SetSize(400, 20); // x from 200 to 600
    InputModule::PointerDown({300, 300});
    InputModule::PointerUp({300, 300});
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
}

struct TypingCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* text;
    const char* shown;
};

class TypingTest : public WidgetTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, KeepsWhatTheContentTypeAndLimitAccept) {
    const TypingCase& c = GetParam();
    auto* field = Widget<InputField>("field");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    Type(field, c.typed);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->displayText(), c.shown);
}

using CT = InputField::ContentType;
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingTest,
    ::testing::Values(
        TypingCase{"Standard", CT::Standard, 0, "Hi there!", "Hi there!", "Hi there!"},
        TypingCase{"LimitCountsCharactersNotBytes", CT::Standard, 3, "äöüß", "äöü", "äöü"},
        TypingCase{"Integer", CT::IntegerNumber, 0, "-12a-3", "-123", "-123"},
        TypingCase{"Decimal", CT::DecimalNumber, 0, "1.2.5x", "1.25", "1.25"},
        TypingCase{"Alphanumeric", CT::Alphanumeric, 0, "ab_1 C", "ab1C", "ab1C"},
        TypingCase{"PasswordIsMasked", CT::Password, 0, "pässword", "pässword", "********"},
        TypingCase{"PinKeepsDigits", CT::Pin, 4, "12a345", "1234", "****"},
        TypingCase{"ControlCharactersDropped", CT::Standard, 0, "a\tb\n", "ab", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, InputFieldTextFromCodeRaisesAndIsTruncated) {
    auto* field = Widget<InputField>("field");
    field->characterLimit = 4;
    std::vector<std::string> seen;
    auto sub = field->onValueChanged.Subscribe([&](const std::string& t) { seen.push_back(t); });
    field->text("abcdef");
    field->SetTextWithoutNotify("x");
    EXPECT_THAT(seen, ElementsAre("abcd"));
    EXPECT_EQ(field->text(), "x");
}

TEST_F(WidgetTest, DropdownShowsTheChosenOptionInItsCaption) {
    auto* d = Widget<Dropdown>("d");
    auto* caption = GameObject::Create("caption", d->gameObject())->AddComponent<Label>();
    d->captionText = caption;
    d->AddOptions({"En-IN", "Hi-IN"});
    std::vector<int> seen;
    auto sub = d->onValueChanged.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(caption->text, "En-IN");
    Click(d->gameObject());
    EXPECT_TRUE(d->expanded());
    d->Select(1);
    d->value(7);
    EXPECT_FALSE(d->expanded());
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_EQ(caption->text, "Hi-IN");
}

TEST_F(WidgetTest, ImageFillAmountIsClamped) {
    auto* image = GameObject::Create("i", canvas)->AddComponent<Image>();
    image->fillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->fillAmount(-1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(WidgetTest, ScrollRectMovesContentWithinItsRange) {
    Screen::SetSize(800, 600);
    GameObject* view = GameObject::Create("view", canvas);
    view->rectTransform.SetSize(200, 100);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("content", view);
    content->rectTransform.AnchorAt({0.5f, 1});
    content->rectTransform.SetSize(200, 500);
    scroll->content = content;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->verticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->localPosition.y, 400);
    scroll->verticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->localPosition.y, 200);
    InputModule::Scroll({400, 300}, {0, 100});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(WidgetTest, ScrollRectClipsHitsOutsideItsViewport) {
    Screen::SetSize(800, 600);
    GameObject* view = GameObject::Create("view", canvas);
    view->rectTransform.SetSize(200, 100);
    view->AddComponent<ScrollRect>();
    GameObject* item = GameObject::Create("item", view);
    item->rectTransform.SetSize(200, 100);
    item->localPosition = {0, 150, 0}; // above the viewport
    item->AddComponent<Image>();
    EXPECT_EQ(InputModule::Raycast({400, 150}), nullptr);
    item->localPosition = {0, 0, 0};
    EXPECT_EQ(InputModule::Raycast({400, 300}), item);
}

} // namespace

namespace {

TEST(CanvasScaleTest, EachMatchModeScalesTheReferenceAsItSays) {
    using Mode = Canvas::ScreenMatchMode;
    struct Case {
        Mode mode;
        float width, height, scale;
    };
    Canvas canvas;
    canvas.referenceResolution = {1280, 720};
    for (const Case& c :
         {Case{Mode::Expand, 800, 600, 0.625f}, Case{Mode::Expand, 1920, 1080, 1.5f},
          Case{Mode::Expand, 2560, 1080, 1.5f}, Case{Mode::Shrink, 800, 600, 0.8333333f},
          Case{Mode::MatchWidthOrHeight, 1280, 720, 1.0f},
          Case{Mode::MatchWidthOrHeight, 2560, 360, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        canvas.screenMatchMode = c.mode;
        EXPECT_NEAR(canvas.ScaleFor(c.width, c.height), c.scale, 1e-4);
    }
}

} // namespace
