// The disk and memory file stores: batching shared, atomic writes with fault injection on disk.
#include "platform/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "platform/Log.h"

namespace ringcraft {

namespace fs = std::filesystem;

namespace {

// One spelling per path, so "a//b/" and "a/b" name the same entry.
std::string Normalize(const std::string& path) {
    std::string s = fs::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool IsBelow(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    if (folder == "/") return path.size() > 1 && path[0] == '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Shared by both stores: the batch of held writes and the bookkeeping around it.
class BatchingStore : public FileStore {
public:
    bool FileExists(const std::string& path) const final {
        std::string key = Normalize(path);
        return held_.count(key) || FileExistsNow(key);
    }

    bool DirectoryExists(const std::string& path) const final {
        std::string key = Normalize(path);
        for (const auto& [p, bytes] : held_)
            if (p != key && IsBelow(p, key)) return true;
        return DirectoryExistsNow(key);
    }

    void RemoveAll(const std::string& path) final {
        std::string key = Normalize(path);
        for (auto it = held_.begin(); it != held_.end();) {
            if (IsBelow(it->first, key)) {
                std::erase(order_, it->first);
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
        RemoveNow(key);
    }

    std::optional<std::string> ReadFile(const std::string& path, std::string* error) const final {
        std::string key = Normalize(path);
        if (auto it = held_.find(key); it != held_.end()) return it->second;
        return ReadNow(key, error);
    }

    void WriteFile(const std::string& path, const std::string& bytes) final {
        std::string key = Normalize(path);
        if (bytes.size() > kMaxFileBytes)
            throw IoError(fmt::format("cannot write {}: {} bytes is over the {}-byte limit", path, bytes.size(),
                                      kMaxFileBytes));
        if (depth_ > 0) {
            auto [it, inserted] = held_.insert_or_assign(key, bytes);
            if (inserted) order_.push_back(key);
            return;
        }
        WriteNow(key, bytes);
    }

    std::string MoveAside(const std::string& path, const std::string& stamp) final {
        std::string key = Normalize(path);
        std::string target = key + ".corrupt-" + stamp;
        for (int n = 2; FileExists(target) || DirectoryExists(target); ++n)
            target = fmt::format("{}.corrupt-{}-{}", key, stamp, n);
        if (auto it = held_.find(key); it != held_.end()) {
            // Not on disk yet: the held bytes are what is being set aside.
            std::string bytes = std::move(it->second);
            held_.erase(it);
            std::erase(order_, key);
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

    void BeginBatch() final { ++depth_; }

    void CommitBatch() final {
        if (depth_ == 0) return;
        if (--depth_ > 0) return;
        auto held = std::move(held_);
        auto order = std::move(order_);
        held_.clear();
        order_.clear();
        CommitHeld(order, held);
    }

    const FileStats& Stats() const final { return stats_; }

    void SetFaultInjector(std::function<bool(WriteStage, const std::string&)> injector) final {
        injector_ = std::move(injector);
    }

    void Recover(const std::string&) override {}

protected:
    // Writes a batch's files; each file on its own unless the store can do better.
    virtual void CommitHeld(const std::vector<std::string>& order, const std::map<std::string, std::string>& held) {
        std::optional<IoError> first;
        for (const auto& p : order) {
            try {
                WriteNow(p, held.at(p));
            } catch (const IoError& e) {
                if (!first) first = e;
                else Log::Error(e.what());
            }
        }
        if (first) throw *first;
    }

    virtual bool FileExistsNow(const std::string& key) const = 0;
    virtual bool DirectoryExistsNow(const std::string& key) const = 0;
    virtual void RemoveNow(const std::string& key) = 0;
    virtual std::optional<std::string> ReadNow(const std::string& key, std::string* error) const = 0;
    virtual void WriteNow(const std::string& key, const std::string& bytes) = 0;
    virtual bool RenameNow(const std::string& from, const std::string& to) = 0;

    bool Inject(WriteStage stage, const std::string& path) const { return injector_ && injector_(stage, path); }

    FileStats stats_;

private:
    int depth_ = 0;
    std::map<std::string, std::string> held_;
    std::vector<std::string> order_;
    std::function<bool(WriteStage, const std::string&)> injector_;
};

// ---- disk ----

std::atomic<std::uint64_t> gTempCounter{0};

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

constexpr const char* kJournalName = ".commit-journal";

// The deepest folder holding every path.
std::string CommonFolder(const std::vector<std::string>& paths) {
    fs::path common = fs::path(paths.front()).parent_path();
    for (const auto& p : paths) {
        while (!common.empty() && !IsBelow(p, common.string())) common = common.parent_path();
    }
    return common.empty() ? std::string(".") : common.string();
}

class DiskFileStore final : public BatchingStore {
    // A synced temporary file beside `key` holding `bytes`; the caller renames it into place.
    std::string StageTemp(const std::string& key, const std::string& bytes) {
        const fs::path target(key);
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) throw IoError(fmt::format("cannot write {}: cannot create its folder: {}", key, ec.message()));
        const std::string temp = fmt::format("{}.tmp-{}-{}", key, ::getpid(), ++gTempCounter);
        auto failWith = [&](const std::string& why) {
            ::unlink(temp.c_str());
            throw IoError(fmt::format("cannot write {}: {}", key, why));
        };
        if (Inject(WriteStage::OpenTemp, key)) failWith("injected failure opening the temporary file");
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) failWith(ErrnoText(errno));
        FdCloser closer(fd);
        const bool injectWrite = Inject(WriteStage::WriteTemp, key);
        const size_t limit = injectWrite ? bytes.size() / 2 : bytes.size();
        size_t done = 0;
        while (done < limit) {
            ssize_t n = ::write(fd, bytes.data() + done, limit - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                failWith(ErrnoText(errno));
            }
            done += static_cast<size_t>(n);
        }
        if (injectWrite) failWith("injected failure writing the temporary file");
        if (Inject(WriteStage::SyncTemp, key)) failWith("injected failure syncing the temporary file");
        if (::fsync(fd) != 0) failWith(ErrnoText(errno));
        ++stats_.fsyncs;
        if (::close(closer.Release()) != 0) failWith(ErrnoText(errno));
        return temp;
    }

    void SyncFolder(const std::string& folder) {
        int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) return;
        if (::fsync(dfd) == 0) ++stats_.fsyncs;
        ::close(dfd);
    }

    // The journal itself lands atomically: synced temporary file, rename, synced folder.
    void WriteJournal(const std::string& journal, const std::string& text) {
        const std::string temp = StageTemp(journal, text);
        if (::rename(temp.c_str(), journal.c_str()) != 0) {
            ::unlink(temp.c_str());
            throw IoError(fmt::format("cannot write {}: {}", journal, ErrnoText(errno)));
        }
        SyncFolder(fs::path(journal).parent_path().string());
    }

public:
    void CreateDirectories(const std::string& path) override {
        std::error_code ec;
        fs::create_directories(Normalize(path), ec);
        if (ec) throw IoError(fmt::format("cannot create folder {}: {}", path, ec.message()));
    }

protected:
    bool FileExistsNow(const std::string& key) const override {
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
            throw IoError(fmt::format("cannot remove {}: {}", key, ec.message()));
    }

    std::optional<std::string> ReadNow(const std::string& key, std::string* error) const override {
        auto fail = [&](const std::string& why) -> std::optional<std::string> {
            if (error) *error = fmt::format("{}: {}", key, why);
            return std::nullopt;
        };
        int fd = ::open(key.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return fail(errno == ENOENT ? "no such file" : ErrnoText(errno));
        FdCloser closer(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) return fail(ErrnoText(errno));
        // Checked on the open descriptor, so a FIFO or device never blocks the read.
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes)
            return fail(fmt::format("{} bytes is over the {}-byte limit", st.st_size, kMaxFileBytes));
        std::string bytes;
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(ErrnoText(errno));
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
        auto failWith = [&](const std::string& why) {
            ::unlink(temp.c_str());
            throw IoError(fmt::format("cannot write {}: {}", key, why));
        };

        // A hard link keeps the old content reachable until the folder is synced, so a late failure can
        // put it back.
        const bool hadOld = FileExistsNow(key);
        const std::string keep = fmt::format("{}.old-{}-{}", key, ::getpid(), gTempCounter.load());
        const bool kept = hadOld && ::link(key.c_str(), keep.c_str()) == 0;

        const bool injectRename = Inject(WriteStage::Rename, key);
        if (injectRename || ::rename(temp.c_str(), key.c_str()) != 0) {
            int err = errno;
            if (kept) ::unlink(keep.c_str());
            failWith(injectRename ? "injected failure renaming" : ErrnoText(err));
        }

        bool synced = !Inject(WriteStage::SyncDir, key);
        int err = 0;
        if (synced) {
            int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            synced = dfd >= 0 && ::fsync(dfd) == 0;
            if (!synced) err = errno;
            if (dfd >= 0) ::close(dfd);
            if (synced) ++stats_.fsyncs;
        }
        if (!synced) {
            // Put the old state back: the caller is told the write failed, so the file must say so too.
            if (kept) ::rename(keep.c_str(), key.c_str());
            else if (!hadOld) ::unlink(key.c_str());
            throw IoError(fmt::format("cannot write {}: {}", key,
                                      err ? "syncing the folder: " + ErrnoText(err) : "injected failure syncing the folder"));
        }
        if (kept) ::unlink(keep.c_str());
        ++stats_.filesWritten;
        stats_.bytesWritten += bytes.size();
    }

    // Several files: every temporary file written and synced, then a journal naming them, then the renames.
    // A crash before the journal leaves the old files (Recover removes the temporaries); after it, Recover
    // finishes the renames. Either way the folder never mixes files of two different actions.
    void CommitHeld(const std::vector<std::string>& order, const std::map<std::string, std::string>& held) override {
        if (order.size() < 2) {
            BatchingStore::CommitHeld(order, held);
            return;
        }
        std::optional<IoError> first;
        auto note = [&](const IoError& e) {
            if (!first) first = e;
            else Log::Error(e.what());
        };
        std::vector<std::pair<std::string, std::string>> staged;  // temporary file, target
        for (const auto& key : order) {
            try {
                staged.emplace_back(StageTemp(key, held.at(key)), key);
            } catch (const IoError& e) {
                note(e);
            }
        }
        std::string journalText;
        for (const auto& [temp, key] : staged) journalText += temp + '\t' + key + '\n';
        const std::string journal = CommonFolder(order) + "/" + kJournalName;
        try {
            WriteJournal(journal, journalText);
        } catch (const IoError& e) {
            for (const auto& entry : staged) ::unlink(entry.first.c_str());
            note(e);
            throw *first;
        }
        std::set<std::string> folders;
        for (const auto& [temp, key] : staged) {
            if (Inject(WriteStage::Rename, key) || ::rename(temp.c_str(), key.c_str()) != 0) {
                ::unlink(temp.c_str());
                note(IoError(fmt::format("cannot write {}: renaming failed", key)));
                continue;
            }
            folders.insert(fs::path(key).parent_path().string());
            ++stats_.filesWritten;
            stats_.bytesWritten += held.at(key).size();
        }
        for (const auto& folder : folders) SyncFolder(folder);
        ::unlink(journal.c_str());
        SyncFolder(fs::path(journal).parent_path().string());
        if (first) throw *first;
    }

    void Recover(const std::string& folder) override {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return;
        std::vector<fs::path> journals, leftovers;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            if (name == kJournalName) journals.push_back(it->path());
            else if (name.find(".tmp-") != std::string::npos || name.find(".old-") != std::string::npos)
                leftovers.push_back(it->path());
        }
        for (const auto& journal : journals) {
            auto text = ReadNow(journal.string(), nullptr);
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
                    if (FileExistsNow(temp) && ::rename(temp.c_str(), key.c_str()) == 0) ++done;
                }
            }
            Log::Error(fmt::format("finished an interrupted save: {} file(s) from {}", done, journal.string()));
            ::unlink(journal.c_str());
        }
        for (const auto& path : leftovers) {
            if (fs::exists(path, ec)) fs::remove(path, ec);
        }
        if (!journals.empty() || !leftovers.empty()) SyncFolder(folder);
    }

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
        std::erase_if(files_, [&](const auto& e) { return IsBelow(e.first, key); });
        std::erase_if(dirs_, [&](const std::string& d) { return IsBelow(d, key); });
    }

