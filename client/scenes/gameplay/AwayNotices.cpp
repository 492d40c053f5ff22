/*
 * Turns a table's absence messages into text and shows it, either in a pop-up or as a toast. While
 * enabled, the component listens to the extension responses of every room, keeps those of its
 * decoder's room and picks the text by command. The text functions are static and only read the
 * message and the current language, so they work without a table view. BuildAwayNotices creates
 * the hidden pop-up and connects it to the component.
 */
#include "client/scenes/gameplay/AwayNotices.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/session/SFS.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/SFSManager.h"
#include "client/ui/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"

#include <cmath>
#include <cstdio>

namespace client {

namespace {

// Whole chips as whole numbers, anything else with its two decimals.
std::string Chips(double amount) {
    char text[32];
    // 1500 gives "1500" and 12.5 gives "12.50". The test comes before rounding, so 99.999 takes
    // the second branch and gives "100.00".
    if (amount == std::floor(amount)) {
        std::snprintf(text, sizeof text, "%.0f", amount);
    } else {
        std::snprintf(text, sizeof text, "%.2f", amount);
    }
    return text;
}

} // namespace

std::string AwayNotices::ReportText(const realtime::DataObject& report) {
    const double net = report.GetDouble("net");
    // The sentence carries the sign, so the amount is passed as positive: a net of -250 fills
    // "away_lost" with "250". Exactly zero takes the text without an amount.
    const std::string result = net > 0   ? Localization::GetString("away_won", {Chips(net)})
                               : net < 0 ? Localization::GetString("away_lost", {Chips(-net)})
                                         : Localization::GetString("away_even");
    std::string text =
        Localization::GetString("away_report", {std::to_string(report.GetInt("seconds")),
                                                std::to_string(report.GetInt("hands")), result,
                                                Chips(report.GetDouble("chips"))});
    if (report.GetBool("inHand")) {
        text += " " + Localization::GetString("away_in_hand");
    }
    return text;
}

std::string AwayNotices::InterruptedText(const realtime::DataObject& notice) {
    return Localization::GetString("hand_interrupted", {Chips(notice.GetDouble("chips"))});
}

std::string AwayNotices::AwayText(const realtime::DataObject& notice) {
    const std::string user = notice.GetUtfString("user");
    // One command covers both directions; the number of seconds is read only when the player goes
    // away.
    return notice.GetBool("away")
               ? Localization::GetString("player_away",
                                         {user, std::to_string(notice.GetInt("seconds"))})
               : Localization::GetString("player_back", {user});
}

void AwayNotices::Show(const std::string& text) {
    // The text is set before the pop-up is shown, so it never opens with the previous message.
    // Each reference is tested on its own, as either object may be gone.
    if (messageText) {
        messageText->text = text;
    }
    if (popup) {
        popup->SetActive(true);
    }
}

void AwayNotices::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnResponse(cmd, params, std::move(room));
        });
}

void AwayNotices::OnDisable() {
    // Assigning an empty subscription drops the old one, so a disabled view no longer reacts and
    // the captured this is not called after that.
    response_ = {};
}

void AwayNotices::OnResponse(const std::string& cmd, const realtime::DataObject& params,
                             RoomPtr room) {
    // Every table view hears every response, so the room's name decides whose it is. Without a
    // room or a living decoder there is nothing to compare and the message is dropped.
    if (!room || !decoder || room->name() != decoder->roomName) {
        return;
    }
    if (cmd == "AwayReport") {
        Show(ReportText(params));
    } else if (cmd == "HandInterrupted") {
        // The hand this view still shows is gone: its pot, cards and turn with it.
        if (decoder->gameManger) {
            // The view is reset before the pop-up appears, and the player is still told if there
            // is no game manager to reset.
            decoder->gameManger->OnRestartGame();
        }
        Show(InterruptedText(params));
    } else if (cmd == "PlayerAway") {
        Toast::Show(AwayText(params));
    }
}

void table_view::BuildAwayNotices(engine::GameObject& root, SFSManager& decoder) {
    using B = SceneBuilder;
    using P = Palette;
    engine::GameObject* shade = B::Shade(&root, "AwayNotice", 0.5f);
    engine::GameObject* box = B::Panel(shade, "Box", {0, 0}, {640, 300});
    B::Background(box, P::kPaper);
    lobby::LobbyPieces::Text(
        box, "Title", "away_title",
        {.fontSize = 30, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 110},
        {600, 44});
    // The component sits on the view's root, not on the shade: it has to keep listening while the
    // pop-up is hidden. The decoder can be set after the component is added because it is read
    // only when a response arrives.
    auto* notices = root.AddComponent<AwayNotices>();
    notices->decoder = &decoder;
    notices->popup = shade;
    notices->messageText =
        B::Label(box, "Text", "", {.fontSize = 24, .colour = P::kInk}, {0, 10}, {600, 150});
    // Closing hides the shade and so the whole pop-up; the component stays and can show it again.
    engine::Button* close = B::CloseButton(box, shade, Localization::GetString("ok"), {0, -110});
    LocalizedText::Attach(close->gameObject(), "ok");
    shade->SetActive(false);
}

} // namespace client
