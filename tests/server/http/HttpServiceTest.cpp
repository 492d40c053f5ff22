/*
 * Drives a running HTTP service over real loopback connections and checks what a client sees: the
 * probe, routes added before or after the start, a throwing handler, a restart and the decoding of
 * request fields. Port 0 lets the system choose a free port, so the tests read the chosen one back
 * from the service before connecting. The plain cases go through the httplib client, while the
 * field cases write exact request bytes through a raw socket.
 */
#include "server/http/HttpService.h"

#include "LoopbackSocket.h"

#include <gtest/gtest.h>

namespace {

// Call this only after a successful Start: host and port are read once, here. The 5 second limits
// turn a stuck server into a failed test instead of a hang.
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

    // The same client is used before and after this route is added, so the route must take effect
    // without a restart. The pattern has to match the whole path: "/lang/Hi-IN" captures "Hi-IN",
    // but "/lang/Hi-IN/extra" has a slash the character class excludes, hence the 404 below.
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
        // Thrown on the server's side of the connection; it must end as a 500 for this request
        // alone, which the later probe confirms.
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
    // Kept before Stop because the restart below asks for exactly this port instead of 0.
    const int port = service.port();
    EXPECT_NE(service.Start("127.0.0.1", 0), "");
    service.Stop();
    EXPECT_FALSE(service.running());
    {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2, 0);
        // A false result means no response arrived at all; an HTTP error status would still give a
        // true one.
        EXPECT_FALSE(client.Get(server::HttpService::kProbePath));
    }
    ASSERT_EQ(service.Start("127.0.0.1", port), "");
    auto client = ClientOf(service);
    auto probe = client.Get(server::HttpService::kProbePath);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->body, "ok");
}

struct FieldsCase {
    const char* name;
    std::string request;
    std::string body;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldsCase.
void PrintTo(const FieldsCase& fields, std::ostream* out) {
    *out << fields.name;
}

class HttpServiceFields : public ::testing::TestWithParam<FieldsCase> {};

// What a handler reads of a request: its fields decoded (query, then a urlencoded body), its
// headers by any case of their names.
TEST_P(HttpServiceFields, HandlersSeeTheRequestDecoded) {
    server::HttpService service;
    const auto fields = [](const httplib::Request& request, httplib::Response& response) {
        std::string text = request.method + " " + request.get_header_value("x-thing") + ":";
        // The params are a multimap, so fields come out sorted by name and equal names keep their
        // order of arrival: q=1 is read first from the query yet printed last, after b, b, c and
        // d.
        for (const auto& [name, value] : request.params) {
            text += " " + name + "=" + value;
        }
        response.set_content(text, "text/plain");
    };
    service.Get("/fields", fields);
    service.Post("/fields", fields);
    ASSERT_EQ(service.Start("127.0.0.1", 0), "");
    marigolds_test::LoopbackSocket socket("127.0.0.1", service.port());
    ASSERT_TRUE(socket.open());
    // Each request asks for "Connection: close", so the server's close marks the end of the answer
    // and the body can be compared whole.
    ASSERT_TRUE(socket.ClosedBy(GetParam().request, marigolds_test::LoopbackSocket::Clock::now() +
                                                        std::chrono::seconds(5)));
    EXPECT_EQ(socket.Status(), 200);
    const std::size_t body = socket.received().find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(socket.received().substr(body + 4), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HttpServiceFields,
    ::testing::Values(
        FieldsCase{"Query",
                   "GET /fields?a=x+y%21&flag&=nameless HTTP/1.1\r\nHost: h\r\n"
                   "X-Thing: t\r\nConnection: close\r\n\r\n",
                   "GET t: a=x y! flag="},
        FieldsCase{"FormBody",
                   "POST /fields?q=1 HTTP/1.1\r\nHost: h\r\nConnection: close\r\n"
                   "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 20\r\n"
                   "\r\nb=%26+c&b=2&c=%zz&&d",
                   "POST : b=& c b=2 c=%zz d= q=1"},
        FieldsCase{"OtherBodyIsNoFields",
                   "POST /fields HTTP/1.1\r\nHost: h\r\nConnection: close\r\n"
                   "Content-Type: text/plain\r\nContent-Length: 3\r\n\r\na=1",
                   "POST :"},
        FieldsCase{"HeadIsServedByGet",
                   "HEAD /fields?a=1 HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
