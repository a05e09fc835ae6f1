// The boxer information view: pages, fight area, fitting and taking off equipment, firing, the tier choice
// and the back steps; the value bar's fill; the boxer card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerFixture.h"
#include "core/SceneSettings.h"
#include "game/Game.h"
#include "persistence/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "support/InstalledLanguage.h"
#include "ui/screens/AddEquipmentUI.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/BoxerSkillBoxUI.h"

namespace ringcraft {
namespace {

using testing::PlayerFixture;

// Checks the boxer's page and its parts, from the animated value bar and the time texts up to the
// full view with its card, main and equipment pages. The view tests sign a boxer with fixed
// details, open the page, press controls by id and read the resulting texts, screens and saved
// record. Bars move with scheduler time, so their values are read after the clock has advanced.
// Fitting, firing and booking leave the page through other screens, and the tests check where each
// way back ends.
TEST(BoxerSkillBoxTest, FillsOverAFifthOfASecondAndShowsItsEndWhenHidden) {
    Scheduler scheduler;
    // The last argument is the value of a full bar, so 300 fills 300 / 600 = 0.5 of it.
    BoxerSkillBoxUI bar(scheduler, "bar", 600.0f);
    bar.SetValue(300.0f, 450.0f);
    EXPECT_FLOAT_EQ(bar.mainSlider, 0.0f);
    EXPECT_EQ(bar.text, "0");
    // Two frames make 0.1 second, half of the filling time. The bars stand at half their targets,
    // 0.5 / 2 = 0.25 and 0.75 / 2 = 0.375, and the number at 450 / 2 = 225.
    scheduler.Frame(0.05);
    scheduler.Frame(0.05);
    EXPECT_NEAR(bar.mainSlider, 0.25f, 1e-4f);
    EXPECT_NEAR(bar.equipmentSlider, 0.375f, 1e-4f);
    EXPECT_EQ(bar.text, "225");
    // Three more frames bring the total to 0.25 second, past the 0.2 needed, so rounding in the
    // summed frame times cannot leave the fill unfinished.
    for (int i = 0; i < 3; ++i) scheduler.Frame(0.05);
    EXPECT_FALSE(bar.Filling());
    EXPECT_FLOAT_EQ(bar.mainSlider, 0.5f);
    EXPECT_FLOAT_EQ(bar.equipmentSlider, 0.75f);
    EXPECT_EQ(bar.text, "450");
    EXPECT_EQ(bar.control().text, "450");

    // Hidden one frame in: the final values at once and no fill left running. No equipment value means the
    // plain one; a gain goes in front in green, and the number has its groups.
    bar.SetValue(1234.0f, 0.0f, 3.0f);
    scheduler.Frame(0.05);
    bar.Hide();
    EXPECT_FALSE(bar.Filling());
    // The fill is not capped at a full bar: 1234 / 600 is a little over 2.
    EXPECT_FLOAT_EQ(bar.mainSlider, 1234.0f / 600.0f);
    EXPECT_FLOAT_EQ(bar.equipmentSlider, 1234.0f / 600.0f);
    EXPECT_EQ(bar.text, "<color=green>(+3)</color>  1,234");
    // One more frame after hiding proves that no leftover step moves the bar again.
    scheduler.Frame(0.05);
    EXPECT_FLOAT_EQ(bar.mainSlider, 1234.0f / 600.0f);

    // Halves round to the even number.
    bar.SetValue(5.0f, 5.0f);
    // Half of 5 is 2.5, which becomes 2, and half of 7 is 3.5, which becomes 4.
    EXPECT_EQ(bar.ValueText(0.5f), "2");
    bar.SetValue(7.0f, 7.0f);
    EXPECT_EQ(bar.ValueText(0.5f), "4");
}

TEST(BoxerInfoTimeTextTest, FightAndInjuryTimesLeft) {
    testing::InstalledLanguage english;
    struct Case {
        TimeSpan left;
        std::string fight;
    };
    // Four arguments are days, hours, minutes and seconds, and three are hours, minutes and
    // seconds. Units of zero are left out, and a rest without whole minutes reads "less than a
    // minute", even after days. The trailing blank belongs to the result, because the view appends
    // "away" to it.
    const Case cases[] = {{TimeSpan(1, 1, 0, 0), "1 day, 1 hour "},
                          {TimeSpan(3, 0, 20, 0), "3 days, 20 minutes "},
                          {TimeSpan(0, 0, 40), "less than a minute "},
                          {TimeSpan(2, 0, 0, 0), "2 days, less than a minute "},
                          {TimeSpan(0, 1, 0), "1 minute "}};
    for (const Case& c : cases) EXPECT_EQ(BoxerInfoViewUI::FightTimeText(c.left), c.fight) << c.fight;
    // The injury text names just the largest unit and drops the rest: 2 hours 30 minutes gives "2
    // hours ", and 90 seconds give "1 minute ".
    EXPECT_EQ(BoxerInfoViewUI::InjuryTimeText(TimeSpan(2, 30, 0)), "2 hours ");
    EXPECT_EQ(BoxerInfoViewUI::InjuryTimeText(TimeSpan(0, 1, 30)), "1 minute ");
}

class BoxerInfoViewTest : public PlayerFixture {
  protected:
    UIHandler& ui() { return game().ui(); }
    BoxerInfoViewUI& view() { return *static_cast<BoxerInfoViewUI*>(ui().Screen("boxerInfo")); }
    AddEquipmentUI& fitting() { return *static_cast<AddEquipmentUI*>(ui().Screen("addEquipment")); }
    std::string Text(const std::string& key) { return LanguageHandler::Current().GetText(key); }
    // An empty string stands for no dialog, so a missing message fails the comparison without a
    // null access.
    std::string TopMessage() {
        return ui().DialogBox.Top() ? ui().DialogBox.Top()->Message.text : std::string();
    }

