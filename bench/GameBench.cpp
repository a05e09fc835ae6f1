// Start-up and fight benchmarks: the content loaded and the game database built, a saved game loaded, and
// one fight night from its announcement to the review with persistence on a real folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "cli/Autoplay.h"
#include "cli/CliDriver.h"
#include "cli/Options.h"
#include "core/Game.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "platform/FileStore.h"
#include "platform/Log.h"

using namespace ringcraft;

namespace {

std::string MakeTempDir(const std::string& tag) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("ringcraft-bench-" + tag + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

Platform BenchPlatform(const std::string& dataDir, bool memoryFiles) {
    PlatformOptions o;
    o.dataDir = dataDir;
    o.contentDir = RINGCRAFT_CONTENT_DIR;
    o.seed = 7;
    o.manualClock = true;
    o.manualClockUtc = *ParseClockArgument("2027-01-04T10:00:00", 0);
    o.memoryFiles = memoryFiles;
    o.logToFile = false;
    Platform p = MakePlatform(o);
    p.logger->SetEchoToStderr(false);
    return p;
}

int& PlayedFights() {
    static int fights = 0;
    return fights;
}

// A data folder holding a game the built-in player has played for `days` days (made once per run).
const std::string& PlayedFolder(int days) {
    static std::string dir;
    if (dir.empty()) {
        dir = MakeTempDir("played");
        Game game(BenchPlatform(dir, false));
        AutoplayOptions options;
        options.days = days;
        Autoplayer(game, options).Run();
        PlayedFights() = static_cast<int>(GameHandler::Instance()->PlayerData().PastFights().size());
        game.Quit();
    }
    return dir;
}

void BM_StartUpEmptyFolder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = MakeTempDir("start");
        state.ResumeTiming();
        {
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
    const std::string& dir = PlayedFolder(60);
    for (auto _ : state) {
        // Direct: the saves are read in the constructor, as they are once the start screen's splash ends.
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
        BankHandler::Transaction(BankTransactionIncoming::Investments, 300000);
        for (const auto& [id, b] : GameData::Instance()->boxers)
            if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic &&
                GameHandler::Instance()->PlayerData().Boxers().size() < 2)
                GameHandler::Instance()->AddBoxer(b);
        game->Quit();
        game.reset();
        game = std::make_unique<Game>(BenchPlatform(dir, false), GameStart::Direct);
        CliDriver driver(*game);
        auto press = [&](const std::string& id) {
            driver.HandleLine(R"({"cmd":"press","id":")" + id + "\"}");
        };
        auto look = [&] { return *ParseJson(driver.HandleLine(R"({"cmd":"look"})")); };
        press("mainMenu.book");
        const Json boxers = look();
        for (const auto& c : boxers["controls"]) {
            const std::string id = c["id"];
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
        const FileStats before = game->files().Stats();
        booked += static_cast<double>(GameHandler::Instance()->PlayerData().UpcomingFights().size());
        state.ResumeTiming();

        game->Advance(15 * 60, 0.5);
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
            game->Advance(40, 0.5);
            press("fight.finish");
        }

        state.PauseTiming();
        const FileStats after = game->files().Stats();
        files += static_cast<double>(after.filesWritten - before.filesWritten);
        bytes += static_cast<double>(after.bytesWritten - before.bytesWritten);
        fsyncs += static_cast<double>(after.fsyncs - before.fsyncs);
        game.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["booked"] = benchmark::Counter(booked, benchmark::Counter::kAvgIterations);
    state.counters["files"] = benchmark::Counter(files, benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["fsyncs"] = benchmark::Counter(fsyncs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneFightNight)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
