#include "client/clubs/DatePicker.h"
#include "client/scenes/Scenes.h"
#include "client/services/Localization.h"
#include "client/services/LocalizationPack.h"
#include "client/services/LocalizationShippedPacks.h"
#include "client/session/CommonHandler.h"
#include "client/session/MyInfo.h"
#include "client/signin/Login.h"
#include "client/signin/SignUp.h"
#include "client/ui/Toast.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace client {
namespace {

// Every shipped pack by key.
std::map<std::string, LocalizationPack> ShippedPacks() {
    std::map<std::string, LocalizationPack> packs;
    for (const LocalizationShippedPack& shipped : LocalizationShippedPacks()) {
        std::string error;
        auto pack = LocalizationPack::Parse(shipped.text, error);
        EXPECT_TRUE(pack) << shipped.fileName << ": " << error;
        if (pack)
            packs.emplace(pack->key, std::move(*pack));
    }
    return packs;
}

std::string PathOf(const engine::GameObject* object) {
    std::string path = object->name;
    for (const engine::GameObject* p = object->parent(); p != nullptr; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

// Objects whose text is the player's own data, not a text of the app.
const std::set<std::string> kDataLabels = {"Canvas/TopBar/PlayerName",
                                           // A table's name, and why the server refused one.
                                           "Canvas/Tabs/TableTab/Name",
                                           "Canvas/JoinRefused/Reason"};

// Builds every scene in every pack and fails on a text on screen that is not a value of the
// pack in use: labels (of objects shown or kept hidden for later), placeholders, dropdown
// options. A value with "{0}"... marks matches any text in their place.
class TranslationWalkTest : public engine::EngineFixture {
protected:
    void SetUp() override {
        Scenes::RegisterAll();
        MyInfo::username = "walker";
        MyInfo::myBalance = 2500;
    }

    void Check(const std::string& where, const std::string& text) {
        if (text.empty() || kDataLabels.count(where))
            return;
        // Numbers (a balance, a boot, a seat count) read the same in every language.
        static const std::regex number("[0-9][0-9 .,/]*");
        if (std::regex_match(text, number))
            return;
        for (const std::regex& value : values_)
            if (std::regex_match(text, value))
                return;
        ADD_FAILURE() << where << " shows \"" << text << "\", which is no text of the "
                      << Localization::currentLanguageKey << " pack";
    }

    // Every text under the roots of the active scene and of the objects kept across scenes.
    int CheckScene() {
        int checked = 0;
        const auto walk = [&](const engine::Scene& scene) {
            for (int i = 0; i < scene.rootCount(); ++i) {
                engine::GameObject* root = scene.GetRoot(i);
                for (engine::Label* label : root->GetComponentsInChildren<engine::Label>(true)) {
                    Check(PathOf(label->gameObject()), label->text);
                    ++checked;
                }
                for (auto* field : root->GetComponentsInChildren<engine::InputField>(true)) {
                    Check(PathOf(field->gameObject()) + " (placeholder)", field->placeholder);
                    ++checked;
                }
                // A date picker's lists hold days and years, which read the same in every
                // language, and months, which are texts of the pack in use.
                std::set<const engine::Dropdown*> dateLists;
                for (auto* picker : root->GetComponentsInChildren<DatePicker>(true))
                    for (const auto* list :
                         {picker->dateDropdown.get(), picker->monthDropdown.get(),
                          picker->yearDropDown.get()})
                        dateLists.insert(list);
                for (auto* dropdown : root->GetComponentsInChildren<engine::Dropdown>(true))
                    for (const auto& option : dropdown->options) {
                        ++checked;
                        if (dateLists.contains(dropdown)) {
                            Check(PathOf(dropdown->gameObject()) + " (option)", option.text);
                            continue;
                        }
                        // Any other list is of languages, each by its own pack's name.
                        bool named = false;
                        for (const auto& [key, pack] : packs_)
                            named |= pack.strings.value("language_name", "") == option.text;
                        EXPECT_TRUE(named)
                            << PathOf(dropdown->gameObject()) << " lists \"" << option.text << "\"";
                    }
            }
        };
        walk(engine::SceneManager::GetActiveScene());
        walk(engine::SceneManager::persistentScene());
        return checked;
    }

    void UsePack(const LocalizationPack& pack) {
        values_.clear();
        for (const auto& [key, value] : pack.strings.items()) {
            if (!value.is_string())
                continue;
            // Escaped, then each "{n}" may stand for any text.
            const std::string text = value.get<std::string>();
            std::string pattern;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '{' && i + 2 < text.size() && std::isdigit(text[i + 1]) &&
                    text[i + 2] == '}') {
                    pattern += "[^]*";
                    i += 2;
                } else if (std::string("\\^$.|?*+()[]{}").find(text[i]) != std::string::npos) {
                    pattern += std::string("\\") + text[i];
                } else {
                    pattern += text[i];
                }
            }
            values_.emplace_back(pattern, std::regex::ECMAScript);
        }
        Localization::Ensure();
        StepFrames(1);
        Localization::ChooseLanguage(pack.key);
    }

    std::map<std::string, LocalizationPack> packs_ = ShippedPacks();
    std::vector<std::regex> values_;
};

TEST_F(TranslationWalkTest, EveryPackHasTheKeysOfTheFallbackPack) {
    const LocalizationPack& english = packs_.at(Localization::fallbackLanguageKey);
    ASSERT_GE(packs_.size(), 2u);
    for (const auto& [key, pack] : packs_) {
        SCOPED_TRACE(key);
        for (const auto& [text, value] : english.strings.items()) {
            if (!value.is_string())
                continue;
            EXPECT_TRUE(pack.strings.contains(text)) << "no \"" << text << "\"";
            if (pack.strings.contains(text)) {
                EXPECT_FALSE(pack.strings[text].get<std::string>().empty()) << text;
            }
        }
    }
}

TEST_F(TranslationWalkTest, EveryTextOfEveryScreenComesFromThePackInUse) {
    for (const auto& [key, pack] : packs_) {
        SCOPED_TRACE(key);
        UsePack(pack);
        const std::vector<std::pair<std::string, std::function<void()>>> screens = {
            {"Splash", [] {}},
            {"Login",
             [] {
                 // The upgrade prompt, the warning box with a server text and the toast.
                 engine::GameObject* overlays = engine::GameObject::Find("Overlays");
                 overlays->FindChild("UpgradeGame")->SetActive(true);
                 Warning::Show(Localization::ServerText("Incorrect user name or password"));
                 Toast::Show(Localization::GetString("signup_success", {"walker"}));
                 // A refusal on each form's status line.
                 engine::GameObject* canvas = engine::GameObject::Find("Canvas");
                 canvas->FindChild("LoginPanel")->GetComponent<Login>()->loginButtonClick();
                 canvas->FindChild("SignUpPanel")->GetComponent<SignUp>()->SignUpButtonClick();
             }},
            {"Lobby",
             [] {
                 engine::GameObject* canvas = engine::GameObject::Find("Canvas");
                 canvas->FindChild("RetryPopup")->SetActive(true);
                 canvas->FindChild("RetryProgress")->SetActive(true);
                 Toast::Show(Localization::GetString("screenshot_saved", {"/tmp/shot.png"}));
             }},
            {"Gameplay",
             [] {
                 // A table view with every pop-up it has open, and the in-table browser.
                 CommonHandler::createTable("Walk");
                 engine::GameObject* view = engine::GameObject::Find("Walk");
                 for (const char* popUp :
                      {"RemoveConfirm", "BuyInPopUp", "TopUpPopUp", "SideShowPanel",
                       "SideShowNotice", "VariationSelection", "VariationWait", "Notification",
                       "ErrorPopUp", "RetryPopup", "TopBar/SeatedControls", "TopBar/Gps"})
                     view->FindChild(popUp)->SetActive(true);
                 engine::GameObject::Find("Canvas")->FindChild("TableBrowser")->SetActive(true);
             }},
            {"Rummy",
             [] {
                 // The buttons of a turn after the pick, and the end of a game.
                 engine::GameObject* canvas = engine::GameObject::Find("Canvas");
                 for (const char* button : {"GroupButton", "DiscardButton", "DeclareButton",
                                            "DropButton", "FinalDeclareButton"})
                     canvas->FindChild(button)->SetActive(true);
                 canvas->FindChild("Scoreboard/Panel")->SetActive(true);
             }},
        };
        for (const auto& [scene, show] : screens) {
            SCOPED_TRACE(scene);
            engine::SceneManager::LoadScene(scene);
            StepFrames(1);
            show();
            StepFrames(1);
            EXPECT_GT(CheckScene(), 5);
        }
        Toast::msgs.clear();
    }
}

TEST_F(TranslationWalkTest, TheWalkFailsOnATextThatIsNoPackValue) {
    UsePack(packs_.at("Hi-IN"));
    engine::SceneManager::LoadScene("Login");
    StepFrames(1);
    engine::GameObject::Find("Canvas")
        ->FindChild("LoginPanel/Hint")
        ->GetComponent<engine::Label>()
        ->text = "Untranslated";
    EXPECT_NONFATAL_FAILURE(CheckScene(), "Canvas/LoginPanel/Hint shows \"Untranslated\"");
}

TEST_F(TranslationWalkTest, ADatePickersListsPassWithNumbersAndPackMonthsAlone) {
    UsePack(packs_.at("Hi-IN"));
    engine::SceneManager::LoadScene("Lobby");
    StepFrames(1);
    auto* picker = engine::GameObject::Find("Canvas")->GetComponentInChildren<DatePicker>(true);
    ASSERT_NE(picker, nullptr) << "the statistics place a date picker";
    // Filled as the section opens; it is closed here.
    picker->UpdateAll();
    ASSERT_FALSE(picker->monthDropdown->options.empty());
    EXPECT_GT(CheckScene(), 5);
    picker->monthDropdown->options[0].text = "January";
    EXPECT_NONFATAL_FAILURE(CheckScene(), "Month (option) shows \"January\"");
    picker->monthDropdown->options[0].text = "1";
    picker->yearDropDown->options[0].text = "Year one";
    EXPECT_NONFATAL_FAILURE(CheckScene(), "Year (option) shows \"Year one\"");
}

} // namespace
} // namespace client
