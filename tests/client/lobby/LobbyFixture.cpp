/*
 * Implements the scripted server side and the widget rig that the lobby tests share. The
 * constructor installs one handler per command; a request reaches that handler, which records its
 * parameters and sends back what the registered script returns. Test code and handlers meet in
 * scripted_, whose mutex guards both the records and the scripts. BuildLobby assembles the widgets
 * under an inactive root and activates it last, which asks for the clubs, so Answer("ClubDetails")
 * belongs before it. The static helpers make the JSON texts and the response objects that scripts
 * return.
 */
#include "LobbyFixture.h"

#include "client/scenes/Overlays.h"
#include "client/services/Localization.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "server/core/World.h"

#include <nlohmann/json.hpp>

namespace client {

namespace {

// Commands the fixture listens to. One that is missing here is neither recorded nor answered, even
// if a test calls Answer for it.
constexpr const char* kCommands[] = {"ClubDetails", "GetRunningTables", "JoinPrivateRoom",
                                     "JoinTable",   "LeaveClub",        "DisbandClub"};

template <class T> T* Add(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

} // namespace

// Handlers are installed once and look up the script on each request, so a test may set or replace
// an answer at any time afterwards.
LobbyFixture::LobbyFixture() {
    for (const char* command : kCommands) {
        OnCommand("cardroomZone", "", command,
                  [state = scripted_, command = std::string(command)](
                      server::World& world, const server::ExtensionRequest& r) {
                      // The script is copied under the lock and run after it is released. The
                      // mutex is not recursive, so a script that called Answer or Received while
                      // it was held would deadlock.
                      Script script;
                      {
                          std::lock_guard lock(state->mutex);
                          // Recorded before the answer is made, so seeing a request in Received()
                          // does not mean the client has its answer yet.
                          state->received[command].push_back(*r.params);
                          // find() rather than operator[], which would insert an empty script for
                          // a command nobody has scripted.
                          auto it = state->scripts.find(command);
                          if (it != state->scripts.end())
                              script = it->second;
                      }
                      // Calling an empty std::function throws, so a command without a script ends
                      // here, recorded and unanswered.
                      if (script)
                          world.SendExtensionResponse(command, script(*r.params), r.user,
                                                      r.room.get());
                  });
    }
    // Empty scenes under the real names let the client's scene changes succeed and show up in
    // ActiveScene().
    for (const char* scene : {LobbyManager::kGameplayScene, LobbyManager::kLoginScene})
        engine::SceneManager::Register(scene, [] {});
}

// Replaces an earlier script for the same command; requests already being answered keep the copy
// they took.
void LobbyFixture::Answer(const std::string& command, Script script) {
    std::lock_guard lock(scripted_->mutex);
    scripted_->scripts[command] = std::move(script);
}

// Returns a copy, so the caller can read it while the server goes on recording. For a command not
// yet received the vector is empty, and at(0) on it throws.
std::vector<realtime::DataObject> LobbyFixture::Received(const std::string& command) {
    std::lock_guard lock(scripted_->mutex);
    return scripted_->received[command];
}

// The count is the total since the fixture was made, not since this call: to wait for a second
// request, pass 2.
bool LobbyFixture::WaitForRequests(const std::string& command, std::size_t count) {
    return WaitUntil([&] { return Received(command).size() >= count; });
}

LobbyFixture::Rig LobbyFixture::BuildLobby() {
    Localization::Ensure();
    Overlays::Build();
    engine::GameObject* root = engine::GameObject::Create("Lobby");
    // Inactive while it is put together, because LobbyManager is added before the widgets it
    // drives exist.
    root->SetActive(false);
    Rig rig{};
    rig.lobby = root->AddComponent<LobbyManager>();
    rig.playerName = Add<engine::Label>(root, "PlayerName");
    rig.playerBalance = Add<engine::Label>(root, "PlayerBalance");
    rig.privateRoomname = Add<engine::InputField>(root, "PrivateRoomName");
    rig.joinBtn = Add<engine::Button>(root, "JoinButton");
    rig.clubParent = engine::GameObject::Create("Clubs", root);
    // The fixed first child of the list, as with the tables below. Tests expect it to survive when
    // the rows are removed.
    engine::GameObject::Create("ClubsHeader", rig.clubParent);
    rig.tableParent = engine::GameObject::Create("Tables", root);
    engine::GameObject::Create("TablesHeader", rig.tableParent);
    // Left as created, not hidden, so a test that finds it inactive sees the lobby's own doing.
    rig.createJoinPanel = engine::GameObject::Create("CreateJoinPanel", root);
    engine::GameObject* headerObject = engine::GameObject::Create("ClubDetail", root);
    // The club header starts hidden; picking a club is what shows it.
    headerObject->SetActive(false);
    rig.header = headerObject->AddComponent<ClubDetail>();
    // Two labels for one amount, so a test can see that the whole list is updated and not just its
    // first entry.
    rig.header->clubAmountText = {Add<engine::Label>(headerObject, "Amount"),
                                  Add<engine::Label>(headerObject, "AmountToo")};
    rig.header->clubNameText = Add<engine::Label>(headerObject, "Name");
    rig.header->clubIdText = Add<engine::Label>(headerObject, "Id");
    rig.header->createButton = Add<engine::Button>(headerObject, "CreateTable");
    rig.header->clubAddAmountButton = Add<engine::Button>(headerObject, "AddAmount");
    rig.header->bottomPanel = engine::GameObject::Create("BottomPanel", headerObject);
    rig.header->memberPanel = engine::GameObject::Create("MemberPanel", headerObject);

    LobbyManager& lobby = *rig.lobby;
    lobby.playerNameText = rig.playerName;
    lobby.playerBalanceText = {rig.playerBalance};
    lobby.privateRoomname = rig.privateRoomname;
    lobby.joinBtn = rig.joinBtn;
    lobby.clubParent = rig.clubParent;
    lobby.tableParent = rig.tableParent;
    lobby.clubDetail = rig.header;
    lobby.clubCreateJoinPanel = rig.createJoinPanel;
    // The builder gives a club row the widgets ClubItemList writes to; a row without one of them
    // would leave that field unset.
    lobby.clubRow = engine::Template<ClubItemList>("Club", [](engine::GameObject& row) {
        auto* item = row.AddComponent<ClubItemList>();
        item->clubNameText = Add<engine::Label>(&row, "Name");
        item->clubDescriptionText = Add<engine::Label>(&row, "Description");
        item->clubMemberText = Add<engine::Label>(&row, "Members");
        item->button = Add<engine::Button>(&row, "Button");
    });
    lobby.tableRow = engine::Template<TableItemList>("Table", [](engine::GameObject& row) {
        auto* item = row.AddComponent<TableItemList>();
        item->tablenameText = Add<engine::Label>(&row, "Name");
        item->tableTypeText = Add<engine::Label>(&row, "Type");
        item->bootText = Add<engine::Label>(&row, "Boot");
        item->playersText = Add<engine::Label>(&row, "Players");
        item->minPlayerText = Add<engine::Label>(&row, "MinPlayers");
        item->buyInText = Add<engine::Label>(&row, "BuyIn");
        item->gps = Add<engine::Toggle>(&row, "Gps");
        item->ip = Add<engine::Toggle>(&row, "Ip");
        item->joinButton = Add<engine::Button>(&row, "Join");
    });
    // Last step: activation asks for the clubs, and by now the references and row templates are in
    // place.
    root->SetActive(true);
    return rig;
}

std::string LobbyFixture::ClubText(const std::string& id, const std::string& name,
                                   const std::string& manager, double amount, int members) {
    nlohmann::json club = {{"ClubId", id},
                           {"clubName", name},
                           {"username", manager},
                           {"clubAmount", amount},
                           {"clubDescription", name + " plays at night"}};
    // Set explicitly so that a club without members carries an empty object instead of lacking the
    // key. With members = 3 the loop adds member0, member1 and member2, which the row shows as
    // "Members: 3".
    club["joinedPlayer"] = nlohmann::json::object();
    for (int i = 0; i < members; ++i)
        club["joinedPlayer"]["member" + std::to_string(i)] = {{"hands", i}};
    return club.dump();
}

// The seated count is text and the seat total a number: "3" and 6 are shown as "3/6" in the lobby.
// There is no IP entry in the record, and the lobby row's ip toggle is expected to be off.
std::string LobbyFixture::TableText(const std::string& name, const std::string& type,
                                    const std::string& seated, int seats) {
    return nlohmann::json{
        {"tableName", name},    {"tableType", type},     {"currentPlayers", seated},
        {"totalPlayer", seats}, {"boot", "500"},         {"fee", 2},
        {"minPlayer", 2},       {"minBuyin", 5000},      {"isGps", true},
        {"startTime", "10:00"}, {"currentTime", "10:05"}}
        .dump();
}

realtime::DataObject LobbyFixture::Clubs(std::vector<std::string> texts) {
    realtime::DataObject answer;
    // The key starts with a small letter, unlike the command "ClubDetails".
    answer.PutUtfStringArray("clubDetails", std::move(texts));
    return answer;
}

realtime::DataObject LobbyFixture::Tables(std::vector<std::string> texts) {
    realtime::DataObject answer;
    // Here the key is spelled exactly like the command.
    answer.PutUtfStringArray("GetRunningTables", std::move(texts));
    return answer;
}

// "name" has two uses: the table's name when status is true, the reason for the refusal when it is
// false.
realtime::DataObject LobbyFixture::Status(bool status, const std::string& name) {
    realtime::DataObject answer;
    answer.PutBool("status", status);
    answer.PutUtfString("name", name);
    return answer;
}

// Also false when the overlays have not been built, so a false result means something only after
// Overlays::Build().
bool LobbyFixture::LoaderShown() const {
    return LoaderIndicator::instance && LoaderIndicator::instance->loader &&
           LoaderIndicator::instance->loader->activeSelf();
}

// Checks the whole hierarchy, so a box under a hidden parent counts as closed. An open box with
// empty text cannot be told from a closed one.
std::string LobbyFixture::WarningShown() const {
    const auto& warning = Warning::instance;
    if (!warning || !warning->obj || !warning->obj->activeInHierarchy() || !warning->messageText)
        return {};
    return warning->messageText->text;
}

// Tests expect an empty name as long as no scene has been loaded.
std::string LobbyFixture::ActiveScene() const {
    return engine::SceneManager::GetActiveScene().name();
}

} // namespace client
