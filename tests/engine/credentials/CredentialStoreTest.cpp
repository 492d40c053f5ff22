#include "engine/credentials/Credentials.h"
#include "engine/credentials/MemoryCredentialStore.h"
#include "engine/credentials/SecretServiceCredentialStore.h"
#include "engine/testing/EngineFixture.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace engine {
namespace {

class CredentialStoreTest : public EngineFixture {};

TEST_F(CredentialStoreTest, MemoryStoreAnswersOnTheNextPollAndKeepsSecretsByName) {
    MemoryCredentialStore store;
    std::optional<std::string> stored;
    store.Store("password", "secret1", [&](const std::string& error) { stored = error; });
    EXPECT_FALSE(stored);
    store.Poll();
    EXPECT_EQ(stored, "");

    CredentialLookup found, missing;
    store.Lookup("password", [&](const CredentialLookup& l) { found = l; });
    store.Lookup("other", [&](const CredentialLookup& l) { missing = l; });
    store.Poll();
    EXPECT_EQ(found.secret, "secret1");
    EXPECT_TRUE(missing.ok());
    EXPECT_FALSE(missing.secret);

    store.Erase("password", {});
    store.Poll();
    EXPECT_TRUE(store.secrets.empty());
}

TEST_F(CredentialStoreTest, MemoryStoreWithoutKeyringFailsAndKeepsNothing) {
    MemoryCredentialStore store;
    store.available = false;
    std::string error;
    store.Store("password", "secret1", [&](const std::string& e) { error = e; });
    CredentialLookup lookup;
    store.Lookup("password", [&](const CredentialLookup& l) { lookup = l; });
    store.Poll();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(lookup.ok());
    EXPECT_TRUE(store.secrets.empty());
}

TEST_F(CredentialStoreTest, TheProcessWideStoreOnAVirtualClockIsInMemoryAndPolledEachFrame) {
    EXPECT_NE(dynamic_cast<MemoryCredentialStore*>(&Credentials::store()), nullptr);
    bool done = false;
    Credentials::store().Store("password", "x", [&](const std::string&) { done = true; });
    StepFrames(1);
    EXPECT_TRUE(done);
}

// No session bus at all: libsecret must fail, promptly, and the store must say why.
TEST_F(CredentialStoreTest, KeyringStoreReportsTheErrorWhenNoKeyringAnswers) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/marigolds-test-bus", 1);
    SecretServiceCredentialStore store(5.0);
    std::optional<std::string> stored;
    std::optional<CredentialLookup> lookup;
    store.Store("password", "secret1", [&](const std::string& e) { stored = e; });
    store.Lookup("password", [&](const CredentialLookup& l) { lookup = l; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!stored || !lookup) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        store.Poll();
    }
    ASSERT_TRUE(stored && lookup) << "no answer within 10 s";
    EXPECT_FALSE(stored->empty());
    EXPECT_FALSE(lookup->ok());
    EXPECT_FALSE(lookup->secret);
    EXPECT_EQ(store.pendingCount(), 0u);
}

} // namespace
} // namespace engine
