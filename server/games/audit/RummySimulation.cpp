/*
 * Runs a Rummy table under SimulationRun, which calls the hooks here for seating, random commands,
 * reseating and the checks on each event. Commands go out through Send, and the events they cause
 * reach Audit in order, before the bots observe them. Audit keeps the latest seating for Reseat
 * and two flags about the current game, so its checks depend on the order of the table's events.
 * All draws here share one seeded generator with the shuffles, so an added or removed draw changes
 * the rest of the run.
 */
#include "audit/RummySimulation.h"

#include "audit/SimulationRun.h"
#include "bots/RummyBot.h"
#include "rummy/RummyTable.h"

#include <algorithm>
#include <random>

namespace server::games {

using namespace rummy;

namespace {

class RummyRun final : public SimulationRun<RummyTable, RummyBot, Command, Event> {
public:
    RummyRun(RummySimulation::Options options, SimulationReport& report)
        : SimulationRun(Settings(), options.players, options.randomRate, options.seed, report) {}

private:
    static RummySettings Settings() {
        RummySettings s;
        s.seats = 6;
        s.bootAmount = 10;
        s.minBuyIn = 800;
        s.maxBuyIn = 5000;
        s.houseFeePercent = 2;
        s.resultSeconds = 2;
        return s;
    }

    // The same range as minBuyIn and maxBuyIn in Settings; keep them in step, or seatings can be
    // refused for their amount.
    Chips BuyIn() { return std::uniform_int_distribution<Chips>(800, 5000)(random_); }

    std::string AnyCardOf(const std::string& user) {
        const Hand& hand = table_.HandOf(user);
        // One time in ten, or with an empty hand, a card is made up that the user may well not
        // hold, to try the table's refusals.
        if (hand.empty() || Chance(0.1))
            return Card{int(2 + random_() % 14), int(random_() % 5)}.Code();
        return hand[random_() % hand.size()].Code();
    }

    // The player's cards cut into random groups, sometimes with a card too many or too few.
    std::vector<std::string> RandomGroups(const std::string& user) {
        Hand hand = table_.HandOf(user);
        std::shuffle(hand.begin(), hand.end(), random_);
        if (Chance(0.1) && !hand.empty())
            hand.pop_back();
        std::vector<std::string> groups;
        for (size_t i = 0; i < hand.size();) {
            // One to five cards, clipped to what is left: 13 cards with draws of 4, 5 and 5 give
            // groups of 4, 5 and 4.
            const size_t n = std::min(hand.size() - i, size_t(1 + random_() % 5));
            groups.push_back(FormatHand(Hand(hand.begin() + long(i), hand.begin() + long(i + n))));
            i += n;
        }
        return groups;
    }

    void SeatEveryone() override {
        for (const std::string& name : names_)
            Send(SitDown{name, BuyIn()});
    }

    Command RandomCommand() override {
        const std::string user =
            Chance(0.7) && !table_.OnTurn().empty() ? table_.OnTurn() : AnyName();
        switch (random_() % 10) {
        case 0:
            return PickClosed{user};
        case 1:
            return PickOpen{user};
        case 2:
        case 3:
            return DiscardCard{user, AnyCardOf(user)};
        case 4:
            return DeclareCard{user, AnyCardOf(user)};
        case 5:
            return FinalDeclare{user, RandomGroups(user)};
        case 6:
            return SubmitCards{user, RandomGroups(user)};
        case 7:
            return DropGame{user};
        case 8:
            // Standing up is kept to a fifth of this case, 2 random commands in 100, as it costs
            // the table a player until Reseat.
            return Chance(0.2) ? Command{StandUp{user}} : Command{PickClosed{user}};
        default:
            return SitDown{user, std::uniform_int_distribution<Chips>(0, 6000)(random_)};
        }
    }

    // Works from the last TableInfo seen. Each absent player has a chance of 1 in 20, and at most
    // one sits down per call, because Send drains events and may replace the seating being read.
    void Reseat() override {
        const std::vector<std::string>& seated = seating_.username;
        for (const std::string& name : names_) {
            if (std::find(seated.begin(), seated.end(), name) != seated.end() || !Chance(0.05))
                continue;
            Send(SitDown{name, BuyIn()});
            return;
        }
    }

    double NextStep() override { return Chance(0.5) ? 1.0 : 5.0; }

    // Another command that carries chips in must be counted here too, or Drain reports chips as
    // not conserved.
    Chips BroughtIn(const Command& command) const override {
        auto* sit = std::get_if<SitDown>(&command);
        return sit ? sit->buyIn : 0;
    }

    void Audit(const Event& event) override {
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, TableInfo>) {
                    seating_ = e;
                } else if constexpr (std::is_same_v<T, PlayerCard>) {
                    revealed_ = direct_ = false;
                    AuditDeal(event.to, e.username, e.playerCard);
                } else if constexpr (std::is_same_v<T, PickCard>) {
                    // The event may go to anyone while its card is blank; with the card filled in
                    // it must be addressed to the picker alone.
                    if (!e.card.empty() &&
                        (event.to.kind != Audience::Kind::Player || event.to.player != e.username))
                        report_.Violation("the closed pick of " + e.username + " was shown");
                } else if constexpr (std::is_same_v<T, SeedRevealed>) {
                    revealed_ = true;
                    ++report_.hands;
                } else if constexpr (std::is_same_v<T, Scoreboard>) {
                    if (!revealed_)
                        report_.Violation("hands shown before the game was decided");
                    for (const ScoreboardData& d : e.playerData)
                        report_.wrongDeclarations += d.wrongDeclaration;
                } else if constexpr (std::is_same_v<T, DirectWinner>) {
                    direct_ = true;
                } else if constexpr (std::is_same_v<T, Winner>) {
                    // Adds 1 unless a DirectWinner came earlier in the same game, so games won
                    // without a showdown are left out.
                    report_.showdowns += !direct_;
                    if (table_.ledger().pot() != 0)
                        report_.Violation("chips left in the pot after a game");
                } else if constexpr (std::is_same_v<T, ChipsReleased>) {
                    // Drain compares the ledger with deposits less releases once the batch is
                    // audited: 5000 brought in and 1200 released must leave 3800.
                    released_ += e.amount;
                }
            },
            event.body);
    }

    TableInfo seating_;
    bool revealed_ = false;
    bool direct_ = false;
};

} // namespace

SimulationReport RummySimulation::Run(long games) {
    SimulationReport report;
    // Gives up after 200000 steps a game plus a fixed 100000, so 10 games may take 2100000 steps.
    RummyRun(options_, report).Play(games, 200000, "games");
    return report;
}

} // namespace server::games
