// The fight screen's closing part: the fight-over texts, the rank and follower changes, the champion's offer.
#include <fmt/format.h>

#include <cctype>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "economy/BankData.h"
#include "economy/BankHandler.h"
#include "fight/FightHandler.h"
#include "fight/FightRandom.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Fills the fight-over controls from the finished fight and runs the champion's upgrade dialogs.
// SetupFightOverScreen compares the boxer as it stands now with the starting values kept by the
// engine and the fight, and hands the differences to the static text helpers. The upgrade is a
// separate path: FunctionForShowUpgradePOPup admits only rank 1, AskUpgrade leads through offer,
// cash check and confirmation, and ApplyUpgrade charges and rewards. Its price and rewards are
// read from the preferences at the moment they are needed, so they must be stored there
// beforehand.
bool IsWin(FightResult r) { return r == FightResult::Win || r == FightResult::WinKO; }

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::int32_t FightSequenceUI::RankChange(std::int32_t N, std::int32_t S, std::int32_t R0, bool sameTier) {
    // A climb lowers the rank number, so the new rank is subtracted from the old: from 12 to 9
    // gives +3, and from 0 to 48 gives 51 - 48 = +3.
    if (sameTier) return (S == 0 ? 51 : S) - N;
    return R0 - N;
}

std::string FightSequenceUI::RankText(const std::string& tierName, std::int32_t N, bool unranked,
                                      std::int32_t change) {
    // The unranked text leaves N out, but the change is still appended to it below.
    const std::string rank = unranked ? FormatComposite(ringcraft::Text("var.unrankedintier"), {tierName})
                                      : FormatComposite(ringcraft::Text("var.rankintier"), {tierName, N});
    // No leading # here, because the format string supplies it.
    const char* colour = change > 0 ? "4CB848FF" : change < 0 ? "FF0000FF" : "B0B0B0FF";
    // Only the plus is added by hand; a negative number brings its own minus, and zero gets no
    // sign.
    return FormatComposite("{0} <color=#{1}>({2}{3})</color>", {rank, colour, change > 0 ? "+" : "", change});
}

std::string FightSequenceUI::FollowersText(std::int32_t followers, std::int32_t d) {
    // The colour is argument 3 although it is used before the sign and the number. Unlike in
    // RankText, a change of zero counts as a gain here, with a plus and in green.
    return FormatComposite(
        "{0}<color=#{3}>({1}{2})</color>",
        {NumberText(followers), d >= 0 ? "+" : "", NumberText(d), d >= 0 ? "4CB848FF" : "FF0000FF"});
}

// Buttons such as next_ and finish_ are not searched, so their ids give null. The pointer refers
// to the screen's own control and must not outlive it.
const Control* FightSequenceUI::Text(const std::string& id) const {
    for (const Control& c : over_)
        if (c.id == id) return &c;
    for (const TapeSide* t : {&tapePlayer_, &tapeOpponent_})
        for (const Control* c : {&t->picture, &t->nickname, &t->style, &t->record, &t->power, &t->speed,
                                 &t->technique, &t->defense, &t->chin, &t->stamina})
            if (c->id == id) return c;
    if (id == coachComment_.id) return &coachComment_;
    if (id == commentary_.id) return &commentary_;
    for (const Control* c : {&round_, &card_, &momentumPlayer_, &momentumOpponent_, &plan_, &knockdown_,
                             &overCard_, &overPlan_, &overBelt_, &overPunchTitle_})
        if (c->id == id) return c;
    for (const Control& c : overPunches_)
        if (c.id == id) return &c;
    return nullptr;
}

