// The screenshot tour.
#include "app/Screenshots.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/App.h"
#include "app/Renderer.h"
#include "app/Widgets.h"
#include "cli/Options.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "economy/Gym.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "history/CareerHistory.h"
#include "rankings/RankHandler.h"
#include "ui/screens/BoxerLevelViewUI.h"
#include "ui/screens/BoxerViewUI.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/screens/GymViewUI.h"
#include "ui/screens/HouseAdUI.h"
#include "ui/screens/LoadNextScene.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/TutorialIndicatorUI.h"

namespace ringcraft {

namespace {

// Two weeks behind the player, so the charts have a past to draw: each past day of the ledger has some money
// in and some out (netting to nothing, the cash stays as the tour shows it), and the career history a
// sample of the day, followers rising to where they stand today. The clock stays where it is.
void SeedTwoWeeks(Game& game, Ticks today) {
    constexpr int kDays = 14;
    constexpr Ticks kDay = 24ll * 3600 * kTicksPerSecond;
    PlayerData& player = GameHandler::Instance()->PlayerData();
    RankHandler::Data();
    FilterBankData ledger;
    const BankData* booked = game.bank().FilterBankData().Find(BankHandler::TodayKey());
    const std::int32_t promoter = player.OwnPromoter().followers;
    std::vector<std::int32_t> followers;
    for (const Boxer& b : player.Boxers()) followers.push_back(b.followers);
    std::int32_t net = 0;
    for (int d = 0; d < kDays; ++d) {
        const std::string key = DateTime(today - static_cast<Ticks>(kDays - d) * kDay, DateTimeKind::Utc)
                                    .ToLocalTime()
                                    .ToString("dd-MM-yyyy");
        std::int32_t in = 3000 + 900 * (d % 4), out = 2500 + 700 * (d % 3);
        if (d == kDays - 1) {
            // The last day evens the two weeks out.
            in = net < 0 ? 1000 - net : 1000;
            out = net > 0 ? 1000 + net : 1000;
        }
        net += in - out;
        ledger.Entry(key).Add(BankTransactionIncoming::PrizeMoney, in);
        ledger.Entry(key).Add(BankTransactionOutgoing::FightCosts, out);
        player.OwnPromoter().followers = promoter * (d + 1) / (kDays + 1);
        for (std::size_t i = 0; i < followers.size(); ++i)
            player.Boxers()[i].followers = followers[i] * (d + 2) / (kDays + 1);
        if (CareerHistory* history = game.history()) history->SampleAs(key);
    }
    // Today's entry after the past ones, as it was.
    if (booked) ledger.Entry(BankHandler::TodayKey()) = *booked;
    game.bank().SetFilterBankData(std::move(ledger));
    player.OwnPromoter().followers = promoter;
    for (std::size_t i = 0; i < followers.size(); ++i) player.Boxers()[i].followers = followers[i];
}

}  // namespace

namespace {

Platform TourPlatform(const std::string& dataDir, const std::string& contentDir, std::uint64_t seed,
                      Ticks now) {
    PlatformOptions o;
    o.dataDir = dataDir;
    o.contentDir = contentDir;
    o.seed = seed;
    o.manualClock = true;
    o.manualClockUtc = now;
    o.logToFile = false;
    Platform p = MakePlatform(o);
    p.logger->SetEchoToStderr(false);
    return p;
}

class Tour {
  public:
    Tour(Game& game, DesktopApp& app, std::string outDir, ScreenshotReport& report, double motion)
        : game_(game), app_(app), out_(std::move(outDir)), report_(report), motion_(motion) {}

    UIHandler& ui() { return game_.ui(); }

