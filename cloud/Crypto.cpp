// Secrets of the service: random tokens and ids, keyed token hashes, argon2id password hashes behind a ranked
// queue with a cap.
#include "Crypto.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>

namespace ringcraft::cloud {

// True on repeated calls too, since sodium_init returns 0 the first time, 1 when already
// initialised and -1 on failure. It has to succeed before libsodium is used elsewhere here.
bool InitCrypto() { return sodium_init() >= 0; }

std::string RandomToken() {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    // 32 bytes are 256 bits, so at 6 bits a character the token is 43 characters long; the array
    // also has room for the terminator.
    char out[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(out, sizeof out, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(raw, sizeof raw);
    return out;
}

std::string RandomId(size_t length) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id(length, 'A');
    // The alphabet has 26 + 26 + 10 = 62 characters, so indexes 0 to 61 never reach the
    // terminating zero; randombytes_uniform also avoids the bias a plain modulo would give.
    for (char& c : id) c = kChars[randombytes_uniform(62)];
    return id;
}

// Whitespace is dropped wherever it stands, so the newline LoadOrCreateKey writes does no harm.
// What remains must be exactly 64 hex digits, giving 32 raw bytes.
std::optional<std::string> KeyFromHex(const std::string& hex) {
    std::string trimmed = hex;
    trimmed.erase(
        std::remove_if(trimmed.begin(), trimmed.end(), [](unsigned char c) { return std::isspace(c); }),
        trimmed.end());
    if (trimmed.size() != 64) return std::nullopt;
    std::string key(32, '\0');
    size_t len = 0;
    // With no ignore list and no end pointer, libsodium reports failure at the first character
    // that is not a hex digit.
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), trimmed.data(),
                       trimmed.size(), nullptr, &len, nullptr) != 0 ||
        len != 32) {
        return std::nullopt;
    }
    return key;
}

// A file that opens but holds no valid key is an error and is left alone: replacing it would make
// every hash keyed with the old key unmatchable.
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
    // A short write counts as failure, and the data is synced before the link so that the final
    // name never leads to a half-written key.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike rename, link fails with EEXIST when the target exists, so a key already in place is
    // never replaced.
    bool linked = ok && ::link(tmp.c_str(), path.c_str()) == 0;
    // Saved at once because the unlink below may overwrite errno.
    int linkError = errno;
    ::unlink(tmp.c_str());
    if (!linked && ok && linkError == EEXIST) return LoadOrCreateKey(path, error);  // another instance won
    if (!linked) {
        if (error) *error = "cannot write " + path;
        return std::nullopt;
    }
    return std::string(reinterpret_cast<char*>(raw), sizeof raw);
}

// Keyed BLAKE2b without a salt: the same token under the same key gives the same 64 hex digits
// each time, so the result can serve as a lookup key, which a salted password hash cannot.
std::string TokenHasher::Hash(const std::string& token) const {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       reinterpret_cast<const unsigned char*>(key_.data()), key_.size());
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