    // Returns the boxer inside the player's own list, so changes made through the reference reach
    // the game. An unknown ID records a failure and falls back to the first boxer, which needs a
    // list that is not empty.
    Boxer& Held(std::int32_t id) {
        for (Boxer& b : pd().Boxers())
            if (b.ID == id) return b;
        ADD_FAILURE() << "boxer " << id << " not held";
        return pd().Boxers().front();
    }

    // The first pool boxer, signed, with details the checks below spell out.
    Boxer& Seeded() {
        // Signing comes first and the details are written to the held boxer, since that is the one
        // the view reads.
        Boxer& b = Held(Sign(0).ID);
        b.FirstName = "Ada";
        b.NickName = "Iron";
        b.LastName = "Quill";
        b.Style = BoxingStyle::Counter_Puncher;
        b.CurrentPay = 1500;
        b.Fights = 5;
        b.Wins = 3;
        b.KOs = 2;
        b.Losts = 2;
        b.LoseKOs = 1;
        b.age = 27;
        b.reach = 180;
        b.height = 175;
        b.Bio = BoxerBio::Successful_Amateur;
        b.Personality = BoxerPersonality::Laid_Back;
        b.Ambitions = BoxerAmbition::World_Champion;
        b.Weight = WeightDivision::Welter;
        b.stance = Stance::Southpaw;
        b.form = "WWLWL";
        b.LevelOfBoxer = BoxingLevel::Domestic;
        b.cardLevel = CardLevel::Prospect;
        // Starting without equipment makes the box and bar checks independent of what the pool
        // boxer wore.
        b.Equipments.clear();
        return b;
    }

