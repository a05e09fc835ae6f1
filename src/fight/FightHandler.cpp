// The fight engine: rounds, knock-outs and the points decision, the settlement and leaving the fight screen.
#include "fight/FightHandler.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "fight/FightRandom.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {

// Runs one fight from its booking check to its result. StartFight copies the booked fight into
// curFight_ and clears the round state; a tap or the automatic routine then reaches
// OnNextFightClick, which runs a round when the queue is empty and shows one line from
// fightTexts_. SimulateRound draws the round, queues its line and, once the fight is decided, sets
// curFight_->Result and resultFound_. RunRound reads those two to hand over to SettleResult within
// the same call, so the closing line waits in the queue behind the last round's line.
FightHandler* g_instance = nullptr;

}  // namespace

std::vector<std::string> FightHandler::OpeningLines() {
    return {Text("fight.opening0"), Text("fight.opening1"), Text("fight.opening2"), Text("fight.opening3"),
            Text("fight.opening4")};
}

FightHandler::FightHandler(Scheduler& scheduler, Preferences& prefs, std::int32_t amountOfRounds, Parts parts)
    : AmountOfRounds(amountOfRounds),
      scheduler_(scheduler),
      prefs_(prefs),
      game_(parts.game),
      sound_(parts.sound),
      bank_(parts.bank),
      objectives_(parts.objectives),
      cards_(parts.cards) {
    g_instance = this;
    // Through the instance: the scheduler may outlive this engine.
    scheduler_.OnQuit([] {
        if (g_instance) g_instance->OnApplicationQuit();
    });
}

FightHandler::~FightHandler() {
    // The coroutine works on this object's members, so it has to be stopped before they are
    // destroyed.
    StopAllTheRoutines();
    // Cleared only while it still points here, so an engine built later keeps its registration.
    if (g_instance == this) g_instance = nullptr;
}

FightHandler* FightHandler::Instance() {
    if (!g_instance) Log::Fatal("The fight engine was asked for before the Game built one");
    return g_instance;
}

bool FightHandler::AutomaticRoutineRunning() const {
    return automaticRoutine_ != 0 && scheduler_.IsRunning(automaticRoutine_);
}

std::int32_t FightHandler::FightCount() const { return prefs_.GetInt("TotalFightCount", 0); }

void FightHandler::SetFightCount(std::int32_t value) { prefs_.SetInt("TotalFightCount", value); }

// Every check comes before the first state change, so a refused start leaves the previous fight's
// state as it was. The booking is matched by value, so the caller may pass its own copy of the
// fight.
void FightHandler::StartFight(const Fight* fightToHappen, Action finishAction) {
    if (!fightToHappen) return;
    const auto& upcoming = game_.PlayerData().UpcomingFights();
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
    rounds_.clear();
    winStreak_ = 0;
    loseStreak_ = 0;
    curStyle_ = 0;
    fightTexts_.clear();
    // Asked again from the stored fight, because the earlier pointer came from the local copy that
    // has since been moved away.
    player = curFight_->PlayerBoxer();
    PlayerBoxerStartRank = RankHandler::GetRankFromBoxer(*player);
    // Unranked shows as the place just past the last one: in a division of 20 ranks only rank 21
    // sets the flag.
    isUnranked = PlayerBoxerStartRank ==
                 RankHandler::AmountOfRanksInDivision(player->Weight, player->LevelOfBoxer) + 1;
    PlayerBoxerStartLevel = player->LevelOfBoxer;
    PlayerBoxerStartPoints = RankHandler::GetPoints(player->ID);

    // Filled in before the screen opens: in the tutorial it goes straight to the radio, whose first line
    // already holds taps back.
    Shell& shell = Shell::Current();
    shell.FightPrepare(*player);
    shell.OpenFightScreen();
    sound_.PlayCrowdBeforeSound();
}

void FightHandler::OnNextFightClick() {
    Shell& shell = Shell::Current();
    if (!shell.FightCanTap()) return;

    // True when nothing is left to show: the queue is empty, no fight is waiting and the
    // settlement has cleared resultFound_. The last round's line and the closing line are
    // therefore both shown before this branch is reached.
    if (fightTexts_.empty() && (!curFight_ || curFight_->Result != FightResult::Waiting) && !resultFound_) {
        // The draw is taken in both branches below, though only the tutorial shows the line, so
        // the shared random source moves on by one either way.
        const std::string line = OpeningLines()[static_cast<std::size_t>(FightRandom().Range(0, 5))];
        fightTexts_.clear();
        if (hooks.isTutorial && hooks.isTutorial()) {
            if (finishAction_) {
                // Called through a copy, so the action may replace finishAction_, for instance by
                // starting another fight, without destroying the function that is running.
                Action action = finishAction_;
                action();
            }
            CurrentlyFighting = false;
            shell.FightLine(line);
        } else {
            shell.FightOver();
        }
        return;
    }
    // RunRound does nothing while a fight is waiting and lines are still queued, so a tap then
    // only shows the next line.
    if (curFight_ && (curFight_->Result == FightResult::Waiting || resultFound_)) RunRound(false);
    ShowLine();
}

