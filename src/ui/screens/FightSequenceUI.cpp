// The fight screen model: sub-screens, the tale of the tape and game plan, the radio, poses and the
// fight-over texts.
#include "ui/screens/FightSequenceUI.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Format.h"
#include "fight/FightHandler.h"
#include "fight/FightRandom.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Turns enumerator spelling into display text: "a_b" becomes "a-b". SetupTaleOfTheTape and
// SetupGamePlan use it for style names.
std::string Dashed(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c == '_') c = '-';
    return s;
}

bool IsWin(FightResult r) { return r == FightResult::Win || r == FightResult::WinKO; }

// nearbyint follows the current rounding mode, by default halves to the even number: 72.5 gives
// "72" and 73.5 gives "74". The integer cast keeps a decimal part out of the text.
std::string Whole(float v) { return fmt::format("{}", static_cast<long long>(std::nearbyint(v))); }

// Attacker and defender poses of each punch; false when the punch is not one of the eleven.
bool Poses(BoxerPunch punch, SilhouettePosition& attacker, SilhouettePosition& defender) {
    using P = SilhouettePosition;
    // Set before the switch because eight of the punches leave the defender in this stance. It is
    // written even when the function returns false, while `attacker` is then left as it was, so
    // the caller must use neither pose on false.
    defender = P::boxingStance;
    switch (punch) {
        case BoxerPunch::Jab:
            attacker = P::jab;
            return true;
        case BoxerPunch::JabToLeft:
            attacker = P::jabToLeft;
            return true;
        case BoxerPunch::JabToRight:
            attacker = P::jabToRight;
            return true;
        case BoxerPunch::Left_Hook:
            attacker = P::leftHookToBody;
            return true;
        case BoxerPunch::Right_Hook:
            attacker = P::rightHookToBody;
            return true;
        case BoxerPunch::Uppercut:
            attacker = P::uppercut;
            return true;
        case BoxerPunch::Overhand:
            attacker = P::overhand;
            return true;
        case BoxerPunch::Straight:
            attacker = P::straight;
            return true;
        // The last three values name what the defender does, so the attacker's pose has to be
        // supplied: a jab against coverUp, an uppercut against coverDown, a straight against
        // leanBack.
        case BoxerPunch::coverUp:
            attacker = P::jab;
            defender = P::coverUp;
            return true;
        case BoxerPunch::coverDown:
            attacker = P::uppercut;
            defender = P::coverDown;
            return true;
        case BoxerPunch::leanBack:
            attacker = P::straight;
            defender = P::leanBack;
            return true;
    }
    return false;
}

// An id containing "picture" becomes an image and the others become texts, so the spelling
// matters. Controls also compares against "fight.over.injury" to hide that line when it is empty.
const char* const kOverIds[] = {
    "fight.over.result",           "fight.over.manner",         "fight.over.player.nickname",
    "fight.over.player.record",    "fight.over.player.picture", "fight.over.opponent",
    "fight.over.opponent.picture", "fight.over.fighterComment", "fight.over.sponsorComment",
    "fight.over.coachComment",     "fight.over.rank",           "fight.over.record",
    "fight.over.followers",        "fight.over.money",          "fight.over.injury",
};

}  // namespace

const char* ToString(FightSubScreen s) {
    switch (s) {
        case FightSubScreen::None:
            return "none";
        case FightSubScreen::TaleOfTheTape:
            return "taleOfTheTape";
        case FightSubScreen::FightRadio:
            return "fightRadio";
        case FightSubScreen::FightOver:
            return "fightOver";
        case FightSubScreen::TrainingCamp:
            return "trainingCamp";
    }
    // A value without a case above gives an empty string.
    return "";
}

