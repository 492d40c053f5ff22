#pragma once

// Two loopback peers for the sign-in tests: a client whose connection comes from a chosen
// address of 127.0.0.0/8 (so one test can play several networks), and a stand-in social
// provider that records what reaches it and answers nothing until released (so a test can hold
// the accounts service's worker busy for as long as it needs). Every wait has a time bound.

#include "accounts/BoundTcpStream.h"
#include "core/TestHarness.h"

#include <asio.hpp>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A probe connecting from `localAddress`.
inline std::unique_ptr<Probe> ProbeFrom(const std::string& localAddress) {
    realtime::ClientOptions options;
    options.streamFactory = [localAddress](const asio::any_io_executor& executor) {
        return std::make_unique<BoundTcpStream>(executor, localAddress);
    };
    return std::make_unique<Probe>(std::move(options));
}

// Accepts on 127.0.0.1, keeps every byte it receives, answers nothing, and closes its
// connections only when released (or destroyed).
class SilentProvider {
public:
    SilentProvider() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~SilentProvider() {
        Release();
        asio::post(io_, [this] { acceptor_.close(); });
        work_.reset();
        thread_.join();
    }

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port());
    }

    // Waits (bounded) until what it received contains `text`.
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = kWait) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout,
                                 [&] { return received_.find(text) != std::string::npos; });
    }
    std::string received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int connections() {
        std::lock_guard lock(mutex_);
        return connections_;
    }

    // Closes every connection: the requests under way end without an answer.
    void Release() {
        asio::post(io_, [this] {
            for (auto& socket : sockets_) {
                std::error_code ignored;
                socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                socket->close(ignored);
            }
            sockets_.clear();
        });
    }

private:
    void Accept() {
        acceptor_.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
            if (error) {
                return;
            }
            auto kept = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
            sockets_.push_back(kept);
            {
                std::lock_guard lock(mutex_);
                ++connections_;
            }
            Read(kept);
            Accept();
        });
    }
    void Read(const std::shared_ptr<asio::ip::tcp::socket>& socket) {
        auto buffer = std::make_shared<std::array<char, 4096>>();
        socket->async_read_some(asio::buffer(*buffer),
                                [this, socket, buffer](std::error_code error, std::size_t n) {
                                    if (error) {
                                        return;
                                    }
                                    {
                                        std::lock_guard lock(mutex_);
                                        received_.append(buffer->data(), n);
                                    }
                                    changed_.notify_all();
                                    Read(socket);
                                });
    }

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
    asio::ip::tcp::acceptor acceptor_;
    std::vector<std::shared_ptr<asio::ip::tcp::socket>> sockets_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string received_;
    int connections_ = 0;
    std::thread thread_;
};

} // namespace testing_support