namespace {

// Every helper's parent-side socket, so that a helper started later does not keep another's link open.
std::mutex g_helperFdsMutex;
// Guarded by the mutex above. A descriptor leaves the list before it is closed, because the kernel
// may hand the same number to something unrelated.
std::vector<int> g_helperFds;

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a vanished peer into a
// false result instead of a SIGPIPE that would end the process.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// False also when the stream ends early, which is how a helper notices that the service closed the
// link.
bool ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A frame: one byte, then two length-prefixed texts.
bool WriteFrame(int fd, char tag, const std::string& a, const std::string& b) {
    // Lengths go in host byte order, which suits two processes on one machine. Tag 'H' with "abc"
    // and "" makes 1 + 4 + 3 + 4 + 0 = 12 bytes.
    std::string frame(1, tag);
    for (const std::string* s : {&a, &b}) {
        uint32_t len = static_cast<uint32_t>(s->size());
        frame.append(reinterpret_cast<const char*>(&len), sizeof len);
        frame += *s;
    }
    bool ok = WriteAll(fd, frame.data(), frame.size());
    // The joined buffer is another copy of the password, so it is wiped before its memory is
    // freed.
    sodium_memzero(frame.data(), frame.size());
    return ok;
}

bool ReadFrame(int fd, char* tag, std::string* a, std::string* b) {
    if (!ReadAll(fd, tag, 1)) return false;
    for (std::string* s : {a, b}) {
        uint32_t len = 0;
        // The length is checked before the resize, so a garbled one cannot ask for more than 64
        // MiB. After a false return the stream may stand mid-frame, so callers give up the link.
        if (!ReadAll(fd, &len, sizeof len) || len > (64u << 20)) return false;
        s->resize(len);
        if (len > 0 && !ReadAll(fd, s->data(), len)) return false;
    }
    return true;
}

// The helper's whole life: answer hash ('H') and verify ('V') requests until the service closes the link.
[[noreturn]] void HelperMain(int fd, uint64_t ops, size_t mem) {
    std::signal(SIGINT, SIG_IGN);  // the service decides when to stop; its end closes the link
    std::signal(SIGTERM, SIG_DFL);
    for (;;) {
        char op = 0;
        std::string a, b;
        // _exit skips the exit handlers and the stdio buffers copied from the service at the fork,
        // which must not run or be flushed twice.
        if (!ReadFrame(fd, &op, &a, &b)) _exit(0);
        std::string reply;
        // Starts as failure, so an unknown operation or a hash that could not be computed answers
        // 1.
        char status = 1;
        if (op == 'H') {
            char out[crypto_pwhash_STRBYTES];
            if (crypto_pwhash_str_alg(out, a.data(), a.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) == 0) {
                status = 0;
                reply = out;
            }
        } else if (op == 'V') {
            // Here a is the stored hash and b the password, the order in which Verify passes them
            // to Ask.
            status = crypto_pwhash_str_verify(a.c_str(), b.data(), b.size()) == 0 ? 0 : 1;
        }
        sodium_memzero(a.data(), a.size());
        sodium_memzero(b.data(), b.size());
        if (!WriteFrame(fd, status, reply, "")) _exit(0);
    }
}

}  // namespace

// Each entry of ranks_ is -1 for a free slot, else its holder's rank; ranks above 0 are suspects.
// Both numbers are forced to at least 1, so (0, 5) becomes one slot with a cap of 1.
FairSlots::FairSlots(int slots, int suspectCap)
    : cap_(std::clamp(suspectCap, 1, std::max(slots, 1))),
      ranks_(static_cast<size_t>(std::max(slots, 1)), -1) {}

int FairSlots::Waiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiting_.size());
}

int FairSlots::InUse() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(ranks_.begin(), ranks_.end(), [](int r) { return r >= 0; }));
}

int FairSlots::SuspectsIn() const {
    std::lock_guard lock(mutex_);
    return suspectsIn_;
}

// Call with mutex_ held. With 4 slots, a cap of 3 and three suspects in, a waiter of rank 1 stays
// queued while one of rank 0 gets the fourth slot.
void FairSlots::Dispatch() {
    bool handed = false;
    while (!waiting_.empty()) {
        auto free = std::find(ranks_.begin(), ranks_.end(), -1);
        if (free == ranks_.end()) break;
        // The map is ordered by rank: when its best waiter is a suspect over the cap, so is everyone behind
        // it.
        auto best = waiting_.begin();
        // The key is the rank, then the arrival number, so equal ranks are served first come,
        // first served.
        int rank = best->first.first;
        if (rank > 0 && suspectsIn_ >= cap_) break;
        *free = rank;
        if (rank > 0) ++suspectsIn_;
        best->second->slot = static_cast<int>(free - ranks_.begin());
        waiting_.erase(best);
        handed = true;
    }
    // All waiters share one condition variable, so waking just one could wake a thread that was
    // given nothing.
    if (handed) handed_.notify_all();
}

