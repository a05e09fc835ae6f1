// Start-up and fight benchmarks: the content loaded and the game database built, a saved game loaded, and
// one fight night from its announcement to the review with persistence on a real folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cli/Autoplay.h"
#include "cli/CliDriver.h"
#include "cli/Options.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/FileStore.h"
#include "platform/Log.h"

using namespace ringcraft;

namespace {

// Times game start-up on an empty folder and on one with sixty days of play, and a whole fight
// night on real files. Both start-up benchmarks put a StartUpClock around the life of a Game. The
// clocks fill the map behind StartUps, which main reads after the run to print a verdict and
// choose the exit code. The fight night reports only through the library's time and counters, so
// it has no say in that code.
std::string MakeTempDir(const std::string& tag) {
    std::random_device rd;
    auto dir =
        std::filesystem::temp_directory_path() / ("ringcraft-bench-" + tag + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Seed and starting time are constants, so each game built here begins from the same moment with
// the same seed. The clock text must parse, because the result is dereferenced unchecked.
Platform BenchPlatform(const std::string& dataDir, bool memoryFiles) {
    PlatformOptions o;
    o.dataDir = dataDir;
    o.contentDir =
        std::string(RINGCRAFT_CONTENT_DIR);  // assigning the literal trips a false -Wrestrict at -O3
    o.seed = 7;
    o.manualClock = true;
    o.manualClockUtc = *ParseClockArgument("2027-01-04T10:00:00", 0);
    o.memoryFiles = memoryFiles;
    o.logToFile = false;
    Platform p = MakePlatform(o);
    p.logger->SetEchoToStderr(false);
    return p;
}

constexpr double kStartUpTargetMs = 100;

// Every timed start-up, by benchmark, for the verdict printed after the run.
std::map<std::string, std::vector<double>>& StartUps() {
    static std::map<std::string, std::vector<double>> times;
    return times;
}

// Records its sample in the destructor. Declared before the Game in the same scope, it is
// destroyed after it, so the sample includes the game's take-down.
class StartUpClock {
  public:
    explicit StartUpClock(const char* name) : name_(name), t0_(std::chrono::steady_clock::now()) {}
    ~StartUpClock() {
        StartUps()[name_].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count());
    }

  private:
    // Only the pointer is kept, so the text must outlive the clock; both callers pass string
    // literals.
    const char* name_;
    std::chrono::steady_clock::time_point t0_;
};

// Stays 0 until PlayedFolder has played its game.
int& PlayedFights() {
    static int fights = 0;
    return fights;
}

// A data folder holding a game the built-in player has played for `days` days (made once per run).
// The folder goes when the program ends.
struct RemovedAtExit {
    std::string dir;
    // Runs during static destruction, so it uses the error-code overload rather than the one that
    // throws on a failed removal.
    ~RemovedAtExit() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// The library may call a benchmark function several times while it settles on an iteration count,
// so the folder is kept in a static. Only the first call plays; later calls return the same folder
// whatever `days` they pass.
const std::string& PlayedFolder(int days) {
    static RemovedAtExit played;
    std::string& dir = played.dir;
    if (dir.empty()) {
        dir = MakeTempDir("played");
        GameHost host(BenchPlatform(dir, false));
        AutoplayOptions options;
        options.days = days;
        Autoplayer(host, options).Run();
        // Read before Quit, while the game that owns the player data is still running.
        PlayedFights() = static_cast<int>(GameHandler::Instance()->PlayerData().PastFights().size());
        host.game().Quit();
    }
    return dir;
}

void BM_StartUpEmptyFolder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = MakeTempDir("start");
        state.ResumeTiming();
        {
            // The inner braces end the game, then the clock, before the folder is removed, which
            // keeps the removal out of the sample.
            StartUpClock clock("start-up, empty folder (content and database)");
            Game game(BenchPlatform(dir, true), GameStart::Direct);
            benchmark::DoNotOptimize(game.ok());
        }
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpEmptyFolder)->Unit(benchmark::kMillisecond);

void BM_StartUpSixtyDayGame(benchmark::State& state) {
    // Fetched ahead of the loop so that the sixty days of play are not timed.
    const std::string& dir = PlayedFolder(60);
    for (auto _ : state) {
        // Direct: the saves are read in the constructor, as they are once the start screen's splash ends.
        StartUpClock clock("start-up, 60-day game (and its saves)");
        Game game(BenchPlatform(dir, false), GameStart::Direct);
        benchmark::DoNotOptimize(game.ok());
    }
    state.counters["pastFights"] = static_cast<double>(PlayedFights());
}
BENCHMARK(BM_StartUpSixtyDayGame)->Unit(benchmark::kMillisecond);

// A booked main event, fought from its announcement to the review, on a real folder.
void BM_OneFightNight(benchmark::State& state) {
    double files = 0, bytes = 0, fsyncs = 0, booked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = MakeTempDir("fight");
        auto game = std::make_unique<Game>(BenchPlatform(dir, false), GameStart::Direct);
        game->prefs().SetInt("Tutorial_Step", 13);
        game->bank().Transaction(BankTransactionIncoming::Investments, 300000);
        // The size is read again for each candidate, so adding stops once the player has two
        // boxers.
        for (const auto& [id, b] : GameData::Instance()->boxers)
            if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic &&
                GameHandler::Instance()->PlayerData().Boxers().size() < 2)
                GameHandler::Instance()->AddBoxer(b);
        // This game is closed and destroyed before the next one opens the same folder.
        game->Quit();
        game.reset();
        GameHost host;
        host.current = std::make_unique<Game>(BenchPlatform(dir, false), GameStart::Direct);
        // A reference to the host's own pointer, so the reset further down also empties the host
        // that the driver works on.
        std::unique_ptr<Game>& played = host.current;
        CliDriver driver(host);
        // The reply is dropped; the "booked" counter shows whether the presses led to a fight.
        auto press = [&](const std::string& id) {
            driver.HandleLine(R"({"cmd":"press","id":")" + id + "\"}");
        };
        auto look = [&] { return *ParseJson(driver.HandleLine(R"({"cmd":"look"})")); };
        press("mainMenu.book");
        const Json boxers = look();
        for (const auto& c : boxers["controls"]) {
            const std::string id = c["id"];
            // 16 is the length of the prefix, so only ids with no further dot pass:
            // "bookFight.boxer.12" matches, "bookFight.boxer.12.x" does not.
            if (id.rfind("bookFight.boxer.", 0) == 0 && id.find('.', 16) == std::string::npos) {
                press(id);
                break;
            }
        }
        press("bookFight.tier.Domestic");
        const Json opponents = look();
        for (const auto& c : opponents["controls"]) {
            const std::string id = c["id"];
            if (id.rfind("bookFight.opponent.", 0) == 0 && id.find('.', 19) == std::string::npos) {
                press(id);
                break;
            }
        }
        press("bookFight.offer");
        press("dialog.continue");
        driver.HandleLine(R"({"cmd":"type","id":"eventName.input","text":"Bench Night"})");
        press("eventName.confirm");
        press("dialog.continue");
        // Taken after the booking, so the differences below cover only the timed part.
        const FileStats before = played->files().Stats();
        booked += static_cast<double>(GameHandler::Instance()->PlayerData().UpcomingFights().size());
        state.ResumeTiming();