FightSequenceUI::FightSequenceUI(UIHandler& nav, Scheduler& scheduler, BankHandler& bank)
    : UI(nav),
      playerWelter(scheduler, "playerWelter"),
      opponentWelter(scheduler, "opponentWelter"),
      playerMiddle(scheduler, "playerMiddle"),
      opponentMiddle(scheduler, "opponentMiddle"),
      playerCruiser(scheduler, "playerCruiser"),
      opponentCruiser(scheduler, "opponentCruiser"),
      playerHeavy(scheduler, "playerHeavy"),
      opponentHeavy(scheduler, "opponentHeavy"),
      playerWomen(scheduler, "playerWomen"),
      opponentWomen(scheduler, "opponentWomen"),
      scheduler_(scheduler),
      bank_(bank) {
    Nav().RegisterScreen(this);
    // The radio can be reached before a tale of the tape chose a pair (the tutorial): start with one.
    SilhouettePlayer = &playerWelter;
    SilhouetteOpponent = &opponentWelter;

    // Builds one column of the tape with ids such as "fight.tape.player.power"; both columns use
    // the same suffixes.
    auto side = [](TapeSide& t, const std::string& who) {
        const std::string p = "fight.tape." + who + ".";
        t.picture = Control(p + "picture", ControlKind::Image);
        t.nickname = Control(p + "nickname", ControlKind::Text);
        t.style = Control(p + "style", ControlKind::Text);
        t.record = Control(p + "record", ControlKind::Text);
        t.power = Control(p + "power", ControlKind::Text);
        t.speed = Control(p + "speed", ControlKind::Text);
        t.technique = Control(p + "technique", ControlKind::Text);
        t.defense = Control(p + "defense", ControlKind::Text);
        t.chin = Control(p + "chin", ControlKind::Text);
        t.stamina = Control(p + "stamina", ControlKind::Text);
    };
    side(tapePlayer_, "player");
    side(tapeOpponent_, "opponent");
    for (std::size_t i = 0; i < gamePlans_.size(); ++i) {
        gamePlans_[i] = Control(fmt::format("fight.gameplan{}", i), ControlKind::Button);
        // The button's index is the option number handed to SetFightStyle, so the order of
        // gamePlans_ must match the order of the styles SetupGamePlan writes on it.
        gamePlans_[i].AddListener([this, i] { SelectGamePlan(static_cast<std::int32_t>(i)); });
    }
    for (std::size_t c = 0; c < kPunchClasses; ++c) {
        std::string key = PunchClassKey(static_cast<PunchClass>(c));
        // Keeps the part of the key after its last dot: "a.b.jab" would give
        // "fight.over.punches.jab". A key without a dot is used whole, because npos + 1 wraps to
        // 0.
        overPunches_[c] = Control("fight.over.punches." + key.substr(key.rfind('.') + 1), ControlKind::Text);
    }
    for (const char* id : kOverIds)
        over_.emplace_back(id, std::string(id).find("picture") != std::string::npos ? ControlKind::Image
                                                                                    : ControlKind::Text);

    next_.AddListener([] { FightHandler::Instance()->OnNextFightClick(); });
    auto_.AddListener([this] { ShowFightRadio(); });
    gamePlanButton_.AddListener([this] { ShowGamePlan(); });
    tapeButton_.AddListener([this] { ShowTaleOfTheTape(); });
    campButton_.AddListener([this] { ShowTrainingCamp(); });
    // Hide comes first, so the cash box and menu are asked back before the engine finishes the
    // fight.
    finish_.AddListener([this] {
        Hide();
        FightHandler::Instance()->FinishFight();
    });
    fightOverPlayerStat.onHidden = [this] { FunctionForShowUpgradePOPup(); };

    // The index is kept beside the text so that Show can read the same line again in another
    // language. While commentary_ equals _fightStartText, the bubble still holds the opening line;
    // Show and ShowFightRadio both test for that.
    openingLine_ = static_cast<std::size_t>(FightRandom().Range(0, 5));
    _fightStartText = FightHandler::OpeningLines()[openingLine_];
    commentary_.text = _fightStartText;
}

// Both routines touch members of this object after their waits, so they must not be resumed once
// it is gone.
FightSequenceUI::~FightSequenceUI() {
    scheduler_.Stop(textRoutine_);
    scheduler_.Stop(overRoutine_);
}

