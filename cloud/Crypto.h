// Secrets of the service: random tokens and ids, keyed token hashes, argon2id password hashes with a cap.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <semaphore>
#include <string>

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
class PasswordHasher {
public:
    PasswordHasher(uint64_t opsLimit, size_t memLimit, int maxConcurrent, std::chrono::milliseconds maxWait);
    std::optional<std::string> Hash(const std::string& password);  // nothing when busy
    Verdict Verify(const std::string& stored, const std::string& password);

private:
    uint64_t ops_;
    size_t mem_;
    std::counting_semaphore<1024> slots_;
    std::chrono::milliseconds wait_;
};

}  // namespace ringcraft::cloud
