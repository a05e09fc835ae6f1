// Frame time of the desktop renderer on its heaviest screens (a ranking table of 86 rows, the boxer
// information view, the fight radio with its motion mid-round and at a knock-down, the main menu, the gym,
// the charts and the news), headless with SDL's software renderer, in a window as wide as the canvas and in
// one twice as wide (the canvas drawn at twice the pixels).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "cli/Options.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "history/CareerHistory.h"
#include "rankings/RankHandler.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Control.h"

using namespace ringcraft;

namespace {

constexpr double kBudgetMs = 16.7;
constexpr double kFrameDt = 1.0 / 60;
constexpr int kFrames = 600;           // ten seconds of play a screen
constexpr int kRadioFrames = 420;      // the automatic fight of the bench night ends after about nine seconds
constexpr int kKnockdownFrames = 120;  // the count, until the next line takes the boxers out of the ring
constexpr std::size_t kRankRows = 86;

Platform BenchPlatform(const std::string& dataDir) {
    PlatformOptions o;
    o.dataDir = dataDir;
    o.contentDir =
        std::string(RINGCRAFT_CONTENT_DIR);  // assigning the literal trips a false -Wrestrict at -O3
    o.seed = 42;
    o.manualClock = true;
    o.manualClockUtc = *ParseClockArgument("2027-01-04T10:00:00", 0);
    o.logToFile = false;
    Platform p = MakePlatform(o);
    p.logger->SetEchoToStderr(false);
    return p;
}

struct Figures {
    double meanMs = 0, p50Ms = 0, p99Ms = 0, maxMs = 0;
    // The frame's own processor time: on a machine busy with other work the wall clock also counts the
    // waits for a core, which these do not.
    double cpuMeanMs = 0, cpuP99Ms = 0;
    int frames = 0;
    std::string note;
};
std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> results;
    return results;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A returning player with three domestic boxers and money, in a window on the headless drivers, `width`
// pixels wide and portrait (540 draws the canvas one pixel a unit, 1080 at twice that).
class Session {
  public:
    // With `history`, thirty days of career lie behind the player: a ledger entry and a history sample a
    // day, so the charts draw their fullest.
    explicit Session(int width, bool history = false) {
        dir_ = (std::filesystem::temp_directory_path() / "ringcraft-perf-frames-XXXXXX").string();
        if (!mkdtemp(dir_.data())) throw std::runtime_error("cannot make a data folder");
        {
            Game seed(BenchPlatform(dir_), GameStart::Direct);
            if (!seed.ok()) throw std::runtime_error(seed.error());
            seed.prefs().SetInt("Tutorial_Step", 13);
            seed.bank().Transaction(BankTransactionIncoming::Investments, 300000);
            for (const auto& [id, b] : GameData::Instance()->boxers)
                if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic && mine_.size() < 3) {
                    GameHandler::Instance()->AddBoxer(b);
                    mine_.push_back(id);
                }
            if (history) {
                RankHandler::Data();
                ManualClock& clock = *seed.platform().manualClock();
                const Ticks start = clock.UtcNowTicks();
                for (int day = 0; day < 30; ++day) {
                    clock.Set(start + static_cast<Ticks>(day) * 24 * 3600 * kTicksPerSecond);
                    seed.bank().Transaction(BankTransactionIncoming::PrizeMoney, 4000 + 500 * (day % 7));
                    seed.bank().Transaction(BankTransactionOutgoing::FightCosts, 2500 + 300 * (day % 5));
                    PlayerData& p = GameHandler::Instance()->PlayerData();
                    p.OwnPromoter().followers += 900 * day;
                    for (Boxer& b : p.Boxers()) b.followers += 150 * day;
                    if (day == 12) p.Boxers().front().LevelOfBoxer = BoxingLevel::National;
                    if (CareerHistory* h = seed.history()) h->Sample();
                }
                clock.Set(start);
            }
            seed.Quit();
        }
        game_ = std::make_unique<Game>(BenchPlatform(dir_), GameStart::Direct);
        app_ = std::make_unique<DesktopApp>(host_, AppOptions{dir_, RINGCRAFT_CONTENT_DIR, false});
        if (!app_->ok()) throw std::runtime_error(app_->error());
        SDL_SetWindowSize(app_->window(), width, width * 16 / 9);
        for (int i = 0; i < 4; ++i) app_->Frame(0);  // the font follows a new size a few frames later
        if (app_->CanvasRect().w != width)
            throw std::runtime_error("the window did not take the size asked for");
    }
    ~Session() {
        app_.reset();
        if (game_) game_->Quit();
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    Game& game() { return *game_; }
    UIHandler& ui() { return game_->ui(); }
    DesktopApp& app() { return *app_; }
    const std::vector<std::int32_t>& mine() const { return mine_; }

    bool Press(const std::string& id) {
        Control* c = FindControlIn(ReachableControls(ui()), id);
        if (!c || c->Press() != ControlResult::Done) return false;
        Settle(0.2);
        return true;
    }
    std::string First(const std::string& prefix) {
        for (Control* c : ReachableControls(ui()))
            if (c->visible && c->id.rfind(prefix, 0) == 0 &&
                c->id.find('.', prefix.size()) == std::string::npos)
                return c->id;
        return {};
    }
    bool Shown(const std::string& name) {
        for (UI* s : ui().ShownScreens())
            if (s->Name() == name) return true;
        return false;
    }
    void Settle(double seconds) {
        game_->Advance(seconds);
        app_->Frame(0);
    }

  private:
    std::string dir_;
    std::vector<std::int32_t> mine_;
    GameHost host_;
    std::unique_ptr<Game>& game_ = host_.current;
    std::unique_ptr<DesktopApp> app_;
};

// Frames the screen as the window would, one game step each, timing every frame.
void Measure(benchmark::State& state, Session& s, std::string name, const std::function<bool()>& stillThere) {
    name += " " + std::to_string(state.range(0)) + "x" + std::to_string(state.range(0) * 16 / 9);
    s.app().Frame(0);  // rows measure themselves on the first frame
    Figures f;
    std::vector<double> ms, cpu;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    cpu.reserve(static_cast<std::size_t>(state.max_iterations));
    int offScreen = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        s.app().Frame(kFrameDt);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu.push_back(ThreadCpuMs() - c0);
        state.SetIterationTime(elapsed);
        ms.push_back(elapsed * 1000);
        if (!stillThere()) ++offScreen;
    }
    for (double m : cpu) f.cpuMeanMs += m;
    f.cpuMeanMs /= std::max<std::size_t>(cpu.size(), 1);
    std::sort(cpu.begin(), cpu.end());
    if (!cpu.empty())
        f.cpuP99Ms =
            cpu[std::min(cpu.size() - 1, static_cast<std::size_t>(static_cast<double>(cpu.size()) * 0.99))];
    f.frames = static_cast<int>(ms.size());
    for (double m : ms) f.meanMs += m;
    f.meanMs /= std::max<std::size_t>(ms.size(), 1);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        f.p50Ms = ms[ms.size() / 2];
        f.p99Ms =
            ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
        f.maxMs = ms.back();
    }
    if (offScreen) f.note = std::to_string(offScreen) + " frames after the screen had gone";
    state.counters["mean_ms"] = f.meanMs;
    state.counters["p50_ms"] = f.p50Ms;
    state.counters["p99_ms"] = f.p99Ms;
    Results()[name] = f;
}