    bool Shown(const std::string& name) {
        for (UI* s : ui().ShownScreens())
            if (s->Name() == name) return true;
        return false;
    }
    bool Press(const std::string& id) {
        Control* c = FindControlIn(ReachableControls(ui()), id);
        if (!c || c->Press() != ControlResult::Done) {
            report_.errors.push_back("cannot press " + id);
            return false;
        }
        Settle(0.2);
        return true;
    }
    bool Type(const std::string& id, const std::string& text) {
        Control* c = FindControlIn(ReachableControls(ui()), id);
        if (!c || c->Type(text) != ControlResult::Done) {
            report_.errors.push_back("cannot type into " + id);
            return false;
        }
        return true;
    }
    // Presses `id` when the player could press it now; no error when not (the optional steps of the tour).
    bool PressIfThere(const std::string& id) {
        Control* c = FindControlIn(ReachableControls(ui()), id);
        if (!c || !c->visible || !c->interactable) return false;
        return Press(id);
    }
    // Declines the top dialog where it can be declined, else confirms it.
    void Answer() {
        Control* close = FindControlIn(ReachableControls(ui()), "dialog.close");
        Press(close && close->visible && close->interactable ? "dialog.close" : "dialog.continue");
    }
    // The first visible control whose id is `prefix` plus one more part.
    std::string First(const std::string& prefix) {
        for (Control* c : ReachableControls(ui()))
            if (c->visible && c->id.rfind(prefix, 0) == 0 &&
                c->id.find('.', prefix.size()) == std::string::npos)
                return c->id;
        report_.errors.push_back("nothing starts with " + prefix);
        return {};
    }
    // Lets fades and counters finish, drawing as the window would.
    void Settle(double seconds) {
        game_.Advance(seconds);
        app_.Frame(0);
    }
    // Lets the animations run on for `seconds` of their clock and draws, the game standing still.
    void Animate(double seconds) {
        app_.AdvanceFrameClock(seconds);
        app_.Frame(0);
    }
    void Fail(const std::string& what) { report_.errors.push_back(what); }
    double Motion(double tourSeconds) const { return motion_ >= 0 ? motion_ : tourSeconds; }
    bool Took(const std::string& name) const {
        for (const auto& s : report_.shots)
            if (s.file.size() > name.size() + 4 &&
                s.file.compare(s.file.size() - name.size() - 4, name.size(), name) == 0)
                return true;
        return false;
    }
    // `motion`: seconds of the animations' clock between the frame that saw the screen's latest change and
    // the picture (the screen is still mid-move then).
    void Shot(const std::string& name, double motion = 0) {
        Settle(1.2);
        app_.Frame(0);  // rows measure themselves on the first frame
        app_.AdvanceFrameClock(motion);
        Glyphs().Reset();
        ScreenshotShot shot;
        shot.file = fmt::format("{}/{:02}-{}.png", out_, report_.shots.size() + 1, name);
        if (!app_.CaptureNextFrame(shot.file))
            report_.errors.push_back("cannot write " + shot.file + ": " + app_.LastCaptureError());
        shot.glyphMisses = Glyphs().misses;
        shot.overflows = app_.renderer().Record().overflows;
        shot.smallTargets = app_.renderer().Record().smallTargets;
        for (const auto& id : app_.renderer().Record().unlabelled)
            if (std::find(shot.unlabelled.begin(), shot.unlabelled.end(), id) == shot.unlabelled.end())
                shot.unlabelled.push_back(id);
        shot.texts = app_.renderer().Record().texts;
        shot.overhang = app_.renderer().Record().overhang;
        for (const PlacedControl& p : app_.renderer().Record().placed) {
            shot.placed.push_back(p.id);
            const float x0 = std::max(0.0f, p.clipMin.x), y0 = std::max(0.0f, p.clipMin.y);
            const float x1 = std::min(kCanvasWidth, p.clipMax.x), y1 = std::min(kCanvasHeight, p.clipMax.y);
            if (p.min.x < x0 - 0.5f || p.min.y < y0 - 0.5f || p.max.x > x1 + 0.5f || p.max.y > y1 + 0.5f)
                shot.outside.push_back(p.id);
        }
        report_.missingGlyphs.insert(Glyphs().missing.begin(), Glyphs().missing.end());
        for (UI* s : ui().ShownScreens()) shot.screens.push_back(s->Name());
        for (const auto& p : ui().DialogBox.createdPopups) shot.dialogs.push_back(DialogKindName(p->Kind()));
        report_.shots.push_back(std::move(shot));
    }

