// Sections: the click helper; form pieces; the login form; the sign-up form; overlays (loader,
// warning box, upgrade prompt); the scene.
#include "client/scenes/LoginScene.h"

#include "client/scenes/SceneBuilder.h"
#include "client/services/AudioPlayer.h"
#include "client/services/LocalizationDropDown.h"
#include "client/services/LocalizedText.h"
#include "client/signin/Login.h"
#include "client/signin/LoginManager.h"
#include "client/signin/SignUp.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <cmath>

namespace client {

// ---- the click helper

void ClickAction::OnEnable() {
    // The button has to be set by the time the component is enabled, otherwise nothing is
    // subscribed. The action may come later, since it is looked up at the click, and an empty one
    // is ignored.
    if (button)
        click_ = button->onClick.Subscribe([this] {
            if (action)
                action();
        });
}

void ClickAction::OnDisable() {
    // Ends the subscription so that the next OnEnable starts a fresh one and a click does not run
    // the action twice.
    click_.Reset();
}

namespace {

using B = SceneBuilder;

const engine::Color kInk = B::Hex(0x2B2B2B);
const engine::Color kPaper = B::Hex(0xF5F0E6);
const engine::Color kRed = B::Hex(0xC8102E);

// ---- form pieces

engine::InputField* Field(engine::GameObject* parent, const std::string& name,
                          const std::string& placeholder, float y,
                          engine::InputField::ContentType type) {
    // Only the height varies between fields. At 52 high, the login form's step of 70 leaves 18
    // between them and the sign-up form's step of 62 leaves 10; a smaller step than 52 would make
    // them overlap.
    engine::GameObject* object = B::Panel(parent, name, {0, y}, {460, 52});
    auto* field = object->AddComponent<engine::InputField>();
    field->placeholder = placeholder;
    field->contentType = type;
    // The limit holds for every field of both forms, passwords included.
    field->characterLimit = 64;
    return field;
}

// Starts empty; the form's component gets the label as its toastText and writes its messages
// there.
engine::Label* Status(engine::GameObject* parent, float y) {
    engine::Label* label = B::Label(parent, "Status", "", 20, kRed, {0, y}, {480, 44});
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

engine::GameObject* Card(engine::GameObject* parent, const std::string& name, float x,
                         const std::string& title) {
    // The forms use x -310 and 310, so at 560 wide they cover -590 to -30 and 30 to 590, with 60
    // between them. Positions inside a card count from its centre, which leaves y from -290 to 290
    // for content.
    engine::GameObject* panel = B::Panel(parent, name, {x, -30}, {560, 580});
    B::Background(panel, kPaper);
    B::Label(panel, "Title", title, 36, kRed, {0, 245}, {500, 56}, engine::FontStyle::Bold);
    return panel;
}

// A button that hides `panel` when clicked.
engine::Button* CloseButton(engine::GameObject* parent, engine::GameObject* panel,
                            const std::string& caption, engine::Vector2 position) {
    engine::Button* button =
        B::Button(parent, "Close", caption, position, {200, 56}, B::Hex(0x5A5A5A));
    auto* action = button->gameObject()->AddComponent<ClickAction>();
    action->button = button;
    // The handler keeps a reference it can test, not a raw pointer, so a click after the panel is
    // gone does nothing. The panel is only hidden, which lets its owner open it again.
    engine::Ref<engine::GameObject> target = panel;
    action->action = [target] {
        if (target)
            target->SetActive(false);
    };
    return button;
}

// ---- the login form

Login* LoginForm(engine::GameObject* canvas) {
    // The panel's name and those of its children are part of the contract with LoginScene::Build,
    // which finds the captions by path to attach the translations.
    engine::GameObject* panel = Card(canvas, "LoginPanel", -310, "Sign in");
    auto* login = panel->AddComponent<Login>();
    login->usernamText =
        Field(panel, "Username", "User name", 160, engine::InputField::ContentType::Standard);
    login->passwordText =
        Field(panel, "Password", "Password", 90, engine::InputField::ContentType::Password);
    // The box ends at x -199 and its caption, left-aligned in 260 around -60, starts at -190, so
    // the words stand close to the box.
    engine::GameObject* remember = B::Panel(panel, "RememberMe", {-215, 30}, {32, 32});
    login->rememberMeToggle = remember->AddComponent<engine::Toggle>();
    engine::Label* caption =
        B::Label(panel, "RememberMeLabel", "Remember me", 22, kInk, {-60, 30}, {260, 36});
    caption->alignment = engine::TextAnchor::MiddleLeft;
    login->toastText = Status(panel, -30);
    login->loginButton = B::Button(panel, "LoginButton", "Sign in", {0, -100}, {460, 60}, kRed);
    login->facebookButton = B::Button(panel, "FacebookButton", "Continue with Facebook", {0, -180},
                                      {460, 60}, B::Hex(0x1877F2));
    B::Label(panel, "Hint", "New here? Create an account on the right.", 20, B::Hex(0x6B6B6B),
             {0, -245}, {500, 36});
    // Handed back because Build passes this form's toggle on to the LoginManager.
    return login;
}

// ---- the sign-up form

void SignUpForm(engine::GameObject* canvas) {
    engine::GameObject* panel = Card(canvas, "SignUpPanel", 310, "Create an account");
    auto* signUp = panel->AddComponent<SignUp>();
    using Type = engine::InputField::ContentType;
    // Five fields run from y 175 down to -73, whose lower edge is -99. The status line then takes
    // -108 to -152 and the button -170 to -230, so another field would mean moving both.
    signUp->usernamText = Field(panel, "Username", "User name", 175, Type::Standard);
    signUp->passwordText = Field(panel, "Password", "Password", 113, Type::Password);
    signUp->emailtext = Field(panel, "Email", "E-mail", 51, Type::EmailAddress);
    signUp->phoneText = Field(panel, "Phone", "Phone number", -11, Type::Standard);
    signUp->referralText =
        Field(panel, "Referral", "Referral code (optional)", -73, Type::Standard);
    signUp->toastText = Status(panel, -130);
    signUp->SignUpButton =
        B::Button(panel, "SignUpButton", "Sign up", {0, -200}, {460, 60}, B::Hex(0x2E7D32));
}

// ---- overlays

void Loader(engine::GameObject* overlays) {
    // The host carries the LoaderIndicator and stays active; only its child "Busy" is hidden.
    // Hiding the host instead would deactivate the component along with the picture.
    engine::GameObject* host = engine::GameObject::Create("Loader", overlays);
    host->rectTransform.Stretch();
    auto* indicator = host->AddComponent<LoaderIndicator>();
    engine::GameObject* shade = engine::GameObject::Create("Busy", host);
    shade->rectTransform.Stretch();
    shade->AddComponent<engine::Image>()->color = B::Hex(0x000000, 0.45f);
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        // Spreads eight dots evenly over a full turn of radius 60. Sine gives x and cosine y, so
        // dot 0 is at the top (0, 60), dot 2 at the right (60, 0), and the order runs clockwise.
        const float angle = 6.2831853f * static_cast<float>(i) / kDots;
        engine::Image* dot =
            B::Image(shade, "Dot", "", {60 * std::sin(angle), 60 * std::cos(angle)}, {22, 22},
                     B::Hex(0xFBA92B));
        // Added in the order of the circle, so neighbours in the list are neighbours on the
        // screen.
        indicator->obj.emplace_back(dot->gameObject());
    }
    indicator->loader = shade;
    shade->SetActive(false);
}

void WarningBox(engine::GameObject* overlays) {
    // Split like the loader: the Warning component lives on a host that stays active, and the
    // panel below it is what gets shown and hidden.
    engine::GameObject* host = engine::GameObject::Create("Warning", overlays);
    host->rectTransform.Stretch();
    auto* warning = host->AddComponent<Warning>();
    engine::GameObject* panel = engine::GameObject::Create("Panel", host);
    panel->rectTransform.Stretch();
    panel->AddComponent<engine::Image>()->color = B::Hex(0x000000, 0.5f);
    engine::GameObject* box = B::Panel(panel, "Box", {0, 0}, {620, 300});
    B::Background(box, kPaper);
    B::Label(box, "Title", "Warning", 34, kRed, {0, 105}, {560, 50}, engine::FontStyle::Bold);
    engine::Label* message = B::Label(box, "Message", "", 24, kInk, {0, 15}, {560, 110});
    // Lets a message carry markup for colour or weight instead of showing the tags as text.
    message->richText = true;
    // The button sits in the box but hides the whole panel, so the dark shade goes away with it.
    CloseButton(box, panel, "OK", {0, -100});
    warning->obj = panel;
    warning->messageText = message;
    panel->SetActive(false);
}

void UpgradePrompt(engine::GameObject* overlays, LoginManager* manager) {
    engine::GameObject* panel = engine::GameObject::Create("UpgradeGame", overlays);
    panel->rectTransform.Stretch();
    panel->AddComponent<engine::Image>()->color = B::Hex(0x000000, 0.5f);
    engine::GameObject* box = B::Panel(panel, "Box", {0, 0}, {660, 320});
    B::Background(box, kPaper);
    B::Label(box, "Title", "Update available", 34, kRed, {0, 110}, {600, 50},
             engine::FontStyle::Bold);
    B::Label(box, "Message",
             "This version of Marigolds is out of date.\nDownload the new one to keep playing.", 24,
             kInk, {0, 25}, {600, 90});
    // No click action is attached here; the button is given to the manager, as is the panel that
    // it opens.
    manager->downloadButton =
        B::Button(box, "DownloadButton", "Download", {-120, -100}, {220, 56}, B::Hex(0x2E7D32));
    // Dismisses the prompt by hiding the panel, which remains available to the manager.
    CloseButton(box, panel, "Later", {120, -100});
    manager->upgradeGame = panel;
    panel->SetActive(false);
}

} // namespace

// ---- the scene

void LoginScene::Build() {
    AudioPlayer::Build();
    engine::GameObject* canvas = B::Canvas("Canvas");
    B::Background(canvas, B::Hex(0x0B3D2E));
    B::Label(canvas, "Title", "Marigolds", 54, B::Hex(0xFBA92B), {0, 318}, {800, 70},
             engine::FontStyle::Bold);
    // Both forms must exist before the loop below, which looks up their captions by path; renaming
    // a panel or a child in the builders means changing the path there too.
    Login* login = LoginForm(canvas);
    SignUpForm(canvas);
    // Fixed texts follow the language chosen in the dropdown.
    for (const auto& [path, key] : {std::pair{"LoginPanel/Title", "login_title"},
                                    {"LoginPanel/RememberMeLabel", "login_remember"},
                                    {"LoginPanel/LoginButton", "login_button"},
                                    {"LoginPanel/FacebookButton", "login_facebook"},
                                    {"LoginPanel/Hint", "login_hint"},
                                    {"SignUpPanel/Title", "signup_title"},
                                    {"SignUpPanel/SignUpButton", "signup_button"}})
        LocalizedText::Attach(canvas->FindChild(path), key);
    engine::GameObject* language = B::Panel(canvas, "Language", {520, 318}, {200, 48});
    // The Dropdown goes on first so that it is already present when LocalizationDropDown joins the
    // same object.
    language->AddComponent<engine::Dropdown>();
    language->AddComponent<LocalizationDropDown>();

    // A canvas of its own keeps the prompt, the warning and the loader apart from the forms, so
    // their shades can stretch over the whole screen.
    engine::GameObject* overlays = B::Canvas("Overlays", 10);
    auto* manager = engine::GameObject::Create("LoginManager")->AddComponent<LoginManager>();
    // Login and LoginManager share one checkbox, so both see the same choice.
    manager->rememberMeToggle = login->rememberMeToggle;
    UpgradePrompt(overlays, manager);
    WarningBox(overlays);
    Loader(overlays);
}

} // namespace client
