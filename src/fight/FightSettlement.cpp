// The fight engine's settlement: records, the move to the past, tiers and titles, purses, and leaving the
// fight.
#include <fmt/format.h>

#include <limits>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "fight/FightHandler.h"
#include "fight/FightRandom.h"
#include "history/FightCards.h"
#include "objectives/ObjectiveHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {

// Turns a decided fight into lasting records and later closes the fight screen. RunRound calls
// SettleResult once per fight: it keeps the card, queues the closing line, updates both boxers,
// moves the fight to the past, adjusts levels and titles, pays the purse and clears resultFound_.
// FinishFight runs when the screen is left and still reads curFight_ for the sponsors, the
// advertisement offer and the objectives. Boxer pointers are short-lived throughout: after a save
// they are fetched again from curFight_.
bool IsWin(FightResult r) { return r == FightResult::Win || r == FightResult::WinKO; }
// Not simply the opposite of IsWin: a fight still Waiting is neither, so FinishFight reports no
// win and no loss for it.
bool IsLoss(FightResult r) { return r == FightResult::Lose || r == FightResult::LoseKO; }

// The product is formed in 64 bits, where two 32-bit factors cannot overflow, and then clamped:
// 2,000,000,000 times 2 gives 2,147,483,647 instead of wrapping to a negative payout.
std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
    const std::int64_t v = static_cast<std::int64_t>(a) * b;
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Looks at the title of the boxer's present weight and level, so the answer can change as soon as
// LevelOfBoxer does.
bool IsChampion(const Boxer& b) { return RankHandler::GetChampId(b.Weight, b.LevelOfBoxer) == b.ID; }

}  // namespace

// Copies the nicknames and the round records, because the next StartFight clears rounds_. Without
// a card store nothing is kept.
void FightHandler::KeepCard() {
    const Fight* fight = CurFight();
    if (!cards_ || !fight) return;

    KeptFight kept;
    kept.boxerOne = fight->BoxerOneID;
    kept.boxerTwo = fight->BoxerTwoID;
    kept.time = fight->_timeToHappen;
    kept.result = fight->Result;
    if (const Boxer* p = fight->PlayerBoxer()) kept.player = p->NickName;
    if (const Boxer* o = fight->OtherBoxer()) kept.opponent = o->NickName;
    kept.rounds = Rounds();
    cards_->Keep(std::move(kept));
}

