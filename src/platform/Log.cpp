// The logger: stderr echo, the rotating log file, sinks, the process-wide current logger and the console.
#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace ringcraft {

namespace {

// Sends each log line to stderr, an optional size-limited file and the registered callbacks. Write
// holds a recursive mutex for the whole pass, so a callback can log, add or remove callbacks on
// the same thread without deadlock. The process-wide logger is only a pointer held here without
// ownership: SetCurrent stores it, and Current uses a built-in logger while it is null.
std::atomic<Logger*> gCurrent{nullptr};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[DEBUG] ";
        case LogLevel::Info:
            return "[INFO] ";
        default:
            return "[ERROR] ";
    }
}

}  // namespace

struct Logger::FileSink {
    std::string path;
    std::uint64_t maxBytes = kRotateBytes;
    std::FILE* file = nullptr;
    std::uint64_t size = 0;

    bool Open() {
        file = std::fopen(path.c_str(), "ab");
        if (!file) return false;
        std::error_code ec;
        auto existing = std::filesystem::file_size(path, ec);
        size = ec ? 0 : existing;
        return true;
    }
    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    // The file is closed before the rename and opened again afterwards, since Open appends to
    // whatever is at the path and takes its size from there. If that open fails, file stays null
    // and later writes do nothing.
    void Rotate() {
        Close();
        std::error_code ec;
        std::filesystem::rename(path, path + ".1", ec);  // replaces the older rotation
        if (ec) std::filesystem::remove(path, ec);       // never let the file grow without bound
        Open();
    }
    void Write(std::string_view text) {
        if (!file) return;
        // An empty file takes a line of any length, so one longer than maxBytes cannot cause
        // endless rotation. With maxBytes 100 and size 95, a 5-byte text still fits and a 6-byte
        // one rotates first.
        if (size > 0 && size + text.size() > maxBytes) {
            Rotate();
            if (!file) return;
        }
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);  // the log must survive a crash
        size += text.size();
    }
};

Logger::Logger() = default;

Logger::~Logger() {
    Logger* self = this;
    // Clears the registration only if it still points at this logger, so destroying an
    // unregistered one leaves the current one in place.
    gCurrent.compare_exchange_strong(self, nullptr);
    CloseFile();
}

bool Logger::OpenFile(const std::string& path, std::uint64_t maxBytes) {
    std::lock_guard lock(mutex_);
    // Takes the mutex a second time, which the recursive type permits. The earlier file is closed
    // even if the new one then fails to open.
    CloseFile();
    auto* f = new FileSink;
    f->path = path;
    f->maxBytes = maxBytes;
    if (!f->Open()) {
        delete f;
        std::fprintf(stderr, "[ERROR] Cannot open log file %s\n", path.c_str());
        return false;
    }
    file_ = f;
    return true;
}

void Logger::CloseFile() {
    std::lock_guard lock(mutex_);
    if (!file_) return;
    file_->Close();
    delete file_;
    file_ = nullptr;
}

int Logger::AddSink(Sink sink) {
    std::lock_guard lock(mutex_);
    int id = nextSink_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Logger::RemoveSink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Logger::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Debug && !debugEnabled_) return;
    std::lock_guard lock(mutex_);
    if (echo_ || file_) {
        std::string text = Prefix(level);
        text.append(line);
        text.push_back('\n');
        if (echo_) std::fwrite(text.data(), 1, text.size(), stderr);
        if (file_) file_->Write(text);
    }
    // A sink may add or remove sinks.
    auto sinks = sinks_;
    for (auto& [id, sink] : sinks) {
        if (sink) sink(level, line);
    }
}

Logger& Logger::Current() {
    if (Logger* l = gCurrent.load()) return *l;
    static Logger fallback;
    return fallback;
}

void Logger::SetCurrent(Logger* logger) { gCurrent.store(logger); }

Logger* Logger::Registered() { return gCurrent.load(); }

ConsoleLog::ConsoleLog(Logger& logger) : logger_(logger) {
    // The callback captures this, so the logger must outlive the console, whose destructor removes
    // it.
    sink_ = logger_.AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

ConsoleLog::~ConsoleLog() { logger_.RemoveSink(sink_); }

void Log::Fatal(std::string_view line) {
    Logger& logger = Logger::Current();
    logger.Write(LogLevel::Error, line);
    // Write has already echoed the line when echo is on; printing here only otherwise puts it on
    // stderr once.
    if (!logger.EchoesToStderr())
        std::fprintf(stderr, "[ERROR] %.*s\n", static_cast<int>(line.size()), line.data());
    std::abort();
}

}  // namespace ringcraft
