// Debug and error logs: fmt-formatted lines to stderr, an optional log file, and sinks such as the console.
#pragma once
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ringcraft {

enum class LogLevel { Debug, Error };

class Logger {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    Logger();
    ~Logger();

    void SetDebugEnabled(bool enabled) { debugEnabled_ = enabled; }
    bool DebugEnabled() const { return debugEnabled_; }
    void SetEchoToStderr(bool echo) { echo_ = echo; }
    // Appends lines to a file, rotated once it passes a size limit.
    void OpenFile(const std::string& path);
    int AddSink(Sink sink);
    void RemoveSink(int id);

    void Write(LogLevel level, std::string_view line);

    // The logger that Log:: writes to; registered by Game. Falls back to a stderr logger.
    static Logger& Current();
    static void SetCurrent(Logger* logger);

private:
    bool debugEnabled_ = true;
    bool echo_ = true;
    struct FileSink;
    FileSink* file_ = nullptr;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSink_ = 1;
};

namespace Log {
inline void Debug(std::string_view line) {
    auto& l = Logger::Current();
    if (l.DebugEnabled()) l.Write(LogLevel::Debug, line);
}
inline void Error(std::string_view line) { Logger::Current().Write(LogLevel::Error, line); }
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
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    Logger& logger_;
    int sink_;
    std::vector<std::string> lines_;
};

}  // namespace ringcraft
