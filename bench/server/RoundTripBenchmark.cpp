// Extension request -> server handler -> response on loopback, against a raw Asio echo of the
// same bytes, in one run; prints p50 and p99 of each and their ratios to the echo (targets: at
// most 1.25 at p50 and 3 at p99). A case with a client network thread that never polls shows
// what polling saves; another sends the same request from a raw synchronous socket, which
// separates the server's share from the client library's (its network thread and event
// queue). The cases run in blocks of 2,000 round trips, interleaved in random order, so that a
// change of load on the machine during the run falls on all of them alike; the percentiles are
// over all blocks of a case.
#include "realtime/Client.h"
#include "realtime/Frame.h"
#include "realtime/NetworkThread.h"
#include "realtime/Protocol.h"
#include "server/core/Server.h"
#include "server/core/World.h"

#include <algorithm>
#include <asio.hpp>
#include <benchmark/benchmark.h>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
std::map<std::string, std::vector<double>> samples;

realtime::DataObject Params() {
    realtime::DataObject params;
    params.PutInt("seat", 3);
    params.PutDouble("amount", 200.0);
    params.PutUtfString("action", "chaal");
    return params;
}

// The bytes of the request the client sends, so the echo moves exactly as much data.
std::vector<std::uint8_t> RequestFrame() {
    realtime::DataObject message;
    message.PutInt(realtime::key::type,
                   static_cast<std::int32_t>(realtime::MessageType::ExtensionRequest));
    message.PutUtfString(realtime::key::command, "bp");
    message.PutDataObject(realtime::key::params, Params());
    std::vector<std::uint8_t> frame;
    realtime::AppendFrame(message, frame);
    return frame;
}

// `spin`: how long the client's network thread polls before it sleeps in the kernel.
void ExtensionRoundTrip(benchmark::State& state, std::vector<double>& times,
                        std::chrono::microseconds spin) {
    server::ServerConfig config;
    config.port = 0;
    config.log = [](std::string_view) {};
    server::Server gameServer(config);
    gameServer.Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "bp",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("bp", *r.params, r.user, nullptr);
                                    });
    });
    const auto port = gameServer.Start().value();
    realtime::ClientOptions options;
    options.network = std::make_shared<realtime::NetworkThread>(spin);
    realtime::Client client(options);
    bool connected = false, loggedIn = false, answered = false;
    client.AddEventListener(realtime::ClientEventType::Connection,
                            [&](const realtime::ClientEvent& e) { connected = e.success; });
    client.AddEventListener(realtime::ClientEventType::Login,
                            [&](const realtime::ClientEvent&) { loggedIn = true; });
    client.AddEventListener(realtime::ClientEventType::ExtensionResponse,
                            [&](const realtime::ClientEvent&) { answered = true; });
    // Woken by the event queue, as a tool without a frame loop waits.
    auto pumpUntil = [&](bool& flag) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!flag && Clock::now() < deadline) {
            client.WaitForEvents(std::chrono::milliseconds(100));
            client.ProcessEvents();
        }
        return flag;
    };
    client.Connect("127.0.0.1", port);
    if (!pumpUntil(connected)) {
        state.SkipWithError("no connection");
        return;
    }
    client.Login("bench", "", "cardroomZone");
    if (!pumpUntil(loggedIn)) {
        state.SkipWithError("no login");
        return;
    }
    const auto params = Params();
    for (auto _ : state) {
        const auto start = Clock::now();
        answered = false;
        client.SendExtensionRequest("bp", params);
        if (!pumpUntil(answered)) {
            state.SkipWithError("no answer");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e6);
    }
}
void BM_ExtensionRoundTrip(benchmark::State& state) {
    ExtensionRoundTrip(state, samples[__func__], realtime::NetworkThread::kDefaultSpin);
}
BENCHMARK(BM_ExtensionRoundTrip)->UseManualTime()->Iterations(2000)->Repetitions(10);

// The same with a network thread that sleeps as soon as it has nothing to do: what the
// client's polling saves.
void BM_ExtensionRoundTripSleepingClient(benchmark::State& state) {
    ExtensionRoundTrip(state, samples[__func__], std::chrono::microseconds(0));
}
BENCHMARK(BM_ExtensionRoundTripSleepingClient)->UseManualTime()->Iterations(2000)->Repetitions(10);

