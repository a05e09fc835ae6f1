// Secrets of the service: random tokens and ids, keyed token hashes, argon2id password hashes with a cap.
#include "Crypto.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace ringcraft::cloud {

bool InitCrypto() { return sodium_init() >= 0; }

std::string RandomToken() {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    char out[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(out, sizeof out, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(raw, sizeof raw);
    return out;
}

std::string RandomId(size_t length) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id(length, 'A');
    for (char& c : id) c = kChars[randombytes_uniform(62)];
    return id;
}

std::optional<std::string> KeyFromHex(const std::string& hex) {
    std::string trimmed = hex;
    trimmed.erase(std::remove_if(trimmed.begin(), trimmed.end(), [](unsigned char c) { return std::isspace(c); }),
                  trimmed.end());
    if (trimmed.size() != 64) return std::nullopt;
    std::string key(32, '\0');
    size_t len = 0;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), trimmed.data(), trimmed.size(),
                       nullptr, &len, nullptr) != 0 ||
        len != 32) {
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> LoadOrCreateKey(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        auto key = KeyFromHex(text.str());
        if (!key && error) *error = path + " does not hold a key of 64 hex digits";
        return key;
    }
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    // Written under a private name and linked into place, so a second instance starting at the same moment
    // either finds the whole key or makes none of its own.
    std::string tmp = path + "." + RandomId(8) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (error) *error = "cannot create " + path;
        return std::nullopt;
    }
    std::string line = std::string(hex) + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    bool linked = ok && ::link(tmp.c_str(), path.c_str()) == 0;
    int linkError = errno;
    ::unlink(tmp.c_str());
    if (!linked && ok && linkError == EEXIST) return LoadOrCreateKey(path, error);  // another instance won
    if (!linked) {
        if (error) *error = "cannot write " + path;
        return std::nullopt;
    }
    return std::string(reinterpret_cast<char*>(raw), sizeof raw);
}

std::string TokenHasher::Hash(const std::string& token) const {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       reinterpret_cast<const unsigned char*>(key_.data()), key_.size());
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

PasswordHasher::PasswordHasher(uint64_t opsLimit, size_t memLimit, int maxConcurrent,
                               std::chrono::milliseconds maxWait)
    : ops_(opsLimit), mem_(memLimit), slots_(std::clamp(maxConcurrent, 1, 1024)), wait_(maxWait) {}

std::optional<std::string> PasswordHasher::Hash(const std::string& password) {
    if (!slots_.try_acquire_for(wait_)) return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    int rc = crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, mem_, crypto_pwhash_ALG_ARGON2ID13);
    slots_.release();
    if (rc != 0) return std::nullopt;
    return std::string(out);
}

Verdict PasswordHasher::Verify(const std::string& stored, const std::string& password) {
    if (!slots_.try_acquire_for(wait_)) return Verdict::Busy;
    int rc = crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size());
    slots_.release();
    return rc == 0 ? Verdict::Match : Verdict::Mismatch;
}

}  // namespace ringcraft::cloud
