/*
 * Turns the responses of one table's room into calls on that table's controller, view or notices.
 * A response is matched by room name, decoded into a variant record and passed to `Handle`, which
 * runs the one handler for its type. Records of the hand go to the controller and are dropped when
 * none is bound, while refusals, removals and closing notices are dealt with here. Requests go the
 * other way through `Send`, which uses the room remembered from the responses.
 */
#include "client/teenpatti/SFSManager.h"

#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TableCommands.h"
#include "client/teenpatti/TableTexts.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"

#include <algorithm>

namespace client {

namespace {

// Joins the call operators of all the lambdas in one object, so `std::visit` picks the handler by
// record type. There is no catch-all, so a record type that no lambda accepts fails to compile
// instead of being skipped at run time.
template <class... F> struct Overloaded : F... { using F::operator()...; };
// Deduces the base types from the lambdas in the braces; C++17 does not do this for an aggregate
// by itself.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

void SFSManager::OnEnable() {
    // The handler captures a bare `this`, so the subscription must not outlive the component;
    // `OnDisable` replaces it with an empty one.
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void SFSManager::OnDisable() {
    response_ = {};
}

void SFSManager::OnApplicationQuit() {
    engine::Debug::Log("Application Quit");
    // Ends the session that all open tables share, not just this table's part in it.
    SFS::Disconnect();
}

void SFSManager::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                     RoomPtr room) {
    if (!room)
        return;
    // Each open table's manager hears every response, so a mismatch here is normal and the
    // response is left to the table it names.
    if (room->name() != roomName) {
        engine::Debug::Log("room name not same");
        return;
    }
    // Stored before decoding, so even a response that is then dropped gives `Send` its room.
    gameRoom = std::move(room);
    TableDecodeResult decoded = DecodeTableMessage(cmd, params);
    // Error and message are tested apart: a result with neither is passed over without a log line.
    if (!decoded.error.empty()) {
        engine::Debug::LogError("Table " + roomName + ": dropped " + decoded.error);
        return;
    }
    if (decoded.message)
        Handle(*decoded.message);
}

// Runs with or without a controller. The handlers that need one test `hasGame` themselves, so the
// warnings and notices further down still appear when none is bound.
void SFSManager::Handle(const TableMessage& message) {
    GameManager* game = gameManger.get();
    const bool hasGame = game != nullptr;
    std::visit(Overloaded{
                   [&](const LoadInfoData& r) {
                       if (hasGame)
                           game->OnInfoLoaded(r);
                   },
                   [&](const LoadDealerData& r) {
                       if (hasGame)
                           game->HandleDealer(r.username);
                   },
                   [&](const LoadBootCollectionData& r) {
                       if (hasGame)
                           game->OnBootCollected(r);
                   },
                   [&](const LoadDealtCards& r) {
                       if (hasGame)
                           game->OnPlayercard(r);
                   },
                   [&](const LoadRevealedCards& r) {
                       if (hasGame)
                           game->UpdatePlayerCard(r);
                   },
                   [&](const LoadTurnStatusData& r) {
                       if (hasGame)
                           game->OnTurnStatus(r);
                   },
                   [&](const LoadCardSeenData& r) {
                       if (hasGame)
                           game->onPlayerSeen(r);
                   },
                   [&](const LoadBetPlacedData& r) {
                       if (hasGame)
                           game->OnBetPlacedHandler(r);
                   },
                   [&](const LoadPlayerFoldData& r) {
                       if (hasGame)
                           game->OnPlayerFolded(r);
                   },
                   [&](const LoadPotAmountData& r) {
                       if (hasGame)
                           game->OnPotAmountHandle(r);
                   },
                   [&](const LoadSideShow& r) {
                       if (hasGame)
                           game->OnSideShowHandle(r);
                   },
                   [&](const LoadSideShowRejectData& r) {
                       if (hasGame)
                           game->OnSideShowRejectHandle(r);
                   },
                   [&](const LoadSideShowWinnerData& r) {
                       if (hasGame)
                           game->OnSideShowWinnerHandle(r);
                   },
                   [&](const LoadWinnerData& r) {
                       if (hasGame)
                           game->OnWinnerHandle(r);
                   },
                   [&](const LoadRestartData&) {
                       if (hasGame)
                           game->OnRestartGame();
                   },
                   [&](const LoadUpdatedAmount& r) {
                       if (hasGame)
                           game->OnUpdatedAmount(r);
                   },
                   [&](const LoadVariationStatusData& r) {
                       if (hasGame)
                           game->HandleVariation(r.username, r.counter);
                   },
                   [&](const LoadSelectedVariationData& r) {
                       if (hasGame)
                           game->OnVariationSelected(r.type);
                   },
                   [&](const LoadPlayerBalanceData& r) {
                       if (hasGame)
                           game->showBuyInPopUp(r);
                   },
                   [&](const LoadSelectSeatData& r) {
                       // Only a refusal is handled here; on success the loader is left as it is.
                       if (r.status)
                           return;
                       LoaderIndicator::hideLoader();
                       Warning::Show(Localization::ServerText(r.message));
                   },
                   [&](const LoadTopUpData& r) {
                       // Success is left to the controller, and the loader is hidden here only on
                       // a refusal.
                       if (r.status) {
                           if (hasGame)
                               game->OnTopUpComplete();
                           return;
                       }
                       LoaderIndicator::hideLoader();
                       Warning::Show(Localization::ServerText(r.message));
                   },
                   [&](const LoadActionRefusedData& r) {
                       // The warning does not depend on the controller, which is then told which
                       // command was refused.
                       Warning::Show(Localization::ServerText(r.message));
                       if (hasGame)
                           game->OnActionRefused(r.command);
                   },
                   [&](const LoadRemoveUserData& r) {
                       // The list may name other players, so the pop-up appears only when the
                       // local user is in it.
                       if (std::find(r.users.begin(), r.users.end(), MyInfo::username) !=
                           r.users.end())
                           ShowError(Localization::GetString(table_texts::kNotEnoughChips));
                   },
                   [&](const LoadAutoExtensionNotifyData& r) {
                       ShowNotice(Localization::GetString(table_texts::kAutoRemoved,
                                                          {std::to_string(r.remainingTime)}));
                   },
                   [&](const LoadAutoExtensionData&) {
                       Close(Localization::GetString(table_texts::kBeingRemoved));
                   },
                   [&](const LoadSwitchTableData& r) {
                       // `name` has two meanings: on a refusal it holds the server's text to show,
                       // on success the room to move to.
                       if (!r.status) {
                           Warning::Show(Localization::ServerText(r.name));
                           return;
                       }
                       // The view is looked up on this same game object. It leaves the present
                       // room first and joins the named one as it closes.
                       if (Table* view = gameObject()->GetComponent<Table>())
                           view->SwitchTo(r.name);
                   },
                   [&](const LoadDisbandRoomData&) {
                       Close(Localization::GetString(table_texts::kDisbanded));
                   },
               },
               message);
}

// Does not close anything itself. With a view on this object, the reason goes to `OnTableClosing`,
// which shows it and keeps it for the toast at the room's removal; without one, only the notice
// appears.
void SFSManager::Close(const std::string& why) {
    // The hand in play is played out first, so the notice leaves the table playable; the view
    // closes when the server removes the room.
    if (Table* view = gameObject()->GetComponent<Table>()) {
        view->OnTableClosing(why);
        return;
    }
    ShowNotice(why);
}

// The bar holds one text, so a new notice replaces the one before. Bar and label are bound
// separately, and either may be absent.
void SFSManager::ShowNotice(const std::string& text) {
    if (engine::GameObject* bar = notification.get(); bar && !bar->activeSelf())
        bar->SetActive(true);
    if (notificationText)
        notificationText->text = text;
}

void SFSManager::SwitchTable() {
    Send(table_commands::kSwitchTable, realtime::DataObject{});
}

// Works as `ShowNotice` does, on the error pop-up.
void SFSManager::ShowError(const std::string& text) {
    if (engine::GameObject* popUp = ErrorPopUp.get(); popUp && !popUp->activeSelf())
        popUp->SetActive(true);
    if (errorMessageText)
        errorMessageText->text = text;
}

void SFSManager::Send(const std::string& cmd, const realtime::DataObject& params) const {
    // Null until a response from this room has passed the name check. The room found by the search
    // below is not kept, as the method is const, so each earlier request searches again.
    RoomPtr room = gameRoom;
    if (!room) {
        const std::vector<RoomPtr> joined = SFS::joinedRooms();
        const auto it = std::find_if(joined.begin(), joined.end(), [this](const RoomPtr& r) {
            // The null test must come first, as the name is read through the pointer.
            return r && r->name() == roomName;
        });
        // Outside the room the request is dropped with only a warning in the log; the caller gets
        // no result to tell it so.
        if (it == joined.end()) {
            engine::Debug::LogWarning("Table " + roomName + ": not in its room, \"" + cmd +
                                      "\" not sent");
            return;
        }
        room = *it;
    }
    SFS::SendExtensionRequest(cmd, params, room);
}

} // namespace client