std::vector<std::uint8_t> ReadFrame(asio::ip::tcp::socket& socket) {
    std::uint8_t header[4];
    asio::read(socket, asio::buffer(header));
    std::vector<std::uint8_t> body((std::size_t{header[0]} << 24) | (std::size_t{header[1]} << 16) |
                                   (std::size_t{header[2]} << 8) | header[3]);
    asio::read(socket, asio::buffer(body));
    return body;
}

void SendMessage(asio::ip::tcp::socket& socket, const realtime::DataObject& message) {
    std::vector<std::uint8_t> frame;
    realtime::AppendFrame(message, frame);
    asio::write(socket, asio::buffer(frame));
}

void BM_ServerRoundTripRawClient(benchmark::State& state) {
    server::ServerConfig config;
    config.port = 0;
    config.log = [](std::string_view) {};
    server::Server gameServer(config);
    gameServer.Run([](server::World& world) {
        world.extensions().Register("cardroomZone", "", "bp",
                                    [](server::World& w, const server::ExtensionRequest& r) {
                                        w.SendExtensionResponse("bp", *r.params, r.user, nullptr);
                                    });
    });
    const auto port = gameServer.Start().value();
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    socket.set_option(asio::ip::tcp::no_delay(true));
    realtime::DataObject hello;
    hello.PutInt(realtime::key::type, static_cast<std::int32_t>(realtime::MessageType::Handshake));
    hello.PutInt(realtime::key::version, realtime::kProtocolVersion);
    SendMessage(socket, hello);
    ReadFrame(socket);
    realtime::DataObject login;
    login.PutInt(realtime::key::type, static_cast<std::int32_t>(realtime::MessageType::Login));
    login.PutUtfString(realtime::key::zone, "cardroomZone");
    login.PutUtfString(realtime::key::userName, "raw");
    login.PutUtfString(realtime::key::password, "");
    SendMessage(socket, login);
    ReadFrame(socket);
    const auto frame = RequestFrame();
    auto& times = samples[__func__];
    for (auto _ : state) {
        const auto start = Clock::now();
        asio::write(socket, asio::buffer(frame));
        auto answer = ReadFrame(socket);
        benchmark::DoNotOptimize(answer);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e6);
    }
}
BENCHMARK(BM_ServerRoundTripRawClient)->UseManualTime()->Iterations(2000)->Repetitions(10);

void BM_RawAsioEcho(benchmark::State& state) {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    const auto frame = RequestFrame();
    std::thread echo([&] {
        asio::ip::tcp::socket peer(io);
        acceptor.accept(peer);
        peer.set_option(asio::ip::tcp::no_delay(true));
        std::vector<std::uint8_t> buffer(frame.size());
        std::error_code error;
        while (!error) {
            asio::read(peer, asio::buffer(buffer), error);
            if (!error) {
                asio::write(peer, asio::buffer(buffer), error);
            }
        }
    });
    asio::ip::tcp::socket socket(io);
    socket.connect(acceptor.local_endpoint());
    socket.set_option(asio::ip::tcp::no_delay(true));
    std::vector<std::uint8_t> back(frame.size());
    auto& times = samples[__func__];
    for (auto _ : state) {
        const auto start = Clock::now();
        asio::write(socket, asio::buffer(frame));
        asio::read(socket, asio::buffer(back));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e6);
    }
    socket.close();
    echo.join();
}
BENCHMARK(BM_RawAsioEcho)->UseManualTime()->Iterations(2000)->Repetitions(10);

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    // Defaults first, so that flags given on the command line override them.
    std::vector<char*> args{argv[0]};
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {interleaving, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, values] : samples) {
        std::cout << name << ": p50 " << Percentile(values, 0.5) << " us, p99 "
                  << Percentile(values, 0.99) << " us (" << values.size() << " round trips)"
                  << std::endl;
    }
    const auto& echo = samples["BM_RawAsioEcho"];
    if (!echo.empty()) {
        for (const char* name : {"BM_ExtensionRoundTrip", "BM_ExtensionRoundTripSleepingClient",
                                 "BM_ServerRoundTripRawClient"}) {
            std::cout << "ratio " << name << " / BM_RawAsioEcho: p50 "
                      << Percentile(samples[name], 0.5) / Percentile(echo, 0.5) << ", p99 "
                      << Percentile(samples[name], 0.99) / Percentile(echo, 0.99)
                      << " (targets: p50 <= 1.25, p99 <= 3)\n";
        }
        std::cout << std::flush;
    }
    benchmark::Shutdown();
    return 0;
}
