#include "audit/RummySimulation.h"

#include "bots/RummyBot.h"
#include "rummy/RummyTable.h"

#include <algorithm>
#include <random>

namespace server::games {

using namespace rummy;

namespace {

const char* const kWatcher = "watcher";

class RummyRun {
public:
    RummyRun(RummySimulation::Options options, SimulationReport& report)
        : options_(options), report_(report), random_(options.seed),
          table_(Settings(), [this] { return NextSeed(); }) {
        for (int i = 0; i < options_.players; ++i) {
            names_.push_back(std::string("p").append(std::to_string(i)));
            bots_.emplace_back(names_.back(), random_());
        }
    }

    void Play(long games) {
        for (const std::string& name : names_)
            Send(SitDown{name, BuyIn()});
        const long limit = games * 200000 + 100000;
        for (long step = 0; report_.hands < games && step < limit; ++step) {
            bool botsActed = false;
            for (RummyBot& bot : bots_)
                for (const Command& c : bot.TakeCommands()) {
                    Send(c);
                    botsActed = true;
                }
            if (Chance(options_.randomRate))
                Send(RandomCommand());
            Reseat();
            if (!botsActed) {
                table_.Advance(Chance(0.5) ? 1.0 : 5.0);
                Drain();
            }
        }
        if (report_.hands < games)
            report_.Violation("the table stopped dealing after " + std::to_string(report_.hands) +
                              " games");
    }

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

    ShuffleSeed NextSeed() {
        ShuffleSeed::Bytes bytes;
        for (auto& b : bytes)
            b = std::uint8_t(random_());
        return ShuffleSeed(bytes);
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    Chips BuyIn() { return std::uniform_int_distribution<Chips>(800, 5000)(random_); }
    const std::string& AnyName() { return names_[random_() % names_.size()]; }

    std::string AnyCardOf(const std::string& user) {
        const Hand& hand = table_.HandOf(user);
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
            const size_t n = std::min(hand.size() - i, size_t(1 + random_() % 5));
            groups.push_back(FormatHand(Hand(hand.begin() + long(i), hand.begin() + long(i + n))));
            i += n;
        }
        return groups;
    }

    Command RandomCommand() {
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
            return Chance(0.2) ? Command{StandUp{user}} : Command{PickClosed{user}};
        default:
            return SitDown{user, std::uniform_int_distribution<Chips>(0, 6000)(random_)};
        }
    }

    // Players who left come back now and then, so the table keeps playing.
    void Reseat() {
        const std::vector<std::string>& seated = seating_.username;
        for (const std::string& name : names_) {
            if (std::find(seated.begin(), seated.end(), name) != seated.end() || !Chance(0.05))
                continue;
            Send(SitDown{name, BuyIn()});
            return;
        }
    }

    void Send(const Command& command) {
        ++report_.commands;
        Status status = table_.Apply(command);
        if (!status)
            ++report_.refused;
        else if (auto* sit = std::get_if<SitDown>(&command))
            deposited_ += sit->buyIn;
        Drain();
    }

    void Drain() {
        const std::vector<Event> events = table_.TakeEvents();
        if (events.empty())
            return;
        // Who holds cards is read once per batch: the room would send the batch at once.
        std::vector<bool> dealt;
        for (const RummyBot& bot : bots_)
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
                } else if constexpr (std::is_same_v<T, PlayerCard>) {
                    revealed_ = direct_ = false;
                    std::vector<std::string> room = names_;
                    room.push_back(kWatcher);
                    for (const std::string& user : room) {
                        if (!event.to.Reaches(user, table_.IsDealtIn(user)))
                            continue;
                        for (size_t i = 0; i < e.username.size(); ++i) {
                            if (e.playerCard[i].empty())
                                continue;
                            if (e.username[i] != user || event.to.kind != Audience::Kind::Player)
                                report_.Violation("the hand of " + e.username[i] + " reached " +
                                                  user);
                            else if (e.playerCard[i] != FormatHand(table_.HandOf(user)))
                                report_.Violation(user + " was sent a hand he does not hold");
                        }
                    }
                } else if constexpr (std::is_same_v<T, PickCard>) {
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
                    report_.showdowns += !direct_;
                    if (table_.ledger().pot() != 0)
                        report_.Violation("chips left in the pot after a game");
                } else if constexpr (std::is_same_v<T, ChipsReleased>) {
                    released_ += e.amount;
                }
            },
            event.body);
    }

    RummySimulation::Options options_;
    SimulationReport& report_;
    std::mt19937_64 random_;
    RummyTable table_;
    std::vector<std::string> names_;
    std::vector<RummyBot> bots_;
    TableInfo seating_;
    bool revealed_ = false;
    bool direct_ = false;
    Chips deposited_ = 0;
    Chips released_ = 0;
};

} // namespace

SimulationReport RummySimulation::Run(long games) {
    SimulationReport report;
    RummyRun(options_, report).Play(games);
    return report;
}

} // namespace server::games