    // Presses a control of the top dialog, else of the view, else of the fitting overlay.
    ControlResult Press(const std::string& id) {
        Control* c = nullptr;
        // An open dialog is searched before the screens, so an id it shares with one of them goes
        // to the dialog.
        if (DialogPopup* top = ui().DialogBox.Top()) c = FindControlIn(top->Controls(), id);
        if (!c) c = view().FindControl(id);
        // The overlay is searched only while it is shown, so a press cannot reach a fitting screen
        // that is hidden.
        if (!c && fitting().IsShown()) c = fitting().FindControl(id);
        if (!c) {
            ADD_FAILURE() << "no control " << id;
            return ControlResult::Hidden;
        }
        return c->Press();
    }
    // A control counts as listed when the view can find it at this moment, so the answer changes
    // with the page and the tab.
    bool Listed(const std::string& id) { return view().FindControl(id) != nullptr; }

    const Equipment& ItemRewarding(StatImprovement reward, std::size_t nth = 0) {
        static Equipment none;
        // Because of the short circuit, nth counts down on matching items alone. With nth = 1 the
        // first match compares 1 with 0 and leaves 0 behind, and the second match is returned.
        for (const Equipment& e : GameData::Instance()->AllEquipment())
            if (e.Reward == reward && nth-- == 0) return *GameData::Instance()->GetEquipment(e.ID);
        ADD_FAILURE() << "no equipment rewarding " << ToString(reward);
        return none;
    }

    // Loads the player from the saved file at each call, so it shows what was really written and
    // not the state in memory. The list is returned as a copy because the loaded player ends with
    // the function.
    std::vector<std::int32_t> FileEquipments(std::int32_t boxerId) {
        const PlayerData saved = PlayerFromFile();
        for (const Boxer& b : saved.Boxers())
            if (b.ID == boxerId) return b.Equipments;
        ADD_FAILURE() << "boxer " << boxerId << " not in the file";
        return {};
    }
};

TEST_F(BoxerInfoViewTest, CardPageThenMainPageWithPayStatisticsAndDetails) {
    Boxer& b = Seeded();
    ui().OpenBoxerInfoView(b.ID);
    ASSERT_TRUE(view().IsShown());
    // Opening the view starts at the card, so tests that need the main page press page 1 first.
    EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kCardPage);
    EXPECT_FLOAT_EQ(view().cardBackgroundScale, 0.84f);
    EXPECT_TRUE(ui().Screen("mainMenuButton")->IsShown());

    // The card: statistics, names, the opaque colour of its level, the style icon of the boxer card.
    ASSERT_NE(view().card, nullptr);
    const BoxerInfoCard& card = *view().card;
    EXPECT_EQ(card.Text("name")->text, "Ada Quill");
    EXPECT_EQ(card.Text("nickname")->text, "Iron");
    EXPECT_EQ(card.Text("power")->text, FormatComposite("{0}", {b.Power()}));
    EXPECT_EQ(card.Text("total")->text, FormatComposite("{0}", {b.AllStats()}));
    EXPECT_EQ(card.styleIcon, 5);
    EXPECT_EQ(card.weightIcon, 3);
    EXPECT_EQ(card.colorIndex, 3);
    const std::string authored = game().scene().cardColor[3];
    // The first six digits of the authored colour are kept and the last two replaced by FF, which
    // makes it opaque whatever the scene says.
    EXPECT_EQ(card.color, authored.substr(0, 6) + "FF");
    EXPECT_TRUE(Listed("boxerInfo.card.name"));
    EXPECT_FALSE(Listed("boxerInfo.fire"));

    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    // Away from the card page the view's card pointer is null, so the reference taken above is not
    // used from here on.
    EXPECT_EQ(view().card, nullptr);
    EXPECT_FALSE(Listed("boxerInfo.card.name"));
    EXPECT_EQ(view().nameLine.text, "Ada \"Iron\" Quill");
    // The underscore of the style's name becomes a line break here, while the information tab
    // writes the same style with a hyphen.
    EXPECT_EQ(view().styleLine.text, "Counter\nPuncher");
    EXPECT_EQ(view().followersText.text, std::to_string(b.followers));
    EXPECT_EQ(view().payTitle.text, "$1500 per fight");
    // The last line reads wins(KOs)-losses(losses by KO), here 3(2)-2(1).
    EXPECT_EQ(view().payText.text, "Fights: 5\nWins: 3\nKos: 2\nLoses: 2\n3(2)-2(1)");
    // Only the beginning is compared, because the rank's number is not among the details set by
    // Seeded.
    EXPECT_EQ(view().rankLine.text.rfind("Rank - Domestic - ", 0), 0u) << view().rankLine.text;
    EXPECT_EQ(view().fightMenu, BoxerInfoViewUI::FightMenu::NoFight);
    EXPECT_TRUE(Listed("boxerInfo.addFight"));

