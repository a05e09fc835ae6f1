// The pack shop screen and the opening sequence on the reveal screen: timings, the card stack, the centre
// effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameHandler.h"
#include "core/PlayerFixture.h"
#include "economy/PackSystemManager.h"
#include "fight/FightHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/screens/PackListUI.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/BoxerCardScaleEffect.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft::testing {
namespace {

class PackListUITest : public PlayerFixture {
  protected:
    // A finished tutorial: every pack of the shop may be bought.
    void SetUp() override {
        PlayerFixture::SetUp();
        SerializationHandler::Prefs().SetInt("Tutorial_Step", 13);
    }
    PackSystemManager& packs() { return game().packs(); }
    PackListUI& shop() { return *static_cast<PackListUI*>(game().ui().Screen("packList")); }
    PackRevealUI& reveal() { return shop().reveal; }
    int Calls(const std::string& name) {
        auto names = game().sound().CallNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    void Open(std::int32_t id) {
        Fund(packs().Price(id));
        game().ui().OpenPackScreen();
        ASSERT_EQ(shop().allPackButtons[static_cast<std::size_t>(id - 1)].Press(), ControlResult::Done);
        ASSERT_EQ(shop().confirmOpen.Press(), ControlResult::Done);
    }
};

// The control `id` among `controls`, or null.
Control* Find(const std::vector<Control*>& controls, const std::string& id) {
    for (Control* c : controls)
        if (c->id == id) return c;
    return nullptr;
}

// A help button says what its title and text keys say in the language, and pressing it shows that text.
void ExpectExplains(UIHandler& ui, Control* help, const std::string& titleKey, const std::string& textKey) {
    ASSERT_NE(help, nullptr) << textKey;
    EXPECT_EQ(help->value.value("title", std::string()), Text(titleKey));
    const std::string text = help->value.value("help", std::string());
    EXPECT_EQ(text, Text(textKey));
    EXPECT_NE(text, textKey);
    ASSERT_EQ(help->Press(), ControlResult::Done);
    DialogPopup* shown = ui.DialogBox.Top();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->Message.text.find(text), std::string::npos) << shown->Message.text;
    ui.HideDialog();
}

TEST_F(PackListUITest, EachPackSaysWhatItHolds) {
    game().ui().OpenPackScreen();
    const char* kinds[] = {"boxers", "boxers", "boxers", "equipment", "staff", "staff", "mystery"};
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const std::string pack = "packs.pack." + std::to_string(n);
        ExpectExplains(game().ui(), Find(shop().Controls(), pack + ".help"), "pack.name." + std::to_string(n),
                       std::string("help.pack.") + kinds[n - 1]);
    }
}

// Every figure a revealed card shows is explained right after it, and the card's level after its fields.
TEST_F(PackListUITest, EveryFigureOfARevealedCardIsExplained) {
    const DefaultGameDataSO& so = gh().DefaultGameDataSo();
    ASSERT_FALSE(so.Boxers.empty() || so.Coaches.empty() || so.Physio.empty() || so.MatchMaker.empty() ||
                 so.PrManager.empty() || so.Equipments.empty());
    struct Case {
        PackCard card;
        std::vector<std::pair<std::string, std::string>> figures;  // field, help text key
    };
    const Case cases[] = {
        {&so.Boxers.front(), {{"total", "help.cardstats"}}},
        {&so.Coaches.front(),
         {{"knowledge", "help.staff.Knowledge"},
          {"discipline", "help.staff.Discipline"},
          {"communication", "help.staff.Communication"},
          {"ability", "help.staff.Ability"},
          {"pay", "help.staff.pay"}}},
        {&so.Physio.front(),
         {{"injuryRecovery", "help.staff.injuryRecovery"},
          {"injuryPrevention", "help.staff.injuryPrevention"},
          {"pay", "help.staff.pay"}}},
        {&so.MatchMaker.front(),
         {{"fightNegotiation", "help.staff.fightNegotiation"},
          {"fightScheduling", "help.staff.fightScheduling"},
          {"scouting", "help.staff.scouting"},
          {"pay", "help.staff.pay"}}},
        {&so.PrManager.front(),
         {{"boxingFollowers", "help.staff.boxingFollowers"},
          {"promoterFollowers", "help.staff.promoterFollowers"},
          {"pay", "help.staff.pay"}}},
        {&so.Equipments.front(), {{"improvement", "help.equipment"}}},
    };
    for (const Case& c : cases) {
        BoxerCardScaleEffect card(game().ui(), game().scheduler(), 0);
        card.SetCardDetails(c.card);
        SCOPED_TRACE(card.panel);
        const std::vector<Control*> controls = card.Controls();
        std::vector<std::string> ids;
        for (Control* k : controls) ids.push_back(k->id);
        for (const auto& [field, key] : c.figures) {
            const std::string figure = "packs.card.0." + field;
            auto at = std::find(ids.begin(), ids.end(), figure);
            ASSERT_NE(at, ids.end()) << figure;
            ASSERT_NE(at + 1, ids.end()) << figure;
            EXPECT_EQ(*(at + 1), figure + ".help");
            ExpectExplains(game().ui(), Find(controls, figure + ".help"), key + ".title", key);
        }
        EXPECT_EQ(ids.back(), "packs.card.0.level.help");
        ExpectExplains(game().ui(), controls.back(), "help.cardlevel.title", "help.cardlevel");
        // Names and titles are not figures: nothing else is explained.
        const auto explained = std::count_if(ids.begin(), ids.end(), [](const std::string& id) {
            return id.size() > 5 && id.compare(id.size() - 5, 5, ".help") == 0;
        });
        EXPECT_EQ(explained, static_cast<long>(c.figures.size()) + 1);
    }
}

