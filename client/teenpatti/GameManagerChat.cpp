// The table's chat and emoji: sending from the table in front to this table's room, and
// showing only what came in this table's room, for a few seconds.
#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/teenpatti/ChatItemList.h"
#include "client/teenpatti/EmojiItemList.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TableTexts.h"
#include "client/teenpatti/UserChatItemList.h"
#include "client/ui/Interpolate.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "realtime/DataObject.h"
#include "realtime/Room.h"

#include <algorithm>

namespace client {

namespace {

constexpr const char* kChatRefused = "ChatRefused";

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void SetTextOf(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

// Registration happens during static initialisation, through a constant whose only use is to run
// this lambda. Just the address of sendToUsername, defined further down, is handed over here;
// clear() waits until the registered reset is called.
const bool kTargetResets = [] {
    engine::ProcessState::Register(&GameManager::sendToUsername,
                                   [] { GameManager::sendToUsername.clear(); });
    return true;
}();

} // namespace

std::string GameManager::sendToUsername;

// The picks, public messages and extension responses all come through static events that every
// subscribed table hears. Each handler therefore has to decide whether the event is meant for this
// table: picks go by InFront(), server messages by the room's name. The subscriptions are kept in
// wiring_ with the view's others.
void GameManager::WireChat() {
    (void)kTargetResets;
    wiring_.push_back(
        EmojiItemList::OnEmojiClick.Subscribe([this](EmojiItemList& item) { OnEmojiClick(item); }));
    wiring_.push_back(
        ChatItemList::onitemClick.Subscribe([this](ChatItemList& item) { OnChatItemClick(item); }));
    wiring_.push_back(SFS::PublicMessageReceived.Subscribe(
        [this](const std::string& sender, const std::string& text, RoomPtr room) {
            onPublicMessageRecieved(sender, text, std::move(room));
        }));
    wiring_.push_back(SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            if (cmd == kChatRefused && room && room->name() == roomName())
                OnChatRefused(params.ContainsKey("message") ? params.GetUtfString("message")
                                                            : std::string());
        }));
}

// Matches by name on each call instead of keeping a pointer, so the result follows the current
// list of joined rooms. Callers must handle null, which means this table's room is not among them.
RoomPtr GameManager::tableRoom() const {
    for (const RoomPtr& room : SFS::joinedRooms())
        if (room && room->name() == roomName())
            return room;
    return nullptr;
}

// A view without a Table component or a canvas counts as being in front, so a table shown on its
// own can still send. Otherwise the canvas's sorting order decides.
bool GameManager::InFront() const {
    const Table* table = gameObject()->GetComponent<Table>();
    return !table || !table->canvas || table->canvas->sortingOrder == Table::kFrontOrder;
}

// --- sending

void GameManager::SendChat(const Message& message) {
    RoomPtr room = tableRoom();
    if (!room) {
        engine::Debug::LogWarning("Table " + roomName() + ": not in its room, no chat sent");
        return;
    }
    // The reason for an earlier refusal is wiped before the new message leaves, so a text seen
    // afterwards belongs to this message or a later one.
    SetTextOf(chatRefusalText, "");
    SFS::SendNewPublicMessage(message.ToJson(), room);
}

void GameManager::OnEmojiClick(const EmojiItemList& item) {
    // Every open table hears the pick; the one in front throws it.
    if (!InFront())
        return;
    // sendToUsername is shared by all tables, so it may be empty or name somebody seated at
    // another one. The check is made at the moment of the pick, and on failure the picker stays
    // open with the hint showing.
    if (!isPlayerPresent(sendToUsername)) {
        SetTextOf(chatRefusalText, Localization::GetString(table_texts::kEmojiPickPlayer));
        return;
    }
    // The fields are emoji number, text, target and the emoji flag, in that order. The flag, not
    // the number, tells the receiver which kind it is: FlyEmoji runs only when it is true, and
    // chat lines send 0 and false.
    SendChat({item.number, "", sendToUsername, true});
    ShowObject(chatObject, false);
}

void GameManager::OnChatItemClick(const ChatItemList& item) {
    if (!InFront())
        return;
    SendChat({0, Localization::GetString(item.message), "", false});
    ShowObject(chatObject, false);
}

void GameManager::sendTypeChat() {
    if (!chatField || chatField->text().empty())
        return;
    ShowObject(chatObject, false);
    SendChat({0, chatField->text(), "", false});
    // Sent once: pressing send again should not say it twice.
    chatField->text("");
}

void GameManager::OnChatIconclick() {
    if (chatObject)
        chatObject->SetActive(!chatObject->activeSelf());
}

// Must run before a pick, since OnEmojiClick reads the name stored here. An old refusal is cleared
// so that the picker opens without it.
void GameManager::OnSeatEmoji(const std::string& name) {
    sendToUsername = name;
    SetTextOf(chatRefusalText, "");
    ShowObject(chatObject, true);
}

