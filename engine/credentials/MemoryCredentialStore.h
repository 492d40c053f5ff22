#pragma once

#include "engine/credentials/CredentialStore.h"

#include <deque>
#include <map>

namespace engine {

// The test double: secrets in memory, answered on the next Poll(). It can play a machine where
// no keyring answers (`available` false): every operation then fails and nothing is kept.
// A test keeps its own shared_ptr to it so the secrets outlive an engine restart.
class MemoryCredentialStore final : public CredentialStore {
public:
    static constexpr const char* kUnavailable = "No keyring answered (test store switched off)";

    bool available = true;
    std::map<std::string, std::string> secrets;
    // Every operation asked for, as "store NAME", "lookup NAME", "erase NAME".
    std::deque<std::string> calls;

    void Store(const std::string& name, const std::string& secret, Done done) override;
    void Lookup(const std::string& name, Found found) override;
    void Erase(const std::string& name, Done done) override;
    void Poll() override;
    std::size_t pendingCount() const override { return pending_.size(); }

private:
    std::deque<std::function<void()>> pending_;
};

} // namespace engine
