// ringcraft-cli: the game without a window, driven by JSON lines on stdin.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Autoplay.h"
#include "cli/CliDriver.h"
#include "cli/Options.h"
#include "game/Game.h"
#include "game/GameHost.h"

using namespace ringcraft;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseCliOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "ringcraft-cli: %s\n%s", error.c_str(), CliUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(CliUsage(), stdout);
        return 0;
    }
    // stdout carries the protocol; log lines go to stderr and the log file only.
    Platform platform = MakePlatform(options->platform);
    GameHost host(std::move(platform));
    if (!host.game().ok()) {
        std::fprintf(stderr, "ringcraft-cli: %s\n", host.game().error().c_str());
        return 1;
    }
    if (options->autoplayDays > 0) {
        AutoplayOptions play;
        play.days = options->autoplayDays;
        if (options->autoplayLog)
            play.dayLog = [](const Json& line) { std::cout << DumpCompact(line) << '\n' << std::flush; };
        Autoplayer player(host, play);
        Json summary = player.Run();
        Game& game = host.game();
        game.Quit();
        // A run whose saves failed did not play the game the summary tells of: say so, and end non-zero.
        const FileStats& stats = game.files().Stats();
        const bool unsaved = game.files().HasUnsaved();
        if (stats.failedSaves > 0 || unsaved) {
            summary["saveFailures"] = stats.failedSaves;
            summary["unsaved"] = unsaved;
            if (const auto& failure = game.files().Failure()) summary["saveError"] = failure->message;
        }
        std::cout << DumpCompact(summary) << '\n';
        if (stats.failedSaves > 0 || unsaved) {
            std::fprintf(stderr, "ringcraft-cli: %llu save(s) failed during autoplay%s\n",
                         static_cast<unsigned long long>(stats.failedSaves),
                         unsaved ? "; some files are not saved" : "");
            return 3;
        }
        return 0;
    }
    CliDriver driver(host);
    std::ios::sync_with_stdio(false);
    std::string line;
    while (!driver.QuitRequested() && std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string reply = driver.HandleLine(line);
        std::cout << reply << '\n' << std::flush;
    }
    if (!driver.QuitRequested()) host.game().Quit();  // end of input saves as quit does
    return 0;
}
