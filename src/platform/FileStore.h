// The one place through which every save file is read and written. Writes are atomic (temporary file,
// fsync, rename, fsync of the folder); a batch gathers the writes of one player action and lands them
// together.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ringcraft {

struct IoError : std::runtime_error {
    explicit IoError(const std::string& what, int errnoValue = 0)
        : std::runtime_error(what), err(errnoValue) {}
    int err = 0;  // the errno behind it (ENOSPC, EACCES, ...); 0 when there is none
};

// Why the game's files are not on disk as the game holds them.
struct SaveFailure {
    std::string message;  // the first failed write of this spell, with the system's reason
    int err = 0;          // its errno; 0 when unknown
};

// Steps of an atomic write, for failure injection in tests.
enum class WriteStage { OpenTemp, WriteTemp, SyncTemp, Rename, SyncDir };

struct FileStats {
    std::uint64_t filesWritten = 0;
    std::uint64_t bytesWritten = 0;
    std::uint64_t fsyncs = 0;
    std::uint64_t failedSaves = 0;  // writes and batches that did not land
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
    // The file's bytes, or nothing with a reason in *error (missing, unreadable, over the cap) and, when
    // the system refused the read, its errno in *err (0 for content reasons such as the size cap).
    virtual std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                                int* err = nullptr) const = 0;
    // Replaces the file's content atomically, creating missing parent folders. Throws IoError; on failure
    // the old file is intact. Inside a batch the write is held until CommitBatch. Content over
    // kMaxFileBytes is refused (it could never be read back).
    virtual void WriteFile(const std::string& path, const std::string& bytes) = 0;
    // Renames a damaged file to "<path>.corrupt-<stamp>" (then "-2", "-3", ... when taken) and returns the
    // new path ("" when there is no such file or the rename fails).
    virtual std::string MoveAside(const std::string& path, const std::string& stamp) = 0;

    // Batches nest; the outermost CommitBatch writes every held file once, in the order first written.
    // The files of one batch land together or not at all: a failure at any stage leaves every file of
    // the batch as it was and throws IoError; a crash leaves the old set or (after Recover) the new one.
    // A CommitBatch without a BeginBatch does nothing.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;

    // What did not land stays here, unsaved: reads see it, and the next batch that writes anything (or
    // RetryUnsaved) tries it again together with its own files.
    virtual bool HasUnsaved() const = 0;
    virtual std::vector<std::string> UnsavedFiles() const = 0;
    // Tries the unsaved files again now; throws IoError when they still do not land.
    virtual void RetryUnsaved() = 0;
    // Set while files are unsaved: why the first write of this spell failed.
    virtual const std::optional<SaveFailure>& Failure() const = 0;
    // Told when saving starts to fail (or fails for another reason) and, with null, once everything has
    // landed again; not on every retry.
    virtual void SetFailureHandler(std::function<void(const SaveFailure*)> handler) = 0;

    // A file that exists but could not be read is never written over: every batch holding it fails
    // with `why` until the game is restarted.
    virtual void Protect(const std::string& path, const std::string& why) = 0;

    virtual const FileStats& Stats() const = 0;

    // Finishes what a crash interrupted under `folder`: a batch whose journal was written is completed, and
    // temporary files of writes that never landed are removed. Called once at start, before any read.
    virtual void Recover(const std::string& folder) = 0;

    // Test hook: asked at each stage of every write; returning true makes that stage fail as a real failure
    // would (a write fails half-way, a rename is refused, ...). An empty function turns injection off.
    // `errnoValue` is the errno the injected failures report (0: none, EIO-like).
    virtual void SetFaultInjector(std::function<bool(WriteStage, const std::string& path)> injector,
                                  int errnoValue = 0) = 0;
    // Test hook for reads: a non-zero errno makes reading that path fail as the system would (EACCES, EIO).
    virtual void SetReadFaultInjector(std::function<int(const std::string& path)> injector) = 0;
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