// Null when there is no current fight, and also when the fight has no boxer to give; callers have
// to test the result.
Boxer* FightSequenceUI::PlayerBoxer() const {
    Fight* f = FightHandler::Instance()->CurFight();
    return f ? f->PlayerBoxer() : nullptr;
}

Boxer* FightSequenceUI::OpponentBoxer() const {
    Fight* f = FightHandler::Instance()->CurFight();
    return f ? f->OtherBoxer() : nullptr;
}

// Resets what the last fight left behind, then takes one of two ways: the tutorial goes straight
// to the radio, any other fight is set up and starts at the tale of the tape.
void FightSequenceUI::Show() {
    UI::Show();
    auto_.text = ringcraft::Text("button.fight");
    gamePlanButton_.text = ringcraft::Text("button.gameplan");
    // The waiting line is read again: the language may have changed since it was picked.
    if (commentary_.text == _fightStartText) {
        _fightStartText = FightHandler::OpeningLines()[openingLine_];
        commentary_.text = _fightStartText;
    }
    // Hits left over from an earlier fight would otherwise be played against the first lines of
    // this one. Both queues are cleared together because their entries belong in pairs.
    playerHit.clear();
    punchType.clear();
    // Each fight's radio opens with the opening line; the bubble still holds the last line of the one before.
    commentary_.text = _fightStartText;
    // Hooks may be unset, so each is tested before it is called.
    if (hooks.setCashBoxAndMenuVisible) hooks.setCashBoxAndMenuVisible(false);
    if (hooks.isTutorial && hooks.isTutorial()) {
        // This way skips the setup below: no game plan is preselected here, and the silhouettes
        // stay the pair chosen last, or the constructor's pair.
        ShowFightRadio();
        return;
    }
    SetupTaleOfTheTape();
    SetupGamePlan();
    FightHandler::Instance()->StopAllTheRoutines();
    ShowTaleOfTheTape();
}

// subScreen_ keeps its value here; both ways through Show set it again.
void FightSequenceUI::Hide() {
    UI::Hide();
    if (hooks.setCashBoxAndMenuVisible) hooks.setCashBoxAndMenuVisible(true);
}

// Also stops the engine's routines, so it has to come before anything the next sub-screen starts.
// It resets subScreen_ to None, so callers set the new value afterwards.
void FightSequenceUI::HideSubScreens() {
    subScreen_ = FightSubScreen::None;
    FightHandler::Instance()->StopAllTheRoutines();
}

// One choice serves both fighters and depends on the player's boxer alone. A female boxer takes
// the last pair whatever her weight; Light and Welter share the first. A Cruiser gives index 2, so
// playerCruiser and opponentCruiser are shown and the other four pairs hidden.
void FightSequenceUI::ChooseSilhouettes(const Boxer& player) {
    FighterSilhouette* pairs[][2] = {{&playerWelter, &opponentWelter},
                                     {&playerMiddle, &opponentMiddle},
                                     {&playerCruiser, &opponentCruiser},
                                     {&playerHeavy, &opponentHeavy},
                                     {&playerWomen, &opponentWomen}};
    // Index 0 also covers a weight that the switch does not name.
    std::size_t chosen = 0;
    if (player.gender == Gender::Female) {
        chosen = 4;
    } else {
        switch (player.Weight) {
            case WeightDivision::Light:
            case WeightDivision::Welter:
                chosen = 0;
                break;
            case WeightDivision::Middle:
                chosen = 1;
                break;
            case WeightDivision::Cruiser:
                chosen = 2;
                break;
            case WeightDivision::Heavy:
                chosen = 3;
                break;
        }
    }
    for (std::size_t i = 0; i < 5; ++i) {
        pairs[i][0]->visible = i == chosen;
        pairs[i][1]->visible = i == chosen;
    }
    SilhouettePlayer = pairs[chosen][0];
    SilhouetteOpponent = pairs[chosen][1];
}

