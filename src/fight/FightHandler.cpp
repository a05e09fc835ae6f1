// The fight engine: rounds, knock-outs and the points decision, the settlement and leaving the fight screen.
#include "fight/FightHandler.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "fight/FightRandom.h"
#include "objectives/ObjectiveHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "ui/AdHandler.h"
#include "ui/FightSequenceUI.h"
#include "ui/LanguageHandler.h"
#include "ui/SoundHandler.h"
#include "ui/UIHandler.h"

namespace ringcraft {

namespace {

FightHandler* g_instance = nullptr;

std::string Text(const std::string& key) {
    if (LanguageHandler* lang = LanguageHandler::Instance()) return lang->GetText(key);
    return key;
}

bool IsWin(FightResult r) { return r == FightResult::Win || r == FightResult::WinKO; }
bool IsLoss(FightResult r) { return r == FightResult::Lose || r == FightResult::LoseKO; }

Preferences* Prefs() { return SerializationHandler::Attached() ? &SerializationHandler::Prefs() : nullptr; }

std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
    const std::int64_t v = static_cast<std::int64_t>(a) * b;
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

bool IsChampion(const Boxer& b) { return RankHandler::GetChampId(b.Weight, b.LevelOfBoxer) == b.ID; }

}  // namespace

const std::vector<std::string>& FightHandler::OpeningLines() {
    static const std::vector<std::string> lines{
        "The fight is beginning!",
        "Seconds out... Round 1!",
        "The atmosphere is electric! The fight's about to start!",
        "Two warriors about to go to work...",
        "Stay tuned for full coverage of this intriguing bout...",
    };
    return lines;
}

FightHandler::FightHandler(Scheduler& scheduler, std::int32_t amountOfRounds)
    : AmountOfRounds(amountOfRounds), scheduler_(scheduler) {
    g_instance = this;
    // Through the instance: the scheduler may outlive this engine.
    scheduler_.OnQuit([] {
        if (g_instance) g_instance->OnApplicationQuit();
    });
}

FightHandler::~FightHandler() {
    StopAllTheRoutines();
    if (g_instance == this) g_instance = nullptr;
}

FightHandler* FightHandler::Instance() { return g_instance; }

bool FightHandler::AutomaticRoutineRunning() const {
    return automaticRoutine_ != 0 && scheduler_.IsRunning(automaticRoutine_);
}

std::int32_t FightHandler::FightCount() {
    Preferences* prefs = Prefs();
    return prefs ? prefs->GetInt("TotalFightCount", 0) : 0;
}

void FightHandler::SetFightCount(std::int32_t value) {
    if (Preferences* prefs = Prefs()) prefs->SetInt("TotalFightCount", value);
}

void FightHandler::StartFight(const Fight* fightToHappen, Action finishAction) {
    GameHandler* game = GameHandler::Instance();
    if (!fightToHappen || !game) return;
    const auto& upcoming = game->PlayerData().UpcomingFights();
    bool booked = false;
    for (const Fight& f : upcoming) booked = booked || f == *fightToHappen;
    if (!booked) return;

    Fight fight = *fightToHappen;
    Boxer* player = fight.PlayerBoxer();
    if (!player || !fight.OtherBoxer()) {
        // Nothing to fight with; starting would leave the fight check paused for good.
        Log::Error("StartFight: a boxer of the fight is missing");
        return;
    }

    threeBellsPlayed_ = false;
    curFight_ = std::move(fight);
    finishAction_ = std::move(finishAction);
    resultFound_ = false;
    CurrentlyFighting = true;
    roundResults_.clear();
    winStreak_ = 0;
    loseStreak_ = 0;
    curStyle_ = 0;
    fightTexts_.clear();
    player = curFight_->PlayerBoxer();
    PlayerBoxerStartRank = RankHandler::GetRankFromBoxer(*player);
    isUnranked = PlayerBoxerStartRank ==
                 RankHandler::AmountOfRanksInDivision(player->Weight, player->LevelOfBoxer) + 1;
    PlayerBoxerStartLevel = player->LevelOfBoxer;

    // Filled in before the screen opens: in the tutorial it goes straight to the radio, whose first line
    // already holds taps back.
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) {
        screen->fightOverPlayerStat.CaptureBeforeFight(*player);
        screen->SetGamePlanButtonActive(true);
        screen->CanTap = true;
    }
    OpenFightSequence();
    if (SoundHandler* sound = SoundHandler::Instance()) sound->PlayCrowdBeforeSound();
}

