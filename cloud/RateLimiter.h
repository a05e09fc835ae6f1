// Token buckets keyed by account or address (how often sign-ins and reset mails may be tried), and the recent
// failed sign-ins per account or address that rank an attempt's turn at the password hashers.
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

// Wrong passwords per key, forgotten once a key has had none for `windowSeconds`. Past `maxKeys` keys (after
// dropping the forgotten ones) new keys are not recorded: their attempts then simply count as clean.
class FailureLog {
public:
    explicit FailureLog(int64_t windowSeconds = 900, size_t maxKeys = 200000)
        : window_(windowSeconds), maxKeys_(maxKeys) {}
    void Add(const std::string& key, int64_t now);
    void Clear(const std::string& key);
    int Count(const std::string& key, int64_t now);  // failures in the running window, 0 when none

private:
    struct Entry {
        int count;
        int64_t last;
    };
    int64_t window_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace ringcraft::cloud