void FightHandler::SettleResult() {
    const FightResult result = curFight_->Result;
    Boxer* P = curFight_->PlayerBoxer();
    Boxer* O = curFight_->OtherBoxer();
    if (!P || !O) {
        Log::Error("RunRound: a boxer of the fight is missing");
        // Clearing the flag gives the settlement up for good: the fight is neither recorded nor
        // paid, and later taps do not try again.
        resultFound_ = false;
        return;
    }

    KeepCard();
    Shell::Current().FightRoundsOver();
    sound_.Play("SingleBell", SoundClip::SingleBell);

    Random& random = FightRandom();
    // A stoppage closes with one of two sets of lines, by its round and who won it: more variety from the
    // same draw.
    const bool secondSet = (roundResults_.size() + (result == FightResult::WinKO ? 1 : 0)) % 2 == 0;
    switch (result) {
        case FightResult::Win:
        case FightResult::Lose: {
            const std::string key = fmt::format("decision.result{}", random.Range(0, 4));
            QueueLine(FormatComposite(Text(key), {(result == FightResult::Win ? P : O)->NickName}), {key});
            break;
        }
        case FightResult::WinKO:
        case FightResult::LoseKO: {
            const int k = random.Range(0, 3);
            const std::string key = secondSet ? fmt::format("ko.later{}", k) : fmt::format("ko.result{}", k);
            const bool won = result == FightResult::WinKO;
            QueueLine(FormatComposite(Text(key), {(won ? P : O)->NickName, (won ? O : P)->NickName,
                                                  static_cast<std::int32_t>(roundResults_.size())}),
                      {key});
            break;
        }
        default:
            QueueLine(Text("fight.overline"), {"fight.overline"});
            break;
    }

    // Saving a boxer may rebuild the lists it lives in: look both up again after each update.
    const std::int32_t oRank = RankHandler::GetRankFromBoxer(*O);
    {
        // A copy, since a reference to *O could dangle if UseFight rebuilds the lists while it
        // runs.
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

    // Needs the result already set in curFight_, as this is the copy that goes into the past
    // lists.
    SaveAsOldFight(*curFight_);

    P = curFight_->PlayerBoxer();
    O = curFight_->OtherBoxer();
    if (P && O) {
        if (P->LevelOfBoxer == O->LevelOfBoxer) {
            // On equal levels the title changes hands only when the beaten boxer holds it; beating
            // anyone else leaves the champion in place.
            if (IsWin(result) && IsChampion(*O)) {
                RankHandler::SetAsChamp(*P);
                objectives_.WinChampionShipMatch();
            } else if (IsLoss(result) && IsChampion(*P)) {
                RankHandler::SetAsChamp(*O);
            }
        } else if (IsWin(result)) {
            // The level moves and is saved before the title is given, so SetAsChamp sees the
            // player's boxer in the opponent's level, where that title belongs.
            P->LevelOfBoxer = O->LevelOfBoxer;
            P->SaveBoxer();
            P = curFight_->PlayerBoxer();
            O = curFight_->OtherBoxer();
            if (IsChampion(*O)) {
                RankHandler::SetAsChamp(*P);
                objectives_.WinChampionShipMatch();
            }
        } else if (IsLoss(result)) {
            // Kept because the next line overwrites it, and the opponent may be given this level
            // below.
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

    // Any result that is not a win pays the losing purse.
    if (IsWin(result))
        bank_.Transaction(BankTransactionIncoming::PrizeMoney, curFight_->Purse());
    else
        bank_.Transaction(BankTransactionIncoming::PrizeMoney, curFight_->LosingPurse());
    // Ends the settlement: with the flag cleared, RunRound returns before reaching it again, and
    // OnNextFightClick can go on to the end of the commentary.
    resultFound_ = false;
}

// The fight passed in carries its result while the booked copies may still be waiting, so the
// matching relies on Fight's == treating the two as equal. The lists are changed as copies and
// handed back whole. A fight not found among the upcoming ones is still added to the past.
void FightHandler::SaveAsOldFight(const Fight& fight) {
    PlayerData& pd = game_.PlayerData();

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
    // Runs backwards so that erasing does not skip an event: removing index 2 of 4 shifts only
    // index 3, which was already visited.
    for (std::size_t i = events.size(); i-- > 0;) {
        UpcomingEvents& ev = events[i];
        if (ev.mainFight() == fight) {
            // Set before the push, so the event enters the past with the result in its main fight.
            ev.SetMainFight(fight);
            pastEvents.push_back(ev);
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // An undercard does not move its event, which stays upcoming until the main fight is
            // settled.
            for (Fight& under : ev.UndercardsFight())
                if (under == fight) under = fight;
        }
    }
    pd.SetUpcomingEvents(std::move(events));
    pd.SetPastEvents(std::move(pastEvents));
}

void FightHandler::FinishFight() {
    if (finishAction_) {
        // Run from a copy, since the action may itself replace finishAction_.
        Action action = finishAction_;
        action();
    } else if (hooks.showMainMenu) {
        hooks.showMainMenu();
    }
    if (!curFight_) return;

    const bool mainFight = curFight_->isMainFight;
    if (mainFight) {
        const std::int32_t level = game_.PlayerData().SponsorLevel();
        for (const Sponsor& sponsor : game_.CurrentSponsors())
            bank_.Transaction(BankTransactionIncoming::Sponsorship,
                              level > 9 ? SaturatingMul(sponsor.fightPayout, level) : sponsor.fightPayout);
        // SimulateRound tests only that this key exists; from here on the draws decide the rounds.
        prefs_.SetInt("isFirstFight", 1);
        SetFightCount(FightCount() + 1);
        const std::int32_t count = FightCount();
        // The reward is captured by value because the button may be pressed after FinishFight has
        // returned.
        auto showAd = [](std::int32_t reward) {
            return [reward] {
                Shell::CloseDialog();
                Shell::Current().ShowAd(reward);
            };
        };
        Shell& shell = Shell::Current();
        // The count already includes this fight: the third, sixth and ninth get the fixed offer,
        // the others the doubled purse.
        if (count < 2 || count % 3 != 0) {
            const std::int32_t purse = curFight_->Purse();
            // A purse of 300 offers 600; a purse of zero would offer nothing when doubled, so 1000
            // stands in.
            shell.ShowQuestionDialog("text.doubleAds", showAd(purse == 0 ? 1000 : SaturatingMul(purse, 2)),
                                     Shell::CloseDialog);
        } else {
            shell.ShowQuestionDialog("popup.query02", showAd(1000), Shell::CloseDialog);
        }
    } else {
        CurrentlyFighting = false;
    }

    const FightResult result = curFight_->Result;
    if (IsWin(result)) {
        Boxer* P = curFight_->PlayerBoxer();
        // Reads the rank as it is after the settlement, not PlayerBoxerStartRank.
        if (P && RankHandler::GetRankFromBoxer(*P) == 1) objectives_.WinChampionShipMatch();
        if (mainFight) objectives_.WinMainEvent();
        objectives_.WinFight();
        objectives_.CheckAllObjectives();
    } else if (IsLoss(result)) {
        objectives_.LooseFight();
        objectives_.CheckAllObjectives();
    }
    objectives_.CheckAllObjectives();
}

}  // namespace ringcraft
