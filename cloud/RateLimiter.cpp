// Token buckets keyed by account or address, and the recent failed sign-ins per account or address.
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

void FailureLog::Add(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (entries_.size() >= maxKeys_) {
            std::erase_if(entries_, [&](const auto& e) { return now - e.second.last > window_; });
            if (entries_.size() >= maxKeys_) return;
        }
        entries_.emplace(key, Entry{1, now});
        return;
    }
    Entry& e = it->second;
    if (now - e.last > window_) e.count = 0;
    e.count = std::min(e.count + 1, 1 << 20);
    e.last = std::max(e.last, now);
}

void FailureLog::Clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

int FailureLog::Count(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end() || now - it->second.last > window_) return 0;
    return it->second.count;
}

}  // namespace ringcraft::cloud