void FightHandler::OnNextFightClick() {
    FightSequenceUI* screen = FightSequenceUI::Instance();
    if (screen && !screen->CanTap) return;

    if (fightTexts_.empty() && (!curFight_ || curFight_->Result != FightResult::Waiting) && !resultFound_) {
        const std::string line = OpeningLines()[static_cast<std::size_t>(FightRandom().Range(0, 5))];
        fightTexts_.clear();
        if (hooks.isTutorial && hooks.isTutorial()) {
            if (finishAction_) {
                Action action = finishAction_;
                action();
            }
            CurrentlyFighting = false;
            if (screen) screen->ChangeText(line);
        } else if (screen) {
            screen->ShowFightOver();
        }
        return;
    }
    if (curFight_ && (curFight_->Result == FightResult::Waiting || resultFound_)) RunRound(false);
    ShowLine();
}

void FightHandler::ShowLine() {
    if (fightTexts_.empty()) return;
    std::string line = std::move(fightTexts_.front());
    fightTexts_.pop_front();
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) screen->ChangeText(line);
}

Routine FightHandler::AutoRoutine() {
    for (;;) {
        OnNextFightClick();
        co_await WaitRealSeconds{kAutoInterval};
    }
}

void FightHandler::StartNextFightAfterInterval() {
    StopAllTheRoutines();
    automaticRoutine_ = scheduler_.Start(AutoRoutine());
}

void FightHandler::StopAllTheRoutines() {
    if (automaticRoutine_) scheduler_.Stop(automaticRoutine_);
    automaticRoutine_ = 0;
}

BoxerPunch FightHandler::RandomPunch(bool isCover) {
    constexpr int kPunchValues = 11;
    constexpr int kCovers = 3;
    const int v = isCover ? FightRandom().Range(kPunchValues - kCovers, kPunchValues)
                          : FightRandom().Range(0, kPunchValues - kCovers);
    return static_cast<BoxerPunch>(v);
}

void FightHandler::SetFightStyle(std::int32_t option) {
    // Only the three slots exist; anything else keeps the plan as it is.
    if (option >= 0 && option <= 2) curStyle_ = option;
}

float FightHandler::StyleBonus(BoxingStyle playerStyle, BoxingStyle othersStyle) {
    using S = BoxingStyle;
    struct Matchup {
        S beats;
        S beatenBy;
    };
    auto of = [](S s) -> Matchup {
        switch (s) {
            case S::Powerhouse:
                return {S::InFighter, S::Counter_Puncher};
            case S::Counter_Puncher:
                return {S::Powerhouse, S::OutFighter};
            case S::OutFighter:
                return {S::Counter_Puncher, S::Unconventional};
            case S::InFighter:
                return {S::Textbook, S::Powerhouse};
            case S::Unconventional:
                return {S::OutFighter, S::Textbook};
            case S::Textbook:
                return {S::Unconventional, S::InFighter};
        }
        return {s, s};
    };
    const Matchup m = of(playerStyle);
    if (m.beats == othersStyle && m.beats != playerStyle) return 0.05f;
    if (m.beatenBy == othersStyle && m.beatenBy != playerStyle) return -0.05f;
    return 0.0f;
}

