// The disk and memory file stores: batching shared, atomic writes with fault injection on disk.
#include "platform/FileStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/Log.h"

namespace ringcraft {

namespace fs = std::filesystem;

namespace {

// One spelling per path, so "a//b/" and "a/b" name the same entry.
std::string Normalize(const std::string& path) {
    // lexically_normal works on the text alone, so a path that does not exist yet gets its key
    // too. It keeps a trailing slash ("a/b/"), which the loop below strips; a lone "/" stays.
    std::string s = fs::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// True for the folder itself and for whatever lies under it. The character after the prefix must
// be a slash, so "saves2/x" is not below "saves". "/" has its own case because it already ends in
// that slash.
bool IsBelow(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    if (folder == "/") return path.size() > 1 && path[0] == '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Shared by both stores: the batch of held writes, the unsaved files and the bookkeeping around them.
class BatchingStore : public FileStore {
  public:
    bool FileExists(const std::string& path) const final {
        std::string key = Normalize(path);
        // A held or unsaved file counts as existing although the store below may not have it yet,
        // so callers see their own writes at once.
        return held_.count(key) || pending_.count(key) || FileExistsNow(key);
    }

    // A folder also exists when a held or unsaved file lies in it: with "a/b/x.json" held, "a" and
    // "a/b" are folders before anything is written. A key equal to the path is a file, so it does
    // not count.
    bool DirectoryExists(const std::string& path) const final {
        std::string key = Normalize(path);
        for (const auto* files : {&held_, &pending_})
            for (const auto& [p, bytes] : *files)
                if (p != key && IsBelow(p, key)) return true;
        return DirectoryExistsNow(key);
    }

    // Acts at once, even inside a batch. The held and unsaved copies go first, or a later commit
    // or retry would write the deleted files again. Dropping the last unsaved file can also end
    // the failure state, which is why NoteLanded runs here.
    void RemoveAll(const std::string& path) final {
        std::string key = Normalize(path);
        DropBelow(held_, order_, key);
        DropBelow(pending_, pendingOrder_, key);
        RemoveNow(key);
        NoteLanded();
    }

    // The newest copy wins: first the open batch, then the files whose save failed, then the store
    // itself. An injected read fault therefore hits only reads that get past the first two.
    std::optional<std::string> ReadFile(const std::string& path, std::string* error, int* err) const final {
        std::string key = Normalize(path);
        if (err) *err = 0;
        if (auto it = held_.find(key); it != held_.end()) return it->second;
        if (auto it = pending_.find(key); it != pending_.end()) return it->second;
        if (readInjector_) {
            if (int e = readInjector_(key)) {
                if (error) *error = fmt::format("{}: {}", key, ErrnoText(e));
                if (err) *err = e;
                return std::nullopt;
            }
        }
        return ReadNow(key, error, err);
    }

    void WriteFile(const std::string& path, const std::string& bytes) final {
        std::string key = Normalize(path);
        // Checked before the bytes are held or handed to Land, so an oversized file is neither
        // written nor queued as unsaved.
        if (bytes.size() > kMaxFileBytes)
            throw IoError(fmt::format("cannot write {}: {} bytes is over the {}-byte limit", path,
                                      bytes.size(), kMaxFileBytes),
                          EFBIG);
        // Inside a batch nothing is written yet, so a disk error shows up in CommitBatch and not
        // here. A second write of the same path replaces the bytes but keeps its first place in
        // order_.
        if (depth_ > 0) {
            auto [it, inserted] = held_.insert_or_assign(key, bytes);
            if (inserted) order_.push_back(key);
            return;
        }
        // Alone: a write of its own, kept unsaved when it fails.
        std::vector<std::string> order{key};
        std::map<std::string, std::string> files{{key, bytes}};
        Land(order, files);
    }

    // Returns the new name, or an empty string when nothing was moved. A protected file stays
    // where it is.
    std::string MoveAside(const std::string& path, const std::string& stamp) final {
        std::string key = Normalize(path);
        if (protected_.count(key)) return "";
        std::string target = key + ".corrupt-" + stamp;
        // Takes the first free name, so an earlier copy is not overwritten: "p.json.corrupt-S",
        // then "p.json.corrupt-S-2", then "p.json.corrupt-S-3".
        for (int n = 2; FileExists(target) || DirectoryExists(target); ++n)
            target = fmt::format("{}.corrupt-{}-{}", key, stamp, n);
        for (auto* files : {&held_, &pending_}) {
            auto it = files->find(key);
            if (it == files->end()) continue;
            // Not on disk yet: the held bytes are what is being set aside.
            std::string bytes = std::move(it->second);
            files->erase(it);
            std::erase(order_, key);
            std::erase(pendingOrder_, key);
            try {
                WriteNow(target, bytes);
            } catch (const IoError& e) {
                Log::Error(e.what());
                return "";
            }
            return target;
        }
        if (!FileExistsNow(key)) return "";
        return RenameNow(key, target) ? target : "";
    }

    // Batches nest, and the outermost commit does the writing. After two BeginBatch calls depth_
    // is 2; the first CommitBatch lowers it to 1 and returns, the second lands everything held.
    void BeginBatch() final { ++depth_; }

    void CommitBatch() final {
        // A commit with no batch open does nothing, which keeps depth_ from going below zero.
        if (depth_ == 0) return;
        if (--depth_ > 0) return;
        // The batch is emptied before Land, which may throw: its files then live on in pending_,
        // and the next batch starts with nothing held. The clear() calls are there because the
        // content of a moved-from container is unspecified.
        auto held = std::move(held_);
        auto order = std::move(order_);
        held_.clear();
        order_.clear();
        // Nothing changed: the unsaved files wait for the next action rather than being tried every frame.
        if (order.empty()) return;
        Land(order, held);
    }

    // Tells of failed saves only; files held by an open batch are not counted as unsaved.
    bool HasUnsaved() const final { return !pending_.empty(); }
    std::vector<std::string> UnsavedFiles() const final { return pendingOrder_; }

    void RetryUnsaved() final {
        // While a batch is open the retry waits. That batch's commit takes the unsaved files
        // along, provided it holds at least one file of its own.
        if (pending_.empty() || depth_ > 0) return;
        std::vector<std::string> order;
        std::map<std::string, std::string> none;
        Land(order, none);
    }

    const std::optional<SaveFailure>& Failure() const final { return failure_; }

    void SetFailureHandler(std::function<void(const SaveFailure*)> handler) final {
        failureHandler_ = std::move(handler);
    }

    // The key stays protected for the life of the store, as nothing takes an entry out again. The
    // reason given here becomes part of the error Land throws.
    void Protect(const std::string& path, const std::string& why) final { protected_[Normalize(path)] = why; }

    const FileStats& Stats() const final { return stats_; }

    void SetFaultInjector(std::function<bool(WriteStage, const std::string&)> injector,
                          int errnoValue) final {
        injector_ = std::move(injector);
        injectedErrno_ = errnoValue;
    }

    void SetReadFaultInjector(std::function<int(const std::string&)> injector) final {
        readInjector_ = std::move(injector);
    }

    // Does nothing for a store that leaves no temporary files or journal behind; DiskFileStore
    // overrides it.
    void Recover(const std::string&) override {}

  protected:
    // Lands a batch's files all together or leaves every one of them as it was (then throws IoError).
    // This form, for stores without a journal, puts back what it had written when a later file fails.
    virtual void CommitHeld(const std::vector<std::string>& order,
                            const std::map<std::string, std::string>& held) {
        // The old content of each file, in write order. nullopt marks a file that did not exist,
        // so undoing it means removing it.
        std::vector<std::pair<std::string, std::optional<std::string>>> before;
        try {
            for (const auto& p : order) {
                // Noted before the write, so when WriteNow throws, the last entry is the file that
                // failed.
                before.emplace_back(p, FileExistsNow(p) ? ReadNow(p, nullptr, nullptr) : std::nullopt);
                WriteNow(p, held.at(p));
            }
        } catch (const IoError&) {
            // The injector is taken out during the undo, otherwise an injected fault could also
            // hit the writes that restore the old content. It goes back in before the rethrow.
            auto injector = std::move(injector_);
            injector_ = nullptr;
            before.pop_back();  // the failed one never landed
            for (auto it = before.rbegin(); it != before.rend(); ++it) {
                try {
                    if (it->second)
                        WriteNow(it->first, *it->second);
                    else
                        RemoveNow(it->first);
                } catch (const IoError& e) {
                    // A file that cannot be put back is logged and the loop goes on with the
                    // others; the caller still gets the failure that started the undo.
                    Log::Error(e.what());
                }
            }
            injector_ = std::move(injector);
            throw;
        }
    }

    // The calls ending in Now are what each store supplies. They act on the store's own files at
    // once and know nothing of held or unsaved ones, so the public methods above must look at
    // held_ and pending_ first.
    virtual bool FileExistsNow(const std::string& key) const = 0;
    virtual bool DirectoryExistsNow(const std::string& key) const = 0;
    virtual void RemoveNow(const std::string& key) = 0;
    virtual std::optional<std::string> ReadNow(const std::string& key, std::string* error,
                                               int* err) const = 0;
    virtual void WriteNow(const std::string& key, const std::string& bytes) = 0;
    virtual bool RenameNow(const std::string& from, const std::string& to) = 0;

    bool Inject(WriteStage stage, const std::string& path) const {
        return injector_ && injector_(stage, path);
    }
    // The failure an injected stage reports.
    IoError Injected(const std::string& key, const char* what) const {
        return IoError(fmt::format("cannot write {}: injected failure {}{}", key, what,
                                   injectedErrno_ ? ": " + ErrnoText(injectedErrno_) : std::string()),
                       injectedErrno_);
    }

    // Counted by the stores as they work: a file and its bytes once it has landed, a failed save
    // once per failed Land.
    FileStats stats_;

  private:
    // The map and its order list must hold the same keys. Land and CommitHeld look up the listed
    // keys with at(), which throws something other than IoError when one is missing.
    static void DropBelow(std::map<std::string, std::string>& files, std::vector<std::string>& order,
                          const std::string& key) {
        for (auto it = files.begin(); it != files.end();) {
            if (IsBelow(it->first, key)) {
                std::erase(order, it->first);
                it = files.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The unsaved files go first, then the new ones (a newer copy of an unsaved file replaces it).
    void Land(const std::vector<std::string>& order, const std::map<std::string, std::string>& files) {
        // With a and b unsaved and a new batch of b and c, `all` becomes a, b, c, and b carries
        // the new bytes. CommitBatch, RetryUnsaved and a write outside a batch all come through
        // here.
        std::vector<std::string> all;
        std::map<std::string, std::string> bytes = pending_;
        for (const auto& k : pendingOrder_)
            if (!files.count(k)) all.push_back(k);
        for (const auto& k : order) {
            all.push_back(k);
            bytes[k] = files.at(k);
        }
        try {
            // Checked before anything is written. One protected file holds the whole set back,
            // because the set lands together or not at all.
            for (const auto& k : all)
                if (auto it = protected_.find(k); it != protected_.end())
                    throw IoError(fmt::format("not saved over {}: {}", k, it->second), EACCES);
            CommitHeld(all, bytes);
        } catch (const IoError& e) {
            // The whole failed set, old and new, becomes the unsaved set, so ReadFile still gives
            // the newest bytes and the next Land tries them all again. It is stored before
            // NoteFailure, so a handler that asks for UnsavedFiles sees the current list.
            pending_ = std::move(bytes);
            pendingOrder_ = std::move(all);
            NoteFailure(e);
            throw;
        }
        pending_.clear();
        pendingOrder_.clear();
        NoteLanded();
    }

    void NoteFailure(const IoError& e) {
        ++stats_.failedSaves;
        // Only a different errno is news. On a disk that stays full, every retry fails with
        // ENOSPC: the first is logged as an error and reaches the handler, the repeats give a
        // debug line, and failure_ keeps the first text.
        const bool fresh = !failure_ || failure_->err != e.err;
        if (!fresh) {
            Log::Debug(e.what());
            return;
        }
        failure_ = SaveFailure{e.what(), e.err};
        Log::ErrorF("The game could not be saved: {}", e.what());
        if (failureHandler_) failureHandler_(&*failure_);
    }

    // Speaks up only when a failure was noted earlier and nothing is left unsaved. The null
    // pointer tells the handler that the failure is over.
    void NoteLanded() {
        if (!failure_ || !pending_.empty()) return;
        failure_.reset();
        Log::Info("Every unsaved file has been saved");
        if (failureHandler_) failureHandler_(nullptr);
    }

    // Number of nested batches open now; at 0 a write lands at once.
    int depth_ = 0;
    // held_ and order_ are the open batch, pending_ and pendingOrder_ the files whose save failed.
    // The maps give the bytes by key; the lists keep the write order, which a map sorted by key
    // would lose.
    std::map<std::string, std::string> held_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> pending_;
    std::vector<std::string> pendingOrder_;
    std::map<std::string, std::string> protected_;
    // Stays set from the first failure until no unsaved file is left, whether saved or removed.
    std::optional<SaveFailure> failure_;
    std::function<void(const SaveFailure*)> failureHandler_;
    std::function<bool(WriteStage, const std::string&)> injector_;
    int injectedErrno_ = 0;
    std::function<int(const std::string&)> readInjector_;
};

// ---- disk ----

std::atomic<std::uint64_t> gTempCounter{0};

// Closes the descriptor on every way out of a scope, a thrown error included. Release gives it up
// to a caller that wants to check the result of close.
class FdCloser {
  public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

  private:
    int fd_;
};

// Recover knows a journal by this exact name. The journal's own temporary file has ".tmp-" added,
// so one that was never renamed counts as a leftover and its batch is not finished.
constexpr const char* kJournalName = ".commit-journal";

// The deepest folder holding every path.
std::string CommonFolder(const std::vector<std::string>& paths) {
    // Starts at the first file's folder and climbs until each path lies below it: "s/a/x" and
    // "s/b/y" give "s". Bare file names have no parent folder and give ".".
    fs::path common = fs::path(paths.front()).parent_path();
    for (const auto& p : paths) {
        while (!common.empty() && !IsBelow(p, common.string())) common = common.parent_path();
    }
    return common.empty() ? std::string(".") : common.string();
}

// A save file is replaced by a rename and not written in place: the new bytes first go to a synced
// temporary file, so a crash in mid-write leaves the target alone. A single file goes through
// WriteNow, several through CommitHeld with its journal.
class DiskFileStore final : public BatchingStore {
    // A synced temporary file beside `key` holding `bytes`; the caller renames it into place.
    std::string StageTemp(const std::string& key, const std::string& bytes) {
        const fs::path target(key);
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec)
            throw IoError(fmt::format("cannot write {}: cannot create its folder: {}", key, ec.message()),
                          ec.value());
        // Beside the target, so the rename stays within one folder and is atomic. Process id and
        // counter keep names apart, as in "p.json.tmp-812-5", and O_EXCL refuses to open a file
        // that already exists.
        const std::string temp = fmt::format("{}.tmp-{}-{}", key, ::getpid(), ++gTempCounter);
        // Takes the errno as a value, because the unlink inside may change it. Both helpers remove
        // the temporary file before they throw.
        auto failWith = [&](int err) {
            ::unlink(temp.c_str());
            throw IoError(fmt::format("cannot write {}: {}", key, ErrnoText(err)), err);
        };
        auto failInjected = [&](const char* what) {
            ::unlink(temp.c_str());
            throw Injected(key, what);
        };
        if (Inject(WriteStage::OpenTemp, key)) failInjected("opening the temporary file");
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) failWith(errno);
        FdCloser closer(fd);
        const bool injectWrite = Inject(WriteStage::WriteTemp, key);
        // An injected write fault stops halfway, at 500 of 1000 bytes, to imitate a disk that
        // fails in the middle of a file.
        const size_t limit = injectWrite ? bytes.size() / 2 : bytes.size();
        size_t done = 0;
        while (done < limit) {
            // write may take fewer bytes than asked or be interrupted by a signal, so the loop
            // carries on from `done` until all are out.
            ssize_t n = ::write(fd, bytes.data() + done, limit - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                failWith(errno);
            }
            done += static_cast<size_t>(n);
        }
        if (injectWrite) failInjected("writing the temporary file");
        if (Inject(WriteStage::SyncTemp, key)) failInjected("syncing the temporary file");
        // The content has to be on disk before the rename; otherwise a power loss could leave the
        // final name on an empty or partial file.
        if (::fsync(fd) != 0) failWith(errno);
        ++stats_.fsyncs;
        // Closed by hand because close can still report a write error. Release comes first, so
        // FdCloser does not close the same descriptor number again.
        if (::close(closer.Release()) != 0) failWith(errno);
        return temp;
    }

    // 0 when the folder's entries are on disk, else the errno.
    int SyncFolder(const std::string& folder) {
        // A rename changes the folder, not the file, so it is sure to survive a power loss only
        // once the folder itself is synced.
        int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) return errno;
        int err = 0;
        if (::fsync(dfd) == 0)
            ++stats_.fsyncs;
        else
            err = errno;
        ::close(dfd);
        return err;
    }

    // The journal itself lands atomically: synced temporary file, rename, synced folder.
    void WriteJournal(const std::string& journal, const std::string& text) {
        // StageTemp asks the fault injector and counts its fsync for the journal too, so a test
        // sees the journal's path among the files of a batch.
        const std::string temp = StageTemp(journal, text);
        if (::rename(temp.c_str(), journal.c_str()) != 0) {
            int err = errno;
            ::unlink(temp.c_str());
            throw IoError(fmt::format("cannot write {}: {}", journal, ErrnoText(err)), err);
        }
        // The renames must not start before the journal is durable, so a failed sync takes the
        // journal away again and the batch fails.
        if (int err = SyncFolder(fs::path(journal).parent_path().string())) {
            ::unlink(journal.c_str());
            throw IoError(fmt::format("cannot write {}: syncing the folder: {}", journal, ErrnoText(err)),
                          err);
        }
    }

  public:
    void CreateDirectories(const std::string& path) override {
        // Acts on the disk at once, batch or not. A folder that already exists is no error.
        std::error_code ec;
        fs::create_directories(Normalize(path), ec);
        if (ec) throw IoError(fmt::format("cannot create folder {}: {}", path, ec.message()), ec.value());
    }

  protected:
    bool FileExistsNow(const std::string& key) const override {
        // With an error code the check does not throw: a path that cannot be examined counts as
        // absent.
        std::error_code ec;
        return fs::is_regular_file(key, ec);
    }

    bool DirectoryExistsNow(const std::string& key) const override {
        std::error_code ec;
        return fs::is_directory(key, ec);
    }

    void RemoveNow(const std::string& key) override {
        std::error_code ec;
        fs::remove_all(key, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            throw IoError(fmt::format("cannot remove {}: {}", key, ec.message()), ec.value());
    }

    std::optional<std::string> ReadNow(const std::string& key, std::string* error, int* err) const override {
        // `e` stays 0 when the file itself is the trouble (not regular, too large) and carries the
        // errno when the system refused, so a caller can tell the two apart.
        auto fail = [&](const std::string& why, int e = 0) -> std::optional<std::string> {
            if (error) *error = fmt::format("{}: {}", key, why);
            if (err) *err = e;
            return std::nullopt;
        };
        // O_NONBLOCK keeps the open of a FIFO that has no writer from waiting, so the fstat check
        // below gets its turn.
        int fd = ::open(key.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return fail(errno == ENOENT ? "no such file" : ErrnoText(errno), errno);
        FdCloser closer(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) return fail(ErrnoText(errno), errno);
        // Checked on the open descriptor, so a FIFO or device never blocks the read.
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        // The limit is checked against the reported size first, which spares reading a huge file,
        // and again in the loop, since the file can grow meanwhile.
        if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes)
            return fail(fmt::format("{} bytes is over the {}-byte limit", st.st_size, kMaxFileBytes));
        std::string bytes;
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(ErrnoText(errno), errno);
            }
            if (n == 0) break;
            bytes.append(buf, static_cast<size_t>(n));
            if (bytes.size() > kMaxFileBytes) return fail("grew over the size limit while being read");
        }
        return bytes;
    }

    // Temporary file, fsync, rename over the old one, fsync the folder. Any failure leaves the old file.
    void WriteNow(const std::string& key, const std::string& bytes) override {
        const fs::path target(key);
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        const std::string temp = StageTemp(key, bytes);

        // A hard link keeps the old content reachable until the folder is synced, so a late failure can
        // put it back.
        const bool hadOld = FileExistsNow(key);
        // The ".old-" mark lets Recover clear this link away if the process ends before the unlink
        // further down.
        const std::string keep = fmt::format("{}.old-{}-{}", key, ::getpid(), gTempCounter.load());
        const bool kept = hadOld && ::link(key.c_str(), keep.c_str()) == 0;

        const bool injectRename = Inject(WriteStage::Rename, key);
        if (injectRename || ::rename(temp.c_str(), key.c_str()) != 0) {
            // Saved at once, because the unlink calls that follow may overwrite errno.
            int err = errno;
            if (kept) ::unlink(keep.c_str());
            ::unlink(temp.c_str());
            if (injectRename) throw Injected(key, "renaming");
            throw IoError(fmt::format("cannot write {}: {}", key, ErrnoText(err)), err);
        }

        const bool injectSync = Inject(WriteStage::SyncDir, key);
        // The injected fault replaces the sync after a real rename, so a test reaches the
        // restoring branch with the new file already in place.
        const int err = injectSync ? 0 : SyncFolder(dir.string());
        if (injectSync || err) {
            // Put the old state back: the caller is told the write failed, so the file must say so too.
            if (kept)
                ::rename(keep.c_str(), key.c_str());
            else if (!hadOld)
                ::unlink(key.c_str());
            if (injectSync) throw Injected(key, "syncing the folder");
            throw IoError(fmt::format("cannot write {}: syncing the folder: {}", key, ErrnoText(err)), err);
        }
        // The old content is given up only now, with the folder synced. The counters follow for
        // the same reason: they count files that landed.
        if (kept) ::unlink(keep.c_str());
        ++stats_.filesWritten;
        stats_.bytesWritten += bytes.size();
    }

    // Several files: every temporary file written and synced, then a journal naming them, then the renames.
    // A crash before the journal leaves the old files (Recover removes the temporaries); after it, Recover
    // finishes the renames. A failure at any stage puts every file back as it was, so the folder never
    // mixes files of two different actions.
    void CommitHeld(const std::vector<std::string>& order,
                    const std::map<std::string, std::string>& held) override {
        // A single rename is atomic by itself, so one file needs no journal.
        if (order.size() < 2) {
            for (const auto& key : order) WriteNow(key, held.at(key));
            return;
        }
        std::vector<std::pair<std::string, std::string>> staged;  // temporary file, target
        auto dropStaged = [&] {
            for (const auto& entry : staged) ::unlink(entry.first.c_str());
        };
        try {
            // Every file is staged before any target is touched. A full disk therefore shows up
            // here, where deleting the temporary files is enough to undo the batch.
            for (const auto& key : order) staged.emplace_back(StageTemp(key, held.at(key)), key);
        } catch (const IoError&) {
            dropStaged();
            throw;
        }
        const std::string journal = CommonFolder(order) + "/" + kJournalName;
        try {
            // Must come after the staging: the journal tells Recover that each temporary file it
            // names is complete and may be renamed.
            WriteJournal(journal, JournalText(staged));
        } catch (const IoError&) {
            dropStaged();
            throw;
        }

        // Hard links keep each old file reachable until the batch has landed, so a late failure can put
        // the old set back.
        struct Landed {
            std::string key, keep;
            bool hadOld = false, kept = false;
        };
        // Only files whose rename succeeded, which is exactly the set the undo below has to turn
        // back.
        std::vector<Landed> landed;
        std::set<std::string> folders;
        std::optional<IoError> failure;
        for (std::size_t i = 0; i < staged.size() && !failure; ++i) {
            const auto& [temp, key] = staged[i];
            Landed l{key, fmt::format("{}.old-{}-{}", key, ::getpid(), ++gTempCounter)};
            l.hadOld = FileExistsNow(key);
            l.kept = l.hadOld && ::link(key.c_str(), l.keep.c_str()) == 0;
            // Without the link a later failure could not bring this file's old content back, so
            // the batch stops before renaming it.
            if (l.hadOld && !l.kept) {
                failure = IoError(
                    fmt::format("cannot write {}: cannot keep the old file: {}", key, ErrnoText(errno)),
                    errno);
                break;
            }
            if (Inject(WriteStage::Rename, key)) {
                failure = Injected(key, "renaming");
            } else if (::rename(temp.c_str(), key.c_str()) != 0) {
                failure = IoError(fmt::format("cannot write {}: {}", key, ErrnoText(errno)), errno);
            }
            if (failure) {
                // This file was not renamed, so its target still holds the old content and just
                // the extra link has to go.
                if (l.kept) ::unlink(l.keep.c_str());
                break;
            }
            landed.push_back(l);
            folders.insert(fs::path(key).parent_path().string());
        }
        if (!failure) {
            // Each folder is synced once, however many files landed in it: three files in two
            // folders cost two syncs.
            for (const auto& folder : folders) {
                bool inject = false;
                // The injector works with file paths while the sync is per folder, so it is asked
                // for the folder's landed files, and a hit on any of them fails the folder.
                for (const auto& l : landed)
                    if (fs::path(l.key).parent_path().string() == folder &&
                        Inject(WriteStage::SyncDir, l.key))
                        inject = true;
                if (inject) {
                    failure = Injected(folder, "syncing the folder");
                    break;
                }
                if (int err = SyncFolder(folder)) {
                    failure = IoError(
                        fmt::format("cannot write {}: syncing the folder: {}", folder, ErrnoText(err)), err);
                    break;
                }
            }
        }
        if (failure) {
            // Back to the old set: the renamed files get their old content again (or go, when new), the
            // rest never moved; then the journal goes, so a later start does not finish this batch.
            for (auto it = landed.rbegin(); it != landed.rend(); ++it) {
                if (it->kept)
                    ::rename(it->keep.c_str(), it->key.c_str());
                else
                    ::unlink(it->key.c_str());
            }
            // Temporary files that were already renamed no longer exist; their unlink fails and is
            // ignored.
            dropStaged();
            ::unlink(journal.c_str());
            for (const auto& folder : folders) SyncFolder(folder);
            SyncFolder(fs::path(journal).parent_path().string());
            throw *failure;
        }
        // The journal goes last. If the process ends before that, Recover finds it, sees that the
        // temporary files it names are gone, renames nothing and clears away the links still left.
        for (const auto& l : landed)
            if (l.kept) ::unlink(l.keep.c_str());
        for (const auto& [temp, key] : staged) {
            ++stats_.filesWritten;
            stats_.bytesWritten += held.at(key).size();
        }
        ::unlink(journal.c_str());
        SyncFolder(fs::path(journal).parent_path().string());
    }

    // One line per file: temporary path, tab, target. Recover parses this same form, so the two
    // must change together.
    static std::string JournalText(const std::vector<std::pair<std::string, std::string>>& staged) {
        std::string text;
        for (const auto& [temp, key] : staged) text += temp + '\t' + key + '\n';
        return text;
    }

    // Takes every file with ".tmp-" or ".old-" in its name for a leftover, whichever process made
    // it. It must therefore not run while a commit is under way, and a save file must not carry
    // such a name.
    void Recover(const std::string& folder) override {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return;
        std::vector<fs::path> journals, leftovers;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            if (name == kJournalName)
                journals.push_back(it->path());
            else if (name.find(".tmp-") != std::string::npos || name.find(".old-") != std::string::npos)
                leftovers.push_back(it->path());
        }
        // Journals come first: the temporary files they name are on the leftovers list too and
        // would be deleted before they could be renamed.
        for (const auto& journal : journals) {
            auto text = ReadNow(journal.string(), nullptr, nullptr);
            std::size_t done = 0;
            if (text) {
                std::size_t start = 0;
                while (start < text->size()) {
                    std::size_t end = text->find('\n', start);
                    if (end == std::string::npos) break;  // a torn last line: that entry never counted
                    const std::string line = text->substr(start, end - start);
                    start = end + 1;
                    const std::size_t tab = line.find('\t');
                    if (tab == std::string::npos) continue;
                    const std::string temp = line.substr(0, tab), key = line.substr(tab + 1);
                    // A missing temporary file means that its rename was already done. Of three
                    // entries with one renamed before the crash, two are moved now and `done` is
                    // 2. A Recover that was itself cut short can thus simply run again.
                    if (FileExistsNow(temp) && ::rename(temp.c_str(), key.c_str()) == 0) ++done;
                }
            }
            Log::Error(
                fmt::format("finished an interrupted save: {} file(s) from {}", done, journal.string()));
            ::unlink(journal.c_str());
        }
        for (const auto& path : leftovers) {
            // The list was made before the renames above, so some of its files may have moved to
            // their targets since.
            if (fs::exists(path, ec)) fs::remove(path, ec);
        }
        if (!journals.empty() || !leftovers.empty()) SyncFolder(folder);
    }

    // Reports failure by its result and does not throw; MoveAside turns false into an empty name.
    bool RenameNow(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            Log::Error(fmt::format("cannot move {} aside to {}: {}", from, to, ErrnoText(errno)));
            return false;
        }
        return true;
    }
};

// ---- memory ----

class MemoryFileStore final : public BatchingStore {
  protected:
    bool FileExistsNow(const std::string& key) const override { return files_.count(key) > 0; }

