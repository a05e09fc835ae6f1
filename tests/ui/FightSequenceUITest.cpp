// The fight screen: tale of the tape, radio timing and taps, poses and fades, the fight-over texts and the
// offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Format.h"
#include "fight/FightFixture.h"
#include "history/FightCards.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "support/InstalledLanguage.h"
#include "ui/screens/BoxerInfoViewUI.h"

namespace ringcraft::testing {
namespace {

using Pos = SilhouettePosition;

TEST(FightOverTexts, RankChangeAndFollowers) {
    InstalledLanguage english;
    struct Case {
        std::int32_t N, S, R0;
        bool sameTier;
        std::int32_t change;
    } cases[] = {
        {9, 12, 0, true, 3},   // climbed three places in its tier
        {7, 5, 0, true, -2},   // fell two
        {30, 0, 0, true, 21},  // no start rank reads as 51
        {4, 25, 9, false,
         5},  // won against a boxer of a lower tier: five places above where its points stood
        {35, 21, 30, false, -5},  // lost against a higher tier: below where its points stood there
        {4, 4, 0, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FightSequenceUI::RankChange(c.N, c.S, c.R0, c.sameTier), c.change) << c.N << " " << c.S;
    EXPECT_EQ(FightSequenceUI::FollowersText(1200, 150), "1200<color=#4CB848FF>(+150)</color>");
    EXPECT_EQ(FightSequenceUI::FollowersText(900, -40), "900<color=#FF0000FF>(-40)</color>");
    EXPECT_EQ(FightSequenceUI::FollowersText(900, 0), "900<color=#4CB848FF>(+0)</color>");
}

class FightSequenceUITest : public FightFixture {
  protected:
    void SetUp() override {
        withScreen = true;
        FightFixture::SetUp();
    }
    // Books a same-tier fight the player's boxer wins by knock-out in three rounds.
    void StartSureWin() {
        game().prefs().SetInt("isFirstFight", 1);
        const Fight f = Book();
        P().Weight = O().Weight;
        P().LevelOfBoxer = O().LevelOfBoxer;
        Rig(true);
        engine->StartFight(&f, [this] { ++finishActions; });
    }
    // Taps as soon as the screen takes taps, until the fight-over screen shows.
    void TapToTheEnd() {
        for (int i = 0; i < 40 && screen->CurrentSubScreen() != FightSubScreen::FightOver; ++i) {
            screen->FindControl("fight.next")->Press();
            game().Advance(0.8);
        }
        ASSERT_EQ(screen->CurrentSubScreen(), FightSubScreen::FightOver);
    }
    std::string Over(const std::string& id) { return screen->Text(id)->text; }
    // "Domestic rank 4" for the player's boxer's present tier.
    std::string RankLine(std::int32_t N) {
        LanguageHandler& lang = game().language();
        std::string tier = ToString(P().LevelOfBoxer);
        for (char& ch : tier) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return FormatComposite(lang.GetText("var.rankintier"), {lang.GetText("text." + tier), N});
    }
    std::string Quote(const std::string& key) { return "\"" + game().language().GetText(key) + "\""; }
    // A control's value as the driver reads it (the live texts are refreshed when the controls are listed).
    Json Live(const std::string& id) {
        screen->Controls();
        return screen->Text(id)->value;
    }
    bool Shown(const std::string& id) {
        for (Control* c : screen->Controls())
            if (c->id == id) return c->visible;
        return false;
    }
    std::size_t Bells() {
        std::size_t n = 0;
        for (const SoundCall& call : game().sound().Calls()) n += call.channel == "RoundBell";
        return n;
    }
};

TEST_F(FightSequenceUITest, TaleOfTheTapeAndGamePlan) {
    StartSureWin();
    O().Style = BoxingStyle::Counter_Puncher;
    P().Style = BoxingStyle::Unconventional;
    screen->Show();
    EXPECT_EQ(screen->CurrentSubScreen(), FightSubScreen::TaleOfTheTape);
    EXPECT_EQ(screen->Text("fight.tape.coachComment")->text, Quote("coach.Counter_Puncher"));
    EXPECT_EQ(screen->Text("fight.tape.opponent.style")->text, "Counter-Puncher");
    EXPECT_EQ(screen->Text("fight.tape.player.nickname")->text, "\"" + P().NickName + "\"");
    EXPECT_EQ(screen->Text("fight.tape.player.record")->text, P().Record());
    EXPECT_EQ(screen->Text("fight.tape.player.power")->text, "1000");

    const char* labels[3] = {"Unconventional", "InFighter", "Powerhouse"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen->FindControl("fight.gameplan" + std::to_string(i))->text, labels[i]);
    EXPECT_EQ(screen->FindControl("fight.gameplan0")->textColor, FightSequenceUI::kSelectedColor);
    screen->FindControl("fight.gameplan2")->Press();
    EXPECT_EQ(engine->CurStyle(), 2);
    EXPECT_EQ(screen->FindControl("fight.gameplan0")->textColor, FightSequenceUI::kUnselectedColor);
    EXPECT_EQ(screen->FindControl("fight.gameplan2")->textColor, FightSequenceUI::kSelectedColor);
    // The driver reads the choice from the values.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen->FindControl("fight.gameplan" + std::to_string(i))->value,
                  (Json{{"selected", i == 2}}))
            << i;
}

TEST_F(FightSequenceUITest, SilhouettesFollowGenderAndDivision) {
    StartSureWin();
    struct Case {
        Gender gender;
        WeightDivision weight;
        FighterSilhouette* player;
        FighterSilhouette* opponent;
    } cases[] = {
        {Gender::Male, WeightDivision::Light, &screen->playerWelter, &screen->opponentWelter},
        {Gender::Male, WeightDivision::Welter, &screen->playerWelter, &screen->opponentWelter},
        {Gender::Male, WeightDivision::Middle, &screen->playerMiddle, &screen->opponentMiddle},
        {Gender::Male, WeightDivision::Cruiser, &screen->playerCruiser, &screen->opponentCruiser},
        {Gender::Male, WeightDivision::Heavy, &screen->playerHeavy, &screen->opponentHeavy},
        {Gender::Female, WeightDivision::Heavy, &screen->playerWomen, &screen->opponentWomen},
    };
    for (const Case& c : cases) {
        P().gender = c.gender;
        P().Weight = c.weight;
        screen->SetupTaleOfTheTape();
        EXPECT_EQ(screen->SilhouettePlayer, c.player) << c.player->Name();
        EXPECT_EQ(screen->SilhouetteOpponent, c.opponent);
        int visible = 0;
        for (FighterSilhouette* s : {&screen->playerWelter, &screen->playerMiddle, &screen->playerCruiser,
                                     &screen->playerHeavy, &screen->playerWomen})
            visible += s->visible;
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(c.player->visible && c.opponent->visible);
    }
}

TEST_F(FightSequenceUITest, RadioStepsTakeThreeQuartersOfASecondAndIgnoreTaps) {
    StartSureWin();
    const std::string opening = screen->_fightStartText;
    screen->FindControl("fight.auto")->Press();
    EXPECT_TRUE(engine->OnFighting);
    EXPECT_EQ(screen->CurrentSubScreen(), FightSubScreen::FightRadio);
    EXPECT_EQ(screen->BubbleAnimation(), "SpeechBubble-FadeIn");
    // The automatic mode asked for the first line at once; it is still on its way.
    EXPECT_EQ(engine->RoundResults().size(), 1u);
    EXPECT_FALSE(screen->CanTap);
    engine->OnNextFightClick();
    EXPECT_EQ(engine->RoundResults().size(), 1u);

    game().Advance(0.25);
    EXPECT_EQ(screen->BubbleText(), opening);
    game().Advance(0.1);  // 0.35 s
    EXPECT_NE(screen->BubbleText(), opening);
    EXPECT_NE(screen->BubbleText().find(P().NickName), std::string::npos);
    EXPECT_TRUE(screen->BubbleShown());
    EXPECT_FALSE(screen->CanTap);
    // The exchange plays with the line: the player's boxer attacks, the pose fades in over 0.5 s.
    FighterSilhouette& player = *screen->SilhouettePlayer;
    const Pos attack = player.CurrentPosition();
    EXPECT_NE(attack, Pos::initialGreeting);
    game().Advance(0.2);  // 0.55 s: about halfway
    EXPECT_GT(player.Opacity(attack), 0.3f);
    EXPECT_LT(player.Opacity(attack), 0.7f);
    game().Advance(0.25);  // 0.8 s
    EXPECT_TRUE(screen->CanTap);
    EXPECT_EQ(player.Opacity(attack), 1.0f);
    EXPECT_EQ(player.Opacity(Pos::initialGreeting), 0.0f);

    // A tap now asks for the next round at once; the automatic request follows at 2.1 s.
    screen->FindControl("fight.next")->Press();
    EXPECT_EQ(engine->RoundResults().size(), 2u);
    EXPECT_FALSE(screen->BubbleShown());
    EXPECT_FALSE(screen->CanTap);
    game().Advance(1.25);  // 2.05 s
    EXPECT_EQ(engine->RoundResults().size(), 2u);
    game().Advance(0.1);
    EXPECT_EQ(engine->RoundResults().size(), 3u);
}

// The rank line after real fights names the tier the boxer is in now, and its change climbs after a win and
// falls after a loss, also when the fight took the boxer to the opponent's tier.
TEST_F(FightSequenceUITest, RankLineFollowsTheResultWithinAndAcrossTiers) {
    struct Case {
        const char* name;
        bool win;
        int tierShift;  // the player's boxer's tier against the opponent's (-1: one above)
    } cases[] = {
        {"win in its tier", true, 0},
        {"loss in its tier", false, 0},
        {"win against a lower tier", true, -1},
        {"loss against a higher tier", false, 1},
    };
    // A National opponent leaves a tier on either side.
    const auto opponents = Opponents();
    std::size_t national = opponents.size();
    for (std::size_t i = 0; i < opponents.size() && national == opponents.size(); ++i)
        if (opponents[i].LevelOfBoxer == BoxingLevel::National && !opponents[i].IsRetired) national = i;
    ASSERT_LT(national, opponents.size());
    game().prefs().SetInt("isFirstFight", 1);

    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const Fight f = Book(false, k, national);
        P().Weight = O().Weight;
        P().LevelOfBoxer = static_cast<BoxingLevel>(static_cast<int>(O().LevelOfBoxer) + c.tierShift);
        RankHandler::AddPoints(P().ID, 40);
        Rig(c.win);
        engine->StartFight(&f, [this] { ++finishActions; });
        screen->FindControl("fight.auto")->Press();
        engine->StopAllTheRoutines();
        TapToTheEnd();
        ASSERT_EQ(P().LevelOfBoxer, O().LevelOfBoxer);  // it fought its way into the opponent's tier

        const std::int32_t N = RankHandler::GetRankFromBoxer(P());
        const std::string text = Over("fight.over.rank");
        EXPECT_EQ(text.rfind(RankLine(N) + " <color=#", 0), 0u) << text;
        if (c.win) {
            EXPECT_NE(text.find("4CB848FF>(+"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("FF0000FF>(-"), std::string::npos) << text;
        }
        screen->FindControl("fight.finish")->Press();
        ASSERT_FALSE(engine->CurrentlyFighting);
    }
}

// The second fight night's radio opens with the opening line, not with the last line of the first night.
TEST_F(FightSequenceUITest, EachFightsRadioOpensWithTheOpeningLine) {
    StartSureWin();
    const std::string opening = screen->_fightStartText;
    screen->FindControl("fight.auto")->Press();
    engine->StopAllTheRoutines();
    TapToTheEnd();
    const std::string last = screen->BubbleText();
    ASSERT_NE(last, opening);
    screen->FindControl("fight.finish")->Press();

    const Fight second = Book(true, 1, 1);
    Rig(true);
    engine->StartFight(&second, [this] { ++finishActions; });
    // The next of the opening lines: one fight after another does not open the same way.
    const std::string next = screen->_fightStartText;
    EXPECT_NE(next, opening);
    screen->FindControl("fight.auto")->Press();
    EXPECT_EQ(screen->BubbleText(), next);
    game().Advance(0.25);  // the first line of this fight is on its way
    EXPECT_EQ(screen->BubbleText(), next);
}

// The round, the live card and momentum follow the commentary round by round, and the full card, the punch
// counts and the knock-down match the engine's rounds: points win and loss, knock-out win and loss.
TEST_F(FightSequenceUITest, CardFollowsTheEnginesRounds) {
    struct Case {
        const char* pattern;
        FightResult result;
        int player, opponent;  // the card's totals
    } cases[] = {
        {"WLWLWLW", FightResult::Win, 67, 66},
        {"LWLWLWL", FightResult::Lose, 66, 67},
        {"WLWWW", FightResult::WinKO, 49, 46},
        {"LLL", FightResult::LoseKO, 27, 30},
    };
    game().prefs().SetInt("isFirstFight", 1);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.pattern);
        const std::string pattern = c.pattern;
        const Fight f = Book(false, k, k);
        P().Weight = O().Weight;
        P().LevelOfBoxer = O().LevelOfBoxer;
        Rig(pattern[0] == 'W');
        engine->StartFight(&f, {});
        const std::size_t bellsBefore = Bells();
        screen->FindControl("fight.auto")->Press();
        engine->StopAllTheRoutines();
        int run = 0;  // the player's run (+) or the opponent's (-)
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            // The engine has decided this round; the card still holds only the rounds already told.
            ASSERT_EQ(engine->RoundResults().size(), i + 1);
            EXPECT_EQ(Live("fight.card")["rounds"].size(), i);
            game().Advance(0.8);
            const bool won = pattern[i] == 'W';
            ASSERT_EQ(engine->RoundResults()[i], won);
            const Json card = Live("fight.card");
            ASSERT_EQ(card["rounds"].size(), i + 1);
            EXPECT_EQ(card["rounds"][i]["player"], won ? 10 : 9);
            EXPECT_EQ(card["rounds"][i]["opponent"], won ? 9 : 10);
            EXPECT_EQ(Live("fight.round")["round"], i + 1);
            EXPECT_TRUE(Shown("fight.card"));
            run = won ? std::max(run, 0) + 1 : std::min(run, 0) - 1;
            EXPECT_FLOAT_EQ(Live("fight.momentum.player")["value"].get<float>(), std::max(run, 0) / 3.0f);
            EXPECT_FLOAT_EQ(Live("fight.momentum.opponent")["value"].get<float>(), std::max(-run, 0) / 3.0f);
            EXPECT_EQ(Live("fight.momentum.opponent")["hurt"], run >= 2);
            EXPECT_EQ(Bells() - bellsBefore, i);  // a bell before every round after the first
            if (i + 1 < pattern.size()) {
                Rig(pattern[i + 1] == 'W');
                screen->FindControl("fight.next")->Press();
            }
        }
        ASSERT_EQ(engine->CurFight()->Result, c.result);
        const bool ko = c.result == FightResult::WinKO || c.result == FightResult::LoseKO;
        EXPECT_FALSE(Shown("fight.knockdown"));
        screen->FindControl("fight.next")->Press();  // the closing line
        game().Advance(0.8);
        EXPECT_EQ(Shown("fight.knockdown"), ko);
        if (ko) {
            const bool playerDown = c.result == FightResult::LoseKO;
            EXPECT_EQ(Live("fight.knockdown")["down"], playerDown ? "player" : "opponent");
            FighterSilhouette* down = playerDown ? screen->SilhouettePlayer : screen->SilhouetteOpponent;
            EXPECT_EQ(down->CurrentPosition(), Pos::knockedDown);
            EXPECT_EQ(game().sound().Calls().back().clip, SoundClip::KOSounds);
        }
        TapToTheEnd();

