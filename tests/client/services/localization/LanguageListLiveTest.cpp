#include "SessionFixture.h"
#include "ShippedPack.h"
#include "client/services/Localization.h"
#include "client/services/LocalizationDropDown.h"
#include "client/session/ConnectionProbe.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/device/CurlWebService.h"
#include "engine/device/Device.h"
#include "engine/ui/Dropdown.h"
#include "server/http/HttpService.h"

#include <memory>
#include <string>
#include <vector>

namespace client {
namespace {

using namespace std::chrono_literals;

// The live reference server, its web side on a free port (never the default one), and the
// device's web service the manager's requests go through.
class LanguageListLiveTest : public SessionFixture {
protected:
    LanguageListLiveTest() : web_(std::make_shared<engine::CurlWebService>()) {
        engine::Device::SetWeb(web_);
    }
    ~LanguageListLiveTest() override {
        SFS::Reset();
        engine::Device::SetWeb(nullptr);
    }
    void AwaitActivity() override {
        SFS::sfs().WaitForEvents(1ms);
        web_->WaitForActivity(1ms);
    }

    static std::vector<std::string> Offered(const engine::Dropdown& dropdown) {
        std::vector<std::string> names;
        for (const auto& option : dropdown.options)
            names.push_back(option.text);
        return names;
    }

    std::shared_ptr<engine::CurlWebService> web_;
};

// As with --server HOST:PORT: the app knows the game port only, so the list request of the
// splash screen goes to the default web port; the handshake then says where the web side is.
TEST_F(LanguageListLiveTest, TheListComesFromTheWebSideTheHandshakeAnnounced) {
    const std::string byDefault = "http://127.0.0.1:9934/localization/languages";
    ASSERT_NE(live().http().port(), SFSConfig::kDefaultWebPort);
    Localization::downloadableLanguagesAddress = ConnectionProbe::languagesAddress();
    ASSERT_EQ(Localization::downloadableLanguagesAddress, byDefault);
    Localization::debug = true;
    engine::GameObject* manager = engine::GameObject::Create("Localization");
    manager->SetActive(false);
    manager->AddComponent<Localization>()->languages = {ShippedPack("En-IN")};
    manager->SetActive(true);
    engine::GameObject* languages = engine::GameObject::Create("Languages");
    auto* dropdown = languages->AddComponent<engine::Dropdown>();
    languages->AddComponent<LocalizationDropDown>();
    ASSERT_TRUE(WaitUntil([&] { return Logged("downloadable languages from " + byDefault); }));
    EXPECT_EQ(Offered(*dropdown), std::vector<std::string>{"English"});

    bool connected = false;
    SFS::Connect([&] { connected = true; });
    ASSERT_TRUE(WaitUntil([&] { return connected; }));
    const std::string announced = live().HttpUrl(ConnectionProbe::kLanguagesPath);
    EXPECT_EQ(Localization::downloadableLanguagesAddress, announced);
    ASSERT_TRUE(WaitUntil(
        [&] { return Logged("downloading new languages") && web_->pendingCount() == 0; }));
    AdvanceSeconds(1.1);

    EXPECT_TRUE(Logged("Getting downloadable languages from " + announced));
    EXPECT_EQ(Offered(*dropdown), (std::vector<std::string>{"English", "हिन्दी"}));
    EXPECT_EQ(dropdown->options[dropdown->value()].text, "English");
    dropdown->Select(1);
    EXPECT_EQ(Localization::currentLanguageKey, "Hi-IN");
}

} // namespace
} // namespace client