        played->Advance(15 * 60, 0.5);
        // At most 60 rounds, so a night that never reaches the review still ends. The review is
        // looked for before the dialogs, so none is answered once it is up.
        for (int guard = 0; guard < 60; ++guard) {
            const Json screen = look();
            bool review = false;
            for (const auto& s : screen["screens"]) review = review || s == "mainEventReview";
            if (review) break;
            if (!screen["dialogs"].empty()) {
                press("dialog.continue");
                continue;
            }
            press("fight.auto");
            played->Advance(40, 0.5);
            press("fight.finish");
        }

        state.PauseTiming();
        const FileStats after = played->files().Stats();
        files += static_cast<double>(after.filesWritten - before.filesWritten);
        bytes += static_cast<double>(after.bytesWritten - before.bytesWritten);
        fsyncs += static_cast<double>(after.fsyncs - before.fsyncs);
        // The statistics are read first, since this destroys the game; the folder goes last.
        played.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    // The totals are divided by the iterations: five nights with one booking each show 1.
    state.counters["booked"] = benchmark::Counter(booked, benchmark::Counter::kAvgIterations);
    state.counters["files"] = benchmark::Counter(files, benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["fsyncs"] = benchmark::Counter(fsyncs, benchmark::Counter::kAvgIterations);
}
// A fixed count spares the trial runs, each of which would repeat the costly untimed set-up.
BENCHMARK(BM_OneFightNight)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The verdict: the median start-up (construction and take-down of the game) against the target.
    bool met = true;
    // If a filter leaves out both start-up benchmarks, nothing is printed here and the exit code
    // is 0.
    if (!StartUps().empty())
        std::printf("\nstart-up, target %.0f ms (median of the timed starts):\n", kStartUpTargetMs);
    for (auto& [name, times] : StartUps()) {
        std::sort(times.begin(), times.end());
        // With an even count this is the upper of the two middle values: four times give index 2,
        // the third smallest. A list is created only when a time is added, so it is never empty.
        const double median = times[times.size() / 2];
        const bool ok = median < kStartUpTargetMs;
        met = met && ok;
        std::printf("  %-48s %3zu starts  median %6.1f ms  max %6.1f ms  %s\n", name.c_str(), times.size(),
                    median, times.back(), ok ? "met" : "MISSED");
    }
    // One missed target is enough for a non-zero exit code, which a calling script can test.
    return met ? 0 : 1;
}
