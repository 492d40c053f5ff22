// marigolds-server: the reference game server on its own.
#include "app/server/AdminCommand.h"
#include "server/assembly/ReferenceServer.h"
#include "server/core/Server.h"
#include "server/http/HttpService.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string_view>
#include <vector>

// Options are parsed first, then merged with the configuration file and checked, and only then is
// the server started. Bad settings found after parsing return 2, a failed start returns 1, and a
// stop by signal returns 0.
int main(int argc, char** argv) {
    // Tested before the server's own parser exists, because the admin command has its own options
    // and would be rejected there. RunAdmin gets the arguments from argv[2] on, without the
    // program name and the word "admin".
    if (argc > 1 && std::string_view(argv[1]) == "admin") {
        return server::admin::RunAdmin(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                       std::cerr);
    }
    CLI::App app{"Marigolds reference game server"};
    app.footer("marigolds-server admin --help: the administrator's commands on the data folder");
    // Optionals tell "not given" from a given value, so an absent option leaves the configuration
    // file's setting alone.
    std::optional<std::string> host;
    std::optional<std::uint16_t> port;
    std::optional<std::string> dataDir;
    std::optional<std::string> configFile;
    app.add_option("--host", host, "Address to listen on (default 127.0.0.1)");
    app.add_option("--port", port, "Port to listen on; 0 picks a free one (default 9933)");
    app.add_option("--data-dir", dataDir,
                   "Data folder (default $XDG_DATA_HOME/marigolds-server or "
                   "~/.local/share/marigolds-server)");
    app.add_option("--config", configFile, "JSON configuration file")->check(CLI::ExistingFile);
    std::optional<int> httpPort;
    app.add_option("--http-port", httpPort,
                   "HTTP port (reachability probe); 0 picks a free one (default 9934, or a "
                   "free one when --port is 0)")
        ->check(CLI::Range(0, 65535));
    std::optional<std::string> tls;
    std::optional<std::string> tlsCertificate;
    std::optional<std::string> tlsKey;
    app.add_option("--tls", tls, "auto (default: TLS unless listening on loopback), on or off")
        ->check(CLI::IsMember({"auto", "on", "off"}));
    app.add_option("--tls-cert", tlsCertificate,
                   "TLS certificate chain (PEM); default: a self-signed development pair made "
                   "in the data folder")
        ->check(CLI::ExistingFile);
    app.add_option("--tls-key", tlsKey, "TLS private key (PEM)")->check(CLI::ExistingFile);
    // These options write straight into the struct, so its own defaults stand for whatever is not
    // given.
    server::SignInOptions signIn;
    app.add_option("--min-version", signIn.accounts.minimumVersion,
                   "Oldest app version allowed to sign in (default 0.1.0)");
    app.add_option("--starting-balance", signIn.accounts.startingBalance,
                   "Chips of a new account (default 10000)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--social-provider-url", signIn.accounts.providerUrl,
                   "Social provider that checks access tokens (default: the development "
                   "provider on the HTTP port)");
    auto* devSocial =
        app.add_flag("--dev-social", signIn.devProvider,
                     "Serve the development social provider (anyone signs in as anyone) on the "
                     "HTTP port; for development only");
    bool devSocialOnNetwork = false;
    // CLI11 rejects this flag unless --dev-social is given too.
    app.add_flag("--allow-dev-social-on-network", devSocialOnNetwork,
                 "Allow --dev-social on a --host other machines reach")
        ->needs(devSocial);
    bool demo = false;
    app.add_flag("--demo", demo,
                 "Make the demo club (house-managed, with a bank and three running tables) on "
                 "the first start, and let every new account join it; sizes in the "
                 "configuration's \"demo\"");
    CLI11_PARSE(app, argc, argv);

    server::ServerConfig config;
    // Later steps win: the default folder is set first, the file is loaded next, and the command
    // line is applied last. With a folder named in both the file and --data-dir, the latter is
    // used.
    config.dataDir = server::DefaultDataDir();
    if (configFile) {
        auto loaded = server::LoadServerConfig(*configFile, config);
        if (!loaded) {
            std::cerr << "marigolds-server: " << loaded.error() << std::endl;
            return 2;
        }
        config = std::move(loaded.value());
    }
    if (host) {
        config.host = *host;
    }
    if (port) {
        config.port = *port;
    }
    if (dataDir) {
        config.dataDir = *dataDir;
    }
    if (tls) {
        // The parser's IsMember check admits three words only, so what is neither "on" nor "off"
        // is "auto".
        config.tls.mode = *tls == "on"    ? realtime::TlsMode::On
                          : *tls == "off" ? realtime::TlsMode::Off
                                          : realtime::TlsMode::Auto;
    }
    // True when exactly one of the two is given; with both or neither the run goes on. This is
    // what makes reading tlsKey below valid once tlsCertificate is set.
    if (tlsCertificate.has_value() != tlsKey.has_value()) {
        std::cerr << "marigolds-server: --tls-cert and --tls-key go together" << std::endl;
        return 2;
    }
    if (tlsCertificate) {
        config.tls.certificateFile = *tlsCertificate;
        config.tls.keyFile = *tlsKey;
    }

    // Block the stop signals before any thread starts, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask. A signal that comes while the server is still starting stays
    // pending until sigwait takes it, instead of killing the process halfway.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::ReferenceServerOptions options;
    options.game = std::move(config);
    // An explicit --http-port wins. Otherwise a game port of 0 gives 0 here as well, so both are
    // picked freely, while a game port such as 5000 gives the default HTTP port. The port is read
    // from options.game because config has been moved from.
    options.httpPort = httpPort                 ? *httpPort
                       : options.game.port == 0 ? 0
                                                : server::ReferenceServerOptions::kDefaultHttpPort;
    options.signIn = std::move(signIn);
    options.allowDevProviderOnNetwork = devSocialOnNetwork;
    options.demo = demo;
    // The combined settings are checked as a whole before anything is started; a non-empty text is
    // the reason to stop.
    if (const std::string refusal = options.Refusal(); !refusal.empty()) {
        std::cerr << "marigolds-server: " << refusal << "." << std::endl;
        return 2;
    }
    auto assembled = server::ReferenceServer::Start(std::move(options));
    if (!assembled) {
        std::cerr << "marigolds-server: " << assembled.error() << std::endl;
        return 1;
    }
    // Refers into the object that assembled owns, so it must not be used after the reset at the
    // end.
    server::ReferenceServer& reference = *assembled.value();
    // Printed only now that every command answers: clients wait for this line.
    std::cout << "listening on " << reference.host() << ":" << reference.port() << std::endl;
    if (reference.http().running()) {
        std::cout << (reference.http().https() ? "https" : "http") << " on "
                  << reference.http().host() << ":" << reference.http().port() << std::endl;
    }

    int received = 0;
    // The main thread sleeps here for the server's whole run, until one of the two blocked signals
    // arrives.
    sigwait(&stopSignals, &received);
    std::cerr << "marigolds-server: stopping (" << (received == SIGINT ? "SIGINT" : "SIGTERM")
              << ")" << std::endl;
    // Destroys the server here, after the stopping line is written and before main returns its
    // status.
    assembled.value().reset();
    return 0;
}
