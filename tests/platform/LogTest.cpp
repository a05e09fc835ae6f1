// The logger: debug switch, sinks, the console, the current logger and the rotating file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LogDir {
    // The test name keeps tests apart, but the same name can come back on a later run.
    // current_test_info() is null when no test is running, so a LogDir can only be built inside a
    // test body.
    fs::path path = fs::temp_directory_path() /
                    ("ringcraft-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    LogDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~LogDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(LogTest, DebugSwitchSinksAndConsole) {
    Logger logger;
    logger.SetEchoToStderr(false);
    std::vector<std::pair<LogLevel, std::string>> seen;
    int sink =
        logger.AddSink([&](LogLevel l, std::string_view line) { seen.emplace_back(l, std::string(line)); });
    ConsoleLog console(logger);
    // The static Log calls below go to whichever logger is current, so this must come before them.
    Logger::SetCurrent(&logger);

    Log::Debug("one");
    Log::ErrorF("two {}", 2);
    logger.SetDebugEnabled(false);
    Log::DebugF("hidden {}", 3);
    // Writes straight to the logger to show that the switch acts in Write itself, not just in the
    // Log helpers.
    logger.Write(LogLevel::Debug, "hidden too");
    Log::Error("four");
    // From here only the console still listens, which is why "five" is in its lines but not in
    // seen.
    logger.RemoveSink(sink);
    Log::Error("five");

    EXPECT_EQ(seen, (std::vector<std::pair<LogLevel, std::string>>{
                        {LogLevel::Debug, "one"}, {LogLevel::Error, "two 2"}, {LogLevel::Error, "four"}}));
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"one", "two 2", "four", "five"}));
    Logger::SetCurrent(nullptr);
}

TEST(LogTest, CurrentFallsBackWhenNoneOrWhenTheRegisteredOneGoes) {
    // Taken while no logger is registered, so its address can be compared once the registered one
    // is gone.
    Logger& fallback = Logger::Current();
    EXPECT_EQ(Logger::Registered(), nullptr);
    {
        // Destroyed while still registered, with no SetCurrent(nullptr); the logger has to
        // unregister itself.
        Logger mine;
        Logger::SetCurrent(&mine);
        EXPECT_EQ(&Logger::Current(), &mine);
    }
    EXPECT_EQ(Logger::Registered(), nullptr);
    EXPECT_EQ(&Logger::Current(), &fallback);
}

TEST(LogTest, FileGetsPrefixedLinesAppendedAndRotates) {
    LogDir dir;
    auto file = dir.path / "ringcraft.log";
    { std::ofstream(file) << "[ERROR] from before\n"; }
    Logger logger;
    logger.SetEchoToStderr(false);
    ASSERT_TRUE(logger.OpenFile(file.string(), 100));
    logger.Write(LogLevel::Debug, "first");
    EXPECT_EQ(ReadAll(file), "[ERROR] from before\n[DEBUG] first\n");

    std::string line(42, 'x');
    logger.Write(LogLevel::Error, line);  // 20 + 14 + 51 = 85 bytes: still fits; 16 more would not
    logger.Write(LogLevel::Error, "rotated");
    EXPECT_EQ(ReadAll(file), "[ERROR] rotated\n");
    EXPECT_EQ(ReadAll(dir.path / "ringcraft.log.1"),
              "[ERROR] from before\n[DEBUG] first\n[ERROR] " + line + "\n");

    logger.Write(LogLevel::Error, std::string(200, 'y'));  // a long line goes to a fresh file whole
    logger.Write(LogLevel::Error, "next");
    EXPECT_EQ(ReadAll(file), "[ERROR] next\n");
    // The long line is 8 + 200 + 1 = 209 bytes. Writing "next" moved it to .1, replacing the file
    // that held "rotated".
    EXPECT_EQ(ReadAll(dir.path / "ringcraft.log.1").size(), 209u);

    // OpenFile does not create the missing parent folder; it returns false.
    EXPECT_FALSE(logger.OpenFile((dir.path / "missing" / "x.log").string()));
    logger.Write(LogLevel::Error, "no file now");  // must not crash
}

}  // namespace
}  // namespace ringcraft
