#pragma once

#include <string>

namespace server::games {

// Who an engine event is for. The room wiring sends an event only to its audience, so a card
// travels only to players who may see it.
struct Audience {
    enum class Kind {
        Everyone, // every user in the table's room
        Player,   // only `player`
        Others,   // every user in the room except `player`
        NotDealt, // every user in the room except the players dealt into the running hand
        Host,     // the server itself (balances, history); never sent to a client
    };
    Kind kind = Kind::Everyone;
    std::string player;

    static Audience Everyone() { return {Kind::Everyone, {}}; }
    static Audience Only(std::string name) { return {Kind::Player, std::move(name)}; }
    static Audience Except(std::string name) { return {Kind::Others, std::move(name)}; }
    static Audience NotDealt() { return {Kind::NotDealt, {}}; }
    static Audience Host() { return {Kind::Host, {}}; }

    // Whether a user in the room receives the event; `dealtIn` tells if he holds cards this hand.
    bool Reaches(const std::string& user, bool dealtIn) const {
        switch (kind) {
        case Kind::Everyone:
            return true;
        case Kind::Player:
            return user == player;
        case Kind::Others:
            return user != player;
        case Kind::NotDealt:
            return !dealtIn;
        case Kind::Host:
            return false;
        }
        return false;
    }
};

} // namespace server::games
