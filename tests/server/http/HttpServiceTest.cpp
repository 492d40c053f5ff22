#include "server/http/HttpService.h"

#include <gtest/gtest.h>

namespace {

httplib::Client ClientOf(const server::HttpService& service) {
    httplib::Client client(service.host(), service.port());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    return client;
}

TEST(HttpService, AnswersTheProbeOnAFreePortAndRoutesAddedWhileServing) {
    server::HttpService service;
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    ASSERT_GT(service.port(), 0);
    auto client = ClientOf(service);

    auto probe = client.Get(server::HttpService::kProbePath);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->status, 200);
    EXPECT_EQ(probe->body, "ok");

    service.Get("/lang/([A-Za-z-]+)", [](const httplib::Request& request, httplib::Response& r) {
        r.set_content("pack " + request.matches[1].str(), "text/plain");
    });
    auto pack = client.Get("/lang/Hi-IN");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->body, "pack Hi-IN");

    auto missing = client.Get("/lang/Hi-IN/extra");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST(HttpService, AFailingHandlerAnswers500AndTheServiceCarriesOn) {
    server::HttpService service;
    service.Post("/boom", [](const httplib::Request&, httplib::Response&) {
        throw std::runtime_error("bad form");
    });
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    auto client = ClientOf(service);
    auto boom = client.Post("/boom", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(boom);
    EXPECT_EQ(boom->status, 500);
    auto probe = client.Get(server::HttpService::kProbePath);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->status, 200);
}

TEST(HttpService, StopsAndStartsAgainOnTheSamePort) {
    server::HttpService service;
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    const int port = service.port();
    EXPECT_NE(service.Start("127.0.0.1", 0), "");
    service.Stop();
    EXPECT_FALSE(service.running());
    {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2, 0);
        EXPECT_FALSE(client.Get(server::HttpService::kProbePath));
    }
    ASSERT_EQ(service.Start("127.0.0.1", port), "");
    auto client = ClientOf(service);
    auto probe = client.Get(server::HttpService::kProbePath);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->body, "ok");
}

} // namespace