        const Json full = Live("fight.over.card");
        ASSERT_EQ(full["rounds"].size(), pattern.size());
        for (std::size_t i = 0; i < pattern.size(); ++i)
            EXPECT_EQ(full["rounds"][i]["player"], pattern[i] == 'W' ? 10 : 9);
        EXPECT_EQ(full["player"], c.player);
        EXPECT_EQ(full["opponent"], c.opponent);
        EXPECT_EQ(full["stopped"], ko ? Json(static_cast<int>(pattern.size())) : Json());
        const std::string head =
            ko ? FormatComposite(game().language().GetText("fight.over.card.stopped"),
                                 {static_cast<std::int32_t>(pattern.size())})
               : FormatComposite(game().language().GetText("fight.over.card.points"), {c.player, c.opponent});
        EXPECT_EQ(Over("fight.over.card").rfind(head, 0), 0u) << Over("fight.over.card");
        // Every round was won by one landed punch: the counts add up to the rounds each side took.
        int landed[2] = {0, 0};
        for (const char* kind : {"jab", "straight", "hook", "uppercut", "body"}) {
            const Json v = Live(std::string("fight.over.punches.") + kind);
            landed[0] += v["player"].get<int>();
            landed[1] += v["opponent"].get<int>();
        }
        const auto wins = static_cast<int>(std::count(pattern.begin(), pattern.end(), 'W'));
        EXPECT_EQ(landed[0], wins);
        EXPECT_EQ(landed[1], static_cast<int>(pattern.size()) - wins);
        // The card kept for looking back is the engine's, round for round.
        ASSERT_NE(game().fightCards(), nullptr);
        const KeptFight* kept = game().fightCards()->Find(f);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->result, c.result);
        ASSERT_EQ(kept->rounds.size(), pattern.size());
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            EXPECT_EQ(kept->rounds[i].playerWon, pattern[i] == 'W');
            EXPECT_EQ(kept->rounds[i].punch, engine->Rounds()[i].punch);
        }
        screen->FindControl("fight.finish")->Press();
    }
}

