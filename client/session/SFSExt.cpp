/*
 * Turns extension data and client events into readable text, replacing the values of secret keys
 * on the way. The public dumps walk the top level and hand each value to ValueText, which calls
 * itself again through ObjectText for objects and ElementTexts for arrays, so the key test is
 * repeated at each object level it reaches. Event dumps take a type name and a list of name and
 * text pairs, whose parameters pass through the same ObjectText. No state is kept between calls.
 */
#include "client/session/SFSExt.h"

#include "realtime/Room.h"
#include "realtime/User.h"

#include <utility>
#include <vector>

namespace client {

namespace {

using realtime::ClientEvent;
using realtime::ClientEventType;
using realtime::DataValue;

constexpr const char* kMasked = "***";

// Declared ahead because the three helpers are mutually recursive: ElementTexts calls ValueText,
// which calls back into ElementTexts and into ObjectText. Recursion ends at values that are
// neither object nor array.
std::string ValueText(const DataValue& value);

// Like DataValue::ElementTexts, but nested objects are masked too.
std::vector<std::string> ElementTexts(const DataValue& value) {
    // Elements of such an array may be objects with secret keys, so each goes through ValueText
    // instead of the value's own ElementTexts, which serves the remaining kinds.
    if (const auto* array = value.TryArray()) {
        std::vector<std::string> texts;
        for (const DataValue& element : *array)
            texts.push_back(ValueText(element));
        return texts;
    }
    return value.ElementTexts();
}

// Writes an object on one line as "{key: text, key: text}" in the object's iteration order. With
// "pw" visited before "tk" the result is "{pw: ***, tk: ***}", and an empty object gives "{}". The
// key is tested before its value is converted, so a masked value is never turned into text.
std::string ObjectText(const realtime::DataObject& object) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, element] : object) {
        text += (first ? "" : ", ") + key + ": " +
                (SFSExt::IsSecretKey(key) ? std::string(kMasked) : ValueText(element));
        first = false;
    }
    return text + "}";
}

// DataValue::ToText with secrets masked inside nested objects.
std::string ValueText(const DataValue& value) {
    if (const auto* object = value.TryObject())
        return ObjectText(*object);
    // Arrays are rebuilt here from their elements' masked texts, since ToText would bypass the
    // masking of objects inside them. Values for which both TryObject and TryArray return null
    // fall through to ToText.
    if (value.TryArray() != nullptr) {
        std::string text = "[";
        bool first = true;
        for (const std::string& element : ElementTexts(value)) {
            text += (first ? "" : ", ") + element;
            first = false;
        }
        return text + "]";
    }
    return value.ToText();
}

// Puts the line break before each text, not after it: "1" and "2" give "\n1\n2", and no texts give
// an empty string.
std::string CollectionDump(const std::vector<std::string>& texts) {
    std::string dump;
    for (const std::string& text : texts)
        dump += "\n" + text;
    return dump;
}

// The switch has no default label, so a compiler that checks enum switches can point out an event
// type added without a name. The return after it covers values outside the listed enumerators.
const char* TypeName(ClientEventType type) {
    switch (type) {
    case ClientEventType::Connection:
        return "connection";
    case ClientEventType::ConnectionLost:
        return "connectionLost";
    case ClientEventType::Login:
        return "login";
    case ClientEventType::LoginError:
        return "loginError";
    case ClientEventType::Logout:
        return "logout";
    case ClientEventType::RoomJoin:
        return "roomJoin";
    case ClientEventType::RoomJoinError:
        return "roomJoinError";
    case ClientEventType::UserEnterRoom:
        return "userEnterRoom";
    case ClientEventType::UserExitRoom:
        return "userExitRoom";
    case ClientEventType::UserVariablesUpdate:
        return "userVariablesUpdate";
    case ClientEventType::SpectatorToPlayer:
        return "spectatorToPlayer";
    case ClientEventType::SpectatorToPlayerError:
        return "spectatorToPlayerError";
    case ClientEventType::PlayerToSpectator:
        return "playerToSpectator";
    case ClientEventType::PlayerToSpectatorError:
        return "playerToSpectatorError";
    case ClientEventType::RoomGroupSubscribe:
        return "roomGroupSubscribe";
    case ClientEventType::RoomGroupSubscribeError:
        return "roomGroupSubscribeError";
    case ClientEventType::RoomGroupUnsubscribe:
        return "roomGroupUnsubscribe";
    case ClientEventType::RoomGroupUnsubscribeError:
        return "roomGroupUnsubscribeError";
    case ClientEventType::RoomAdded:
        return "roomAdded";
    case ClientEventType::RoomRemoved:
        return "roomRemoved";
    case ClientEventType::ExtensionResponse:
        return "extensionResponse";
    case ClientEventType::PublicMessage:
        return "publicMessage";
    case ClientEventType::Error:
        return "error";
    }
    return "unknown";
}

// An absent room is written as "null" instead of being dereferenced; a room with id 5 and name
// "Lobby" gives "Room(5, Lobby)".
std::string RoomText(const std::shared_ptr<realtime::Room>& room) {
    return room ? "Room(" + std::to_string(room->id()) + ", " + room->name() + ")" : "null";
}

