#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace server::rooms::chat {

// How many messages of one kind each user may send: `burst` at once, then one more every
// `secondsEach` (a bucket per user, on the chat's clock). Logic strand only.
class ChatAllowance {
public:
    struct Rate {
        double burst = 1;
        double secondsEach = 1;
    };

    explicit ChatAllowance(Rate rate) : rate_(rate) {}

    // Spends one of `who`'s messages at `now` (seconds); or the whole seconds until he has one.
    std::optional<int> Take(const std::string& who, double now);
    std::size_t users() const { return buckets_.size(); }

private:
    struct Bucket {
        double left = 0;
        double at = 0;
    };
    double Refilled(const Bucket& bucket, double now) const;
    // Forgets the users whose bucket is full again: they are as if they never sent.
    void ForgetIdle(double now);

    Rate rate_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t forgetAbove_ = 64;
};

} // namespace server::rooms::chat