    // The statistics tab first, its button disabled; the bars fill to the statistics.
    EXPECT_TRUE(view().statsTabShown);
    EXPECT_FALSE(view().statsTabButton.interactable);
    // The filling takes 0.2 second, so 0.3 leaves the bars at their final values.
    game().Advance(0.3);
    const BoxerSkillBoxUI& power = *view().StatBar("power");
    EXPECT_FLOAT_EQ(power.skill, b.Power());
    EXPECT_FLOAT_EQ(power.mainSlider, b.Power() / 600.0f);
    EXPECT_TRUE(Listed("boxerInfo.stat.defence"));

    ASSERT_EQ(Press("boxerInfo.tab.info"), ControlResult::Done);
    EXPECT_FALSE(view().infoTabButton.interactable);
    EXPECT_FALSE(Listed("boxerInfo.stat.defence"));
    // Each row pairs a field of the information tab with its full line. Enum names appear with
    // blanks for underscores, and the height alone carries a unit.
    const std::pair<const char*, const char*> lines[] = {
        {"age", "Age - 27"},
        {"reach", "Reach - 180"},
        {"height", "Height - 175cm"},
        {"bio", "Bio - Successful Amateur"},
        {"personality", "Personality - Laid Back"},
        {"ambition", "Ambition - World Champion"},
        {"weight", "Weight - Welter"},
        {"stance", "Stance - Southpaw"},
        {"record", "RECORD- 3(2)-2(1)"},
        {"last5", "Last 5 fights - WWLWL"},
        {"style", "Style - Counter-Puncher"},
    };
    for (const auto& [field, text] : lines) {
        ASSERT_NE(view().InfoText(field), nullptr) << field;
        EXPECT_EQ(view().InfoText(field)->text, text);
    }
}

TEST_F(BoxerInfoViewTest, BookedFightShowsOpponentPurseTimeAndEquippedBarsAndKeepsTheBoxer) {
    Boxer& b = Seeded();
    const std::int32_t id = b.ID;
    // The opponent is changed in the game data itself, before the booking, so that the view finds
    // him with the item on.
    Boxer& opponent = *GameData::Instance()->GetBoxer(Opponents().at(0).ID, true);
    opponent.Equipments = {ItemRewarding(StatImprovement::Speed).ID};
    // The item must really raise the speed, or the two bar values checked below could not be told
    // apart.
    ASSERT_GT(opponent.SpeedWithEquipment(), opponent.Speed());
    ASSERT_TRUE(gh().AddFight(id, opponent.ID, true, "Night One", 0));
    while (ui().DialogBox.Top()) ui().HideDialog();  // the day's main-event objective was just reached
    Fight& fight = *gh().GetFight(id);
    // The manual clock holds UTC ticks, so the fight's local time is converted first. Taking off 1
    // day and 1 hour produces the "1 day, 1 hour away" expected below.
    clock().Set(fight.TimeToHappen().ToUniversalTime().Ticks() - TimeSpan(1, 1, 0, 0).Ticks());

    ui().OpenBoxerInfoView(id);
    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    EXPECT_EQ(view().fightMenu, BoxerInfoViewUI::FightMenu::Fight);
    EXPECT_EQ(view().fightText.text, "\"Iron\" vs \"" + opponent.NickName + "\"\nPurse - $" +
                                         std::to_string(fight.Purse()) + "\n1 day, 1 hour away");
    EXPECT_FALSE(Listed("boxerInfo.addFight"));
    game().Advance(0.3);
    // The bar keeps the plain speed and the speed with equipment apart, and its number shows the
    // second.
    const BoxerSkillBoxUI& speed = *view().OpponentBar("speed");
    EXPECT_FLOAT_EQ(speed.skill, opponent.Speed());
    EXPECT_FLOAT_EQ(speed.eqSkill, opponent.SpeedWithEquipment());
    // The expected number is rounded by nearbyint, which in the default mode takes halves to the
    // even number, as the bar does.
    EXPECT_EQ(
        speed.text,
        FormatComposite("{0:N0}", {static_cast<long long>(std::nearbyint(opponent.SpeedWithEquipment()))}));

    // A boxer with a booked fight cannot be fired. The dialog just informs, so continuing closes
    // it and the boxer stays.
    ASSERT_EQ(Press("boxerInfo.fire"), ControlResult::Done);
    EXPECT_EQ(TopMessage(), Text("text.unabletofireboxer"));
    ASSERT_EQ(Press("dialog.continue"), ControlResult::Done);
    EXPECT_TRUE(gh().OwnsBoxer(id));
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);
}

