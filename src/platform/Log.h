// Debug and error logs: fmt-formatted lines to stderr, an optional log file, and sinks such as the console.
#pragma once
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ringcraft {

// Info is for what is normal yet worth a line (a start without a cloud, the player state loaded); it is
// always written, below error level, so a check for errors sees only real failures.
enum class LogLevel { Debug, Info, Error };

class Logger {
  public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    Logger();
    ~Logger();

    void SetDebugEnabled(bool enabled) { debugEnabled_ = enabled; }
    bool DebugEnabled() const { return debugEnabled_; }
    void SetEchoToStderr(bool echo) { echo_ = echo; }
    bool EchoesToStderr() const { return echo_; }
    static constexpr std::uint64_t kRotateBytes = 1024 * 1024;
    // Appends lines to a file; once it passes maxBytes it is renamed to "<path>.1" (replacing the older
    // one) and a fresh file begins. Returns false (and logs to stderr) when the file cannot be opened.
    bool OpenFile(const std::string& path, std::uint64_t maxBytes = kRotateBytes);
    void CloseFile();
    int AddSink(Sink sink);
    void RemoveSink(int id);

    // Stderr and the file get "[DEBUG] line" / "[INFO] line" / "[ERROR] line"; sinks get the bare line. Debug
    // lines are dropped while the debug switch is off. Lines are written under a lock; sinks run on the
    // caller's thread.
    void Write(LogLevel level, std::string_view line);

    // The logger that Log:: writes to; registered by Game. Falls back to a stderr logger. A logger that
    // is destroyed while registered unregisters itself.
    static Logger& Current();
    static void SetCurrent(Logger* logger);
    // The registered logger, or null when the fallback is in use.
    static Logger* Registered();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

  private:
    bool debugEnabled_ = true;
    bool echo_ = true;
    struct FileSink;
    FileSink* file_ = nullptr;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSink_ = 1;
    std::recursive_mutex mutex_;  // a sink may log again
};

namespace Log {
inline void Debug(std::string_view line) {
    auto& l = Logger::Current();
    if (l.DebugEnabled()) l.Write(LogLevel::Debug, line);
}
inline void Info(std::string_view line) { Logger::Current().Write(LogLevel::Info, line); }
inline void Error(std::string_view line) { Logger::Current().Write(LogLevel::Error, line); }
// The game was put together wrongly (a part asked for one that was never built): the line goes to the log
// and to stderr, and the program stops, rather than the part doing nothing in silence.
[[noreturn]] void Fatal(std::string_view line);
template <typename... A>
void InfoF(fmt::format_string<A...> f, A&&... a) {
    Logger::Current().Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void DebugF(fmt::format_string<A...> f, A&&... a) {
    auto& l = Logger::Current();
    if (l.DebugEnabled()) l.Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void ErrorF(fmt::format_string<A...> f, A&&... a) {
    Logger::Current().Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}
}  // namespace Log

// The in-game console: keeps every log line it has seen.
class ConsoleLog {
  public:
    explicit ConsoleLog(Logger& logger);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    Logger& logger_;
    int sink_;
    std::vector<std::string> lines_;
};

}  // namespace ringcraft