// The punch classes as the statistics count them: a cover counts as the punch it answers with.
TEST(FightStatistics, PunchClasses) {
    using B = BoxerPunch;
    using C = FightSequenceUI::PunchClass;
    const std::pair<B, C> cases[] = {
        {B::Jab, C::Jabs},
        {B::coverUp, C::Jabs},
        {B::Straight, C::Straights},
        {B::Overhand, C::Straights},
        {B::leanBack, C::Straights},
        {B::Left_Hook, C::Hooks},
        {B::Right_Hook, C::Hooks},
        {B::Uppercut, C::Uppercuts},
        {B::coverDown, C::Uppercuts},
        {B::JabToLeft, C::BodyShots},
        {B::JabToRight, C::BodyShots},
    };
    std::vector<FightHandler::RoundRecord> rounds;
    for (const auto& [punch, cls] : cases) {
        EXPECT_EQ(FightSequenceUI::ClassOf(punch), cls) << static_cast<int>(punch);
        rounds.push_back({rounds.size() % 2 == 0, punch, false, 0.0f, 0});
    }
    const auto counts = FightSequenceUI::CountPunches(rounds);
    // The player's boxer won the even cases, the opponent the odd ones.
    const FightSequenceUI::PunchCounts expected{{{1, 2, 1, 1, 1}, {1, 1, 1, 1, 1}}};
    EXPECT_EQ(counts, expected);
}

