// marigolds-server's development conveniences stay off a real deployment unless asked for.
#include "ServerProgram.h"
#include "support/WaitBound.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

using namespace testing_support;

namespace {

// Gives each case a data folder path that does not exist when its program starts. That absence
// matters: a folder found later can only have been made by the program under test.
class DeploymentDefaults : public ::testing::Test {
protected:
    // A fresh folder name of its own: the cases run side by side; the program makes it.
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/marigolds-deployment-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dataDir = folder;
        std::filesystem::remove(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // Port 0 avoids clashes between cases running side by side; the flags under test follow the
    // common ones.
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--port", "0", "--data-dir", dataDir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    std::filesystem::path dataDir;
};

TEST_F(DeploymentDefaults, TheDevelopmentProviderIsServedOnlyWithDevSocial) {
    // Both rounds use the same data folder, so the first program has to exit before the second
    // starts; the WaitExit at the end of the round sees to that.
    for (bool devSocial : {false, true}) {
        SCOPED_TRACE(devSocial ? "--dev-social" : "no flag");
        ServerProgram program(Args(devSocial ? std::vector<std::string>{"--dev-social"}
                                             : std::vector<std::string>{}));
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // lines must be read in this order, since the second one carries the HTTP port.
        ASSERT_EQ(program.ReadLine(kWait).rfind("listening on ", 0), 0u);
        const std::string http = program.ReadLine(kWait);
        ASSERT_EQ(http.rfind("http on 127.0.0.1:", 0), 0u) << http;

        httplib::Client client("127.0.0.1", PortOf(http));
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(5, 0);
        auto authorize = client.Get("/oauth/authorize?response_type=code&client_id=marigolds");
        ASSERT_TRUE(authorize);
        if (devSocial) {
            // Any status but 404 shows that the route exists, even if the provider turns down this
            // short request.
            EXPECT_NE(authorize->status, 404);
        } else {
            EXPECT_EQ(authorize->status, 404);
        }
        EXPECT_EQ(client.Get("/probe")->status, 200);
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitExit(kWait), 0);
    }
}

TEST_F(DeploymentDefaults, DevSocialOnAnAddressOtherMachinesReachIsRefusedWithoutConsent) {
    ServerProgram program(Args({"--host", "0.0.0.0", "--dev-social"}));
    // No signal is sent: the program has to end by itself, with status 2, before its error text is
    // compared in full.
    EXPECT_EQ(program.WaitExit(kWait), 2);
    const std::string errors = program.ReadErrors();
    EXPECT_EQ(errors,
              "marigolds-server: the development social provider lets anyone sign in as anyone, "
              "so it is not served on 0.0.0.0, which other machines reach, without "
              "--allow-dev-social-on-network.\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir)) << "refused before anything starts";
}

TEST_F(DeploymentDefaults, ConsentToTheProviderOnTheNetworkGoesWithDevSocial) {
    ServerProgram program(Args({"--allow-dev-social-on-network"}));
    // The consent flag alone must stop the start. The exact status is left open, with 0 and -1
    // ruled out, but the error text has to name --dev-social.
    const int status = program.WaitExit(kWait);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
    EXPECT_NE(program.ReadErrors().find("--dev-social"), std::string::npos);
}

TEST_F(DeploymentDefaults, WithTlsOnTheHttpSideSaysItSpeaksHttps) {
    ServerProgram program(Args({"--tls", "on"}));
    ASSERT_EQ(program.ReadLine(kWait).rfind("listening on ", 0), 0u);
    const std::string http = program.ReadLine(kWait);
    ASSERT_EQ(http.rfind("https on 127.0.0.1:", 0), 0u) << http;
    // The https scheme in the URL selects TLS; the host and port constructor used above would
    // speak plain HTTP.
    httplib::Client client("https://127.0.0.1:" + std::to_string(PortOf(http)));
    // The client verifies the server against the certificate in the data folder. As the folder was
    // absent before the start, that file comes from this run, and it is used only after the
    // program has announced its HTTPS port.
    client.set_ca_cert_path((dataDir / "tls" / "server.crt").string());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    auto probe = client.Get("/probe");
    ASSERT_TRUE(probe) << httplib::to_string(probe.error());
    EXPECT_EQ(probe->body, "ok");
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(kWait), 0);
}

} // namespace
