// Secrets of the service: random tokens and ids, keyed token hashes, argon2id password hashes behind a ranked
// queue with a cap.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ringcraft::cloud {

// Starts libsodium; false when it cannot.
bool InitCrypto();

// 32 random bytes, base64url without padding.
std::string RandomToken();
// `length` random characters from [A-Za-z0-9].
std::string RandomId(size_t length);

// Reads a 32-byte key written as 64 hex digits from `path`, creating the file (mode 0600) with a fresh key
// when it does not exist; nothing (and *error) when it is unreadable or malformed.
std::optional<std::string> LoadOrCreateKey(const std::string& path, std::string* error);
// 64 hex digits to 32 bytes; nothing when malformed.
std::optional<std::string> KeyFromHex(const std::string& hex);

// Keyed BLAKE2b of a token, as hex: what the store keeps instead of the token.
class TokenHasher {
  public:
    explicit TokenHasher(std::string key) : key_(std::move(key)) {}
    std::string Hash(const std::string& token) const;

  private:
    std::string key_;
};

// A fixed set of slots handed out by rank. Rank 0 is a caller with nothing against it; a higher rank (recent
// failures) waits behind every lower one, first come first served within a rank. Callers of rank above 0
// together hold at most `suspectCap` slots, so a storm of them always leaves the rest to clean callers, who
// then wait only behind each other.
class FairSlots {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    FairSlots(int slots, int suspectCap);
    FairSlots(const FairSlots&) = delete;
    FairSlots& operator=(const FairSlots&) = delete;

    // Waits for a slot until `deadline`; its index in [0, slots), or nothing when the deadline passed first.
    std::optional<int> Acquire(int rank, Deadline deadline);
    void Release(int slot);

    int Slots() const { return static_cast<int>(ranks_.size()); }
    int SuspectCap() const { return cap_; }
    int Waiting() const;     // callers queued for a slot
    int InUse() const;       // slots held
    int SuspectsIn() const;  // slots held by callers of rank above 0

  private:
    struct Waiter {
        int slot = -1;  // set when a slot is handed over
    };
    using Key = std::pair<int, uint64_t>;  // rank, arrival

    // Hands free slots to the best waiters that may take one; called with the lock held.
    void Dispatch();

    mutable std::mutex mutex_;
    std::condition_variable handed_;
    int cap_;
    std::vector<int> ranks_;  // the rank holding each slot; -1: free
    int suspectsIn_ = 0;
    uint64_t arrivals_ = 0;
    std::map<Key, Waiter*> waiting_;
};

enum class Verdict { Match, Mismatch, Busy };

// argon2id with a bound on hashes running at once: each takes tens of MiB, so a storm of sign-ins queues here
// instead of starving the machine; a caller that waits too long gets Busy. The queue is a FairSlots:
// a caller's rank is what it has against it, such as recent wrong passwords, and ranked callers share at most
// `suspectCap` slots (by default all but a quarter), so a storm of wrong passwords cannot keep a good sign-in
// waiting for more than about one hash.
// Each slot is a helper process: argon2 maps and unmaps its memory on every hash, and inside the serving
// process those calls would hold the address-space lock that every other request's allocations need. A slot
// whose helper cannot start or dies hashes in-process instead.
class PasswordHasher {
  public:
    PasswordHasher(uint64_t opsLimit, size_t memLimit, int maxConcurrent, std::chrono::milliseconds maxWait,
                   int suspectCap = 0);  // 0: the default share
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;
    std::optional<std::string> Hash(const std::string& password, int rank = 0);  // nothing when busy
    Verdict Verify(const std::string& stored, const std::string& password, int rank = 0);
    // Whether `stored` was made with other limits than this hasher's (an earlier setting): it still verifies,
    // and is hashed again with the present ones at the next correct password.
    bool NeedsRehash(const std::string& stored) const;
    int Helpers() const;                       // slots served by a running helper process
    uint64_t Asked() const { return asked_; }  // hashes and checks asked for so far (each enters the queue)

  private:
    struct Helper {
        int pid = -1;
        int fd = -1;
    };
    // Runs one request on the held `slot`; nothing when its helper failed (the slot then hashes in-process).
    std::optional<std::string> Ask(size_t slot, char op, const std::string& a, const std::string& b);
    std::optional<std::string> HashHere(const std::string& password) const;
    bool VerifyHere(const std::string& stored, const std::string& password) const;

    uint64_t ops_;
    size_t mem_;
    FairSlots slots_;  // slot i is helpers_[i]
    std::chrono::milliseconds wait_;
    mutable std::mutex mutex_;
    std::vector<Helper> helpers_;
    std::atomic<uint64_t> asked_{0};
};

}  // namespace ringcraft::cloud