void FightSequenceUI::SetupTaleOfTheTape() {
    Boxer* P = PlayerBoxer();
    Boxer* O = OpponentBoxer();
    // With either boxer absent, the tape, the coach's comment and the silhouettes all keep what
    // they had.
    if (!P || !O) return;
    auto fill = [](TapeSide& t, const Boxer& b) {
        t.picture.value = b.ProfilePicture().id;
        t.nickname.text = Quoted(b.NickName);
        t.style.text = Dashed(EnumText(b.Style));
        t.record.text = b.Record();
        // The tape shows the values with equipment counted in, rounded to whole numbers.
        t.power.text = Whole(b.PowerWithEquipment());
        t.speed.text = Whole(b.SpeedWithEquipment());
        t.technique.text = Whole(b.TechniqueWithEquipment());
        t.defense.text = Whole(b.DefenseWithEquipment());
        t.chin.text = Whole(b.ChinWithEquipment());
        t.stamina.text = Whole(b.StaminaWithEquipment());
    };
    fill(tapePlayer_, *P);
    fill(tapeOpponent_, *O);
    // The comment is chosen by the opponent's style, through a key made from the enumerator's
    // name.
    coachComment_.text = Quoted(ringcraft::Text(fmt::format("coach.{}", ToString(O->Style))));
    ChooseSilhouettes(*P);
}

void FightSequenceUI::SetupGamePlan() {
    FightHandler* engine = FightHandler::Instance();
    Boxer* P = PlayerBoxer();
    if (!P) return;
    // PlayerBoxer gives null without a current fight, so past the test above CurFight is known to
    // be there. thisFight is a copy and does not follow later changes to the engine's fight.
    thisFight = *engine->CurFight();
    const auto styles = P->AlternativeStyles();
    // Relies on AlternativeStyles giving at least as many entries as there are buttons.
    for (std::size_t i = 0; i < gamePlans_.size(); ++i) gamePlans_[i].text = Dashed(EnumText(styles[i]));
    // Selects the first plan before the refresh, which reads the engine's style to mark the
    // button.
    engine->SetFightStyle(0);
    RefreshGamePlanButtons();
}

void FightSequenceUI::SelectGamePlan(std::int32_t option) {
    FightHandler::Instance()->SetFightStyle(option);
    RefreshGamePlanButtons();
}

// The choice is read back from the engine and not taken from the tap, so the buttons show the
// style in force. A style number that matches no index leaves them all unselected.
void FightSequenceUI::RefreshGamePlanButtons() {
    const std::int32_t style = FightHandler::Instance()->CurStyle();
    // The colour shows the choice on screen; the value says it to the driver.
    for (std::size_t i = 0; i < gamePlans_.size(); ++i) {
        const bool chosen = static_cast<std::int32_t>(i) == style;
        gamePlans_[i].textColor = chosen ? kSelectedColor : kUnselectedColor;
        gamePlans_[i].value = Json{{"selected", chosen}};
    }
}

// The game plan has no sub-screen of its own: its buttons sit on the tale of the tape, which is
// where this leads. During the tutorial it does nothing.
void FightSequenceUI::ShowGamePlan() {
    if (hooks.isTutorial && hooks.isTutorial()) return;
    ShowTaleOfTheTape();
}

void FightSequenceUI::ShowTaleOfTheTape() {
    HideSubScreens();
    subScreen_ = FightSubScreen::TaleOfTheTape;
}

void FightSequenceUI::ShowTrainingCamp() {
    HideSubScreens();
    SetupTrainingCamp();
    subScreen_ = FightSubScreen::TrainingCamp;
}