TEST_F(PackListUITest, OpeningRunsOnItsTimingsAndRevealsEachCardInTurn) {
    Open(2);
    const FakePackScreenUiSetUp& screen = reveal().openingScreens[1];
    EXPECT_TRUE(reveal().IsShown());
    EXPECT_FALSE(shop().IsShown());
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(reveal().openingScreens[i].shown, i == 1) << i;
    EXPECT_FALSE(reveal().backButton.interactable);
    EXPECT_FALSE(reveal().cardButton.interactable);
    EXPECT_FLOAT_EQ(screen.stripeFill, 1.0f);

    game().Advance(0.45);
    EXPECT_EQ(Calls("PlayRipPackOpens"), 0);
    game().Advance(0.1);  // 0.55 s
    EXPECT_EQ(Calls("PlayRipPackOpens"), 1);
    game().Advance(0.95);  // 1.5 s: one second into the stripe and the roll
    EXPECT_NEAR(screen.stripeFill, 0.5f, 0.03f);
    EXPECT_NEAR(screen.rollPosition, screen.rollDestination / 1.9f, 12.0f);
    EXPECT_TRUE(reveal().unlockedCardList.empty());

    game().Advance(0.8);  // 2.3 s
    EXPECT_EQ(Calls("PlayCoinsPackOpened"), 0);
    EXPECT_TRUE(reveal().unlockedCardList.empty());
    game().Advance(0.2);  // 2.5 s: the stripe is done, the first card is out
    EXPECT_EQ(Calls("PlayCoinsPackOpened"), 1);
    EXPECT_FLOAT_EQ(screen.rollPosition, screen.rollDestination);
    EXPECT_EQ(reveal().unlockedCardList.size(), 1u);
    game().Advance(1.5);  // 4.0 s
    EXPECT_EQ(reveal().unlockedCardList.size(), 2u);
    game().Advance(1.5);  // 5.5 s
    ASSERT_EQ(reveal().unlockedCardList.size(), 3u);
    EXPECT_FALSE(reveal().backButton.interactable);
    game().Advance(2.0);  // 7.5 s: 1.5 s after the last card, then 1 s more
    EXPECT_FALSE(reveal().backButton.interactable);
    game().Advance(0.5);
    EXPECT_TRUE(reveal().backButton.interactable);
    EXPECT_TRUE(reveal().cardButton.interactable);

    // Drawing order from 7 up and heights from 70 down; each card settled on its height.
    for (std::size_t i = 0; i < 3; ++i) {
        const BoxerCardScaleEffect& card = *reveal().unlockedCardList[i];
        EXPECT_EQ(card.orderInLayer, 7 + static_cast<int>(i));
        EXPECT_FLOAT_EQ(card.targetY, 70.0f - 70.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(card.y, card.targetY);
        EXPECT_FLOAT_EQ(card.scale, BoxerCardScaleEffect::kSettleScale);
        EXPECT_EQ(card.panel, "boxer");
    }
    EXPECT_EQ(reveal().yPosForCard, -70);
    EXPECT_EQ(reveal().index, 1);

    // Back: the opening screen goes, the roll returns to rest, the shop comes back.
    ASSERT_EQ(reveal().backButton.Press(), ControlResult::Done);
    EXPECT_FALSE(screen.shown);
    EXPECT_FLOAT_EQ(screen.rollPosition, screen.rollRest);
    EXPECT_FALSE(reveal().IsShown());
    EXPECT_TRUE(reveal().unlockedCardList.empty());
    EXPECT_TRUE(shop().IsShown());
}

TEST_F(PackListUITest, TheCardButtonCyclesTheFrontCard) {
    Open(1);
    game().Advance(10);
    auto& cards = reveal().unlockedCardList;
    ASSERT_EQ(cards.size(), 3u);

    // index 1 to the front at -70 (order 10), the others 70 apart above it (order 9); then 0, then wrap to 2.
    struct Step {
        int front;
        float others[2];
        int nextIndex;
    };
    const Step steps[] = {{1, {0.0f, 70.0f}, 0}, {0, {0.0f, 70.0f}, 2}, {2, {0.0f, 70.0f}, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.front);
        ASSERT_EQ(reveal().cardButton.Press(), ControlResult::Done);
        EXPECT_EQ(cards[static_cast<std::size_t>(s.front)]->canvasOrder, 10);
        EXPECT_FLOAT_EQ(cards[static_cast<std::size_t>(s.front)]->y, -70.0f);
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            if (i == s.front) continue;
            EXPECT_EQ(cards[static_cast<std::size_t>(i)]->canvasOrder, 9);
            EXPECT_FLOAT_EQ(cards[static_cast<std::size_t>(i)]->y, s.others[k++]);
        }
        EXPECT_EQ(reveal().index, s.nextIndex);
    }
}