// The game plan's edge on the opponent's style, on the tape and while fighting, as the engine's matchups
// have it.
TEST_F(FightSequenceUITest, PlanEdgeFollowsTheMatchups) {
    StartSureWin();
    P().Style = BoxingStyle::Powerhouse;  // plans: Powerhouse, Unconventional, InFighter
    O().Style = BoxingStyle::Counter_Puncher;
    screen->Show();
    for (int plan = 0; plan < 3; ++plan) {
        screen->FindControl("fight.gameplan" + std::to_string(plan))->Press();
        const float bonus =
            FightHandler::StyleBonus(P().AlternativeStyles()[static_cast<std::size_t>(plan)], O().Style);
        EXPECT_EQ(Live("fight.plan")["edge"], bonus > 0 ? 1 : bonus < 0 ? -1 : 0) << plan;
        EXPECT_TRUE(Shown("fight.plan"));
    }
    // Powerhouse is beaten by the Counter-Puncher: the first plan is at a disadvantage.
    screen->FindControl("fight.gameplan0")->Press();
    EXPECT_EQ(Live("fight.plan")["edge"], -1);
    screen->FindControl("fight.auto")->Press();
    EXPECT_TRUE(Shown("fight.plan"));
}

TEST_F(FightSequenceUITest, FightOverScreenAfterAKnockOutWin) {
    StartSureWin();
    const std::int32_t startFollowers = static_cast<std::int32_t>(engine->CurFight()->StartFollowers());
    const std::int32_t startRank = engine->PlayerBoxerStartRank;
    const float beforePower = P().Power();
    screen->FindControl("fight.auto")->Press();
    engine->StopAllTheRoutines();  // taps only from here

    // Through the last exchange: the end entry stays queued and holds the victory poses.
    while (engine->CurFight()->Result == FightResult::Waiting || !engine->FightTexts().empty()) {
        game().Advance(0.8);
        screen->FindControl("fight.next")->Press();
    }
    game().Advance(0.8);
    ASSERT_EQ(screen->playerHit.size(), 1u);
    EXPECT_FALSE(screen->playerHit.front().has_value());
    EXPECT_EQ(screen->SilhouettePlayer->CurrentPosition(), Pos::victory);
    EXPECT_EQ(screen->SilhouetteOpponent->CurrentPosition(), Pos::knockedDown);

    screen->FindControl("fight.next")->Press();  // the commentary is over
    EXPECT_EQ(screen->SilhouettePlayer->CurrentPosition(), Pos::initialGreeting);
    EXPECT_EQ(screen->CurrentSubScreen(), FightSubScreen::FightRadio);
    game().Advance(1.05);
    ASSERT_EQ(screen->CurrentSubScreen(), FightSubScreen::FightOver);
    EXPECT_EQ(game().sound().CallNames().back(), "PlayCrowdAfterSounds");

    Fight& fight = *engine->CurFight();
    EXPECT_EQ(Over("fight.over.result"), game().language().GetText("text.victory"));
    EXPECT_EQ(Over("fight.over.manner"), game().language().GetText("string.winner02"));
    EXPECT_EQ(Over("fight.over.money"), "+ $" + std::to_string(fight.Purse()));
    EXPECT_EQ(Over("fight.over.player.nickname"), "\"" + P().NickName + "\"");
    EXPECT_EQ(Over("fight.over.record"), P().Record());
    EXPECT_EQ(Over("fight.over.opponent"), "\"" + O().NickName + "\"\n" + O().Record());
    const std::int32_t d = P().followers - startFollowers;
    EXPECT_EQ(Over("fight.over.followers"), std::to_string(P().followers) + "<color=#" +
                                                (d >= 0 ? "4CB848FF>(+" : "FF0000FF>(") + std::to_string(d) +
                                                ")</color>");
    const std::int32_t N = RankHandler::GetRankFromBoxer(P());
    const std::int32_t change = (startRank == 0 ? 51 : startRank) - N;  // same tier
    ASSERT_GT(change, 0);
    EXPECT_EQ(Over("fight.over.rank"),
              RankLine(N) + " <color=#4CB848FF>(+" + std::to_string(change) + ")</color>");
    std::set<std::string> fighter, sponsor, coach;
    for (int i = 0; i < 5; ++i) fighter.insert(Quote("fightercomment.WinKO" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) sponsor.insert(Quote("sponsorcomment.WinKO" + std::to_string(i)));
    for (int i = 0; i < 5; ++i) coach.insert(Quote("coachcomment.WinKO" + std::to_string(i)));
    EXPECT_TRUE(fighter.count(Over("fight.over.fighterComment"))) << Over("fight.over.fighterComment");
    EXPECT_TRUE(sponsor.count(Over("fight.over.sponsorComment"))) << Over("fight.over.sponsorComment");
    EXPECT_TRUE(coach.count(Over("fight.over.coachComment"))) << Over("fight.over.coachComment");

    // The statistics panel: now and the change over the fight.
    FightOverPlayerStatUI& panel = screen->fightOverPlayerStat;
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.nameLabel, P().FirstName + " " + P().LastName);
    EXPECT_EQ(panel.bars[1].value, P().Power());
    EXPECT_EQ(panel.bars[1].difference, P().Power() - beforePower);

    // Leaving: the finish action runs once.
    screen->FindControl("fight.finish")->Press();
    EXPECT_EQ(finishActions, 1);
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(FightSequenceUITest, AnInjuryTakenInTheFightIsSaidOnTheFightOverScreen) {
    StartSureWin();
    screen->FindControl("fight.auto")->Press();
    engine->StopAllTheRoutines();
    while (engine->CurFight()->Result == FightResult::Waiting || !engine->FightTexts().empty()) {
        game().Advance(0.8);
        screen->FindControl("fight.next")->Press();
    }
    // Hurt in the last exchange: the fight-over screen, not a silent gap in the booking list, says so.
    P().CauseInjury();
    ASSERT_TRUE(P().IsInjured());
    game().Advance(0.8);
    screen->FindControl("fight.next")->Press();
    game().Advance(1.05);
    ASSERT_EQ(screen->CurrentSubScreen(), FightSubScreen::FightOver);
    const std::string line = Over("fight.over.injury");
    EXPECT_NE(line.find("\"" + P().NickName + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(game().language().GetText(BoxerInfoViewUI::InjuryKey(P().CurInjury))),
              std::string::npos)
        << line;
}

TEST_F(FightSequenceUITest, AnUninjuredBoxerGetsNoInjuryLine) {
    StartSureWin();
    ASSERT_FALSE(P().IsInjured());
    screen->FindControl("fight.auto")->Press();
    TapToTheEnd();
    ASSERT_FALSE(P().IsInjured());  // this seeded win leaves the boxer whole
    EXPECT_EQ(Over("fight.over.injury"), "");
}

TEST_F(FightSequenceUITest, ClosingThePanelOffersTheUpgradeOnlyToNumberOne) {
    StartSureWin();
    ASSERT_NE(RankHandler::GetRankFromBoxer(P()), 1);
    screen->fightOverPlayerStat.ShowPlayerStat(P());
    screen->fightOverPlayerStat.HidePlayerStat();
    EXPECT_FALSE(screen->fightOverPlayerStat.visible);
    EXPECT_EQ(screen->fightOverPlayerStat.bars[0].difference, -1.0f);
    EXPECT_EQ(FindDialog(DialogKind::Upgrade), nullptr);

    // Top of the table: everyone else below the player's boxer.
    auto points = RankHandler::Data().BoxerPointsDictionary();
    for (auto& entry : points) entry.second = std::min(entry.second, 50);
    points[playerId] = 100;
    RankHandler::Data().SetBoxerPointsDictionary(points);
    ASSERT_EQ(RankHandler::GetRankFromBoxer(P()), 1);
    screen->fightOverPlayerStat.HidePlayerStat();
    DialogPopup* upgrade = FindDialog(DialogKind::Upgrade);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(game().prefs().GetInt("requiredCash"), 10000);

    // Short of cash: the bank is suggested.
    BankHandler::Current().Transaction(BankTransactionOutgoing::PackCost, pd().Cash());
    upgrade->ContinueButton.Press();
    DialogPopup* ask = game().ui().DialogBox.Top();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->Message.text, "Need more Cash");
    ask->ContinueButton.Press();
    ASSERT_NE(game().ui().DialogBox.Top(), nullptr);
    EXPECT_EQ(game().ui().DialogBox.Top()->Kind(), DialogKind::Bank);
    game().ui().HideDialog();

    // With the cash: confirm, pay, and the boxer gains.
    Fund(10000);
    const std::int32_t followers = P().followers;
    const float power = P()._power;
    screen->FunctionForShowUpgradePOPup();
    game().ui().DialogBox.Top()->ContinueButton.Press();
    ASSERT_EQ(game().ui().DialogBox.Top()->Message.text, "Confirm Purchase");
    game().ui().DialogBox.Top()->ContinueButton.Press();
    EXPECT_EQ(pd().Cash(), 0);
    EXPECT_EQ(P().followers, followers + 200);
    EXPECT_EQ(P()._power, power + 1.0f);
    EXPECT_EQ(game().ui().DialogBox.Top()->Message.text,
              FormatComposite("{0} {1} \n Followers : {2} \n Overall Stats : {3}",
                              {P().FirstName, P().LastName, P().followers, P().AllStats()}));
}

TEST_F(FightSequenceUITest, TutorialFightGoesStraightToTheRadioAndEndsItself) {
    screen->hooks.isTutorial = [] { return true; };
    engine->hooks.isTutorial = [] { return true; };
    StartSureWin();
    EXPECT_EQ(screen->CurrentSubScreen(), FightSubScreen::FightRadio);
    screen->ShowGamePlan();
    EXPECT_EQ(screen->CurrentSubScreen(), FightSubScreen::FightRadio);
    engine->StopAllTheRoutines();
    for (int i = 0; i < 20 && engine->CurrentlyFighting; ++i) {
        game().Advance(0.8);
        screen->FindControl("fight.next")->Press();
    }
    EXPECT_FALSE(engine->CurrentlyFighting);
    EXPECT_EQ(finishActions, 1);
    EXPECT_EQ(engine->CurFight()->Result, FightResult::WinKO);
    game().Advance(0.8);
    const auto& lines = FightHandler::OpeningLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), screen->BubbleText()), lines.end());
    EXPECT_NE(screen->CurrentSubScreen(), FightSubScreen::FightOver);
}

}  // namespace
}  // namespace ringcraft::testing
