// The fight screen's view of the engine's rounds: the round and its bell, the live card, momentum, the game
// plan's edge, the knock-down, and the card, plan and punch statistics after the fight. Everything here reads
// what the engine recorded; nothing draws from the game's random stream.
#include <fmt/format.h>

#include "core/Format.h"
#include "fight/FightHandler.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Turns the rounds the engine has recorded into control texts and values, live and after the bout.
// shownRounds_ paces the live part: MarkRoundShown raises it as a line is displayed, and
// RefreshLive cuts the engine's list to that length, so the card cannot run ahead of the
// commentary. BeginFight has to run before the result moves a rank, because SetupFightOverCard
// compares the belt state stored there with the state afterwards. CardValue, Momentum and
// CountPunches work on the list they are given, so FillCard can pass the whole of it.
std::string Dashed(std::string s) {
    for (char& c : s)
        if (c == '_') c = '-';
    return s;
}

// Looks up the champion of the boxer's own weight and present tier, so the answer can change when
// the boxer changes tier. BeginFight therefore keeps the tier along with it.
bool IsChampion(const Boxer& b) { return RankHandler::GetChampId(b.Weight, b.LevelOfBoxer) == b.ID; }

bool IsKO(FightResult r) { return r == FightResult::WinKO || r == FightResult::LoseKO; }

// "1: 10–9   2: 9–10" and the running totals under it.
std::string CardText(const Json& card) {
    std::string rounds;
    for (const Json& r : card["rounds"]) {
        // The gap goes in front of an entry, not behind it, so one round has no trailing spaces
        // and an empty card gives an empty string.
        if (!rounds.empty()) rounds += "   ";
        rounds +=
            fmt::format("{}: {}-{}", r["round"].get<int>(), r["player"].get<int>(), r["opponent"].get<int>());
    }
    return rounds;
}

}  // namespace

FightSequenceUI::PunchClass FightSequenceUI::ClassOf(BoxerPunch punch) {
    switch (punch) {
        case BoxerPunch::Jab:
        case BoxerPunch::coverUp:  // the cover answers with a jab
            return Jabs;
        case BoxerPunch::Straight:
        case BoxerPunch::Overhand:
        case BoxerPunch::leanBack:  // answers with a straight
            return Straights;
        case BoxerPunch::Left_Hook:
        case BoxerPunch::Right_Hook:
            return Hooks;
        case BoxerPunch::Uppercut:
        case BoxerPunch::coverDown:  // answers with an uppercut
            return Uppercuts;
        // Both count as body shots, so the jab total leaves them out.
        case BoxerPunch::JabToLeft:
        case BoxerPunch::JabToRight:
            return BodyShots;
    }
    // Reached only by a value without a case above; a real class keeps the result usable as an
    // index in CountPunches.
    return Jabs;
}

const char* FightSequenceUI::PunchClassKey(PunchClass c) {
    switch (c) {
        case Jabs:
            return "punch.class.jab";
        case Straights:
            return "punch.class.straight";
        case Hooks:
            return "punch.class.hook";
        case Uppercuts:
            return "punch.class.uppercut";
        case BodyShots:
            return "punch.class.body";
        // The number of classes, not a class: listed so that the switch names each enumerator, and
        // answered with the jab key below.
        case kPunchClasses:
            break;
    }
    return "punch.class.jab";
}

FightSequenceUI::PunchCounts FightSequenceUI::CountPunches(const std::vector<Round>& rounds) {
    // The braces zero the table, which the increments rely on.
    PunchCounts counts{};
    // A round adds one punch, to its winner's row, so the table sums to the number of rounds. A
    // player's Left_Hook and an opponent's coverDown give counts[0][Hooks] = 1 and
    // counts[1][Uppercuts] = 1.
    for (const Round& r : rounds) ++counts[r.playerWon ? 0 : 1][ClassOf(r.punch)];
    return counts;
}

Json FightSequenceUI::CardValue(const std::vector<Round>& rounds, std::size_t shown) {
    Json list = Json::array();
    int player = 0, opponent = 0;
    // shown may exceed the list, so both bounds are tested. Rounds won, lost and won by the player
    // total 10+9+10 = 29 against 9+10+9 = 28.
    for (std::size_t i = 0; i < shown && i < rounds.size(); ++i) {
        const int p = rounds[i].playerWon ? 10 : 9;
        const int o = rounds[i].playerWon ? 9 : 10;
        player += p;
        opponent += o;
        list.push_back(Json{{"round", static_cast<int>(i + 1)}, {"player", p}, {"opponent", o}});
    }
    return Json{{"rounds", list}, {"player", player}, {"opponent", opponent}};
}

