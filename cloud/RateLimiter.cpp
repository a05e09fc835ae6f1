// Token buckets keyed by account or address: how often sign-ins and reset mails may be tried.
#include "RateLimiter.h"

#include <algorithm>

namespace ringcraft::cloud {

bool RateLimiter::Take(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    // Forget full buckets now and then so a spray of addresses cannot grow the map without end.
    if (buckets_.size() > 100000) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            double refilled = it->second.tokens + (now - it->second.at) * rule_.perMinute / 60.0;
            it = refilled >= rule_.burst ? buckets_.erase(it) : std::next(it);
        }
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{rule_.burst, now});
    Bucket& b = it->second;
    if (!fresh && now > b.at) {
        b.tokens = std::min(rule_.burst, b.tokens + (now - b.at) * rule_.perMinute / 60.0);
        b.at = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace ringcraft::cloud