std::optional<int> FairSlots::Acquire(int rank, Deadline deadline) {
    // A negative rank would be mistaken for the -1 that marks a free slot.
    rank = std::max(rank, 0);
    std::unique_lock lock(mutex_);
    Waiter me;
    Key key{rank, arrivals_++};
    waiting_.emplace(key, &me);
    // The caller queues even when slots are free, so a newcomer cannot overtake a better waiter;
    // if its turn is now, the loop below never waits.
    Dispatch();
    while (me.slot < 0) {
        // The slot is looked at again after a timeout, since it may have been handed over just
        // before the lock was regained; giving up then would leak it.
        if (handed_.wait_until(lock, deadline) == std::cv_status::timeout && me.slot < 0) {
            // The map points at a local of this call, so the entry must go before returning.
            waiting_.erase(key);
            return std::nullopt;
        }
    }
    return me.slot;
}

void FairSlots::Release(int slot) {
    std::lock_guard lock(mutex_);
    // Releasing a slot that is free or out of range does nothing, which keeps suspectsIn_ from
    // being lowered twice.
    if (slot < 0 || slot >= Slots() || ranks_[static_cast<size_t>(slot)] < 0) return;
    if (ranks_[static_cast<size_t>(slot)] > 0) --suspectsIn_;
    ranks_[static_cast<size_t>(slot)] = -1;
    Dispatch();
}

namespace {

int SlotCount(int maxConcurrent) { return std::clamp(maxConcurrent, 1, 1024); }

// A quarter of the slots (at least one) stays out of a storm's reach; a single slot cannot be split.
int DefaultSuspectCap(int slots) { return std::max(1, slots - std::max(1, slots / 4)); }

// Gives a held slot back however the work ends.
struct Held {
    FairSlots& slots;
    int slot;
    // Runs after the result is computed, so the slot stays taken for the whole of the hashing, in
    // the helper or in-process.
    ~Held() { slots.Release(slot); }
};

}  // namespace

// AddressSanitizer's allocator is not safe in a child forked from a process with other threads running: a
// lock another thread held at the fork stays held in the child, whose first allocation then waits for ever.
// Builds under the sanitizer therefore hash in-process (the same path a slot takes when its helper fails).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kForkHelpers = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kForkHelpers = false;
#else
constexpr bool kForkHelpers = true;
#endif
#else
constexpr bool kForkHelpers = true;
#endif

// Starts one helper process per slot. A suspectCap of 0 or less picks the default: 64 slots give
// 64 - 16 = 48.
PasswordHasher::PasswordHasher(uint64_t opsLimit, size_t memLimit, int maxConcurrent,
                               std::chrono::milliseconds maxWait, int suspectCap)
    : ops_(opsLimit),
      mem_(memLimit),
      slots_(SlotCount(maxConcurrent),
             suspectCap > 0 ? suspectCap : DefaultSuspectCap(SlotCount(maxConcurrent))),
      wait_(maxWait) {
    const int count = SlotCount(maxConcurrent);
    const pid_t parent = ::getpid();
    // Held across all the forks, so each child inherits a complete list of the sockets it has to
    // close.
    std::lock_guard all(g_helperFdsMutex);
    for (int i = 0; i < count; ++i) {
        Helper h;
        int pair[2];
        if (kForkHelpers && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(pair[0]);
                // SOCK_CLOEXEC acts on exec, not on fork. A copy left open here would keep another
                // helper from seeing the end of its link.
                for (int other : g_helperFds) ::close(other);
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                // The death signal covers only a parent that dies after the prctl call; a changed
                // parent id shows that it died before.
                if (::getppid() != parent) _exit(0);
                HelperMain(pair[1], opsLimit, memLimit);
            }
            ::close(pair[1]);
            if (pid > 0) {
                h.pid = pid;
                h.fd = pair[0];
                g_helperFds.push_back(pair[0]);
            } else {
                ::close(pair[0]);
            }
        }
        // Added even when no helper started, so that a slot number is always a valid index here.
        helpers_.push_back(h);
    }
}

