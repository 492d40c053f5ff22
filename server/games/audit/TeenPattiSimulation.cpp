#include "audit/TeenPattiSimulation.h"

#include "bots/TeenPattiBot.h"
#include "teenpatti/TeenPattiTable.h"

#include <random>
#include <set>

namespace server::games {

using namespace teenpatti;

namespace {

const char* const kWatcher = "watcher"; // a spectator in the room, dealt into no hand

class TeenPattiRun {
public:
    TeenPattiRun(TeenPattiSimulation::Options options, SimulationReport& report)
        : options_(options), report_(report), random_(options.seed),
          table_(Settings(), [this] { return NextSeed(); }) {
        for (int i = 0; i < options_.players; ++i) {
            names_.push_back(std::string("p").append(std::to_string(i)));
            bots_.emplace_back(names_.back(), random_());
        }
    }

    void Play(long hands) {
        for (int i = 0; i < options_.players; ++i)
            Send(SitDown{names_[size_t(i)], i, BuyIn()});
        const long limit = hands * 20000 + 100000;
        for (long step = 0; report_.hands < hands && step < limit; ++step) {
            bool botsActed = false;
            for (TeenPattiBot& bot : bots_)
                for (const Command& c : bot.TakeCommands()) {
                    Send(c);
                    botsActed = true;
                }
            if (Chance(options_.randomRate))
                Send(RandomCommand());
            Reseat();
            if (!botsActed) {
                static constexpr double kSteps[] = {0.25, 1.0, 1.0, 2.5};
                table_.Advance(kSteps[random_() % 4]);
                Drain();
            }
        }
        if (report_.hands < hands)
            report_.Violation("the table stopped dealing after " + std::to_string(report_.hands) +
                              " hands");
    }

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

    ShuffleSeed NextSeed() {
        ShuffleSeed::Bytes bytes;
        for (auto& b : bytes)
            b = std::uint8_t(random_());
        return ShuffleSeed(bytes);
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    Chips BuyIn() { return std::uniform_int_distribution<Chips>(100, 5000)(random_); }
    const std::string& AnyName() { return names_[random_() % names_.size()]; }

    Command RandomCommand() {
        const std::string user =
            Chance(0.7) && !table_.OnTurn().empty() ? table_.OnTurn() : AnyName();
        switch (random_() % 12) {
        case 0:
        case 1:
        case 2:
        case 3: {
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
            return SelectVariation{AnyName(), kNames[random_() % 8]};
        }
        case 7:
            return TopUp{user, std::uniform_int_distribution<Chips>(-5, 3000)(random_)};
        case 8:
            return Chance(0.2) ? Command{StandUp{user}} : Command{SeeCards{user}};
        case 9:
            return Chance(0.2) ? Command{SitOut{user}} : Command{SitIn{user}};
        case 10:
            return SitIn{user};
        default:
            return SitDown{user, int(random_() % 8) - 1,
                           std::uniform_int_distribution<Chips>(0, 6000)(random_)};
        }
    }

    // Players who left or were removed come back now and then, so the table keeps playing.
    void Reseat() {
        const std::vector<std::string>& seats = seating_.users;
        for (const std::string& name : names_) {
            if (std::find(seats.begin(), seats.end(), name) != seats.end() || !Chance(0.05))
                continue;
            auto seat = std::find(seats.begin(), seats.end(), "");
            if (seat != seats.end())
                Send(SitDown{name, int(seat - seats.begin()), BuyIn()});
            return;
        }
    }

    void Send(const Command& command) {
        ++report_.commands;
        Status status = table_.Apply(command);
        if (!status) {
            ++report_.refused;
        } else if (auto* sit = std::get_if<SitDown>(&command)) {
            deposited_ += sit->buyIn;
        } else if (auto* top = std::get_if<TopUp>(&command)) {
            deposited_ += top->amount;
        }
        Drain();
    }

    void Drain() {
        const std::vector<Event> events = table_.TakeEvents();
        if (events.empty())
            return;
        // Who holds cards is read once per batch: the room would send the batch at once.
        std::vector<bool> dealt;
        for (const TeenPattiBot& bot : bots_)
            dealt.push_back(table_.IsDealtIn(bot.user()));
        for (const Event& event : events) {
            ++report_.events;
            Audit(event);
            for (size_t i = 0; i < bots_.size(); ++i)
                if (event.to.Reaches(bots_[i].user(), dealt[i]))
                    bots_[i].Observe(event);
        }
        if (!table_.ledger().conserved() || table_.ledger().total() != deposited_ - released_)
            report_.Violation("chips not conserved after " + std::to_string(report_.commands) +
                              " commands");
    }

    void Audit(const Event& event) {
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, TableInfo>) {
                    seating_ = e;
                } else if constexpr (std::is_same_v<T, BootCollected>) {
                    folded_.clear();
                } else if constexpr (std::is_same_v<T, PlayerFolded>) {
                    folded_.insert(e.user);
                } else if constexpr (std::is_same_v<T, TurnStatus>) {
                    lastTurn_ = e;
                } else if constexpr (std::is_same_v<T, ChipsReleased>) {
                    released_ += e.amount;
                } else if constexpr (std::is_same_v<T, SeedRevealed>) {
                    ++report_.hands;
                    if (table_.ledger().pot() != 0)
                        report_.Violation("chips left in the pot after a hand");
                } else if constexpr (std::is_same_v<T, SideShowWinner>) {
                    ++report_.sideShows;
                } else if constexpr (std::is_same_v<T, HandsShown>) {
                    ++report_.showdowns;
                    if (e.users.size() < 2)
                        report_.Violation("a single hand shown");
                    for (const std::string& u : e.users)
                        if (folded_.count(u))
                            report_.Violation("the folded hand of " + u + " was shown");
                } else if constexpr (std::is_same_v<T, PlayerCards>) {
                    std::vector<std::string> room = names_;
                    room.push_back(kWatcher);
                    for (const std::string& user : room) {
                        if (!event.to.Reaches(user, table_.IsDealtIn(user)))
                            continue;
                        for (size_t i = 0; i < e.users.size(); ++i) {
                            if (e.hands[i].empty())
                                continue;
                            if (e.users[i] != user || event.to.kind != Audience::Kind::Player)
                                report_.Violation("the hand of " + e.users[i] + " reached " + user);
                            else if (e.hands[i] != FormatHand(table_.HandOf(user)))
                                report_.Violation(user + " was sent a hand he does not hold");
                        }
                    }
                }
            },
            event.body);
    }

    TeenPattiSimulation::Options options_;
    SimulationReport& report_;
    std::mt19937_64 random_;
    TeenPattiTable table_;
    std::vector<std::string> names_;
    std::vector<TeenPattiBot> bots_;
    std::set<std::string> folded_;
    TurnStatus lastTurn_;
    TableInfo seating_;
    Chips deposited_ = 0;
    Chips released_ = 0;
};

} // namespace

SimulationReport TeenPattiSimulation::Run(long hands) {
    SimulationReport report;
    TeenPattiRun(options_, report).Play(hands);
    return report;
}

} // namespace server::games