// Sending has already hidden the chat panel by the time a refusal arrives, so it is opened again
// along with the reason.
void GameManager::OnChatRefused(const std::string& message) {
    SetTextOf(chatRefusalText, Localization::ServerText(message));
    ShowObject(chatObject, true);
}

// --- receiving

void GameManager::onPublicMessageRecieved(const std::string& sender, const std::string& text,
                                          RoomPtr room) {
    if (!room || room->name() != roomName())
        return;
    // Reading has three outcomes: plain text is shown as it came, a parsed record is either an
    // emoji or a chat line, and anything else is logged with its error and dropped. The plain case
    // must be handled first, as it carries no record.
    const ChatText read = ReadChatText(text);
    if (read.plain) {
        engine::Debug::Log("Table " + roomName() + ": a plain public message from " + sender);
        AddChatLine(sender, *read.plain);
        return;
    }
    if (!read.record) {
        engine::Debug::LogWarning("Table " + roomName() + ": dropped a public message from " +
                                  sender + ": " + read.error);
        return;
    }
    if (read.record->sendEmoji)
        FlyEmoji(sender, *read.record);
    else
        AddChatLine(sender, read.record->msg);
}

void GameManager::AddChatLine(const std::string& sender, const std::string& text) {
    if (chatParent && chatLine) {
        // The oldest lines give way, so the list stays short.
        const auto rows = ListContainer::Rows<UserChatItemList>(chatParent.get());
        // Makes room for one more line before it is added. With kChatLines at 4 and 4 rows
        // present, only k = 0 satisfies 0 + 4 <= 4, so one row goes and the new line brings the
        // list back to 4; with 3 rows nothing is removed.
        for (std::size_t k = 0; k + kChatLines <= rows.size(); ++k)
            ListContainer::Remove(chatParent.get(), rows[k]->gameObject());
        UserChatItemList* line = chatLine.Instantiate(chatParent.get());
        line->username(sender);
        line->chat(text);
        line->gameObject()->SetActive(true);
        StackChatLines();
        StartCoroutine(RemoveAfter(line->gameObject(), kChatLineSeconds));
    }
    // The bubble does not depend on the list above, so it still appears in a scene without one. A
    // sender without a seat here gets no bubble.
    if (Player* seat = SeatOf(sender))
        seat->showChat(text);
}

void GameManager::StackChatLines() {
    // Newest at the bottom of the list's box, the older ones above it.
    const auto rows = ListContainer::Rows<UserChatItemList>(chatParent.get());
    // Positions are measured from the middle of the box, y upwards. In a box 200 high with rows of
    // 30, the newest row is centred at -100 + 15 = -85 and the one above it at -70 + 15 = -55.
    // Heights are read per row, so rows may differ.
    float y = -chatParent->rectTransform.sizeDelta.y / 2;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const float height = (*row)->gameObject()->rectTransform.sizeDelta.y;
        (*row)->gameObject()->anchoredPosition({0, y + height / 2});
        y += height;
    }
}

void GameManager::FlyEmoji(const std::string& sender, const Message& message) {
    const auto found =
        std::find_if(emojiTemplates.begin(), emojiTemplates.end(), [&](const EmojiTemplate& entry) {
            return entry.number == message.emojiNumber;
        });
    Player* from = SeatOf(sender);
    Player* to = SeatOf(message.sendTo);
    // Both ends of the flight must be seated here, because their positions are its start and its
    // goal. All conditions are tested before Instantiate, so a failed one leaves no stray picture
    // behind.
    if (found == emojiTemplates.end() || !found->picture || !emojiParent || !from || !to) {
        engine::Debug::Log("Table " + roomName() + ": emoji " +
                           std::to_string(message.emojiNumber) + " from " + sender + " to " +
                           message.sendTo + " has no picture or seat here");
        return;
    }
    engine::Image* emoji = found->picture.Instantiate(emojiParent.get());
    engine::GameObject* object = emoji->gameObject();
    object->position(from->gameObject()->position());
    object->SetActive(true);
    // The removal timer starts together with the flight, so it has to cover both phases: 1.0 s of
    // flying plus 1.5 s of resting on the target, 2.5 s in all.
    StartCoroutine(RemoveAfter(object, kEmojiFlightSeconds + kEmojiStaySeconds));
    Interpolate::Position(object, from->gameObject()->position(), to->gameObject()->position(),
                          kEmojiFlightSeconds);
}

// Shared by chat lines and emoji. The Ref is taken by value, so it lives in the coroutine across
// the wait, and it is looked up again afterwards because a line may have been pushed out by newer
// ones in the meantime.
engine::Routine GameManager::RemoveAfter(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (engine::GameObject* gone = object.get()) {
        // The parent tells the two kinds apart. A chat line goes through ListContainer and the
        // remaining rows are restacked to close the gap; an emoji is simply detached and
        // destroyed.
        if (chatParent && gone->parent() == chatParent.get()) {
            ListContainer::Remove(chatParent.get(), gone);
            StackChatLines();
        } else {
            gone->SetParent(nullptr, false);
            engine::Destroy(gone);
        }
    }
}

} // namespace client