    std::optional<std::string> ReadNow(const std::string& key, std::string* error) const override {
        auto it = files_.find(key);
        if (it == files_.end()) {
            if (error) *error = fmt::format("{}: {}", key, DirectoryExistsNow(key) ? "not a regular file" : "no such file");
            return std::nullopt;
        }
        return it->second;
    }

    void WriteNow(const std::string& key, const std::string& bytes) override {
        for (WriteStage s : {WriteStage::OpenTemp, WriteStage::WriteTemp, WriteStage::SyncTemp, WriteStage::Rename,
                             WriteStage::SyncDir})
            if (Inject(s, key)) throw IoError(fmt::format("cannot write {}: injected failure", key));
        if (dirs_.count(key)) throw IoError(fmt::format("cannot write {}: it is a folder", key));
        AddParents(key);
        files_[key] = bytes;
        ++stats_.filesWritten;
        stats_.bytesWritten += bytes.size();
    }

    bool RenameNow(const std::string& from, const std::string& to) override {
        auto node = files_.extract(from);
        if (node.empty()) return false;
        node.key() = to;
        files_.insert(std::move(node));
        return true;
    }

public:
    void CreateDirectories(const std::string& path) override {
        std::string key = Normalize(path);
        if (files_.count(key)) throw IoError(fmt::format("cannot create folder {}: a file is in the way", path));
        dirs_.insert(key);
        AddParents(key);
    }

private:
    void AddParents(const std::string& key) {
        for (fs::path p = fs::path(key).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            dirs_.insert(p.string());
    }

    std::map<std::string, std::string> files_;
    std::set<std::string> dirs_;
};

}  // namespace

std::unique_ptr<FileStore> MakeDiskFileStore() { return std::make_unique<DiskFileStore>(); }

std::unique_ptr<FileStore> MakeMemoryFileStore() { return std::make_unique<MemoryFileStore>(); }

FileBatch::~FileBatch() {
    if (!open_) return;
    try {
        store_.CommitBatch();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("saving a batch of files failed: {}", e.what()));
    }
}

void FileBatch::Commit() {
    if (!open_) return;
    open_ = false;
    store_.CommitBatch();
}

}  // namespace ringcraft
