/*
 * Runs a Teen Patti table under SimulationRun, supplying the seating, the random commands and the
 * checks on each event. Play asks for commands and sends them to the table, and Audit sees the
 * resulting events before the bots do. Audit also remembers what later steps need: the seating for
 * Reseat, the latest turn for sizing random bets, and who has folded in the current hand. The
 * showdown check therefore relies on the boot and fold events arriving before the hands are shown.
 */
#include "audit/TeenPattiSimulation.h"

#include "audit/SimulationRun.h"
#include "bots/TeenPattiBot.h"
#include "teenpatti/TeenPattiTable.h"

#include <random>
#include <set>

namespace server::games {

using namespace teenpatti;

namespace {

class TeenPattiRun final : public SimulationRun<TeenPattiTable, TeenPattiBot, Command, Event> {
public:
    // Settings is static because it is called before the base, and so the table, is constructed.
    TeenPattiRun(TeenPattiSimulation::Options options, SimulationReport& report)
        : SimulationRun(Settings(), options.players, options.randomRate, options.seed, report) {}

private:
    static TeenPattiSettings Settings() {
        TeenPattiSettings s;
        s.seats = 6;
        s.bootAmount = 10;
        s.noOfBlind = 3;
        s.maxChaal = 160;
        s.maxPot = 4000;
        s.minBuyIn = 100;
        s.maxBuyIn = 5000;
        s.dealerChoosesVariation = true;
        s.houseFeePercent = 3;
        s.resultSeconds = 2;
        return s;
    }

    // Stays within minBuyIn and maxBuyIn from Settings; change them together.
    Chips BuyIn() { return std::uniform_int_distribution<Chips>(100, 5000)(random_); }

    void SeatEveryone() override {
        for (int i = 0; i < int(names_.size()); ++i)
            Send(SitDown{names_[size_t(i)], i, BuyIn()});
    }

    Command RandomCommand() override {
        const std::string user =
            Chance(0.7) && !table_.OnTurn().empty() ? table_.OnTurn() : AnyName();
        switch (random_() % 12) {
        case 0:
        case 1:
        case 2:
        case 3: {
            // Reaches past twice the maximum of the last turn announced, so bets fall inside and
            // outside the limits: a maxStake of 160 gives 0 to 322.
            const Chips most = 2 * lastTurn_.maxStake + 2;
            return PlaceBet{user, std::uniform_int_distribution<Chips>(0, most)(random_),
                            Chance(0.1), Chance(0.2), Chance(0.2)};
        }
        case 4:
            return SeeCards{user};
        case 5:
            return AnswerSideShow{user, Chance(0.5)};
        case 6: {
            static const char* const kNames[] = {"None",        "AK47",           "AK56",
                                                 "Muflis",      "RevolvingJoker", "bogus",
                                                 "LowestJoker", "HighestJoker"};
            // Drawn from all players instead of favouring the one on turn, so the choice often
            // comes from someone who was not asked. The 8 must match the length of kNames.
            return SelectVariation{AnyName(), kNames[random_() % 8]};
        }
        case 7:
            // The range includes zero and negative amounts; BroughtIn counts a top-up only once
            // the table has accepted it.
            return TopUp{user, std::uniform_int_distribution<Chips>(-5, 3000)(random_)};
        case 8:
            return Chance(0.2) ? Command{StandUp{user}} : Command{SeeCards{user}};
        case 9:
            return Chance(0.2) ? Command{SitOut{user}} : Command{SitIn{user}};
        case 10:
            return SitIn{user};
        default:
            // Seats run from -1 to 6 while SeatEveryone numbers them from 0, so with six seats
            // both ends lie outside. The cast to int comes before the subtraction, which would
            // otherwise wrap around instead of giving -1.
            return SitDown{user, int(random_() % 8) - 1,
                           std::uniform_int_distribution<Chips>(0, 6000)(random_)};
        }
    }

    // Removed players come back too.
    void Reseat() override {
        const std::vector<std::string>& seats = seating_.users;
        for (const std::string& name : names_) {
            if (std::find(seats.begin(), seats.end(), name) != seats.end() || !Chance(0.05))
                continue;
            // The list is indexed by seat and an empty name marks a free one, so the iterator's
            // offset is the seat number. With no free seat nothing is sent.
            auto seat = std::find(seats.begin(), seats.end(), "");
            if (seat != seats.end())
                Send(SitDown{name, int(seat - seats.begin()), BuyIn()});
            return;
        }
    }

    double NextStep() override {
        static constexpr double kSteps[] = {0.25, 1.0, 1.0, 2.5};
        // Listing 1.0 twice makes it half of the steps.
        return kSteps[random_() % 4];
    }

    // Sitting down and topping up are the two ways chips come in here; a missed one would upset
    // the conservation check in Drain.
    Chips BroughtIn(const Command& command) const override {
        if (auto* sit = std::get_if<SitDown>(&command))
            return sit->buyIn;
        if (auto* top = std::get_if<TopUp>(&command))
            return top->amount;
        return 0;
    }

    void Audit(const Event& event) override {
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, TableInfo>) {
                    seating_ = e;
                } else if constexpr (std::is_same_v<T, BootCollected>) {
                    // A new hand starts, so last hand's folds must go, or a player who folded then
                    // would be reported when he shows his cards now.
                    folded_.clear();
                } else if constexpr (std::is_same_v<T, PlayerFolded>) {
                    folded_.insert(e.user);
                } else if constexpr (std::is_same_v<T, TurnStatus>) {
                    lastTurn_ = e;
                } else if constexpr (std::is_same_v<T, ChipsReleased>) {
                    released_ += e.amount;
                } else if constexpr (std::is_same_v<T, SeedRevealed>) {
                    // This count is what ends Play, so a hand is over for the run once its seed is
                    // revealed.
                    ++report_.hands;
                    // The ledger is read as it stands after the whole step, since events are
                    // drained once the table has finished it.
                    if (table_.ledger().pot() != 0)
                        report_.Violation("chips left in the pot after a hand");
                } else if constexpr (std::is_same_v<T, SideShowWinner>) {
                    ++report_.sideShows;
                } else if constexpr (std::is_same_v<T, HandsShown>) {
                    ++report_.showdowns;
                    // A showdown compares hands, so fewer than two means cards were shown without
                    // need.
                    if (e.users.size() < 2)
                        report_.Violation("a single hand shown");
                    for (const std::string& u : e.users)
                        if (folded_.count(u))
                            report_.Violation("the folded hand of " + u + " was shown");
                } else if constexpr (std::is_same_v<T, PlayerCards>) {
                    AuditDeal(event.to, e.users, e.hands);
                }
            },
            event.body);
    }

    std::set<std::string> folded_;
    TurnStatus lastTurn_;
    TableInfo seating_;
};

} // namespace

SimulationReport TeenPattiSimulation::Run(long hands) {
    SimulationReport report;
    // The limit is 20000 steps a hand plus 100000: 50 hands may take 1100000 steps before the run
    // is reported as stalled.
    TeenPattiRun(options_, report).Play(hands, 20000, "hands");
    return report;
}

} // namespace server::games
