// The composition root: builds the controllers in start-up order and takes them down in reverse.
#include "game/Game.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/GameClock.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/SceneSettings.h"
#include "core/TimeController.h"
#include "economy/BankHandler.h"
#include "economy/Gym.h"
#include "economy/NegotiateHandler.h"
#include "economy/PackSystemManager.h"
#include "economy/UnloackCardList.h"
#include "fight/FightHandler.h"
#include "fight/FightRandom.h"
#include "history/CareerHistory.h"
#include "history/FightCards.h"
#include "objectives/ObjectiveHandler.h"
#include "persistence/FireBaseHandler.h"
#include "persistence/SerializationHandler.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/screens/LoadNextScene.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/RateusManagementScript.h"
#include "ui/shell/ScreenRegistry.h"
#include "ui/shell/TutorialHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/CashBoxUI.h"

namespace ringcraft {

namespace {
Game* g_current = nullptr;
}

Game::Game(Platform platform, GameStart start) : platform_(std::move(platform)) {
    if (g_current) throw std::logic_error("only one Game at a time");
    g_current = this;
    start_ = start;
    Logger::SetCurrent(platform_.logger.get());
    DateTime::SetClock(platform_.clock.get());
    // A save that a crash interrupted is finished (or dropped whole) before anything reads the files.
    platform_.files->Recover(platform_.dataDir);
    SerializationHandler::Attach(*platform_.files, *platform_.prefs, platform_.dataDir);
    RankHandler::ResetCache();
    SetFightRandom(platform_.random.get());

    // What goes wrong with the save files before the dialogs exist is told once the UI is up.
    auto early = std::make_shared<std::vector<std::string>>();  // messages, already in the player's words
    auto tell = [this, early](std::string message) {
        if (ui_)
            ui_->ShowDialogNoKey(std::move(message), [ui = ui_.get()] { ui->HideDialog(); });
        else
            early->push_back(std::move(message));
    };
    // The texts are looked up when shown, in the language then chosen.
    // Only used once the UI is up, which is after the language.
    auto text = [this](const char* key) { return language_->GetText(key); };
    SerializationHandler::SetDamagedFileHandler([this, tell, text](const std::string& path) {
        if (ui_)
            tell(fmt::format("{} {}", text("popup.savedamaged"), path));
        else
            pendingTexts_.push_back({"popup.savedamaged", path});
    });
    SerializationHandler::SetUnreadableFileHandler(
        [this, tell, text](const std::string& path, const std::string& why) {
            if (ui_)
                tell(FormatComposite(text("popup.saveunreadable"), {path, why}));
            else
                pendingTexts_.push_back({"popup.saveunreadable", path + "\n" + why});
        });
    platform_.files->SetFailureHandler([this, tell, text](const SaveFailure* failure) {
        if (!failure) {
            if (ui_) tell(text("popup.saverecovered"));
            return;
        }
        const char* key = "popup.savefailed";
        if (failure->err == ENOSPC || failure->err == EDQUOT || failure->err == EFBIG)
            key = "popup.savefailed.diskfull";
        else if (failure->err == EACCES || failure->err == EPERM || failure->err == EROFS)
            key = "popup.savefailed.permission";
        if (ui_)
            tell(FormatComposite(text(key), {failure->message}));
        else
            pendingTexts_.push_back({key, failure->message});
    });

    // Preferences that lost the tutorial step must not wipe a returning player's game: rebuild them from
    // the saves before anything reads a record.
    const Preferences::LoadResult prefsLoad = platform_.prefs->LastLoad();
    const bool prefsLost = prefsLoad != Preferences::LoadResult::Read || platform_.prefs->ToJson().empty();
    const bool prefsRebuilt =
        SerializationHandler::RebuildLostPreferences(prefsLost, platform_.prefs->DamagedBytes());
    if (prefsLoad != Preferences::LoadResult::Read || prefsRebuilt)
        pendingTexts_.push_back(
            {prefsRebuilt ? "popup.prefsrebuilt" : "popup.prefsdamaged", platform_.prefs->LoadProblem()});

    std::string error;
    auto scene = SceneSettings::LoadFromFile(platform_.contentDir + "/scene.json", &error);
    if (!scene) {
        error_ = error;
        Log::Error(error_);
        return;
    }
    scene_ = std::make_unique<SceneSettings>(std::move(*scene));
    auto roster = DefaultGameDataSO::LoadFromFile(platform_.contentDir + "/roster.json", &error);
    if (!roster) {
        error_ = error;
        Log::Error(error_);
        return;
    }

    sound_ = std::make_unique<SoundHandler>(platform_.audio.get());
    language_ = std::make_unique<LanguageHandler>(*platform_.prefs, *platform_.text);
    language_->LocalizedFunction();
    // The text helpers write in it from here on.
    LanguageHandler::Install(language_.get());
    ui_ = std::make_unique<UIHandler>(*platform_.scheduler, *platform_.prefs, *language_, *sound_,
                                      *platform_.logger);
    // The rules reach the screens only through the shell, attached before any rule part is built.
    Shell::Attach(ui_.get());
    ui_->requestReload = [this](std::function<void()> before) { RequestReload(std::move(before)); };
    ui_->MaxHomePageCount = scene_->MaxHomePageCount;
    ui_->MaxHomePageCountForAutoSave = scene_->MaxHomePageCountForAutoSave;
    ui_->cardColors = scene_->cardColor;

    gameHandler_ =
        std::make_unique<GameHandler>(std::make_unique<DefaultGameDataSO>(std::move(*roster)),
                                      *platform_.notifications, *platform_.scheduler, *sound_, *language_);
    bank_ = std::make_unique<BankHandler>(gameHandler_->PlayerData());
    gameHandler_->AttachBank(bank_.get());
    objectives_ = std::make_unique<ObjectiveHandler>(*gameHandler_, *sound_, *bank_);
    gameHandler_->Start();
    cards_ = std::make_unique<UnloackCardList>(*gameHandler_, *platform_.prefs);
    history_ = std::make_unique<CareerHistory>(*platform_.files, platform_.dataDir);
    history_->Load();
    fightCards_ = std::make_unique<FightCards>(*platform_.files, platform_.dataDir);
    fightCards_->Load();
    BuildParts();
    WireParts();
    // An objective that no operation reports would stay at 0 however often the player does it.
    if (const auto missing = gameHandler_->UnconnectedReports(); !missing.empty()) {
        error_ = "objective reports not connected:";
        for (const std::string& name : missing) error_ += " " + name;
        Log::Error(error_);
        return;
    }

    if (start == GameStart::Direct) {
        // Straight in: the player state as the save files give it and the card collection; a returning player
        // (tutorial finished) goes to the main menu and the periodic checks start.
        gameHandler_->LoadPlayerData();
        cards_->ResetUnlockedCardList();
        // The counters were made before the saved state was read: show its cash at once, without counting.
        for (CashBoxUI* counter : CashBoxUI::LiveCounters()) counter->Show(gameHandler_->PlayerData().Cash());
        if (platform_.prefs->GetInt("Tutorial_Step", 0) >= 13) {
            ui_->GoToMainMenu();
            gameHandler_->SetGame();
        }
    } else if (auto* loader = ui_->ScreenAs<LoadNextScene>("loader")) {
        // The loader first; the game scene's load builds the database and opens the start screen, whose
        // start button leads to the tutorial's decision.
        loader->Begin(platform_.dataDir, {[] { GameData::Instance(); }, [this] { ui_->OpenStartScreen(); }});
    } else {
        ui_->OpenStartScreen();
    }

    for (const auto& [key, detail] : pendingTexts_) {
        if (std::string(key) == "popup.savedamaged")
            tell(fmt::format("{} {}", text(key), detail));
        else if (std::string(key) == "popup.saveunreadable") {
            const auto cut = detail.find('\n');
            tell(FormatComposite(text(key), {detail.substr(0, cut), detail.substr(cut + 1)}));
        } else {
            tell(FormatComposite(text(key), {detail}));
        }
    }
    pendingTexts_.clear();
    for (auto& message : *early) tell(std::move(message));
    ok_ = true;
}

// Every further controller, in start-up order: one line each, `Keep(std::make_unique<X>(...))`, after the
// ones it needs; then every screen of the screen table, which register with the UI handler as they are made.
void Game::BuildParts() {
    // -- controllers --
    FireBaseHandler& cloud = Keep(std::make_unique<FireBaseHandler>(platform_, scheduler(), *gameHandler_));
    cloud_ = &cloud;
    ui_->isSignedIn = [&cloud] { return cloud.IsDeviceAuthentication; };
    ui_->saveToCloud = [&cloud] { cloud.OnDatabaseSaveDataFunction(); };
    Keep(std::make_unique<RateusManagementScript>(*ui_, *platform_.links, scene_->storePageUrl,
                                                  scene_->supportEmail));
    tutorial_ = &Keep(std::make_unique<TutorialHandler>(prefs(), *ui_, cloud, *cards_, *bank_));
    packs_ = &Keep(std::make_unique<PackSystemManager>(
        scheduler(), prefs(), scene_->Packs, gameHandler_->DefaultGameDataSo(),
        PackSystemManager::Parts{*gameHandler_, *cards_, *sound_, *bank_, *objectives_}));
    allowance_ = &Keep(std::make_unique<TimeController>(scheduler(), prefs(), *bank_, scene_->totalEvent));
    NegotiateHandler& talks = Keep(std::make_unique<NegotiateHandler>(*gameHandler_, *cards_, *bank_));
    GymRoomHandler& gym =
        Keep(std::make_unique<GymRoomHandler>(*scene_, *gameHandler_, *language_, *sound_, *bank_));
    Keep(std::make_unique<AdHandler>(*ui_, *bank_, prefs(), platform_.internet.get()));
    fights_ = &Keep(std::make_unique<FightHandler>(
        scheduler(), prefs(), scene_->AmountOfRounds,
        FightHandler::Parts{*gameHandler_, *sound_, *bank_, *objectives_, fightCards_.get()}));
    // The clock looks at the talks, the gym and the fights, so it comes after them.
    clock_ = &Keep(std::make_unique<GameClock>(*gameHandler_, scheduler(), prefs(), *platform_.notifications,
                                               GameClockParts{*fights_, talks, gym, *sound_}));
    // -- screens, as the screen table lists them --
    for (const ScreenDescription& screen : ScreenTable()) Keep(screen.build(*this));
}

// Hooks between parts that do not know each other.
void Game::WireParts() {
    // Every button that exists now clicks; then the stored levels and the music.
    ui_->AddClickToButtons();
    sound_->Start(prefs());
    tutorial_->ConnectHooks(*allowance_);
    gameHandler_->hooks.objectiveEventCreated = [&rules = *objectives_] { rules.CreateEvent(); };
    gameHandler_->hooks.objectiveStaffHired = [&rules = *objectives_] { rules.StaffObj(); };
    gameHandler_->hooks.checkAllObjectives = [&rules = *objectives_] { rules.CheckAllObjectives(); };
    // The navigation controller outlives every part, so the hooks may hold it.
    UIHandler* ui = ui_.get();
    auto tutorial = [ui] { return ui->TutorialRunning(); };
    fights_->hooks.isTutorial = tutorial;
    fights_->hooks.showMainMenu = [ui] { ui->GoToMainMenu(); };
    auto* fs = ui->ScreenAs<FightSequenceUI>("fightSequence");
    if (!fs) Log::Fatal("The screen table built no fight screen");
    fs->hooks.isTutorial = tutorial;
    fs->hooks.setCashBoxAndMenuVisible = [ui](bool shown) {
        for (UI* s : {ui->Screen("cashBox"), ui->Screen("mainMenuButton")})
            if (s) shown ? s->Show() : s->Hide();
    };
}

Game::~Game() {
    if (platform_.scheduler) platform_.scheduler->StopAll();
    if (platform_.prefs) platform_.prefs->Flush();
    while (!parts_.empty()) parts_.pop_back();
    cards_.reset();
    GameData::Destroy();
    objectives_.reset();
    if (gameHandler_) gameHandler_->AttachBank(nullptr);
    bank_.reset();
    gameHandler_.reset();
    Shell::Detach(ui_.get());
    ui_.reset();
    LanguageHandler::Remove(language_.get());
    language_.reset();
    sound_.reset();
    RankHandler::ResetCache();
    SetFightRandom(nullptr);
    SerializationHandler::SetDamagedFileHandler({});
    SerializationHandler::SetUnreadableFileHandler({});
    if (platform_.files) platform_.files->SetFailureHandler({});
    SerializationHandler::Detach();
    DateTime::SetClock(nullptr);
    Logger::SetCurrent(nullptr);
    g_current = nullptr;
    // A reload keeps the platform for the game built next.
    if (keepPlatformInto_) *keepPlatformInto_ = std::move(platform_);
}

LoadingHandler& Game::loading() { return ui_->loading(); }

void Game::CommitFrameFiles(FileStore& files) {
    try {
        files.CommitBatch();
    } catch (const IoError& e) {
        // Logged and kept by the store, which tries again with the next save.
        Log::Debug(fmt::format("saving the game failed: {}", e.what()));
    } catch (const std::exception& e) {
        Log::Error(fmt::format("saving the game failed: {}", e.what()));
    }
}

bool Game::SaveUnsaved() {
    platform_.prefs->Flush();
    try {
        platform_.files->RetryUnsaved();
    } catch (const IoError& e) {
        Log::Debug(fmt::format("the unsaved files still do not land: {}", e.what()));
    }
    return !platform_.files->HasUnsaved();
}

void Game::Advance(double seconds, double maxFrameDt) {
    ManualClock* manual = platform_.manualClock();
    // Frames move the clock by rounded ticks; the end lands exactly on the requested moment, so many
    // small frames never drift from the wall time the caller asked for.
    const Ticks target =
        manual ? manual->UtcNowTicks() + static_cast<Ticks>(std::llround(seconds * kTicksPerSecond)) : 0;
    // Each frame's saves land together, once per file, when the next frame begins.
    FileStore& files = *platform_.files;
    files.BeginBatch();
    CareerHistory* history = history_.get();
    platform_.scheduler->RunFor(seconds, maxFrameDt, [manual, target, &files, history](double dt) {
        // The history looks at what the frame did and saves with it.
        if (history) history->Tick();
        CommitFrameFiles(files);
        files.BeginBatch();
        if (!manual) return;
        Ticks next = manual->UtcNowTicks() + static_cast<Ticks>(std::llround(dt * kTicksPerSecond));
        manual->Set(std::min(next, target));
    });
    if (manual) manual->Set(target);
    if (history) history->Tick();
    platform_.prefs->Flush();
    CommitFrameFiles(files);
}

void Game::RequestReload(std::function<void()> beforeRebuild) {
    reloadRequested_ = true;
    beforeReload_ = std::move(beforeRebuild);
}

std::unique_ptr<Game> Game::Rebuild(std::unique_ptr<Game> old) {
    auto before = std::move(old->beforeReload_);
    old->platform_.scheduler->StopAll();
    if (before) before();
    old->platform_.prefs->Flush();
    // The platform outlives the old game; only one Game exists at a time, so the old one goes first.
    Platform platform;
    old->keepPlatformInto_ = &platform;
    const GameStart start = old->start_;
    old.reset();
    return std::make_unique<Game>(std::move(platform), start);
}

void Game::Quit() {
    if (quit_) return;
    quit_ = true;
    platform_.scheduler->Quit();
    if (!SaveUnsaved())
        Log::ErrorF("Quitting with unsaved files: {}", fmt::join(platform_.files->UnsavedFiles(), ", "));
}

}  // namespace ringcraft
