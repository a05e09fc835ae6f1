// Secrets of the service: random tokens and ids, keyed token hashes, argon2id password hashes with a cap.
#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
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

enum class Verdict { Match, Mismatch, Busy };

// argon2id with a bound on hashes running at once: each takes tens of MiB, so a storm of sign-ins queues here
// instead of starving the machine; a caller that waits too long gets Busy.
// Each slot is a helper process: argon2 maps and unmaps its memory on every hash, and inside the serving
// process those calls would hold the address-space lock that every other request's allocations need. A slot
// whose helper cannot start or dies hashes in-process instead.
class PasswordHasher {
public:
    PasswordHasher(uint64_t opsLimit, size_t memLimit, int maxConcurrent, std::chrono::milliseconds maxWait);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;
    std::optional<std::string> Hash(const std::string& password);  // nothing when busy
    Verdict Verify(const std::string& stored, const std::string& password);
    int Helpers() const;  // slots served by a running helper process

private:
    struct Helper {
        int pid = -1;
        int fd = -1;
    };
    // Runs one request on a free slot; nothing when its helper failed (the slot then hashes in-process).
    std::optional<std::string> Ask(char op, const std::string& a, const std::string& b);
    std::optional<std::string> HashHere(const std::string& password) const;
    bool VerifyHere(const std::string& stored, const std::string& password) const;

    uint64_t ops_;
    size_t mem_;
    std::counting_semaphore<1024> slots_;
    std::chrono::milliseconds wait_;
    mutable std::mutex mutex_;
    std::vector<Helper> helpers_;
    std::vector<size_t> free_;  // indexes into helpers_
};

}  // namespace ringcraft::cloud
