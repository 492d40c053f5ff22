/*
 * Plays one simulated player by reacting to the table's messages: OnTable mixes each message that
 * concerns the table into the hand digest, then updates the seat and turn state and sends or
 * schedules the reply. Seating is a chain in which a seat list without this player leads to a
 * balance request, its answer to a seat request, and a refused seat to another round. A turn
 * message stores the stakes and what is allowed, and TakeTurn reads them once the thinking time is
 * over. asking_ and onTurn_ keep either course from being started twice.
 */
#include "TeenPattiPlayer.h"

#include <algorithm>
#include <set>

namespace load {

namespace {

// Answers to this player alone: not part of what the table's players must agree on.
const std::set<std::string, std::less<>> kPersonal = {
    "PlayerBalance", "selectSeat", "TopUp", "ActionRefused", "switchTable", "AutoExtensionNotify"};
// Everyone gets these, but with his own cards in them.
const std::set<std::string, std::less<>> kOwnCards = {"pc"};

realtime::DataObject Stake(int amount, bool pack, bool show, bool sideShow) {
    realtime::DataObject p;
    p.PutInt("ba", amount);
    p.PutBool("ip", pack);
    p.PutBool("is", show);
    p.PutBool("ss", sideShow);
    return p;
}

} // namespace

// The seat and buy-in are stored before joining, because the balance handler needs them once the
// seat list arrives.
void TeenPattiPlayer::SitAt(const std::string& room, int seat, int buyIn) {
    room_ = room;
    seat_ = seat;
    buyIn_ = buyIn;
    Join(room);
}

void TeenPattiPlayer::AskSeat() {
    asking_ = true;
    realtime::DataObject p;
    p.PutBool("isBuyIn", true);
    Send("GetBalance", p, true);
}

void TeenPattiPlayer::TakeTurn() {
    // The turn may have ended during the thinking time, through a broadcast, the hand's end or
    // another player's turn.
    if (!onTurn_) {
        return;
    }
    ++turnsThisHand_;
    triedPlainStake_ = false;
    // Each chance is drawn only if the branches above it failed. On a third turn with both shows
    // allowed: show 0.5, side show 0.5 * 0.15 = 0.075, pack 0.425 * 0.12 = 0.051, and the plain
    // stake takes the remaining 0.374.
    if (lowBalance_) {
        Act("bp", "bp", Stake(0, true, false, false));
    } else if (turnsThisHand_ >= 3 && mayShow_ && Chance(0.5)) {
        Act("bp", "bp", Stake(leastStake_, false, true, false));
    } else if (turnsThisHand_ >= 2 && maySideShow_ && Chance(0.15)) {
        Act("bp", "bp", Stake(leastStake_, false, false, true));
    } else if (Chance(0.12)) {
        Act("bp", "bp", Stake(0, true, false, false));
    } else {
        triedPlainStake_ = true;
        Act("bp", "bp", Stake(leastStake_, false, false, false));
    }
}

void TeenPattiPlayer::OnTable(const std::string& command, const realtime::DataObject& params,
                              Clock::time_point now) {
    // Only the command's name is mixed in, since cards that differ by player would make the
    // digests of one hand differ.
    if (kOwnCards.contains(command)) {
        MixMessage(command, nullptr);
    } else if (!kPersonal.contains(command)) {
        if (command == "HandStarted") {
            BeginHand(room_, params.GetOr("hand", std::int32_t{0}));
            turnsThisHand_ = 0;
        }
        MixMessage(command, &params);
    }
    if (command == "i") {
        if (const auto* users = params.TryGet<std::vector<std::string>>("u")) {
            seats_ = *users;
            const bool there = std::find(seats_.begin(), seats_.end(), name()) != seats_.end();
            if (!there && !asking_ && !busted_) {
                AskSeat();
            }
            seated_ = there;
        }
    } else if (command == "PlayerBalance") {
        const double balance = params.GetOr("balance", 0.0);
        // With a buy-in of 500, a balance of 49 gives up for good and 50 still sits.
        if (balance < buyIn_ / 10.0) {
            busted_ = true;
            asking_ = false;
            return;
        }
        realtime::DataObject p;
        p.PutInt("seat", seat_);
        p.PutInt("buyIn", std::min(buyIn_, static_cast<int>(balance)));
        Send("selectSeat", p, true);
    } else if (command == "selectSeat") {
        asking_ = false;
        if (!params.GetOr("status", false)) {
            const std::string message = params.GetOr("message", std::string_view(""));
            stats().Error("selectSeat: " + message);
            // Another took the seat: the next free one.
            for (std::size_t s = 0; s < seats_.size(); ++s) {
                // The refused seat may still look empty in the last seat list, so it is skipped.
                // With no other seat free, the next list starts the asking again.
                if (seats_[s].empty() && static_cast<int>(s) != seat_) {
                    seat_ = static_cast<int>(s);
                    AskSeat();
                    break;
                }
            }
        }
    } else if (command == "ts") {
        const bool mine = params.GetOr("u", std::string_view("")) == name();
        if (mine && !onTurn_) {
            onTurn_ = true;
            leastStake_ = params.GetOr("ba", std::int32_t{0});
            lowBalance_ = params.GetOr("lb", false);
            mayShow_ = params.GetOr("cs", false);
            maySideShow_ = params.GetOr("ss", false);
            After([this] { TakeTurn(); });
        } else if (mine) {
            // A repeated message for the same turn refreshes the stake but schedules nothing, as
            // After would restart the thinking time.
            leastStake_ = params.GetOr("ba", leastStake_);
            lowBalance_ = params.GetOr("lb", lowBalance_);
        } else {
            onTurn_ = false;
        }
    } else if (command == "bp") {
        if (params.GetOr("u", std::string_view("")) == name()) {
            Broadcast("bp", now);
            onTurn_ = false;
        }
    } else if (command == "ss") {
        if (params.GetOr("t", std::string_view("")) == name()) {
            After([this] {
                realtime::DataObject p;
                p.PutBool("ia", Chance(0.5));
                Act("ssa", "ssa", p);
            });
        }
    } else if (command == "ssr" || command == "ssw") {
        Broadcast("ssa", now);
    } else if (command == "r") {
        EndHand();
        onTurn_ = false;
    } else if (command == "ActionRefused") {
        const std::string refused = params.GetOr("command", std::string_view(""));
        Refused(refused, params.GetOr("message", std::string_view("")));
        // A show or side show the turn did not allow: the least stake instead, once.
        if (refused == "bp" && onTurn_ && !triedPlainStake_) {
            // Set before sending, so a second refusal in this turn is not answered with yet
            // another stake.
            triedPlainStake_ = true;
            Act("bp", "bp", Stake(leastStake_, false, false, false));
        }
    }
}

} // namespace load