void BM_FrameRankings86(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    // Ninety active boxers with points moved into the heavyweight world table, so it ranks its full 86 (the
    // tables read the authored records; the database's copies move along for the rows' texts).
    std::size_t moved = 0;
    const RankMap points = RankHandler::Data().BoxerPointsDictionary();
    for (BoxerSO& so : GameHandler::Instance()->DefaultGameDataSo().Boxers) {
        Boxer& b = so.Boxer;
        if (moved == kRankRows + 4) break;
        auto it = points.find(b.ID);
        if (b.IsRetired || b.Buyable || it == points.end() || it->second == 0) continue;
        for (Boxer* r : {&b, GameData::Instance()->GetBoxer(b.ID, false)}) {
            if (!r) continue;
            r->Weight = WeightDivision::Heavy;
            r->LevelOfBoxer = BoxingLevel::World;
        }
        ++moved;
    }
    RankHandler::ResetLocalRankData();
    s.ui().OpenRankingsMenu();
    s.Settle(0.5);
    if (!s.Press("rankings.division.Heavy") || !s.Press("rankings.tier.World")) {
        state.SkipWithError("cannot open the heavyweight world table");
        return;
    }
    std::size_t rows = 0;
    for (Control* c : ReachableControls(s.ui()))
        if (c->visible && c->id.rfind("rankings.row.", 0) == 0 && c->id.find('.', 13) == std::string::npos)
            ++rows;
    if (rows != kRankRows) {
        state.SkipWithError(("the table has " + std::to_string(rows) + " rows, not 86").c_str());
        return;
    }
    Measure(state, s, "rankings (86 rows)", [&] { return s.Shown("rankings"); });
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FrameRankings86)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FrameBoxerInfo(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    if (s.mine().empty()) {
        state.SkipWithError("no boxer of the player's");
        return;
    }
    s.ui().OpenBoxerInfoView(s.mine().front());
    s.Settle(1.2);
    if (!s.Shown("boxerInfo")) {
        state.SkipWithError("the boxer information view did not open");
        return;
    }
    Measure(state, s, "boxer information view", [&] { return s.Shown("boxerInfo"); });
}
BENCHMARK(BM_FrameBoxerInfo)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The main menu's tiles with their pictograms, and the gym's floor plan at its busiest (every room lit).
void BM_FrameMainMenu(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    s.ui().GoToMainMenu();
    s.Settle(1.2);
    if (!s.Shown("mainMenu")) {
        state.SkipWithError("the main menu did not open");
        return;
    }
    Measure(state, s, "main menu", [&] { return s.Shown("mainMenu"); });
}
BENCHMARK(BM_FrameMainMenu)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FrameGym(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    GameHandler::Instance()->PlayerData().SetGymLevel(10);
    s.ui().OpenGym();
    s.Settle(1.2);
    if (!s.Shown("gymView")) {
        state.SkipWithError("the gym did not open");
        return;
    }
    Measure(state, s, "gym (every room lit)", [&] { return s.Shown("gymView"); });
}
BENCHMARK(BM_FrameGym)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A main event booked from the desk, then the night until the radio runs on its own; null (the state told
// why) when it does not get there.
FightSequenceUI* OpenFightRadio(benchmark::State& state, Session& s) {
    if (s.mine().empty()) {
        state.SkipWithError("no boxer of the player's");
        return nullptr;
    }
    s.ui().OpenBookFightMenu(true, "-----", -1);
    s.Settle(0.5);
    bool booked =
        s.Press("bookFight.boxer." + std::to_string(s.mine().front())) && s.Press("bookFight.tier.Domestic");
    const std::string opponent = booked ? s.First("bookFight.opponent.") : std::string();
    booked = booked && !opponent.empty() && s.Press(opponent) && s.Press("bookFight.offer") &&
             s.Press("dialog.continue");
    if (booked) {
        Control* name = FindControlIn(ReachableControls(s.ui()), "eventName.input");
        booked = name && name->Type("Bench Night") == ControlResult::Done && s.Press("eventName.confirm");
        if (s.ui().DialogBox.Top()) s.Press("dialog.continue");
    }
    if (!booked) {
        state.SkipWithError("cannot book the main event");
        return nullptr;
    }
    s.ui().GoToMainMenu();
    s.Settle(15 * 60);
    auto* fight = dynamic_cast<FightSequenceUI*>(s.ui().Screen("fightSequence"));
    auto radio = [&] {
        return fight && s.Shown("fightSequence") && fight->CurrentSubScreen() == FightSubScreen::FightRadio;
    };
    for (int guard = 0; guard < 40 && !radio(); ++guard) {
        if (s.ui().DialogBox.Top())
            s.Press("dialog.continue");
        else if (s.Shown("fightSequence"))
            s.Press("fight.auto");
        else
            s.Settle(3);
    }
    if (!radio()) {
        state.SkipWithError("the fight radio did not start");
        return nullptr;
    }
    return fight;
}

bool OnRadio(Session& s, FightSequenceUI* fight) {
    return s.Shown("fightSequence") && fight->CurrentSubScreen() == FightSubScreen::FightRadio;
}

// The radio with the boxers moving: every line a punch thrown and taken, the card and bars easing.
void BM_FrameFightRadio(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    FightSequenceUI* fight = OpenFightRadio(state, s);
    if (!fight) return;
    Measure(state, s, "fight radio (motion, mid-round)", [&] { return OnRadio(s, fight); });
}

// The knock-down moment: the flash, the crowd on its feet with its camera flashes, the fall and the count.
void BM_FrameFightKnockdown(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)));
    FightSequenceUI* fight = OpenFightRadio(state, s);
    if (!fight) return;
    // Frame by frame, as the window plays it, up to the stoppage (the bench night's fight ends in one).
    for (int frame = 0; frame < 60 * 60 && OnRadio(s, fight) && !fight->KnockdownShown(); ++frame)
        s.app().Frame(kFrameDt);
    if (!fight->KnockdownShown() || !OnRadio(s, fight)) {
        state.SkipWithError("the bench night's fight did not end in a knock-down on the radio");
        return;
    }
    Measure(state, s, "fight radio (knock-down)",
            [&] { return OnRadio(s, fight) && fight->KnockdownShown(); });
}
// The charts at their fullest: thirty days of cash with its money in and out, of a boxer's followers and
// rank with a tier change, and of the promoter's followers beside five rivals.
void BM_FrameFinanceChart(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)), true);
    s.ui().OpenFinanceMenu();
    s.Settle(1.2);
    if (!s.Shown("financeMenu")) {
        state.SkipWithError("the finance screen did not open");
        return;
    }
    Measure(state, s, "finances with chart", [&] { return s.Shown("financeMenu"); });
}
BENCHMARK(BM_FrameFinanceChart)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FrameBoxerChart(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)), true);
    s.ui().OpenBoxerInfoView(s.mine().front());
    s.Settle(1.2);
    if (!s.Press("boxerInfo.page.1") || !s.Shown("boxerInfo")) {
        state.SkipWithError("the boxer's page did not open");
        return;
    }
    Measure(state, s, "boxer page with chart", [&] { return s.Shown("boxerInfo"); });
}
BENCHMARK(BM_FrameBoxerChart)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FramePromotersChart(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)), true);
    s.ui().OpenPromoterUI();
    s.Settle(1.2);
    if (!s.Shown("promoters")) {
        state.SkipWithError("the promoters screen did not open");
        return;
    }
    Measure(state, s, "promoters with chart", [&] { return s.Shown("promoters"); });
}
BENCHMARK(BM_FramePromotersChart)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The news after thirty days away: a line a day of money in and out and a tier change, all unread.
void BM_FrameNews(benchmark::State& state) {
    Session s(static_cast<int>(state.range(0)), true);
    s.ui().Open("news");
    s.Settle(1.2);
    std::size_t rows = 0;
    for (Control* c : ReachableControls(s.ui()))
        if (c->visible && c->id.rfind("news.row.", 0) == 0) ++rows;
    if (!s.Shown("news") || rows < 20) {
        state.SkipWithError(("the news did not open with its lines (" + std::to_string(rows) + ")").c_str());
        return;
    }
    Measure(state, s, "news (" + std::to_string(rows) + " lines)", [&] { return s.Shown("news"); });
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FrameNews)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FrameFightRadio)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kRadioFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFightKnockdown)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(kKnockdownFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless and software-rendered unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ringcraft_frame_bench: SDL: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();

    std::printf(
        "\nframe time, %s video, %s renderer, budget %.1f ms a frame (mean, p50 and p99 all within it):\n",
        std::getenv("SDL_VIDEODRIVER"), std::getenv("SDL_RENDER_DRIVER"), kBudgetMs);
    bool all = !Results().empty();
    for (const auto& [name, f] : Results()) {
        const bool met = f.meanMs <= kBudgetMs && f.p50Ms <= kBudgetMs && f.p99Ms <= kBudgetMs;
        all = all && met;
        std::printf(
            "  %-44s %4d frames  mean %6.2f ms  p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms  (processor mean "
            "%5.2f "
            "p99 %5.2f)  %s%s%s\n",
            name.c_str(), f.frames, f.meanMs, f.p50Ms, f.p99Ms, f.maxMs, f.cpuMeanMs, f.cpuP99Ms,
            met ? "met" : "MISSED", f.note.empty() ? "" : "  ", f.note.c_str());
    }
    if (Results().empty()) std::printf("  no screen was measured: MISSED\n");
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("peak memory of the run: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return all ? 0 : 1;
}