float FightSequenceUI::Momentum(const std::vector<Round>& rounds, std::size_t shown, bool player) {
    std::size_t run = 0;
    // Walks back from the last shown round and stops at the first one the other boxer won. i is
    // one past the round tested, so i > 0 must come before the access. With player, opponent,
    // player, player shown, the player's run is 2 and the opponent's 0.
    for (std::size_t i = std::min(shown, rounds.size()); i > 0 && rounds[i - 1].playerWon == player; --i)
        ++run;
    // A run of 2 gives 0.67; one longer than 3 is held at 1.
    return std::min(1.0f, static_cast<float>(run) / 3.0f);
}

const std::vector<FightSequenceUI::Round>& FightSequenceUI::EngineRounds() const {
    return FightHandler::Instance()->Rounds();
}

void FightSequenceUI::BeginFight(const Boxer& player) {
    shownRounds_ = 0;
    knockdownShown_ = false;
    beltChange_ = 0;
    // Recorded now because SetupFightOverCard needs the holder from before the result.
    wasChampion_ = IsChampion(player);
    championTier_ = player.LevelOfBoxer;
    // Each fight opens with the next of the opening lines (the first was drawn when the screen was made).
    const auto openings = FightHandler::OpeningLines();
    // Steps before reading and wraps from the last line to the first, so the list must not be
    // empty.
    openingLine_ = (openingLine_ + 1) % openings.size();
    _fightStartText = openings[openingLine_];
}

void FightSequenceUI::RefreshLive() {
    const auto text = [&lang = Nav().language()](const std::string& key) { return lang.GetText(key); };
    const FightHandler* engine = FightHandler::Instance();
    const Fight* fight = engine->CurFight();
    const Boxer* P = PlayerBoxer();
    const Boxer* O = OpponentBoxer();
    const auto& rounds = EngineRounds();
    // The tally loop below indexes rounds directly, so the count is clamped to the list first.
    const std::size_t shown = std::min(shownRounds_, rounds.size());

    // Before a line is shown the screen already reads round 1, so 0 and 1 shown rounds give the
    // same number.
    const auto number = static_cast<std::int32_t>(std::max<std::size_t>(shown, 1));
    round_.text = FormatComposite(text("fight.round"), {number, FightHandler::kDistance});
    round_.value = Json{{"round", number}, {"of", FightHandler::kDistance}};

    Json card = CardValue(rounds, shown);
    card_.text =
        CardText(card) + fmt::format("\n{}-{}", card["player"].get<int>(), card["opponent"].get<int>());
    // Moved only after the text has read the totals from it.
    card_.value = std::move(card);

    std::int32_t won[2] = {0, 0};
    for (std::size_t i = 0; i < shown; ++i) ++won[rounds[i].playerWon ? 0 : 1];
    auto momentum = [&](Control& c, bool player) {
        const float m = Momentum(rounds, shown, player);
        // Hurt depends on the other boxer's run: two rounds in a row give 0.667 and pass 0.66, one
        // gives 0.333 and does not.
        const bool hurt = Momentum(rounds, shown, !player) >= 0.66f;
        const Boxer* b = player ? P : O;
        c.text =
            FormatComposite(text("fight.momentum"), {b ? b->NickName : std::string(), won[player ? 0 : 1]});
        if (hurt) c.text += " - " + text("fight.momentum.hurt");
        c.value = Json{{"value", m}, {"rounds", won[player ? 0 : 1]}, {"hurt", hurt}};
    };
    momentum(momentumPlayer_, true);
    momentum(momentumOpponent_, false);

    if (P && O) {
        const float edge = engine->PlanEdge();
        // The engine's current style serves as an index into the boxer's own list of alternatives.
        const BoxingStyle plan = P->AlternativeStyles()[static_cast<std::size_t>(engine->CurStyle())];
        const char* key = edge > 0.0f   ? "fight.plan.edge"
                          : edge < 0.0f ? "fight.plan.against"
                                        : "fight.plan.even";
        plan_.text = FormatComposite(text(key), {Dashed(EnumText(plan)), Dashed(EnumText(O->Style))});
        plan_.textColor = edge > 0.0f ? "#4CB848FF" : edge < 0.0f ? "#FF5040FF" : "#B0B0B0FF";
        // Only the sign of the edge is passed on, as 1, 0 or -1.
        plan_.value = Json{{"edge", edge > 0.0f ? 1 : edge < 0.0f ? -1 : 0}, {"plan", ToString(plan)}};
    }

    if (knockdownShown_ && fight && P && O) {
        // ShowKnockdown sets the flag only for a knock-out, so a result other than WinKO means the
        // player's boxer went down.
        const Boxer& down = fight->Result == FightResult::WinKO ? *O : *P;
        knockdown_.text = FormatComposite(text("fight.knockdown"), {down.NickName});
        // down refers to one of the two boxers, so comparing addresses tells which side it is.
        knockdown_.value =
            Json{{"round", static_cast<int>(shown)}, {"down", &down == P ? "player" : "opponent"}};
    }
}