    bool DirectoryExistsNow(const std::string& key) const override {
        if (dirs_.count(key)) return true;
        for (const auto& [p, bytes] : files_)
            if (p != key && IsBelow(p, key)) return true;
        return false;
    }

    void RemoveNow(const std::string& key) override {
        // IsBelow is also true for the key itself, so the same call removes a single file or a
        // whole folder.
        std::erase_if(files_, [&](const auto& e) { return IsBelow(e.first, key); });
        std::erase_if(dirs_, [&](const std::string& d) { return IsBelow(d, key); });
    }

    std::optional<std::string> ReadNow(const std::string& key, std::string* error, int* err) const override {
        auto it = files_.find(key);
        if (it == files_.end()) {
            // A folder gives EISDIR and a path that is not there ENOENT, so the caller can tell
            // them apart.
            const bool dir = DirectoryExistsNow(key);
            if (error) *error = fmt::format("{}: {}", key, dir ? "not a regular file" : "no such file");
            if (err) *err = dir ? EISDIR : ENOENT;
            return std::nullopt;
        }
        return it->second;
    }

    void WriteNow(const std::string& key, const std::string& bytes) override {
        // All stages are asked before anything changes, so a fault at any of them leaves the old
        // bytes in place.
        for (WriteStage s : {WriteStage::OpenTemp, WriteStage::WriteTemp, WriteStage::SyncTemp,
                             WriteStage::Rename, WriteStage::SyncDir})
            if (Inject(s, key)) throw Injected(key, "");
        if (dirs_.count(key)) throw IoError(fmt::format("cannot write {}: it is a folder", key), EISDIR);
        AddParents(key);
        files_[key] = bytes;
        ++stats_.filesWritten;
        stats_.bytesWritten += bytes.size();
    }

