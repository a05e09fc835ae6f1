// The one place through which every save file is read and written. Writes are atomic (temporary file,
// fsync, rename, fsync of the folder); a batch gathers the writes of one player action and lands them together.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace ringcraft {

struct IoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Steps of an atomic write, for failure injection in tests.
enum class WriteStage { OpenTemp, WriteTemp, SyncTemp, Rename, SyncDir };

struct FileStats {
    std::uint64_t filesWritten = 0;
    std::uint64_t bytesWritten = 0;
    std::uint64_t fsyncs = 0;
};

class FileStore {
public:
    virtual ~FileStore() = default;

    // Largest file that ReadFile accepts; larger files are refused as unreadable.
    static constexpr std::uint64_t kMaxFileBytes = 32ull * 1024 * 1024;

    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool DirectoryExists(const std::string& path) const = 0;
    virtual void CreateDirectories(const std::string& path) = 0;
    // Removes a file or a folder with its contents; a missing path does nothing.
    virtual void RemoveAll(const std::string& path) = 0;
    // The file's bytes, or nothing with a reason in *error (missing, unreadable, over the cap).
    virtual std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr) const = 0;
    // Replaces the file's content atomically, creating missing parent folders. Throws IoError; on failure
    // the old file is intact. Inside a batch the write is held until CommitBatch. Content over
    // kMaxFileBytes is refused (it could never be read back).
    virtual void WriteFile(const std::string& path, const std::string& bytes) = 0;
    // Renames a damaged file to "<path>.corrupt-<stamp>" (then "-2", "-3", ... when taken) and returns the
    // new path ("" when there is no such file or the rename fails).
    virtual std::string MoveAside(const std::string& path, const std::string& stamp) = 0;

    // Batches nest; the outermost CommitBatch writes every held file once, in the order first written.
    // On disk the files of one batch land together: all of them, or (after a crash) none until Recover
    // completes them. A failed file does not stop the others; the first failure is thrown after all were
    // tried.
    // A CommitBatch without a BeginBatch does nothing.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;

    virtual const FileStats& Stats() const = 0;

    // Finishes what a crash interrupted under `folder`: a batch whose journal was written is completed, and
    // temporary files of writes that never landed are removed. Called once at start, before any read.
    virtual void Recover(const std::string& folder) = 0;

    // Test hook: asked at each stage of every write; returning true makes that stage fail as a real failure
    // would (a write fails half-way, a rename is refused, ...). An empty function turns injection off.
    virtual void SetFaultInjector(std::function<bool(WriteStage, const std::string& path)> injector) = 0;
};

// Files on the real file system.
std::unique_ptr<FileStore> MakeDiskFileStore();
// Files held in memory (benchmarks compare the two).
std::unique_ptr<FileStore> MakeMemoryFileStore();

// RAII batch: everything written in its scope lands together when it ends. Commit() ends it early and
// throws IoError; the destructor cannot throw, so a failure there goes to the error log.
class FileBatch {
public:
    explicit FileBatch(FileStore& store) : store_(store) { store_.BeginBatch(); }
    ~FileBatch();
    void Commit();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

private:
    FileStore& store_;
    bool open_ = true;
};

}  // namespace ringcraft
