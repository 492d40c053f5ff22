/*
 * Runs the app's embedded server in an empty temporary folder and walks a new player through it
 * over a real connection. The player logs in under a passing name, signs up, proves the password,
 * and logs in again under the account's name. Then the club list gives the id with which the
 * running tables are asked for.
 */
#include "EmbeddedServer.h"
#include "core/TestHarness.h"
#include "support/SignInRequests.h"

#include <nlohmann/json.hpp>
#include <stdlib.h>

namespace {

using namespace testing_support;
using realtime::ClientEventType;
using realtime::DataObject;

// Takes the next extension response as the answer without comparing its command, so requests go
// out one at a time. With no answer the failure is recorded and an empty object returned.
DataObject Ask(Probe& probe, const std::string& command, const DataObject& params) {
    probe.client.SendExtensionRequest(command, params);
    auto answer = probe.Next(ClientEventType::ExtensionResponse);
    EXPECT_TRUE(answer) << "no answer to " << command;
    return answer ? *answer->params : DataObject{};
}

// The array holds JSON texts, one per record. A missing key gives an empty list, which the
// callers' size checks then report.
std::vector<nlohmann::json> Records(const DataObject& answer, const char* key) {
    std::vector<nlohmann::json> records;
    if (answer.ContainsKey(key)) {
        for (const auto& text : answer.GetUtfStringArray(key)) {
            records.push_back(nlohmann::json::parse(text));
        }
    }
    return records;
}

// The app's own server on a new machine: a new player signs up and finds a club and its tables.
TEST(EmbeddedDemo, ANewPlayerOnTheEmbeddedServerSeesTheDemoClubAndItsTables) {
    // A writable array, because mkdtemp puts the folder's real name in place of the X's.
    char folder[] = "/tmp/marigolds-embedded-demo-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string error;
    auto embedded = app::EmbeddedServer::Start(folder, error);
    ASSERT_NE(embedded, nullptr) << error;

    Probe probe;
    ASSERT_TRUE(probe.Connect(embedded->address().port));
    ASSERT_TRUE(probe.Login("cardroomZone", "newcomer"));
    const auto signUp = Ask(probe, "su", SignUpParams("asha_k", "Marigold7x"));
    ASSERT_TRUE(signUp.GetBool("s")) << signUp.GetUtfString("m");
    const auto login = Ask(probe, "l", LoginParams("asha_k", "Marigold7x"));
    ASSERT_TRUE(login.GetBool("s")) << login.GetUtfString("m");
    // The logout must be confirmed before the same connection logs in under the new name.
    probe.client.Logout();
    ASSERT_TRUE(probe.Next(ClientEventType::Logout));
    ASSERT_TRUE(probe.Login("cardroomZone", "asha_k"));

    const auto clubs = Records(Ask(probe, "ClubDetails", {}), "clubDetails");
    ASSERT_EQ(clubs.size(), 1u);
    const server::DemoConfig defaults;
    EXPECT_EQ(clubs[0]["clubName"], defaults.clubName);
    EXPECT_EQ(clubs[0]["joinedPlayer"]["asha_k"]["playerClubAmount"], double(defaults.memberChips));
    DataObject params;
    params.PutUtfString("clubid", clubs[0]["ClubId"].get<std::string>());
    const auto tables = Records(Ask(probe, "GetRunningTables", params), "GetRunningTables");
    ASSERT_EQ(tables.size(), 3u);
    std::vector<std::string> types;
    for (const auto& table : tables) {
        types.push_back(table["tableType"]);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Classic", "NoLimit", "Variation"}));

    probe.client.Disconnect();
    // The server goes before its folder is removed, so it is not running on deleted files.
    embedded.reset();
    std::filesystem::remove_all(folder);
}

} // namespace