std::string FightHandler::PunchName(BoxerPunch punch, bool isCover) {
    if (isCover) {
        switch (punch) {
            case BoxerPunch::coverDown:
                return "Uppercut";
            case BoxerPunch::coverUp:
                return "Jab";
            case BoxerPunch::leanBack:
                return "Straight";
            default:
                break;
        }
    }
    if (punch == BoxerPunch::JabToLeft || punch == BoxerPunch::JabToRight) return "Jab To Body";
    std::string name = ToString(punch);
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

void FightHandler::RunRound(bool simulation) {
    if (!curFight_) return;
    if (curFight_->Result == FightResult::Waiting) {
        if (!fightTexts_.empty() && !simulation) return;
        SimulateRound();
    }
    // Settled once: the deciding round sets the flag and the settlement clears it, so a later call (the
    // quit path's extra call included) cannot pay or record the fight twice.
    if (curFight_->Result == FightResult::Waiting || !resultFound_) return;
    SettleResult();
}

void FightHandler::SimulateRound() {
    Boxer* P = curFight_->PlayerBoxer();
    Boxer* O = curFight_->OtherBoxer();
    if (!P || !O) {
        Log::Error("RunRound: a boxer of the fight is missing");
        return;
    }
    Preferences* prefs = Prefs();
    const bool F = prefs && prefs->HasKey("isFirstFight");
    Random& random = FightRandom();

    if (!threeBellsPlayed_) {
        if (SoundHandler* sound = SoundHandler::Instance()) {
            sound->Play("TheeBells", SoundClip::ThreeBells);
            sound->PlayCrowdDuringSounds();
        }
        threeBellsPlayed_ = true;
    }

    const float pAll = P->AllStatsWithEquipment();
    const float s = pAll / (pAll + O->AllStatsWithEquipment());
    const float r1 = random.Range(0.2f, 0.75f);
    const float b = StyleBonus(P->AlternativeStyles()[static_cast<std::size_t>(curStyle_)], O->Style);
    const float pDef = P->DefenseWithEquipment();
    const float d = pDef / (pDef + O->DefenseWithEquipment());
    const float r2 = random.Range(0.0f, 0.6f);
    const bool cover = F && r2 <= d;
    const bool playerWins = !F || r1 <= s + b;
    const BoxerPunch punch = RandomPunch(cover);

    const std::string roundTemplate = Text(fmt::format("round.description{}", random.Range(1, 13)));
    int n = random.Range(0, 36);
    if (n == 0 || n > 18) n = (punch == BoxerPunch::Uppercut || punch == BoxerPunch::Overhand) ? 19 : 0;
    const std::string description = Text(fmt::format("punch.description{}", n));
    const Boxer& winner = playerWins ? *P : *O;
    const Boxer& loser = playerWins ? *O : *P;
    fightTexts_.push_back(FormatComposite(
        roundTemplate, {winner.NickName, loser.NickName, description, PunchName(punch, cover)}));

    if (playerWins) {
        ++winStreak_;
        loseStreak_ = 0;
    } else {
        ++loseStreak_;
        winStreak_ = 0;
    }
    if (FightSequenceUI* screen = FightSequenceUI::Instance()) screen->AddHit(playerWins, punch);
    roundResults_.push_back(playerWins);

    if (roundResults_.size() >= 7) {
        std::int32_t won = 0;
        for (bool r : roundResults_) won += r ? 1 : 0;
        const auto needed = static_cast<std::int32_t>(std::ceil(static_cast<double>(AmountOfRounds) * 0.5));
        curFight_->Result = won < needed ? FightResult::Lose : FightResult::Win;
        resultFound_ = true;
    }
    if (winStreak_ >= 3) {
        curFight_->Result = FightResult::WinKO;
        resultFound_ = true;
    } else if (loseStreak_ >= 3) {
        curFight_->Result = FightResult::LoseKO;
        resultFound_ = true;
    }
}

void FightHandler::SettleResult() {
    const FightResult result = curFight_->Result;
    Boxer* P = curFight_->PlayerBoxer();
    Boxer* O = curFight_->OtherBoxer();
    if (!P || !O) {
        Log::Error("RunRound: a boxer of the fight is missing");
        resultFound_ = false;
        return;
    }

    if (FightSequenceUI* screen = FightSequenceUI::Instance()) {
        screen->SetGamePlanButtonActive(false);
        screen->AddHit(std::nullopt, BoxerPunch::Uppercut);
    }
    if (SoundHandler* sound = SoundHandler::Instance()) sound->Play("SingleBell", SoundClip::SingleBell);

    Random& random = FightRandom();
    switch (result) {
        case FightResult::Win:
        case FightResult::Lose:
            fightTexts_.push_back(FormatComposite(Text(fmt::format("decision.result{}", random.Range(0, 4))),
                                                  {(result == FightResult::Win ? P : O)->NickName}));
            break;
        case FightResult::WinKO:
            fightTexts_.push_back(FormatComposite(Text(fmt::format("ko.result{}", random.Range(0, 3))),
                                                  {P->NickName, O->NickName}));
            break;
        case FightResult::LoseKO:
            fightTexts_.push_back(FormatComposite(Text(fmt::format("ko.result{}", random.Range(0, 3))),
                                                  {O->NickName, P->NickName}));
            break;
        default:
            fightTexts_.push_back("The fight is over!");
            break;
    }

    // Saving a boxer may rebuild the lists it lives in: look both up again after each update.
    const std::int32_t oRank = RankHandler::GetRankFromBoxer(*O);
    {
        const Boxer opponent = *O;
        P->UseFight(result, oRank, true, opponent);
    }
    P = curFight_->PlayerBoxer();
    O = curFight_->OtherBoxer();
    const std::int32_t pRank = RankHandler::GetRankFromBoxer(*P);
    {
        const Boxer player = *P;
        O->UseFight(Reverse(result), pRank, false, player);
    }

    SaveAsOldFight(*curFight_);

    P = curFight_->PlayerBoxer();
    O = curFight_->OtherBoxer();
    if (P && O) {
        if (P->LevelOfBoxer == O->LevelOfBoxer) {
            if (IsWin(result) && IsChampion(*O)) {
                RankHandler::SetAsChamp(*P);
                ObjectiveHandler::WinChampionShipMatch();
            } else if (IsLoss(result) && IsChampion(*P)) {
                RankHandler::SetAsChamp(*O);
            }
        } else if (IsWin(result)) {
            P->LevelOfBoxer = O->LevelOfBoxer;
            P->SaveBoxer();
            P = curFight_->PlayerBoxer();
            O = curFight_->OtherBoxer();
            if (IsChampion(*O)) {
                RankHandler::SetAsChamp(*P);
                ObjectiveHandler::WinChampionShipMatch();
            }
        } else if (IsLoss(result)) {
            const BoxingLevel former = P->LevelOfBoxer;
            P->LevelOfBoxer = O->LevelOfBoxer;
            P->SaveBoxer();
            P = curFight_->PlayerBoxer();
            O = curFight_->OtherBoxer();
            if (IsChampion(*P)) {
                O->LevelOfBoxer = former;
                O->SaveBoxer();
                O = curFight_->OtherBoxer();
                RankHandler::SetAsChamp(*O);
            }
        }
    }

    if (IsWin(result))
        BankHandler::Transaction(BankTransactionIncoming::PrizeMoney, curFight_->Purse());
    else
        BankHandler::Transaction(BankTransactionIncoming::PrizeMoney, curFight_->LosingPurse());
    resultFound_ = false;
}

void FightHandler::SaveAsOldFight(const Fight& fight) {
    GameHandler* game = GameHandler::Instance();
    if (!game) return;
    PlayerData& pd = game->PlayerData();

    std::vector<Fight> upcoming = pd.UpcomingFights();
    for (auto it = upcoming.begin(); it != upcoming.end(); ++it) {
        if (*it == fight) {
            upcoming.erase(it);
            break;
        }
    }
    std::vector<Fight> past = pd.PastFights();
    past.push_back(fight);
    pd.SetUpcomingFights(std::move(upcoming));
    pd.SetPastFights(std::move(past));

    std::vector<UpcomingEvents> events = pd.UpcomingEvents();
    std::vector<UpcomingEvents> pastEvents = pd.PastEvents();
    for (std::size_t i = events.size(); i-- > 0;) {
        UpcomingEvents& ev = events[i];
        if (ev.mainFight() == fight) {
            ev.SetMainFight(fight);
            pastEvents.push_back(ev);
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            for (Fight& under : ev.UndercardsFight())
                if (under == fight) under = fight;
        }
    }
    pd.SetUpcomingEvents(std::move(events));
    pd.SetPastEvents(std::move(pastEvents));
}

void FightHandler::FinishFight() {
    if (finishAction_) {
        Action action = finishAction_;
        action();
    } else if (hooks.showMainMenu) {
        hooks.showMainMenu();
    }
    if (!curFight_) return;

    GameHandler* game = GameHandler::Instance();
    const bool mainFight = curFight_->isMainFight;
    if (mainFight) {
        if (game) {
            const std::int32_t level = game->PlayerData().SponsorLevel();
            for (const Sponsor& sponsor : game->CurrentSponsors())
                BankHandler::Transaction(
                    BankTransactionIncoming::Sponsorship,
                    level > 9 ? SaturatingMul(sponsor.fightPayout, level) : sponsor.fightPayout);
        }
        if (Preferences* prefs = Prefs()) prefs->SetInt("isFirstFight", 1);
        SetFightCount(FightCount() + 1);
        const std::int32_t count = FightCount();
        if (UIHandler* ui = UIHandler::Instance()) {
            auto close = [] {
                if (UIHandler* u = UIHandler::Instance()) u->HideDialog();
            };
            auto showAd = [close](std::int32_t reward) {
                return [close, reward] {
                    close();
                    if (AdHandler* ads = AdHandler::Instance()) ads->ShowAd(reward);
                };
            };
            if (count < 2 || count % 3 != 0) {
                const std::int32_t purse = curFight_->Purse();
                ui->ShowQuestionDialog("text.doubleAds", showAd(purse == 0 ? 1000 : SaturatingMul(purse, 2)),
                                       close);
            } else {
                ui->ShowQuestionDialog("popup.query02", showAd(1000), close);
            }
        }
    } else {
        CurrentlyFighting = false;
    }

    const FightResult result = curFight_->Result;
    if (IsWin(result)) {
        Boxer* P = curFight_->PlayerBoxer();
        if (P && RankHandler::GetRankFromBoxer(*P) == 1) ObjectiveHandler::WinChampionShipMatch();
        if (mainFight) ObjectiveHandler::WinMainEvent();
        ObjectiveHandler::WinFight();
        ObjectiveHandler::CheckAllObjectives();
    } else if (IsLoss(result)) {
        ObjectiveHandler::LooseFight();
        ObjectiveHandler::CheckAllObjectives();
    }
    ObjectiveHandler::CheckAllObjectives();
}

void FightHandler::OnApplicationQuit() {
    if (!curFight_ || curFight_->Result != FightResult::Waiting || !OnFighting) return;
    StopAllTheRoutines();
    while (curFight_->Result == FightResult::Waiting) {
        const std::size_t before = roundResults_.size();
        RunRound(true);
        if (roundResults_.size() == before) break;  // a round could not be fought (missing boxer)
    }
    RunRound(true);
}

}  // namespace ringcraft
