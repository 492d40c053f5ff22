#pragma once

#include "engine/core/Vector.h"

#include <string>

namespace engine {
class GameObject;
}

namespace client {

class BettingPanel;
class GameManager;
class SFSManager;

/// The pieces the table view is built from, each on the view's root.
namespace table_view {

/// The six seats, the take-seat buttons and card holders of each layout.
void BuildSeats(engine::GameObject& root, GameManager& game, SFSManager& decoder);
/// The betting panel (hidden until the local player's turn) and the table's limits panel.
void BuildBetting(engine::GameObject& root, GameManager& game, SFSManager& decoder);
/// Buy-in, top-up, side show, variation, notice and error pop-ups.
void BuildPopUps(engine::GameObject& root, GameManager& game, SFSManager& decoder);
/// The hand history's button and pop-up, and the running hand's commitment.
void BuildHandHistory(engine::GameObject& root, GameManager& game, SFSManager& decoder);
/// The rules and live results panels over the felt, and the buttons that open them.
void BuildReports(engine::GameObject& root, SFSManager& decoder);
/// The chat: the seats' emoji buttons, the chat panel and list, the plain chat box, and the
/// layer the emoji fly on.
void BuildChat(engine::GameObject& root, GameManager& game);

/// The card picture of a card number and suit, as the app's assets name them.
std::string CardSprite(int number, int suit);

} // namespace table_view
} // namespace client
