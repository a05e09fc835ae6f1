// Token buckets keyed by account or address: how often sign-ins and reset mails may be tried.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ringcraft::cloud {

struct RateRule {
    double burst = 10;          // attempts allowed at once
    double perMinute = 2;       // attempts regained each minute
};

class RateLimiter {
public:
    explicit RateLimiter(RateRule rule) : rule_(rule) {}
    // Takes one attempt for `key` at `now` (seconds); false when its bucket is empty.
    bool Take(const std::string& key, int64_t now);

private:
    struct Bucket {
        double tokens;
        int64_t at;
    };
    RateRule rule_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace ringcraft::cloud
