#include "engine/device/CurlWebService.h"

#include "server/core/SelfSignedCertificate.h"
#include "server/http/HttpService.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;

// A loopback server whose "/hold" requests wait until the test lets them go (bounded, so a
// failing test cannot hang the server).
class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        http.Post("/echo", [](const httplib::Request& request, httplib::Response& r) {
            std::string text;
            for (const auto& [name, value] : request.params) {
                text += name + "=" + value + ";";
            }
            r.set_content(text, "text/plain");
        });
        http.Get("/hold", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(mutex);
            ++held;
            changed.notify_all();
            changed.wait_for(lock, 5s, [this] { return released; });
            r.set_content("late", "text/plain");
        });
        ASSERT_EQ(http.Start("127.0.0.1", 0), "");
    }
    void TearDown() override {
        Release();
        http.Stop();
    }

    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    int HeldCount() {
        std::lock_guard lock(mutex);
        return held;
    }

    // Polls until `done` holds, at most five seconds.
    template <class Pred> bool PollUntil(engine::CurlWebService& web, Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            web.WaitForActivity(20ms);
            web.Poll();
        }
        return done();
    }

    server::HttpService http;
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool released = false;
};

TEST_F(WebServiceTest, GetAndFormPostAnswerWithTheirTexts) {
    engine::CurlWebService web;
    std::optional<engine::WebResponse> got;
    std::optional<engine::WebResponse> posted;
    web.Send(engine::WebRequest::Get(http.Url("/hello")), [&](auto r) { got = r; });
    engine::WebForm form;
    form.AddField("name", "Asha & Ravi");
    form.AddField("amount", "2500.5");
    web.Send(engine::WebRequest::Post(http.Url("/echo"), form), [&](auto r) { posted = r; });
    EXPECT_EQ(web.pendingCount(), 2u);

    ASSERT_TRUE(PollUntil(web, [&] { return got && posted; }));
    EXPECT_TRUE(got->ok());
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->text, "hello");
    EXPECT_TRUE(posted->ok()) << posted->error;
    EXPECT_EQ(posted->text, "amount=2500.5;name=Asha & Ravi;");
    EXPECT_EQ(web.pendingCount(), 0u);
}

TEST_F(WebServiceTest, SeveralRequestsAreUnderWayAtOnce) {
    engine::CurlWebService web;
    int answered = 0;
    for (int i = 0; i < 3; ++i) {
        web.Send(engine::WebRequest::Get(http.Url("/hold")), [&](auto r) {
            EXPECT_EQ(r.text, "late");
            ++answered;
        });
    }
    // All three reach the server before any is answered: none waits for another.
    ASSERT_TRUE(PollUntil(web, [&] { return HeldCount() >= 3; }));
    EXPECT_EQ(answered, 0);
    Release();
    ASSERT_TRUE(PollUntil(web, [&] { return answered == 3; }));
}

TEST_F(WebServiceTest, FailuresSayWhatWentWrong) {
    server::HttpService stopped;
    ASSERT_EQ(stopped.Start("127.0.0.1", 0), "");
    const std::string refused = stopped.Url("/probe");
    const std::string refusedHost = "127.0.0.1:" + std::to_string(stopped.port());
    stopped.Stop();

    struct Case {
        std::string url;
        std::string error;
    };
    const std::vector<Case> cases = {
        {http.Url("/missing"), "HTTP 404 Not Found"},
        {refused, "Host unreachable: cannot connect to " + refusedHost},
        {"file:///etc/passwd", "Invalid web address: file:///etc/passwd"},
        {"not an address", "Invalid web address: not an address"},
    };
    engine::CurlWebService web;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<engine::WebResponse> answer;
        web.Send(engine::WebRequest::Get(c.url), [&](auto r) { answer = r; });
        ASSERT_TRUE(PollUntil(web, [&] { return answer.has_value(); }));
        EXPECT_FALSE(answer->ok());
        EXPECT_EQ(answer->error, c.error);
    }
}

TEST_F(WebServiceTest, TimesOutOnItsClockAndACancelledRequestStaysSilent) {
    double now = 100.0;
    engine::CurlWebService web({.timeoutSeconds = 10.0, .clock = [&] { return now; }});
    std::optional<engine::WebResponse> answer;
    bool cancelledCalled = false;
    web.Send(engine::WebRequest::Get(http.Url("/hold")), [&](auto r) { answer = r; });
    const auto cancelled =
        web.Send(engine::WebRequest::Get(http.Url("/hold")), [&](auto) { cancelledCalled = true; });
    ASSERT_TRUE(PollUntil(web, [&] { return HeldCount() >= 2; }));
    web.Cancel(cancelled);

    now = 109.9;
    web.Poll();
    EXPECT_FALSE(answer.has_value());
    now = 110.0;
    web.Poll();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->error, "Request timed out after 10 s");
    EXPECT_EQ(web.pendingCount(), 0u);
    Release();
    web.Poll();
    EXPECT_FALSE(cancelledCalled);
}

TEST(WebServiceTls, AnHttpsServerIsTrustedThroughTheAuthorityItIsGiven) {
    char folder[] = "/tmp/marigolds-web-tls-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path dir = folder;
    const auto certificate = dir / "server.crt";
    ASSERT_EQ(server::GenerateSelfSignedCertificate(certificate, dir / "server.key", {"127.0.0.1"}),
              std::nullopt);
    server::HttpService https;
    ASSERT_EQ(https.Start("127.0.0.1", 0, server::HttpTls{certificate, dir / "server.key"}), "");
    ASSERT_EQ(https.Url("/probe").rfind("https://", 0), 0u);

    struct Case {
        const char* name;
        std::string caFile;
        bool ok;
    };
    const Case cases[] = {
        {"the server's authority", certificate.string(), true},
        {"the system's store", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::CurlWebService::Options options;
        options.caFile = c.caFile;
        engine::CurlWebService web(options);
        std::optional<engine::WebResponse> answer;
        web.Send(engine::WebRequest::Get(https.Url("/probe")), [&](auto r) { answer = r; });
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            web.WaitForActivity(20ms);
            web.Poll();
        }
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->ok(), c.ok) << answer->error;
        EXPECT_EQ(answer->text, c.ok ? "ok" : "");
    }
    https.Stop();
    std::filesystem::remove_all(dir);
}

} // namespace