void FightHandler::QueueLine(std::string line, const std::vector<std::string>& pieces) {
    fightTexts_.push_back(std::move(line));
    if (hooks.lineQueued) hooks.lineQueued(pieces);
}

void FightHandler::ShowLine() {
    if (fightTexts_.empty()) return;
    std::string line = std::move(fightTexts_.front());
    fightTexts_.pop_front();
    Shell::Current().FightLine(line);
}

// The loop has no end of its own; it runs until StopAllTheRoutines stops it. The first line comes
// before the first wait.
Routine FightHandler::AutoRoutine() {
    for (;;) {
        OnNextFightClick();
        co_await WaitRealSeconds{kAutoInterval};
    }
}

void FightHandler::StartNextFightAfterInterval() {
    // Stopping first keeps a second call from leaving two routines running, which would advance
    // the fight at double pace.
    StopAllTheRoutines();
    automaticRoutine_ = scheduler_.Start(AutoRoutine());
}

void FightHandler::StopAllTheRoutines() {
    if (automaticRoutine_) scheduler_.Stop(automaticRoutine_);
    automaticRoutine_ = 0;
}

// Relies on the order of the enum: values 0 to 7 are the ordinary punches and 8 to 10 the three
// covers, with Range's upper bound exclusive. A punch added to the enum needs both constants
// checked.
BoxerPunch FightHandler::RandomPunch(bool isCover) {
    constexpr int kPunchValues = 11;
    constexpr int kCovers = 3;
    const int v = isCover ? FightRandom().Range(kPunchValues - kCovers, kPunchValues)
                          : FightRandom().Range(0, kPunchValues - kCovers);
    return static_cast<BoxerPunch>(v);
}

// SimulateRound and PlanEdge index AlternativeStyles with curStyle_ unchecked, so this test is
// what keeps the index within 0 to 2. A change counts from the next round on.
void FightHandler::SetFightStyle(std::int32_t option) {
    // Only the three slots exist; anything else keeps the plan as it is.
    if (option >= 0 && option <= 2) curStyle_ = option;
}

// The six styles form one ring: Powerhouse beats InFighter, which beats Textbook, then
// Unconventional, OutFighter, Counter_Puncher and Powerhouse again. Each pair is entered twice, as
// beats and as beatenBy, so both entries must change together; otherwise the two corners' bonuses
// stop being opposite.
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
        // A value outside the enum is paired with itself, which the comparisons with playerStyle
        // below turn into no bonus.
        return {s, s};
    };
    const Matchup m = of(playerStyle);
    if (m.beats == othersStyle && m.beats != playerStyle) return 0.05f;
    if (m.beatenBy == othersStyle && m.beatenBy != playerStyle) return -0.05f;
    return 0.0f;
}

// A cover is named after the punch it answers with, and PunchKey holds the same three pairs;
// change both together.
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

const char* FightHandler::PunchKey(BoxerPunch punch) {
    switch (punch) {
        case BoxerPunch::Jab:
            return "punch.name.jab";
        case BoxerPunch::JabToLeft:
        case BoxerPunch::JabToRight:
            return "punch.name.jabtobody";
        case BoxerPunch::Left_Hook:
            return "punch.name.lefthook";
        case BoxerPunch::Right_Hook:
            return "punch.name.righthook";
        case BoxerPunch::Uppercut:
            return "punch.name.uppercut";
        case BoxerPunch::Overhand:
            return "punch.name.overhand";
        case BoxerPunch::Straight:
            return "punch.name.straight";
        case BoxerPunch::coverUp:
            return "punch.name.jab";
        case BoxerPunch::coverDown:
            return "punch.name.uppercut";
        case BoxerPunch::leanBack:
            return "punch.name.straight";
    }
    return "punch.name.jab";
}

