/*
 * Sends the client's REST calls over real HTTP to a small server and checks what comes back
 * through the callbacks. The fixture installs one CurlWebService in the Device and starts the
 * server with its routes. Each test then issues requests and calls FramesUntil, which alternates
 * between waiting for the network and stepping engine frames. Callbacks write into locals captured
 * by reference, so a test has to see its answers before it returns.
 */
#include "client/services/RestAPI.h"

#include "engine/device/CurlWebService.h"
#include "engine/device/Device.h"
#include "engine/testing/EngineFixture.h"
#include "server/http/HttpService.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

struct Profile {
    std::string name;
    int chips = 7;
};
// Each member's current value is passed as the fallback, so an absent key leaves it alone:
// {"name":"meera"} sets the name and keeps chips at 7.
void from_json(const nlohmann::json& json, Profile& profile) {
    profile.name = json.value("name", profile.name);
    profile.chips = json.value("chips", profile.chips);
}

// The client's requests against a real HTTP server on loopback; frames run on the virtual
// clock while the test waits (at most five real seconds) for the answers.
class RestAPITest : public engine::EngineFixture {
protected:
    RestAPITest() {
        web = std::make_shared<engine::CurlWebService>();
        engine::Device::SetWeb(web);
        http.Get("/text", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("plain text", "text/plain");
        });
        http.Post("/profile", [](const httplib::Request& request, httplib::Response& r) {
            r.set_content(R"({"name":")" + request.get_param_value("user") + R"("})",
                          "application/json");
        });
        http.Post("/garbage", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>", "text/html");
        });
        http.Post("/token", [this](const httplib::Request&, httplib::Response& r) {
            ++tokenRequests;
            // The value itself contains quotes: once the JSON is parsed it is "abc123" with both
            // quote characters, which the token test expects to be gone.
            r.set_content(R"({"token":"\"abc123\"","other":1})", "application/json");
        });
        // Port 0 asks the system for a free port, so tests must build addresses with http.Url. A
        // failed EXPECT in a constructor is recorded, but the test body still runs.
        EXPECT_EQ(http.Start("127.0.0.1", 0), "");
    }
    // The client goes first, so its kept-alive connections close before the server stops.
    ~RestAPITest() override {
        engine::Device::SetWeb(nullptr);
        // Members are destroyed in reverse order, so without this reset http would go before web.
        web.reset();
    }

    template <class Pred> bool FramesUntil(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            web->WaitForActivity(10ms);
            StepFrames(1, 0.001);
        }
        // Asks once more, so an answer delivered by the last frame counts even when the deadline
        // has just passed.
        return done();
    }

    std::shared_ptr<engine::CurlWebService> web;
    server::HttpService http;
    // Atomic because the handler increments it while serving a request and the test thread reads
    // it.
    std::atomic<int> tokenRequests = 0;
};

TEST_F(RestAPITest, GetPostAndRecordPostCallTheirSuccessCallbacks) {
    std::optional<std::string> text;
    std::optional<Profile> profile;
    client::RestAPI::Get(http.Url("/text"), [&](const std::string& t) { text = t; });
    engine::WebForm form;
    form.AddField("user", "meera");
    client::RestAPI::Post<Profile>(http.Url("/profile"), form,
                                   [&](const Profile& p) { profile = p; });
    // Must be an ASSERT: the lines below dereference both optionals, which is undefined when they
    // are empty.
    ASSERT_TRUE(FramesUntil([&] { return text && profile; }));
    EXPECT_EQ(*text, "plain text");
    EXPECT_EQ(profile->name, "meera");
    EXPECT_EQ(profile->chips, 7) << "a member absent from the answer keeps its default";
}

TEST_F(RestAPITest, FailuresReachTheFailureCallbackOrNobody) {
    std::optional<std::string> missing;
    std::optional<std::string> garbage;
    bool succeeded = false;
    client::RestAPI::Get(
        http.Url("/nowhere"), [&](const std::string&) { succeeded = true; },
        [&](const std::string& error) { missing = error; });
    client::RestAPI::Post<Profile>(
        http.Url("/garbage"), {}, [&](const Profile&) { succeeded = true; },
        [&](const std::string& error) { garbage = error; });
    // No failure callback: nothing to call, nothing else happens.
    client::RestAPI::Get(http.Url("/nowhere"));
    // The third request has no callback to observe, so only an empty pending count shows that it
    // has finished too.
    ASSERT_TRUE(FramesUntil([&] { return missing && garbage && web->pendingCount() == 0; }));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(*missing, "HTTP 404 Not Found");
    EXPECT_NE(garbage->find("Invalid JSON answer"), std::string::npos) << *garbage;
}

TEST_F(RestAPITest, SaveStringValueFetchesOncePerKeyAndDropsTheQuotes) {
    client::RestAPI::SaveStringValue(http.Url("/token"), {}, "store", "token");
    client::RestAPI::SaveStringValue(http.Url("/token"), {}, "store", "token");
    EXPECT_EQ(client::RestAPI::GetSavedStringValue("store"), "");
    // The second call found the key "store" already being fetched and added no request.
    EXPECT_EQ(web->pendingCount(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return client::RestAPI::GetSavedStringValue("store") != ""; }));
    EXPECT_EQ(client::RestAPI::GetSavedStringValue("store"), "abc123");
    EXPECT_EQ(tokenRequests, 1);
    EXPECT_EQ(client::RestAPI::GetSavedStringValue("unknown"), "");
}

} // namespace
