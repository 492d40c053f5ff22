/*
 * Builds the whole server from its parts and takes it down again. Start checks the options,
 * settles the certificate, brings up the HTTP side, attaches the features to the game world and
 * lets the game server accept last. The features share the sign-in's database, and the club
 * features share its zone as well. A step that fails returns its error and drops the half-built
 * object, so the destructor has to cope with parts that were never made.
 */
#include "server/assembly/ReferenceServer.h"

#include "server/clubs/ClubsExtension.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/Server.h"
#include "server/core/TlsFiles.h"
#include "server/core/World.h"
#include "server/demo/DemoClub.h"
#include "server/demo/SqliteDemoStore.h"
#include "server/http/HttpService.h"
#include "server/localization/LocalizationRoutes.h"
#include "server/rewards/RewardCommands.h"
#include "server/rooms/chat/TableChat.h"
#include "server/rooms/chat/TableSeats.h"
#include "server/rooms/rummy/RummyRooms.h"
#include "server/rooms/teenpatti/TeenPattiTables.h"
#include "server/tables/TableCommands.h"

#include <algorithm>
#include <iostream>

namespace server {
namespace {

// The demo club found or made, its tables opened, and each new account joining it.
std::optional<std::string> StartDemo(Server& game, SignInServices& signIn,
                                     tables::TableRooms& rooms, const DemoConfig& config) {
    std::optional<std::string> error;
    // The callback writes `error` by reference and it is read right after, which relies on Run
    // returning only once the callback is done.
    game.Run([&](World& world) {
        const auto log = [&world](const std::string& line) { world.Log(line); };
        const auto& db = signIn.database();
        auto demo = demo::DemoClub::Start(config, std::make_unique<demo::SqliteDemoStore>(db),
                                          std::make_unique<clubs::SqliteClubStore>(db),
                                          std::make_unique<economy::Ledger>(db), log);
        if (!demo) {
            error = "demo: " + demo.error();
            return;
        }
        // Shared ownership lets the account callback below keep the demo club alive after this
        // function returns.
        std::shared_ptr<demo::DemoClub> club = std::move(demo.value());
        club->OpenTables(world, rooms, log);
        signIn.accounts().OnAccountCreated([club](World& w, const Account& account) {
            club->Join(account.id, [&w](const std::string& line) { w.Log(line); });
        });
    });
    return error;
}

} // namespace

namespace {

// The zone of the Rummy rooms, when the configuration has it.
constexpr const char* kRummyZone = "RummyZone";

bool HasZone(const ServerConfig& config, const std::string& name) {
    return std::any_of(config.zones.begin(), config.zones.end(),
                       [&](const ZoneConfig& zone) { return zone.name == name; });
}

} // namespace

std::string ReferenceServerOptions::Refusal() const {
    if (demo && !signIn) {
        return "the demo club needs the sign-in, which these options leave out";
    }
    // Any one of these conditions is enough to allow the start. The sign-in is tested first
    // because devProvider can be read only when there is one.
    if (!signIn || !signIn->devProvider || allowDevProviderOnNetwork ||
        realtime::IsLoopbackHost(game.host)) {
        return {};
    }
    return "the development social provider lets anyone sign in as anyone, so it is not served "
           "on " +
           game.host + ", which other machines reach, without --allow-dev-social-on-network";
}

// The HTTP service is made even when no port is asked for, so http() and the destructor always
// have an object; Start decides whether it runs.
ReferenceServer::ReferenceServer() : http_(std::make_unique<HttpService>()) {}

realtime::Expected<std::unique_ptr<ReferenceServer>, std::string>
ReferenceServer::Start(ReferenceServerOptions options) {
    // Comes before anything with an effect, so refused options leave no certificate made and no
    // port open.
    if (std::string refusal = options.Refusal(); !refusal.empty()) {
        return realtime::MakeUnexpected(std::move(refusal));
    }
    // A reference into the options: the TLS paths and web side written below end up in the
    // configuration that the Server is built from.
    ServerConfig& game = options.game;
    // Both sides show one certificate, so a client that trusts the game server trusts the web.
    auto tls = ResolveTlsFiles(game);
    if (!tls) {
        return realtime::MakeUnexpected("TLS: " + tls.error());
    }
    // There are two layers here: the outer value says whether resolving worked, the inner one
    // whether TLS is used at all.
    if (tls.value()) {
        game.tls.certificateFile = tls.value()->certificate;
        game.tls.keyFile = tls.value()->key;
        if (tls.value()->made) {
            const std::string line = "made a self-signed development certificate " +
                                     game.tls.certificateFile.string() +
                                     "; clients must be told to trust it";
            if (game.log) {
                game.log(line);
            } else {
                std::cerr << line << std::endl;
            }
        }
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<ReferenceServer> self(new ReferenceServer);
    if (options.httpPort) {
        LocalizationRoutes::Register(*self->http_);
        std::optional<HttpTls> httpTls;
        if (tls.value()) {
            httpTls = HttpTls{tls.value()->certificate, tls.value()->key};
        }
        // This Start reports success as an empty string, unlike the calls below that return an
        // optional error.
        if (std::string error = self->http_->Start(game.host, *options.httpPort, httpTls);
            !error.empty()) {
            return realtime::MakeUnexpected("HTTP side: " + error);
        }
        // The port is read back from the running service because a requested port of 0 means any
        // free one. This has to be filled in before the Server is constructed.
        game.webSide =
            WebSide{static_cast<std::uint16_t>(self->http_->port()), self->http_->https()};
    }
    self->game_ = std::make_unique<Server>(game);
    // Registered on the world before the game server accepts: no client can be early.
    if (options.signIn) {
        auto signIn = SignInServices::Start(*self->game_, *self->http_, std::move(*options.signIn));
        if (!signIn) {
            return realtime::MakeUnexpected("sign-in: " + signIn.error());
        }
        self->signIn_ = std::move(signIn.value());
        const auto& db = self->signIn_->database();
        const auto& zone = self->signIn_->accounts().settings().zone;
        // The clubs, the table commands and the Teen Patti tables all receive this same directory
        // object.
        auto running = std::make_shared<tables::TableDirectory>();
        // The configured limit is in chips and is converted to the hundredths that Chips counts
        // in. Without the demo it is 0.
        const Chips approvedAtOnce =
            options.demo ? game.demo.approveChipRequestsUpTo * kHundredthsPerChip : 0;
        if (auto error =
                clubs::ClubsExtension::AttachTo(*self->game_, db, zone, running, approvedAtOnce)) {
            return realtime::MakeUnexpected(std::move(*error));
        }
        if (auto error = rewards::RewardCommands::AttachTo(
                *self->game_, db, zone, std::move(options.rewardPlan),
                self->signIn_->accounts().settings().wallClock)) {
            return realtime::MakeUnexpected(std::move(*error));
        }
        // Must precede the Teen Patti tables and the demo club, which both use the rooms this
        // object holds.
        auto tables = tables::TableCommands::AttachTo(*self->game_, db, zone, running,
                                                      std::move(options.tableChoices));
        if (!tables) {
            return realtime::MakeUnexpected(std::move(tables.error()));
        }
        self->tables_ = std::move(tables.value());
        rooms::teenpatti::TeenPattiTables::Options teenPatti;
        teenPatti.directory = running;
        // Points at the rooms but shares ownership of the TableCommands around them, so the rooms
        // stay valid for as long as this pointer is held.
        teenPatti.rooms =
            std::shared_ptr<tables::TableRooms>(self->tables_, &self->tables_->rooms());
        teenPatti.clock = options.tableClock;
        teenPatti.gpsMetres = options.tableGpsMetres;
        if (auto error = rooms::teenpatti::TeenPattiTables::AttachTo(*self->game_, db, zone,
                                                                     std::move(teenPatti))) {
            return realtime::MakeUnexpected(std::move(*error));
        }
        if (auto error =
                rooms::chat::TableChat::AttachTo(*self->game_, zone, tables::kTableGroup,
                                                 rooms::chat::TeenPattiSeats, options.tableClock)) {
            return realtime::MakeUnexpected(std::move(*error));
        }
        rooms::rummy::RummySetup rummy;
        rummy.botSeats = options.rummyBotSeats;
        rummy.settings.seats = options.rummySeats;
        // Rummy lives in a zone of its own, not the sign-in's. When the configuration lacks that
        // zone the rooms are left out without an error, and the Rummy options have no effect.
        if (HasZone(game, kRummyZone)) {
            if (auto error = rooms::rummy::RummyRooms::AttachTo(
                    *self->game_, db, kRummyZone, std::move(rummy), options.tableClock)) {
                return realtime::MakeUnexpected(std::move(*error));
            }
        }
        // Runs after the table features are attached, since it opens its tables through their
        // rooms.
        if (options.demo) {
            if (auto error =
                    StartDemo(*self->game_, *self->signIn_, self->tables_->rooms(), game.demo)) {
                return realtime::MakeUnexpected(std::move(*error));
            }
        }
    }
    // Kept last: any attachment that fails above returns before a client could connect.
    if (auto started = self->game_->Start(); !started) {
        return realtime::MakeUnexpected("game server: " + started.error());
    }
    return self;
}

tables::TableRooms* ReferenceServer::tables() {
    return tables_ ? &tables_->rooms() : nullptr;
}

// Also runs when Start gives up part way, which is why the game server and the sign-in are tested
// before use.
ReferenceServer::~ReferenceServer() {
    // The tables give their players' chips back to the clubs while the database is there.
    if (game_ && signIn_) {
        game_->Run([](World& world) {
            // Goes through every zone, not just the sign-in's, and closes each extension that is a
            // GameRooms; the others fail the cast and are skipped.
            for (const auto& zone : world.ZoneNames()) {
                for (const auto& extension : world.extensions().ForZone(zone)) {
                    if (auto tables = std::dynamic_pointer_cast<rooms::GameRooms>(extension)) {
                        tables->CloseAll(world);
                    }
                }
            }
        });
    }
    // Sign-in posts its answers to the game server, so it goes first.
    signIn_.reset();
    // Needs no test, as the constructor always sets http_, and it is called even if the HTTP side
    // was never started.
    http_->Stop();
    // Null when Start failed before making the game server, for example because the HTTP port was
    // taken.
    if (game_) {
        game_->Stop();
    }
}

const std::string& ReferenceServer::host() const {
    // Relies on game_ being set, which holds for every object that Start hands out.
    return game_->host();
}

std::uint16_t ReferenceServer::port() const {
    return game_->port();
}

std::string ReferenceServer::HttpUrl(const std::string& path) const {
    return http_->Url(path);
}

} // namespace server