void FightHandler::RunRound(bool simulation) {
    if (!curFight_) return;
    if (curFight_->Result == FightResult::Waiting) {
        // Outside a simulation a round waits until the earlier lines are shown, so the fight never
        // runs ahead of its commentary. The quit path passes true and lets the lines pile up.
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
    // Despite its name, the key is present once a main fight has been finished, as FinishFight
    // writes it. Until then the player's boxer wins every round without covering, so the fight
    // ends by knock-out in round three.
    const bool F = prefs_.HasKey("isFirstFight");
    Random& random = FightRandom();

    if (!threeBellsPlayed_) {
        sound_.Play("TheeBells", SoundClip::ThreeBells);
        sound_.PlayCrowdDuringSounds();
        threeBellsPlayed_ = true;
    }

    const float pAll = P->AllStatsWithEquipment();
    // The player's share of both boxers' total: 60 against 40 gives 0.6. The round is won on draws
    // of r1 up to 0.6, or up to 0.65 with a plan bonus of 0.05.
    const float s = pAll / (pAll + O->AllStatsWithEquipment());
    // Each round takes its draws in a fixed order: r1, r2, the punch, the line and the phrase.
    // They are taken even when the first fight ignores r1 and r2; moving one changes every later
    // result from the same seed.
    const float r1 = random.Range(0.2f, 0.75f);
    const float b = StyleBonus(P->AlternativeStyles()[static_cast<std::size_t>(curStyle_)], O->Style);
    const float pDef = P->DefenseWithEquipment();
    const float d = pDef / (pDef + O->DefenseWithEquipment());
    const float r2 = random.Range(0.0f, 0.6f);
    // Equal defences give a share of 0.5, so a cover comes on draws of r2 up to 0.5 out of 0.6.
    const bool cover = F && r2 <= d;
    const bool playerWins = !F || r1 <= s + b;
    const BoxerPunch punch = RandomPunch(cover);

    const int t = random.Range(1, 13);
    // Even rounds read from a second set of twelve lines, some of which name the round: more variety from
    // the same draw.
    const bool evenRound = roundResults_.size() % 2 == 1;
    const std::string templateKey =
        evenRound ? fmt::format("round.later{}", t) : fmt::format("round.description{}", t);
    const int n = random.Range(0, 36);
    // 1..18 read as they always have; the rest of the draw folds onto the same eighteen phrases, or for the
    // heavy punches onto six of their own.
    const bool heavy = punch == BoxerPunch::Uppercut || punch == BoxerPunch::Overhand;
    // Folds 0 to 35 onto 1 to 18, each reached by two draws: 0 becomes 18, 19 becomes 1 and 35
    // becomes 17. With n = 25, folded is 7, so an Uppercut reads punch.big1 and a Jab
    // punch.description7.
    const int folded = n == 0 ? 18 : n > 18 ? n - 18 : n;
    const std::string phraseKey = (n == 0 || n > 18) && heavy ? fmt::format("punch.big{}", folded % 6)
                                                              : fmt::format("punch.description{}", folded);
    const Boxer& winner = playerWins ? *P : *O;
    const Boxer& loser = playerWins ? *O : *P;
    const auto roundNumber = static_cast<std::int32_t>(roundResults_.size() + 1);
    QueueLine(FormatComposite(Text(templateKey), {winner.NickName, loser.NickName, Text(phraseKey),
                                                  Text(PunchKey(punch)), roundNumber}),
              {templateKey, phraseKey});

    // One streak is zero after each round, so the two knock-out tests below cannot both hold.
    if (playerWins) {
        ++winStreak_;
        loseStreak_ = 0;
    } else {
        ++loseStreak_;
        winStreak_ = 0;
    }
    Shell::Current().FightHit(playerWins, punch);
    roundResults_.push_back(playerWins);
    {
        // Read from the values already drawn: recording a round never draws.
        RoundRecord record{playerWins, punch, cover, b, 0};
        // With a share of 0.5 and a bonus of 0.05, a draw of 0.53 wins only through the plan (+1);
        // with -0.05, a draw of 0.47 loses only through it (-1). Before the first finished main
        // fight the draw decides nothing, so the swing stays 0.
        if (F && b != 0.0f) {
            const bool withoutPlan = r1 <= s;
            if (playerWins && !withoutPlan) record.planSwing = 1;
            if (!playerWins && withoutPlan) record.planSwing = -1;
        }
        rounds_.push_back(record);
    }

    if (roundResults_.size() >= static_cast<std::size_t>(kDistance)) {
        std::int32_t won = 0;
        for (bool r : roundResults_) won += r ? 1 : 0;
        // Half the rounds, rounded up: 7 gives 3.5 and so 4 wins. The threshold comes from
        // AmountOfRounds, while the length of the fight comes from kDistance.
        const auto needed = static_cast<std::int32_t>(std::ceil(static_cast<double>(AmountOfRounds) * 0.5));
        curFight_->Result = won < needed ? FightResult::Lose : FightResult::Win;
        resultFound_ = true;
    }
    // Tested after the points so that a stoppage in the last round replaces the decision: lost,
    // lost, won, lost, won, won, won is four wins on points but ends as WinKO.
    if (winStreak_ >= 3) {
        curFight_->Result = FightResult::WinKO;
        resultFound_ = true;
    } else if (loseStreak_ >= 3) {
        curFight_->Result = FightResult::LoseKO;
        resultFound_ = true;
    }
}

// Uses the plan chosen now, the same value the next round will add; the bonuses of earlier rounds
// stay in their records.
float FightHandler::PlanEdge() const {
    if (!curFight_) return 0.0f;
    const Boxer* P = curFight_->PlayerBoxer();
    const Boxer* O = curFight_->OtherBoxer();
    if (!P || !O) return 0.0f;
    return StyleBonus(P->AlternativeStyles()[static_cast<std::size_t>(curStyle_)], O->Style);
}

void FightHandler::OnApplicationQuit() {
    if (!curFight_ || curFight_->Result != FightResult::Waiting || !OnFighting) return;
    StopAllTheRoutines();
    // Each pass adds one round, so the loop ends by round seven at the latest, and the deciding
    // pass also settles the fight.
    while (curFight_->Result == FightResult::Waiting) {
        const std::size_t before = roundResults_.size();
        RunRound(true);
        if (roundResults_.size() == before) break;  // a round could not be fought (missing boxer)
    }
    RunRound(true);
}

}  // namespace ringcraft