std::string UserText(const std::shared_ptr<realtime::User>& user) {
    return user ? "User(" + std::to_string(user->id()) + ", " + user->name() + ")" : "null";
}

std::string NamesText(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    return text + "]";
}

// The arguments each event type carries, in the order its producer documents them.
std::vector<std::pair<std::string, std::string>> Arguments(const ClientEvent& e) {
    // Both texts are prepared once for the cases that show them. Parameters may be absent, hence
    // the test before the dereference, and they go through ObjectText so that event dumps mask
    // keys as object dumps do.
    auto code = std::to_string(static_cast<std::int32_t>(e.errorCode));
    auto params = e.params ? ObjectText(*e.params) : std::string("null");
    switch (e.type) {
    case ClientEventType::Connection:
        return {{"success", e.success ? "true" : "false"}, {"message", e.message}};
    case ClientEventType::ConnectionLost:
        return {{"reason", e.message}};
    case ClientEventType::Login:
        return {{"user", UserText(e.user)}, {"zone", e.zone}};
    case ClientEventType::LoginError:
        return {{"errorCode", code}, {"errorMessage", e.message}};
    case ClientEventType::Logout:
        return {{"zone", e.zone}, {"message", e.message}};
    case ClientEventType::RoomJoin:
    case ClientEventType::RoomAdded:
    case ClientEventType::RoomRemoved:
        return {{"room", RoomText(e.room)}};
    case ClientEventType::RoomJoinError:
        return {{"errorCode", code}, {"errorMessage", e.message}, {"user", UserText(e.user)}};
    case ClientEventType::UserEnterRoom:
    case ClientEventType::UserExitRoom:
    case ClientEventType::PlayerToSpectator:
        return {{"room", RoomText(e.room)}, {"user", UserText(e.user)}};
    case ClientEventType::SpectatorToPlayer:
        return {{"room", RoomText(e.room)},
                {"user", UserText(e.user)},
                {"playerId", std::to_string(e.playerId)}};
    case ClientEventType::UserVariablesUpdate:
        return {{"user", UserText(e.user)}, {"changedVars", NamesText(e.changedVariables)}};
    case ClientEventType::SpectatorToPlayerError:
    case ClientEventType::PlayerToSpectatorError:
        return {{"room", RoomText(e.room)}, {"errorCode", code}, {"errorMessage", e.message}};
    case ClientEventType::RoomGroupSubscribe:
    case ClientEventType::RoomGroupUnsubscribe:
        return {{"groupId", e.groupId}};
    case ClientEventType::RoomGroupSubscribeError:
    case ClientEventType::RoomGroupUnsubscribeError:
        return {{"groupId", e.groupId}, {"errorCode", code}, {"errorMessage", e.message}};
    case ClientEventType::ExtensionResponse:
        return {{"cmd", e.command}, {"params", params}, {"room", RoomText(e.room)}};
    case ClientEventType::PublicMessage:
        return {{"room", RoomText(e.room)},
                {"sender", UserText(e.user)},
                {"message", e.message},
                {"data", params}};
    case ClientEventType::Error:
        return {{"errorCode", code}, {"errorMessage", e.message}};
    }
    // Reached only by a type value that no case lists; the event dump then ends right after
    // "Params: ".
    return {};
}

} // namespace

// Both the nested and the top-level dumps ask this one function, so a key added here is masked in
// each. The comparison is exact and case-sensitive: "p" matches, "params" does not.
bool SFSExt::IsSecretKey(std::string_view key) {
    return key == "password" || key == "p" || key == "pw" || key == "accessToken" || key == "tk";
}

std::string SFSExt::GetDumpFull(const realtime::DataObject& object) {
    std::string dump;
    for (const auto& [key, value] : object) {
        dump += '[';
        dump += realtime::KindName(value.kind());
        dump += "] ";
        dump += key;
        dump += ": ";
        // The secret test must stay ahead of the kind test: an array under a secret key is then
        // masked as a whole instead of being listed element by element.
        if (IsSecretKey(key))
            dump += kMasked;
        else if (realtime::IsCollectionKind(value.kind()))
            dump += CollectionDump(ElementTexts(value));
        else
            dump += ValueText(value);
        dump += "\n";
    }
    return dump;
}

std::string SFSExt::GetCollectionDump(const realtime::DataArray& collection) {
    std::vector<std::string> texts;
    for (const DataValue& element : collection)
        texts.push_back(ValueText(element));
    return CollectionDump(texts);
}

std::string SFSExt::GetCollectionDump(const realtime::DataValue& collection) {
    return CollectionDump(ElementTexts(collection));
}

// A RoomGroupSubscribe event with group "lobby" gives "\nType: roomGroupSubscribe\nParams:
// \ngroupId lobby". Unlike the object overload, the text does not end with a line break.
std::string SFSExt::GetDumpFull(const realtime::ClientEvent& event) {
    std::string dump = std::string("\nType: ") + TypeName(event.type) + "\nParams: ";
    for (const auto& [key, value] : Arguments(event))
        dump += "\n" + key + " " + value;
    return dump;
}

} // namespace client