// Reads nothing from the screen object: rounds, result, controls and language come in as
// arguments, so it can also fill a card for a fight that is not the engine's current one.
void FightSequenceUI::FillCard(const std::vector<Round>& rounds, FightResult result, Control& card,
                               Control& plan, Control& punchTitle,
                               std::array<Control, kPunchClasses>& punches, const LanguageHandler& language) {
    const auto text = [&language](const std::string& key) { return language.GetText(key); };
    Json value = CardValue(rounds, rounds.size());
    const bool stopped = IsKO(result);
    // The key is present either way: the last round's number after a knock-out, an empty Json
    // after a points result.
    value["stopped"] = stopped ? Json(static_cast<int>(rounds.size())) : Json();
    const std::string head =
        stopped ? FormatComposite(text("fight.over.card.stopped"), {static_cast<std::int32_t>(rounds.size())})
                : FormatComposite(text("fight.over.card.points"), {value["player"].get<std::int32_t>(),
                                                                   value["opponent"].get<std::int32_t>()});
    card.text = head + "\n" + CardText(value);
    card.value = std::move(value);

    std::int32_t helped = 0, hurt = 0;
    for (const Round& r : rounds) {
        // A swing of zero counts for neither side, so the two sums can be less than the number of
        // rounds: +1, 0, -1 gives 1 and 1.
        helped += r.planSwing > 0 ? 1 : 0;
        hurt += r.planSwing < 0 ? 1 : 0;
    }
    plan.text = FormatComposite(text("fight.over.plan"), {helped, hurt});
    plan.value = Json{{"helped", helped}, {"hurt", hurt}};

    punchTitle.text = text("fight.over.punches");
    const PunchCounts counts = CountPunches(rounds);
    for (std::size_t c = 0; c < kPunchClasses; ++c) {
        const auto k = static_cast<PunchClass>(c);
        punches[c].text =
            FormatComposite("{0}   {1}   {2}", {counts[0][c], text(PunchClassKey(k)), counts[1][c]});
        punches[c].value =
            Json{{"player", counts[0][c]}, {"opponent", counts[1][c]}, {"label", text(PunchClassKey(k))}};
    }
}

void FightSequenceUI::SetupFightOverCard() {
    const Fight* fight = FightHandler::Instance()->CurFight();
    const Boxer* P = PlayerBoxer();
    if (!fight || !P) return;
    FillCard(EngineRounds(), fight->Result, overCard_, overPlan_, overPunchTitle_, overPunches_,
             Nav().language());
    const LanguageHandler& lang = Nav().language();

    const bool champion = IsChampion(*P);
    // Holding the belt of another tier than at the start counts as won even for a boxer who was
    // champion before. Champion before and after in the same tier gives 0; champion before and not
    // in the present tier gives -1.
    beltChange_ = champion && (!wasChampion_ || championTier_ != P->LevelOfBoxer) ? 1
                  : wasChampion_ && !champion                                     ? -1
                                                                                  : 0;
    // Without a change the text is set to empty, which clears one left by an earlier fight.
    overBelt_.text = beltChange_ > 0   ? lang.GetText("fight.over.belt.won")
                     : beltChange_ < 0 ? lang.GetText("fight.over.belt.lost")
                                       : std::string();
    overBelt_.value = Json{{"change", beltChange_}};
}

// The round's line is shown: mark it on the card, ring the bell before every round after the first.
void FightSequenceUI::MarkRoundShown() {
    // Not bounded by the engine's list here; RefreshLive clamps it when reading.
    ++shownRounds_;
    if (shownRounds_ >= 2) Nav().sound().Play("RoundBell", SoundClip::SingleBell);
}

// The closing line of a stoppage: the beaten boxer goes down, the crowd erupts, the count is read.
bool FightSequenceUI::ShowKnockdown() {
    const Fight* f = FightHandler::Instance()->CurFight();
    // False tells the caller that nothing was done: silhouettes, flag and sound stay untouched for
    // a points result.
    if (!f || !IsKO(f->Result)) return false;

    const bool playerWon = f->Result == FightResult::WinKO;
    FighterSilhouette* winner = playerWon ? SilhouettePlayer : SilhouetteOpponent;
    FighterSilhouette* loser = playerWon ? SilhouetteOpponent : SilhouettePlayer;
    if (winner) winner->ShowPosition(SilhouettePosition::victory);
    if (loser) loser->ShowPosition(SilhouettePosition::knockedDown);
    // RefreshLive writes the knock-down text only while this is set; BeginFight clears it.
    knockdownShown_ = true;
    Nav().sound().Play("Knockdown", SoundClip::KOSounds);
    return true;
}

}  // namespace ringcraft