    bool RenameNow(const std::string& from, const std::string& to) override {
        // Moves the entry to its new key without copying the bytes. insert does not replace an
        // existing entry, so `to` must be free, which MoveAside has checked.
        auto node = files_.extract(from);
        if (node.empty()) return false;
        node.key() = to;
        files_.insert(std::move(node));
        return true;
    }

  public:
    void CreateDirectories(const std::string& path) override {
        std::string key = Normalize(path);
        // Keeps one path from being both a file and a folder; WriteNow makes the opposite check.
        if (files_.count(key))
            throw IoError(fmt::format("cannot create folder {}: a file is in the way", path), EEXIST);
        dirs_.insert(key);
        AddParents(key);
    }

  private:
    void AddParents(const std::string& key) {
        // Writing "a/b/c.json" adds "a/b" and "a". The walk stops at the root or when a relative
        // path has no parent left.
        for (fs::path p = fs::path(key).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            dirs_.insert(p.string());
    }

    std::map<std::string, std::string> files_;
    // Holds folders created directly and parents of written files, so a folder is still there
    // after its last file was removed.
    std::set<std::string> dirs_;
};

}  // namespace

std::unique_ptr<FileStore> MakeDiskFileStore() { return std::make_unique<DiskFileStore>(); }

std::unique_ptr<FileStore> MakeMemoryFileStore() { return std::make_unique<MemoryFileStore>(); }

// A destructor must not throw, least of all while another exception is on its way, so a failed
// commit ends here. Code that has to know the outcome calls Commit, which lets the error out.
FileBatch::~FileBatch() {
    if (!open_) return;
    try {
        store_.CommitBatch();
    } catch (const IoError& e) {
        // The store has logged it and keeps the files unsaved for the next try.
        Log::Debug(fmt::format("saving a batch of files failed: {}", e.what()));
    } catch (const std::exception& e) {
        Log::Error(fmt::format("saving a batch of files failed: {}", e.what()));
    }
}

void FileBatch::Commit() {
    if (!open_) return;
    // Cleared before the commit, which may throw. Otherwise the destructor would commit a second
    // time and could lower the depth_ of an enclosing batch.
    open_ = false;
    store_.CommitBatch();
}

}  // namespace ringcraft