// No Hash or Verify may still be running. Each child is also waited for, so none stays behind as a
// zombie.
PasswordHasher::~PasswordHasher() {
    std::lock_guard all(g_helperFdsMutex);
    for (Helper& h : helpers_) {
        if (h.fd < 0) continue;
        g_helperFds.erase(std::remove(g_helperFds.begin(), g_helperFds.end(), h.fd), g_helperFds.end());
        ::close(h.fd);
        ::kill(h.pid, SIGKILL);  // a hash in progress is of no use any more
        ::waitpid(h.pid, nullptr, 0);
    }
}

int PasswordHasher::Helpers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(helpers_.begin(), helpers_.end(), [](const Helper& h) { return h.fd >= 0; }));
}

// The answer is the status byte followed by the reply; nullopt means there is no working helper
// and the caller must hash in-process. Only the holder of the slot may call this, which keeps
// requests on one socket from mixing.
std::optional<std::string> PasswordHasher::Ask(size_t slot, char op, const std::string& a,
                                               const std::string& b) {
    Helper h;
    {
        // The lock covers just the copy, not the exchange, so slots hash in parallel.
        std::lock_guard lock(mutex_);
        h = helpers_[slot];
    }
    std::optional<std::string> answer;
    char status = 1;
    std::string reply, unused;
    if (h.fd >= 0 && WriteFrame(h.fd, op, a, b) && ReadFrame(h.fd, &status, &reply, &unused)) {
        answer = std::string(1, status) + reply;
    } else if (h.fd >= 0) {
        // The helper is gone: reap it and let this slot hash in-process from now on.
        std::lock_guard all(g_helperFdsMutex);
        g_helperFds.erase(std::remove(g_helperFds.begin(), g_helperFds.end(), h.fd), g_helperFds.end());
        ::close(h.fd);
        ::kill(h.pid, SIGKILL);
        ::waitpid(h.pid, nullptr, 0);
        std::lock_guard lock(mutex_);
        // The emptied entry sends later requests on this slot straight to the in-process path.
        helpers_[slot] = Helper{};
    }
    return answer;
}

std::optional<std::string> PasswordHasher::HashHere(const std::string& password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, mem_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

// The salt and cost limits are read from the stored text, so hashes made under other limits still
// verify.
bool PasswordHasher::VerifyHere(const std::string& stored, const std::string& password) const {
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

// Also true for text libsodium cannot parse, as it returns -1 for that.
bool PasswordHasher::NeedsRehash(const std::string& stored) const {
    return crypto_pwhash_str_needs_rehash(stored.c_str(), ops_, mem_) != 0;
}

// Gives nullopt both when no slot came free in time and when hashing failed. The deadline bounds
// the wait for a slot, not the hashing.
std::optional<std::string> PasswordHasher::Hash(const std::string& password, int rank) {
    ++asked_;
    auto slot = slots_.Acquire(rank, std::chrono::steady_clock::now() + wait_);
    if (!slot) return std::nullopt;
    Held held{slots_, *slot};
    std::optional<std::string> answer = Ask(static_cast<size_t>(*slot), 'H', password, "");
    std::optional<std::string> out;
    if (answer) {
        // A helper that answers with failure is final; only a missing answer leads to a second
        // attempt in-process.
        if ((*answer)[0] == 0) out = answer->substr(1);
    } else {
        out = HashHere(password);
    }
    return out;
}

// Busy is kept apart from Mismatch so that overload is not taken for a wrong password.
Verdict PasswordHasher::Verify(const std::string& stored, const std::string& password, int rank) {
    ++asked_;
    auto slot = slots_.Acquire(rank, std::chrono::steady_clock::now() + wait_);
    if (!slot) return Verdict::Busy;
    Held held{slots_, *slot};
    std::optional<std::string> answer = Ask(static_cast<size_t>(*slot), 'V', stored, password);
    bool match = answer ? (*answer)[0] == 0 : VerifyHere(stored, password);
    return match ? Verdict::Match : Verdict::Mismatch;
}

}  // namespace ringcraft::cloud
