/*
 * Stands in for the server's club commands: the constructor registers one handler per command, and
 * each handler records the request and then answers it from the script that the test has set. The
 * handlers and the test share one mutex-guarded state, which Answer fills and Received and
 * WaitForRequests read. A script has to be set before the request arrives, because a request that
 * finds none is recorded and gets no reply later. The other helpers build inactive widget rigs and
 * read what the overlays show, and ScopedTimeZone swaps the process's TZ variable for the length
 * of a scope.
 */
#include "ClubsFixture.h"

#include "client/clubs/ClubsCommands.h"
#include "client/lobby/LobbyCommands.h"
#include "client/scenes/Overlays.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "server/core/World.h"

#include <cstdlib>
#include <ctime>

namespace client {

namespace {

constexpr const char* kCommands[] = {
    clubs_commands::kCreateClub,        clubs_commands::kClubRequest,
    clubs_commands::kLeaveClub,         clubs_commands::kDisbandClub,
    clubs_commands::kClubAmountRequest, clubs_commands::kGetClubMemberDetail,
    clubs_commands::kGetAllClubRequest, clubs_commands::kJoinClub,
    clubs_commands::kSendOut,           clubs_commands::kClaimBack,
    clubs_commands::kTradeRecord,       clubs_commands::kClubData,
    clubs_commands::kClubLedger,        lobby_commands::kClubDetails};

} // namespace

ClubsFixture::ClubsFixture() {
    for (const char* command : kCommands) {
        // Each handler holds its own shared_ptr to the state, so the state lives as long as any
        // handler does, even past the fixture.
        OnCommand("cardroomZone", "", command,
                  [state = scripted_, command = std::string(command)](
                      server::World& world, const server::ExtensionRequest& r) {
                      // The script is copied out under the lock and run after it is released. The
                      // mutex is not recursive, so a script that calls Received or Answer would
                      // deadlock otherwise.
                      Script script;
                      {
                          std::lock_guard lock(state->mutex);
                          // Recording comes before the reply, so a test that has seen the answer
                          // also finds the request in Received.
                          state->received[command].push_back(*r.params);
                          auto it = state->scripts.find(command);
                          if (it != state->scripts.end())
                              script = it->second;
                      }
                      if (script)
                          world.SendExtensionResponse(command, script(*r.params), r.user,
                                                      r.room.get());
                  });
    }
}

void ClubsFixture::SetUp() {
    MyInfo::username = "ravi";
    MyInfo::clubId = "C1";
    LoginAs("ravi");
    Localization::Ensure();
    Overlays::Build();
}

void ClubsFixture::Answer(const std::string& command, Script script) {
    std::lock_guard lock(scripted_->mutex);
    // Replaces an earlier script for the command; requests handled before this keep the answer
    // they got.
    scripted_->scripts[command] = std::move(script);
}

void ClubsFixture::AnswerWith(const std::string& command, realtime::DataObject answer) {
    Answer(command, [answer](const realtime::DataObject&) { return answer; });
}

std::vector<realtime::DataObject> ClubsFixture::Received(const std::string& command) {
    std::lock_guard lock(scripted_->mutex);
    // A command not seen yet gives an empty vector, and the caller gets a copy that later requests
    // don't change.
    return scripted_->received[command];
}

bool ClubsFixture::WaitForRequests(const std::string& command, std::size_t count) {
    return WaitUntil([&] { return Received(command).size() >= count; });
}

engine::GameObject* ClubsFixture::Root(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->SetActive(false);
    return root;
}

engine::GameObject* ClubsFixture::List(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* list = engine::GameObject::Create(name, parent);
    engine::GameObject::Create(name + "Header", list);
    return list;
}

realtime::DataObject ClubsFixture::Status(bool status, const std::string& message) {
    realtime::DataObject answer;
    answer.PutBool(clubs_commands::kStatusKey, status);
    if (!message.empty())
        answer.PutUtfString(clubs_commands::kMessageKey, message);
    return answer;
}

bool ClubsFixture::LoaderShown() const {
    return LoaderIndicator::instance && LoaderIndicator::instance->loader &&
           LoaderIndicator::instance->loader->activeSelf();
}

std::string ClubsFixture::WarningShown() const {
    const auto& warning = Warning::instance;
    if (!warning || !warning->obj || !warning->obj->activeInHierarchy() || !warning->messageText)
        return {};
    return warning->messageText->text;
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
    if (const char* current = std::getenv("TZ"))
        before_ = current;
    // The C library takes up the changed variable at tzset, so the two calls go together here and
    // in the destructor.
    setenv("TZ", zone, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    // An unset TZ differs from an empty one, so a variable that was missing before is removed
    // again.
    if (before_)
        setenv("TZ", before_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace client