// HideSubScreens has to run before StartNextFightAfterInterval, since it stops the engine's
// routines and would end the one just started.
void FightSequenceUI::ShowFightRadio() {
    HideSubScreens();
    FightHandler* engine = FightHandler::Instance();
    engine->OnFighting = true;
    subScreen_ = FightSubScreen::FightRadio;
    if (SilhouettePlayer) SilhouettePlayer->ShowPosition(SilhouettePosition::initialGreeting);
    if (SilhouetteOpponent) SilhouetteOpponent->ShowPosition(SilhouettePosition::initialGreeting);
    engine->StartNextFightAfterInterval();
    // The fade-in is set only while the bubble holds the opening line; a return to the radio in
    // mid-fight leaves the animation as it was.
    if (commentary_.text == _fightStartText) {
        bubbleAnimation_ = "SpeechBubble-FadeIn";
        commentary_.text = _fightStartText;
    }
    bubbleShown_ = true;
}

// Takes the text by value because the routine outlives the call: a reference could point to a
// string already gone after the first wait. The bubble goes down, the text is swapped while it is
// hidden, and CanTap stays false through both waits.
Routine FightSequenceUI::ChangeTextRoutine(std::string text) {
    CanTap = false;
    bubbleShown_ = false;
    co_await WaitGameSeconds{kHideBubbleSeconds};
    commentary_.text = std::move(text);
    bubbleShown_ = true;
    // Plays the queued hit as the new line appears, so the pose and the sound match the words. The
    // hit must be queued with AddHit before this point.
    PlayHit();
    co_await WaitGameSeconds{kShowBubbleSeconds};
    CanTap = true;
}

void FightSequenceUI::ChangeText(const std::string& text) {
    // Off screen the text is set at once, with no waits and no PlayHit, so queued hits stay where
    // they are.
    if (!IsShown()) {
        commentary_.text = text;
        return;
    }
    textRoutine_ = scheduler_.Start(ChangeTextRoutine(text));
}

// The two queues run in step, so a hit must be added through here and not to one of them alone. An
// empty `isPlayer` marks a line with no punch, which PlayHit answers with a knockdown or the
// closing poses.
void FightSequenceUI::AddHit(std::optional<bool> isPlayer, BoxerPunch punch) {
    playerHit.push_back(isPlayer);
    punchType.push_back(punch);
}

// Consumes one queued hit per call. With nothing queued, or with an entry that names no side, it
// shows a knockdown if there is one and otherwise the winner's and loser's poses. An entry without
// a side is not removed here.
void FightSequenceUI::PlayHit() {
    if (!playerHit.empty() && playerHit.front().has_value()) {
        const bool byPlayer = *playerHit.front();
        FighterSilhouette* attacker = byPlayer ? SilhouettePlayer : SilhouetteOpponent;
        FighterSilhouette* defender = byPlayer ? SilhouetteOpponent : SilhouettePlayer;
        SilhouettePosition a{}, d{};
        // A punch without poses leaves both silhouettes as they are, but the entry is still
        // removed and its sound still plays.
        if (!punchType.empty() && Poses(punchType.front(), a, d)) {
            if (attacker) attacker->ShowPosition(a);
            if (defender) defender->ShowPosition(d);
        }
        playerHit.pop_front();
        if (!punchType.empty()) punchType.pop_front();
        MarkRoundShown();
        // The sound is told from the player's side: one for a punch the player's boxer throws, the
        // other for one thrown at him or her.
        if (byPlayer)
            Nav().sound().PlayPunchSound();
        else
            Nav().sound().PlayHitSound();
        return;
    }
    if (ShowKnockdown()) return;
    const Fight* f = FightHandler::Instance()->CurFight();
    // Win and WinKO alone count as won. Any other result, or no current fight, gives the player's
    // boxer the losing pose and the opponent the victory pose.
    const bool won = f && IsWin(f->Result);
    if (SilhouettePlayer)
        SilhouettePlayer->ShowPosition(won ? SilhouettePosition::victory : SilhouettePosition::loose);
    if (SilhouetteOpponent)
        SilhouetteOpponent->ShowPosition(won ? SilhouettePosition::loose : SilhouettePosition::victory);
}