TEST_F(PackListUITest, ShopShowsNothingDuringAFightAndTurnsToTheEquipmentPack) {
    FightHandler::Instance()->CurrentlyFighting = true;
    game().ui().OpenPackScreen();
    EXPECT_FALSE(shop().IsShown());
    FightHandler::Instance()->CurrentlyFighting = false;

    // Turned to the equipment pack, which grows in the centre while the others shrink.
    game().ui().OpenPackScreenWithEquipment();
    ASSERT_TRUE(shop().IsShown());
    EXPECT_TRUE(shop().backButton.interactable);
    EXPECT_EQ(shop().NearestToCenter(), 3);
    const float before = shop().packImageList[3].scale;
    const float first = shop().packImageList[0].scale;
    game().Advance(0.2);
    EXPECT_GT(shop().packImageList[3].scale, before);
    EXPECT_LT(shop().packImageList[0].scale, first);
    game().Advance(30);
    EXPECT_LE(shop().packImageList[3].scale, shop().middleElementScale + 0.02f);
    EXPECT_GE(shop().packImageList[0].scale, shop().otherElementScale - 0.02f);

    // Hiding forgets the turn; the plain pack screen starts at the first pack.
    game().ui().OpenPackScreen();
    EXPECT_EQ(shop().NearestToCenter(), 0);
    EXPECT_TRUE(shop().backButton.interactable);
    game().ui().isTutorialRunning = [] { return true; };
    game().ui().OpenPackScreen();
    EXPECT_FALSE(shop().backButton.interactable);  // usable only once the tutorial is over
    game().ui().isTutorialRunning = {};
    Fund(packs().basicBoxerPackCost);
    game().ui().OpenPackScreen();

    // Cancel removes the box and charges nothing.
    ASSERT_EQ(shop().allPackButtons[0].Press(), ControlResult::Done);
    EXPECT_TRUE(shop().ConfirmationShown());
    EXPECT_NE(shop().confirmText.text.find("$" + std::to_string(packs().basicBoxerPackCost)),
              std::string::npos);
    ASSERT_EQ(shop().confirmCancel.Press(), ControlResult::Done);
    EXPECT_FALSE(shop().ConfirmationShown());
    EXPECT_EQ(pd().Cash(), packs().basicBoxerPackCost);
    EXPECT_FALSE(packs().Opening());
}

}  // namespace
}  // namespace ringcraft::testing