TEST_F(BoxerInfoViewTest, InjuredBoxerShowsItsInjuryAndTheTimeLeft) {
    Boxer& b = Seeded();
    b.CurInjury = Injury::BrokenHand;
    // The stored time is the moment the injury ends and therefore lies ahead of now. With 2 hours
    // 30 minutes to go, the text says 2 hours.
    b.SetLastInjuryTime(DateTime::Now() + TimeSpan(2, 30, 0));
    ui().OpenBoxerInfoView(b.ID);
    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    EXPECT_EQ(view().fightMenu, BoxerInfoViewUI::FightMenu::Injury);
    EXPECT_EQ(view().injuryText.text, "\"Iron\" is out with a broken hand. Back in 2 hours ");
    EXPECT_FALSE(Listed("boxerInfo.addFight"));
}

TEST_F(BoxerInfoViewTest, FireAsksFirstAndIsRefusedDuringTheTutorial) {
    const std::int32_t id = Seeded().ID;
    // The hook makes the view believe that the tutorial is running. It is cleared halfway through,
    // so the same boxer can be tried again without it.
    ui().isTutorialRunning = [] { return true; };
    ui().OpenBoxerInfoView(id);
    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    ASSERT_EQ(Press("boxerInfo.fire"), ControlResult::Done);
    EXPECT_EQ(TopMessage(), Text("text.fireboxerduringtutorial"));
    ASSERT_EQ(Press("dialog.continue"), ControlResult::Done);
    EXPECT_TRUE(gh().OwnsBoxer(id));
    ui().isTutorialRunning = nullptr;

    ASSERT_EQ(Press("boxerInfo.fire"), ControlResult::Done);
    EXPECT_EQ(TopMessage(), Text("text.suretoFireBoxer"));
    // Closing the question counts as no. Only the continue button, pressed in the next round,
    // removes the boxer.
    ASSERT_EQ(Press("dialog.close"), ControlResult::Done);
    EXPECT_TRUE(gh().OwnsBoxer(id));

    ASSERT_EQ(Press("boxerInfo.fire"), ControlResult::Done);
    ASSERT_EQ(Press("dialog.continue"), ControlResult::Done);
    EXPECT_FALSE(gh().OwnsBoxer(id));
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);
    // The view's boxer is gone after firing, so the game moves on to the boxers list and does not
    // stay on the page.
    EXPECT_TRUE(ui().Screen("boxers")->IsShown());
    EXPECT_FALSE(view().IsShown());
}