// The radio stays up during the first wait. After it the sub-screen is switched and then filled,
// with no further wait between, so the page is not left on show half filled.
Routine FightSequenceUI::FightOverRoutine() {
    co_await WaitGameSeconds{kFightOverDelaySeconds};
    HideSubScreens();
    subScreen_ = FightSubScreen::FightOver;
    SetupFightOverScreen();
    Nav().sound().PlayCrowdAfterSounds();
}

// Both boxers go back to the greeting pose at once, and the fight-over page follows after
// FightOverRoutine's delay.
void FightSequenceUI::ShowFightOver() {
    if (SilhouettePlayer) SilhouettePlayer->ShowPosition(SilhouettePosition::initialGreeting);
    if (SilhouetteOpponent) SilhouetteOpponent->ShowPosition(SilhouettePosition::initialGreeting);
    // Taps during the pause do not start it again: a player tapping on would never reach the screen.
    if (overRoutine_ && scheduler_.IsRunning(overRoutine_)) return;
    overRoutine_ = scheduler_.Start(FightOverRoutine());
}

// Besides listing the controls, this is where their visibility is worked out from subScreen_, so
// `visible` may be out of date until it is called again after a change.
std::vector<Control*> FightSequenceUI::Controls() {
    std::vector<Control*> out;
    // Hidden controls are listed too, with visible set to false. Only the controls of
    // fightOverPlayerStat are left out altogether until the fight is over.
    auto add = [&out](Control& c, bool visible) {
        c.visible = visible;
        out.push_back(&c);
    };
    const bool tape = subScreen_ == FightSubScreen::TaleOfTheTape;
    const bool radio = subScreen_ == FightSubScreen::FightRadio;
    const bool isOver = subScreen_ == FightSubScreen::FightOver;
    for (TapeSide* t : {&tapePlayer_, &tapeOpponent_})
        for (Control* c : {&t->picture, &t->nickname, &t->style, &t->record, &t->power, &t->speed,
                           &t->technique, &t->defense, &t->chin, &t->stamina})
            add(*c, tape);
    add(coachComment_, tape);
    for (Control& c : gamePlans_) add(c, tape);
    RefreshLive();
    add(plan_, tape || radio);
    add(auto_, tape);
    add(campButton_, tape);
    // Shown on the training camp alone, as the way from there back to the tape.
    add(tapeButton_, subScreen_ == FightSubScreen::TrainingCamp);
    add(commentary_, radio && bubbleShown_);
    add(next_, radio);
    // Its visibility is the game plan's state; shown only on the radio.
    gamePlanButton_.interactable = radio;
    out.push_back(&gamePlanButton_);
    // The pose travels as its name in the value, empty when no silhouette is chosen.
    silhouettePlayer_.value = SilhouettePlayer ? ToString(SilhouettePlayer->CurrentPosition()) : "";
    silhouetteOpponent_.value = SilhouetteOpponent ? ToString(SilhouetteOpponent->CurrentPosition()) : "";
    add(silhouettePlayer_, radio);
    add(silhouetteOpponent_, radio);
    add(round_, radio);
    // The card needs at least one shown round as well as the radio: at 0 it is hidden, from 1 on
    // it appears.
    add(card_, radio && shownRounds_ > 0);
    add(momentumPlayer_, radio);
    add(momentumOpponent_, radio);
    add(knockdown_, radio && knockdownShown_);
    // The injury line only when the fight left the player's boxer injured.
    for (Control& c : over_) add(c, isOver && (c.id != "fight.over.injury" || !c.text.empty()));
    // A beltChange_ of 0 hides the line; a change in either direction shows it.
    add(overBelt_, isOver && beltChange_ != 0);
    add(overCard_, isOver);
    add(overPlan_, isOver);
    add(overPunchTitle_, isOver);
    for (Control& c : overPunches_) add(c, isOver);
    add(finish_, isOver);
    if (isOver)
        for (Control* c : fightOverPlayerStat.Controls()) out.push_back(c);
    return out;
}

}  // namespace ringcraft