void FightSequenceUI::SetupFightOverScreen() {
    FightHandler* engine = FightHandler::Instance();
    Fight* fight = engine->CurFight();
    Boxer* P = PlayerBoxer();
    Boxer* O = OpponentBoxer();
    if (!fight || !P || !O) return;
    // Each id passed in must be one over_ was built with: an unmatched id lands on the first
    // control, so over_ must not be empty either.
    auto over = [this](const char* id) -> Control& {
        for (Control& c : over_)
            if (c.id == id) return c;
        return over_.front();
    };
    const FightResult result = fight->Result;

    fightOverPlayerStat.ShowPlayerStat(*P);
    over("fight.over.result").text = ringcraft::Text(IsWin(result) ? "text.victory" : "text.defeat");
    over("fight.over.result").value = Json{{"won", IsWin(result)}};
    // The last branch stands for LoseKO.
    const char* manner = result == FightResult::Win     ? "string.winner01"
                         : result == FightResult::WinKO ? "string.winner02"
                         : result == FightResult::Lose  ? "string.lose01"
                                                        : "string.lose02";
    over("fight.over.manner").text = ringcraft::Text(manner);
    over("fight.over.player.nickname").text = Quoted(P->NickName);
    over("fight.over.player.record").text = P->Record();
    over("fight.over.player.picture").value = P->ProfilePicture().id;
    over("fight.over.opponent").text = Quoted(O->NickName) + "\n" + O->Record();
    over("fight.over.opponent.picture").value = O->ProfilePicture().id;

    Random& random = FightRandom();
    // The result's name becomes part of the three comment keys, so changing what ToString returns
    // calls for matching language keys.
    const char* name = ToString(result);
    over("fight.over.fighterComment").text =
        Quoted(ringcraft::Text(fmt::format("fightercomment.{}{}", name, random.Range(0, 5))));
    over("fight.over.sponsorComment").text =
        Quoted(ringcraft::Text(fmt::format("sponsorcomment.{}{}", name, random.Range(0, 3))));
    over("fight.over.coachComment").text =
        Quoted(ringcraft::Text(fmt::format("coachcomment.{}{}", name, random.Range(0, 5))));

    const std::int32_t N = RankHandler::GetRankFromBoxer(*P);
    const std::int32_t C = RankHandler::AmountOfRanksInDivision(P->Weight, P->LevelOfBoxer);
    const bool sameTier = engine->PlayerBoxerStartLevel == P->LevelOfBoxer;
    // Needed only after a change of tier; RankChange ignores the 0 passed otherwise.
    const std::int32_t R0 = sameTier ? 0 : RankHandler::RankWithPoints(*P, engine->PlayerBoxerStartPoints);
    const std::int32_t change = RankChange(N, engine->PlayerBoxerStartRank, R0, sameTier);
    // A rank one past the size of the table means unranked: with 50 ranks, N = 51.
    over("fight.over.rank").text =
        RankText(ringcraft::Text("text." + Lower(ToString(P->LevelOfBoxer))), N, N == C + 1, change);
    over("fight.over.record").text = P->Record();
    const auto d = static_cast<std::int32_t>(static_cast<float>(P->followers) - fight->StartFollowers());
    over("fight.over.followers").text = FollowersText(P->followers, d);
    over("fight.over.money").text =
        FormatComposite(ringcraft::Text("fight.over.money"),
                        {NumberText(IsWin(result) ? fight->Purse() : fight->LosingPurse())});
    // Said here, or the boxer would only vanish from the booking list. A booked boxer is never injured
    // before its fight, so an injury now is this fight's.
    over("fight.over.injury").text = P->IsInjured() ? BoxerInfoViewUI::InjuryLine(*P) : std::string();
    SetupFightOverCard();
}

void FightSequenceUI::FunctionForShowUpgradePOPup() {
    Boxer* P = PlayerBoxer();
    // The null test must stay first, since the rank lookup dereferences P.
    if (!P || RankHandler::GetRankFromBoxer(*P) != 1) return;
    AskUpgrade();
}

// Each step closes its dialog before opening the next. The callbacks hold this, so the screen has
// to outlive the dialogs.
void FightSequenceUI::AskUpgrade() {
    UIHandler& ui = Nav();
    ui.ShowUpgradePopup(
        [this] {
            Nav().HideDialog();
            UIHandler& u = Nav();
            GameHandler* game = GameHandler::Instance();
            const int required = u.prefs().GetInt("requiredCash", 0);
            // Checked when the offer is accepted, not when it is shown. Cash equal to the price is
            // enough: 500 against 500 goes on to the confirmation.
            if (game->PlayerData().Cash() < required) {
                u.ShowQuestionDialogNoKey(
                    ringcraft::Text("upgrade.needcash"),
                    [this] {
                        Nav().HideDialog();
                        UIHandler& v = Nav();
                        v.ShowBankDialog("button.bank", DialogCloser());
                    },
                    DialogCloser());
            } else {
                u.ShowQuestionDialogNoKey(
                    ringcraft::Text("upgrade.confirm"),
                    [this] {
                        Nav().HideDialog();
                        ApplyUpgrade();
                    },
                    [this] {
                        Nav().HideDialog();
                        // Declining the confirmation leads back to the offer, not out of it; the
                        // offer's own closer ends the sequence.
                        AskUpgrade();
                    });
            }
        },
        DialogCloser());
}

void FightSequenceUI::ApplyUpgrade() {
    Boxer* P = PlayerBoxer();
    if (!P) return;
    Preferences& prefs = Nav().prefs();
    // Cash is not tested again here, so this relies on AskUpgrade having done so.
    bank_.Transaction(BankTransactionOutgoing::PackCost, prefs.GetInt("requiredCash", 0));
    P->followers = SaturatingAdd(P->followers, prefs.GetInt("RewardFollowers", 0));
    P->FunctionToAddStat(static_cast<float>(prefs.GetInt("RewardStat", 0)));
    // Saved after both rewards are applied, so that they are stored together.
    P->SaveBoxer();
    // Looked up afresh after the save, so the closing text reads the current boxer and not the
    // pointer taken before it.
    P = PlayerBoxer();
    if (!P) return;
    UIHandler& ui = Nav();
    ui.ShowDialogNoKey(FormatComposite(ringcraft::Text("upgrade.done"),
                                       {P->FirstName, P->LastName, P->followers, P->AllStats()}),
                       DialogCloser());
}

}  // namespace ringcraft