TEST_F(BoxerInfoViewTest, FittingFromAnEmptyBoxAndTakingOffChangeTheSavedRecord) {
    Boxer& b = Seeded();
    const std::int32_t id = b.ID;
    const Equipment& gloves = ItemRewarding(StatImprovement::Power);
    // Each call adds one copy to the stock. Two copies let the counts show that fitting takes
    // exactly one and that taking off gives it back: 2, then 1, then 2.
    gh().ReloadEquipment(gloves.ID);
    gh().ReloadEquipment(gloves.ID);  // a second copy stays in stock
    ui().OpenBoxerInfoView(id);
    EXPECT_FALSE(Listed("boxerInfo.equip.0"));  // the boxes are on the main and equipment pages

    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    // An empty box leads to the equipment page with the fitting overlay, while pressing a filled
    // one, further down, asks whether to take the piece off.
    ASSERT_EQ(Press("boxerInfo.equip.0"), ControlResult::Done);
    EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kEquipmentPage);
    ASSERT_TRUE(fitting().IsShown());
    ASSERT_EQ(Press("addEquipment.item." + std::to_string(gloves.ID)), ControlResult::Done);
    EXPECT_EQ(Held(id).Equipments, std::vector<std::int32_t>{gloves.ID});
    // The change has to be on disk as soon as the press returns, with no separate save.
    EXPECT_EQ(FileEquipments(id), std::vector<std::int32_t>{gloves.ID});
    EXPECT_EQ(std::count(pd().OwnedEquipment().begin(), pd().OwnedEquipment().end(), gloves.ID), 1);
    // Back on the main page, the box shows the piece.
    EXPECT_TRUE(view().IsShown());
    EXPECT_FALSE(fitting().IsShown());
    EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kMainPage);
    EXPECT_EQ(view().equipmentBoxes[0].text, gloves.Name);
    EXPECT_EQ(view().equipmentBoxes[1].value, (Json{{"empty", true}}));
    while (ui().DialogBox.Top()) ui().HideDialog();  // the equipment objective's news

    ASSERT_EQ(Press("boxerInfo.equip.0"), ControlResult::Done);
    EXPECT_EQ(TopMessage(), "Take " + gloves.Name + " off this boxer?");
    ASSERT_EQ(Press("dialog.continue"), ControlResult::Done);
    EXPECT_EQ(ui().DialogBox.Top(), nullptr) << TopMessage();
    EXPECT_TRUE(Held(id).Equipments.empty());
    EXPECT_TRUE(FileEquipments(id).empty());
    EXPECT_EQ(std::count(pd().OwnedEquipment().begin(), pd().OwnedEquipment().end(), gloves.ID), 2);
    // The whole stock in the file must match the one in memory, not just the count of this piece.
    EXPECT_EQ(PlayerFromFile().OwnedEquipment(), pd().OwnedEquipment());
    EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kMainPage);
    EXPECT_EQ(view().equipmentBoxes[0].value, (Json{{"empty", true}}));

    // Straight from the card to the equipment page, a fitting still comes back to the main page.
    ui().OpenBoxerInfoView(id);
    // Page 2 opens the overlay by itself, so an item can be pressed with no box chosen before.
    ASSERT_EQ(Press("boxerInfo.page.2"), ControlResult::Done);
    ASSERT_EQ(Press("addEquipment.item." + std::to_string(gloves.ID)), ControlResult::Done);
    EXPECT_EQ(Held(id).Equipments, std::vector<std::int32_t>{gloves.ID});
    EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kMainPage);
    EXPECT_TRUE(view().IsShown());
}

