/*
 * Refills are worked out from the time passed whenever a bucket is looked at, so no timer runs;
 * Take spends from the result and now and then sweeps out the full buckets.
 */
#include "server/rooms/chat/ChatAllowance.h"

#include <algorithm>
#include <cmath>

namespace server::rooms::chat {

double ChatAllowance::Refilled(const Bucket& bucket, double now) const {
    return std::min(rate_.burst, bucket.left + (now - bucket.at) / rate_.secondsEach);
}

std::optional<int> ChatAllowance::Take(const std::string& who, double now) {
    auto [it, added] = buckets_.try_emplace(who, Bucket{rate_.burst, now});
    Bucket& bucket = it->second;
    const double left = Refilled(bucket, now);
    if (left < 1) {
        // At one message per 2 s, 0.25 left gives ceil(0.75 * 2) = 2. The bucket is not written,
        // so asking early costs nothing.
        return static_cast<int>(std::ceil((1 - left) * rate_.secondsEach));
    }
    bucket = Bucket{left - 1, now};
    if (added && buckets_.size() > forgetAbove_) {
        ForgetIdle(now);
    }
    return std::nullopt;
}

void ChatAllowance::ForgetIdle(double now) {
    std::erase_if(buckets_,
                  [&](const auto& entry) { return Refilled(entry.second, now) >= rate_.burst; });
    // Doubling spaces the sweeps out: with 100 users left, the next comes above 200.
    forgetAbove_ = std::max<std::size_t>(64, buckets_.size() * 2);
}

} // namespace server::rooms::chat