  private:
    Game& game_;
    DesktopApp& app_;
    std::string out_;
    ScreenshotReport& report_;
    double motion_;
};

void Play(Tour& t, Game& game, const std::vector<std::int32_t>& mine) {
    UIHandler& ui = game.ui();
    PlayerData& player = GameHandler::Instance()->PlayerData();
    // The screens other parts of the game open while they are being built: each one when it exists.
    if (ui.Screen("startScreen")) {
        ui.OpenStartScreen();
        t.Shot("startScreen");
    }
    if (ui.Screen("settings")) {
        ui.OpenSettingsMenu();
        t.Shot("settings");
        // Every sub-screen, each closed by its own back button.
        for (const char* sub : {"sound", "language", "promoterName", "referral", "login", "createAccount"}) {
            if (!t.PressIfThere(std::string("settings.") + sub)) continue;
            t.Shot(std::string("settings-") + sub);
            for (Control* c : ReachableControls(ui))
                if (c->visible && c->id.rfind("settings.", 0) == 0 && c->id.size() > 5 &&
                    c->id.compare(c->id.size() - 5, 5, ".back") == 0 && c->id != "settings.back") {
                    t.Press(c->id);
                    break;
                }
        }
    }
    if (auto* loader = ui.ScreenAs<LoadNextScene>("loader")) {
        // The loader as a start shows it, its one step leading to the main menu.
        loader->Begin(game.platform().dataDir, {[&ui] { ui.GoToMainMenu(); }});
        t.Shot("loader");
        t.Settle(4);
    }
    ui.GoToMainMenu();
    t.Shot("mainMenu");
    if (auto* hand = ui.ScreenAs<TutorialIndicatorUI>("tutorialHand")) {
        hand->PlaceAt("mainMenu", -378, 200);
        hand->Show();
        t.Shot("tutorialHand");
        hand->Hide();
    }
    if (ui.Screen("boxerInfo") && !mine.empty()) {
        ui.OpenBoxerInfoView(mine[0]);
        t.Shot("boxerInfo");
        if (t.PressIfThere("boxerInfo.page.1")) {
            t.Shot("boxerInfo-stats");
            // Every statistic's bar filled: an empty one means its maximum went missing.
            for (Control* c : ReachableControls(ui))
                if (c->visible && c->id.rfind("boxerInfo.stat.", 0) == 0 &&
                    !(c->value.is_object() && c->value.value("value", 0.0f) > 0.0f))
                    t.Fail("the bar " + c->id + " is empty");
            if (t.PressIfThere("boxerInfo.tab.info")) t.Shot("boxerInfo-info");
        }
        if (t.PressIfThere("boxerInfo.page.2")) t.Shot("boxerInfo-equipment");
        ui.HideEverything();
    }
    if (ui.Screen("bank")) {
        ui.OpenBankScreen();
        t.Shot("bank");
    }
    if (ui.Screen("financeMenu")) {
        ui.OpenFinanceMenu();
        t.Shot("financeMenu");
    }
    if (ui.Screen("fightHistory")) {
        ui.OpenFightHistory();
        t.Shot("fightHistory");
    }
    if (ui.Screen("coachInfo")) {
        // The player's own coach when there is one, else the first authored one.
        std::int32_t coach = -1;
        if (!player.OwnedCoaches().empty())
            coach = player.OwnedCoaches().front();
        else if (!GameData::Instance()->coaches.Empty())
            coach = GameData::Instance()->coaches.begin()->first;
        if (coach >= 0) {
            ui.OpenCoachInfoView(coach);
            t.Shot("coachInfo");
        }
    }
    if (ui.ScreenAs<HouseAdUI>("houseAd")) {
        ui.GoToMainMenu();
        ui.ads().ShowAd(500);
        t.Settle(0.5);
        if (t.Shown("houseAd")) {
            t.Shot("houseAd");
            t.Settle(6);
            Control* close = FindControlIn(ReachableControls(ui), "houseAd.close");
            if (close && close->visible && close->interactable) t.Press("houseAd.close");
            for (int guard = 0; guard < 4 && ui.DialogBox.Top(); ++guard) t.Answer();
        }
    }
    ui.OpenBoxersMenu();
    t.Shot("boxers");
    if (auto* view = dynamic_cast<BoxerViewUI*>(ui.Screen("boxerView")); view && !mine.empty()) {
        // The signing card, as the list shows it for a boxer.
        if (const Boxer* b = GameData::Instance()->GetBoxer(mine[0], true)) {
            view->SetValues(*b);
            view->Show();
            t.Shot("boxerView");
            view->Hide();
        }
    }
    // The inventories as screens of their own, from the main menu's stable and the staff screen's coaches;
    // where those buttons are missing, shown by themselves over the menu as their hosts do.
    ui.GoToMainMenu();
    if (t.PressIfThere("mainMenu.stable") && t.Shown("boxerInventory")) t.Shot("boxerInventory");
    ui.OpenStaffScreen();
    if (t.PressIfThere("staff.coaches") && t.Shown("coachInventory")) t.Shot("coachInventory");
    for (UI* s : ui.Screens()) {
        const std::string name = s->Name();
        if ((name != "boxerInventory" && name != "coachInventory") || t.Took(name)) continue;
        ui.GoToMainMenu();
        s->Show();
        t.Shot(name);
        s->Hide();
    }
    ui.OpenCoachesMenu();
    t.Shot("coaches");
    if (std::string row = t.First("coaches.row."); !row.empty() && t.PressIfThere(row))
        t.Shot("coaches-info");
    // Each staff list, then the view beside it for its first member.
    const struct {
        void (UIHandler::*open)();
        const char* name;
        const char* view;
    } staffLists[] = {{&UIHandler::OpenPhysioMenu, "physios", "physioView"},
                      {&UIHandler::OpenMatchMakerMenu, "matchMakers", "matchMakerView"},
                      {&UIHandler::OpenPRManagerMenu, "prManagers", "prManagerView"}};
    for (const auto& list : staffLists) {
        (ui.*list.open)();
        t.Shot(list.name);
        if (std::string row = t.First(std::string(list.name) + ".row.");
            !row.empty() && t.PressIfThere(row) && t.Shown(list.view))
            t.Shot(std::string(list.name) + "-info");
    }
    ui.OpenStaffScreen();
    t.Shot("staff");
    ui.OpenRankingsMenu();
    t.Shot("rankings-divisions");
    if (t.Press("rankings.division.Welter")) {
        t.Shot("rankings-tiers");
        if (t.Press("rankings.tier.Domestic")) t.Shot("rankings");
    }
    ui.OpenPromoterUI();
    t.Shot("promoters");
    ui.OpenStore();
    t.Shot("store");
    ui.OpenGym();
    t.Shot("gymView");
    // A figure's explanation, the longest of them too: each must fit its dialog in every language.
    if (t.PressIfThere("gym.popularity.help")) {
        t.Shot("help-gymPopularity");
        t.PressIfThere("dialog.continue");
    }
    if (ui.ScreenAs<GymViewUI>("gymView")) {
        // A gym three levels up, seen the moment its newest room switches on.
        const std::int32_t level = player.GymLevel();
        player.SetGymLevel(std::min(level + 3, GymRoomHandler::kTopLevel));
        ui.ScreenAs<GymViewUI>("gymView")->SetGymLevel(player.GymLevel());
        t.Shot("gymView-upgraded");
        player.SetGymLevel(level);
        ui.ScreenAs<GymViewUI>("gymView")->SetGymLevel(level);
    }
    if (t.PressIfThere("gym.sponsors")) {
        t.Shot("gymView-sponsors");
        t.PressIfThere("gym.back");
    }
    ui.OpenObjectivesScreen();
    t.Shot("objectives");
    ui.Open("news");
    t.Shot("news");
    ui.OpenPackScreen();
    t.Shot("packList");
    if (!player.Boxers().empty()) {
        const Boxer& boxer = player.Boxers().front();
        if (auto* levels = ui.ScreenAs<BoxerLevelViewUI>("boxerLevel")) levels->SetBoxer(&boxer);
        ui.OpenBoxerLevelScreen();
        t.Shot("boxerLevel");
        ui.GoToMainMenu();
        ui.OpenAddEquipmentMenu(player.Boxers().front());
        t.Shot("addEquipment");
    }
    ui.OpenEventHistory();
    t.Shot("eventHistory");

    // A main event booked from the desk: boxer, tier, opponent, offer, name.
    ui.OpenBookFightMenu(true, "-----", -1);
    t.Shot("bookFightMenu");
    if (!mine.empty() && t.Press("bookFight.boxer." + std::to_string(mine[0]))) {
        t.Shot("bookFightMenu-tiers");
        if (t.Press("bookFight.tier.Domestic")) {
            t.Shot("bookFightMenu-opponents");
            std::string opponent = t.First("bookFight.opponent.");
            if (!opponent.empty() && t.Press(opponent)) {
                t.Shot("bookFightMenu-offer");
                if (t.Press("bookFight.offer")) {
                    t.Shot("dialogBox");
                    if (t.Press("dialog.continue")) {
                        t.Shot("mainEventNamePopup");
                        t.Type("eventName.input", "Friday Night Fights");
                        t.Press("eventName.confirm");
                        // The booking's dialog, and the day's main-event objective with its reward.
                        for (int k = 0; k < 4 && ui.DialogBox.Top(); ++k) t.Press("dialog.continue");
                    }
                }
            }
        }
    }
    ui.OpenFightInfoView();
    t.Shot("fightInfo");
    std::string row = t.First("events.row.");
    if (!row.empty() && t.Press(row)) t.Shot("eventInfo");

    // A pack opened and revealed.
    ui.OpenPackScreen();
    if (t.Press("packs.buy.1") && t.Press("packs.open")) {
        t.Settle(4);
        t.Shot("packReveal");
        // Through the cards and back to the shop: the reveal is an overlay that only its own button closes.
        for (int guard = 0; guard < 12; ++guard) {
            if (ui.DialogBox.Top()) {
                t.Answer();
                continue;
            }
            Control* back = FindControlIn(ReachableControls(ui), "packs.reveal.back");
            if (back && back->visible && back->interactable) {
                t.Press("packs.reveal.back");
                break;
            }
            Control* next = FindControlIn(ReachableControls(ui), "packs.next");
            if (next && next->visible && next->interactable) next->Press();
            t.Settle(1.2);
        }
    }

    // The fight night: tale of the tape, the radio, the result, the review, the past event.
    ui.GoToMainMenu();
    t.Settle(15 * 60);
    bool tape = false, radio = false, over = false;
    for (int guard = 0; guard < 60 && !t.Shown("mainEventReview"); ++guard) {
        if (ui.DialogBox.Top()) {
            if (!t.Press("dialog.continue")) break;
        } else if (t.Shown("fightSequence")) {
            if (!tape) {
                t.Shot("fightSequence-tape");
                tape = true;
            }
            t.Press("fight.auto");
            t.Settle(4);
            // The rounds told so far settle on the card before the shot catches the next one in motion.
            t.Animate(1);
            if (!radio) {
                t.Shot("fightSequence", t.Motion(0.15));
                radio = true;
                // A stoppage: its knock-down moment, the count under way (what moved before it settled).
                t.Animate(1);
                auto* fight = dynamic_cast<FightSequenceUI*>(ui.Screen("fightSequence"));
                for (int step = 0; fight && step < 160 && !fight->KnockdownShown() &&
                                   fight->CurrentSubScreen() == FightSubScreen::FightRadio;
                     ++step)
                    t.Settle(0.25);
                if (fight && fight->KnockdownShown()) t.Shot("fightSequence-knockdown", t.Motion(1.1));
            }
            t.Settle(40);
            if (!over) {
                t.Shot("fightSequence-over");
                over = true;
            }
            Control* finish = FindControlIn(ReachableControls(ui), "fight.finish");
            if (finish && finish->visible) t.Press("fight.finish");
        } else {
            t.Settle(3);
        }
    }
    if (t.Shown("mainEventReview")) t.Shot("mainEventReview");
    // Offers after the night (upgrade, rating) are declined.
    for (int guard = 0; guard < 8 && ui.DialogBox.Top(); ++guard) t.Answer();
    ui.OpenEventHistory();
    std::string past = t.First("eventHistory.row.");
    if (!past.empty() && t.Press(past)) {
        t.Shot("pastEvent");
        // The night's fight looked back on, from its event and from the fight history.
        if (t.PressIfThere("pastEvent.card")) t.Shot("pastFight");
        ui.OpenFightHistory();
        t.Shot("fightHistory-after");
        if (t.PressIfThere("fightHistory.row.0.card")) t.Shot("pastFight-history");
    }
}

}  // namespace

ScreenshotReport RunScreenshotTour(const std::string& outDir, const ScreenshotOptions& options) {
    ScreenshotReport report;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    std::string dataDir = options.dataDir;
    const bool temporary = dataDir.empty();
    // The tour plays its own seeded game: it never writes over saves that are already there.
    if (!temporary && std::filesystem::exists(dataDir, ec) && !std::filesystem::is_empty(dataDir, ec)) {
        report.errors.push_back("the screenshot tour needs an empty data folder, and " + dataDir + " is not");
        return report;
    }
    if (temporary) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ringcraft-shots-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            report.errors.push_back("cannot make a temporary data folder");
            return report;
        }
        dataDir = tmpl;
    }
    const std::string contentDir = options.contentDir.empty() ? FindContentDir() : options.contentDir;
    const Ticks start = *ParseClockArgument("2027-01-04T10:00:00", 0);
    std::vector<std::int32_t> mine;
    {
        // A returning player with three domestic boxers and money in the bank.
        Game seedGame(TourPlatform(dataDir, contentDir, options.seed, start), GameStart::Direct);
        if (!seedGame.ok()) {
            report.errors.push_back(seedGame.error());
            return report;
        }
        seedGame.prefs().SetInt("Tutorial_Step", 13);
        if (!options.language.empty()) seedGame.prefs().SetString("language", options.language);
        seedGame.bank().Transaction(BankTransactionIncoming::Investments, 300000);
        for (const auto& [id, b] : GameData::Instance()->boxers)
            if (b.Buyable && b.LevelOfBoxer == BoxingLevel::Domestic && mine.size() < 3) {
                GameHandler::Instance()->AddBoxer(b);
                mine.push_back(id);
            }
        SeedTwoWeeks(seedGame, start);
        seedGame.Quit();
    }
    {
        // The tour never asks for a reload, so it holds the host's one game throughout.
        GameHost host(TourPlatform(dataDir, contentDir, options.seed, start), GameStart::Direct);
        Game& game = host.game();
        if (!game.ok()) {
            report.errors.push_back(game.error());
        } else {
            DesktopApp app(host, AppOptions{dataDir, contentDir, false});
            if (!app.ok()) {
                report.errors.push_back(app.error());
            } else {
                // The canvas one pixel a unit, whatever the screen the window would open on.
                SDL_SetWindowSize(app.window(), static_cast<int>(kCanvasWidth),
                                  static_cast<int>(kCanvasHeight));
                for (int i = 0; i < 4; ++i) app.Frame(0);
                Tour tour(game, app, outDir, report, options.motionSeconds);
                Play(tour, game, mine);
            }
            game.Quit();
        }
    }
    if (temporary) std::filesystem::remove_all(dataDir, ec);
    return report;
}

}  // namespace ringcraft