TEST_F(BoxerInfoViewTest, FourPiecesFillEveryBoxAndHideTheAddButton) {
    Boxer& b = Seeded();
    const std::vector<Equipment> all = GameData::Instance()->AllEquipment();
    ASSERT_GE(all.size(), 4u);
    // The pieces are put on directly, past the stock, because only their number matters here.
    for (std::size_t k = 0; k < 3; ++k) b.Equipments.push_back(all[k].ID);
    ui().OpenBoxerInfoView(b.ID);
    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    EXPECT_TRUE(view().addEquipmentButton.visible);

    // The fourth piece is added while the view is open. Switching to the equipment page has to
    // read the boxer again and hide the button, since the boxes are now full.
    b.Equipments.push_back(all[3].ID);
    ASSERT_EQ(Press("boxerInfo.page.2"), ControlResult::Done);
    EXPECT_FALSE(view().addEquipmentButton.visible);
    // The boxes follow the order in which the pieces were put on.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(view().equipmentBoxes[k].text, all[k].Name) << k;
}

TEST_F(BoxerInfoViewTest, AddFightOpensTheTierScreenWithTheTiersTheBoxerHasEarned) {
    struct Case {
        float stat;
        std::int32_t followers;
        std::vector<std::string> open;
    };
    // The first boxer has earned all four tiers. With 600 and 5000 followers, or 300 and 100, just
    // Domestic opens, so that tier is there for even the weakest boxer.
    const Case cases[] = {{700, 30000, {"World", "Continental", "National", "Domestic"}},
                          {600, 5000, {"Domestic"}},
                          {300, 100, {"Domestic"}}};
    Boxer& b = Seeded();
    const std::int32_t id = b.ID;
    // The flag is static and outlives a single game, so it is set here instead of relying on what
    // an earlier test left.
    UIHandler::_isMainEvent = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stat << " / " << c.followers);
        // The boxer is looked up by ID in each round, so no reference has to stay valid while
        // screens open and close.
        Held(id).overallStat = c.stat;
        Held(id).followers = c.followers;
        ui().OpenBoxerInfoView(id);
        ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
        ASSERT_EQ(Press("boxerInfo.addFight"), ControlResult::Done);
        ASSERT_TRUE(ui().Screen("boxerLevel")->IsShown());
        EXPECT_FALSE(view().IsShown());
        for (const char* tier : {"World", "Continental", "National", "Domestic"}) {
            // Closed tiers stay on the screen and are merely disabled, so each button is found and
            // its state compared with the expected list.
            const bool open = std::find(c.open.begin(), c.open.end(), tier) != c.open.end();
            EXPECT_EQ(
                ui().Screen("boxerLevel")->FindControl(std::string("boxerLevel.tier.") + tier)->interactable,
                open)
                << tier;
        }
        // Back from the tier screen: the main page again, the tier screen hidden.
        ui().GoBack();
        EXPECT_TRUE(view().IsShown());
        EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kMainPage);
        EXPECT_FALSE(ui().Screen("boxerLevel")->IsShown());
    }
}

TEST_F(BoxerInfoViewTest, NoEventLeftForAMainEventAsksToWaitOrBuy) {
    const std::int32_t id = Seeded().ID;
    // A main event needs a remaining one. With the count at 0 and the flag set, adding a fight
    // brings up the question and the tier screen does not open.
    ui().prefs().SetInt(PrefKeys::RemainingEvents, 0);
    UIHandler::_isMainEvent = true;
    ui().OpenBoxerInfoView(id);
    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    ASSERT_EQ(Press("boxerInfo.addFight"), ControlResult::Done);
    EXPECT_EQ(TopMessage(), Text("text.wait"));
    EXPECT_FALSE(ui().Screen("boxerLevel")->IsShown());
    ASSERT_EQ(Press("dialog.continue"), ControlResult::Done);  // wait: to the main menu
    EXPECT_EQ(ui().DialogBox.Top(), nullptr);
    EXPECT_TRUE(ui().Screen("mainMenu")->IsShown());
    // The static flag is put back so that later tests start with an ordinary fight.
    UIHandler::_isMainEvent = false;
}

TEST_F(BoxerInfoViewTest, EventHistoryComesBackToTheInformationTab) {
    const std::int32_t id = Seeded().ID;
    ui().OpenBoxerInfoView(id);
    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    ASSERT_EQ(Press("boxerInfo.eventHistory"), ControlResult::Done);
    ASSERT_TRUE(ui().Screen("eventHistory")->IsShown());
    EXPECT_FALSE(view().IsShown());
    // The view normally starts on the card with the statistics tab first. Finding the main page
    // with the information tab proves that the way back restores the place the player left.
    ui().GoBack();
    EXPECT_FALSE(ui().Screen("eventHistory")->IsShown());
    EXPECT_TRUE(view().IsShown());
    EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kMainPage);
    EXPECT_FALSE(view().statsTabShown);
    EXPECT_TRUE(Listed("boxerInfo.info.age"));
}

// However the pages were switched, one Back leaves the boxer's page for the stable it was opened from, and so
// does one step of the history (the desktop's Esc) from the card and main pages.
TEST_F(BoxerInfoViewTest, BackLeavesInOnePressFromAnyPage) {
    const std::int32_t id = Seeded().ID;
    // Each list holds the pages pressed in turn: 0 is the card, 1 the main page and 2 the
    // equipment page. The empty list stays on the card where the view opened.
    const std::vector<std::vector<int>> walks = {
        {}, {1}, {1, 0, 1}, {1, 0, 1, 0, 1, 0}, {2}, {1, 2}, {2, 1, 2, 0}, {1, 2, 1},
    };
    for (bool history : {false, true}) {
        for (const auto& walk : walks) {
            const int last = walk.empty() ? 0 : walk.back();
            if (history && last == BoxerInfoViewUI::kEquipmentPage) continue;  // there it closes the fitting
            SCOPED_TRACE(::testing::Message() << (history ? "history" : "button") << " after " << walk.size()
                                              << " switches, on page " << last);
            ui().GoToMainMenu();
            ui().OpenBoxerInventory();
            // The history's length is noted with the stable open. If page switches left entries
            // behind, the length after leaving would be greater and the player would have to go
            // back more than once.
            const std::size_t depth = ui().BackActions.size();
            ui().OpenBoxerInfoView(id);
            for (int page : walk)
                ASSERT_EQ(Press("boxerInfo.page." + std::to_string(page)), ControlResult::Done);
            ASSERT_EQ(view().currentPage, last);
            if (history)
                ui().GoBack();
            else
                ASSERT_EQ(Press("boxerInfo.page.back"), ControlResult::Done);
            EXPECT_FALSE(view().IsShown());
            // When the walk ends on the equipment page, the page's own back button has to close
            // the overlay together with the view.
            EXPECT_FALSE(fitting().IsShown());
            EXPECT_TRUE(ui().Screen("boxerInventory")->IsShown());
            EXPECT_EQ(ui().BackActions.size(), depth);
        }
    }
}

// From the fitting a step back comes to the main page, which still leaves in one more.
TEST_F(BoxerInfoViewTest, FromTheFittingBackComesToTheMainPageThenLeaves) {
    const std::int32_t id = Seeded().ID;
    ui().OpenBoxerInventory();
    ui().OpenBoxerInfoView(id);
    ASSERT_EQ(Press("boxerInfo.page.1"), ControlResult::Done);
    // The main page is visited first, so the history step from the overlay has a page of this view
    // to return to. Unlike the page's back button, the step closes just the fitting.
    ASSERT_EQ(Press("boxerInfo.page.2"), ControlResult::Done);
    ASSERT_TRUE(fitting().IsShown());
    ui().GoBack();
    EXPECT_TRUE(view().IsShown());
    EXPECT_EQ(view().currentPage, BoxerInfoViewUI::kMainPage);
    EXPECT_FALSE(fitting().IsShown());
    // The second step must reach the stable, so returning from the fitting may not add an entry
    // that leads back to the page.
    ui().GoBack();
    EXPECT_FALSE(view().IsShown());
    EXPECT_TRUE(ui().Screen("boxerInventory")->IsShown());
}

}  // namespace
}  // namespace ringcraft
