// Rewarded advertisements: the house card watched or skipped, the rewards for an extra event and for prize
// money, the offline dialog, and the second network's reports.
#include <gtest/gtest.h>

#include <string>

#include "economy/BankHandler.h"
#include "fight/FightFixture.h"
#include "platform/Internet.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/HouseAdUI.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

// Plays rewarded videos from the offer to the payout on a running game. A test asks AdHandler for
// an ad, sits through the house card or skips it, then compares the top dialog, the preferences
// and the cash with what was there before. The amount given to ShowAd picks the reward: 0 gives an
// event, while a positive amount is paid as money. Messages are compared through language keys, so
// dialogs have to be hidden between steps or the next check would read the old one.
class AdvertisingTest : public testing::FightFixture {
  protected:
    AdHandler& ad() { return game().ui().ads(); }
    HouseAdUI& card() { return *game().ui().ScreenAs<HouseAdUI>("houseAd"); }
    DialogBoxUI& dialogs() { return game().ui().DialogBox; }
    std::string TopMessage() {
        return dialogs().Top() ? dialogs().Top()->Message.text : std::string("<none>");
    }
    std::string Text(const std::string& key) { return game().language().GetText(key); }
    void SetOnline(bool online) { static_cast<FakeInternet&>(*game().platform().internet).online = online; }
    // Sits through the countdown and collects.
    void Watch() {
        ASSERT_TRUE(card().IsShown());
        // Until the countdown has run out the close button answers Hidden, so an early press
        // neither closes the card nor pays. The extra 0.1 second carries the clock past the limit.
        EXPECT_EQ(card().CloseButton.Press(), ControlResult::Hidden);
        game().Advance(HouseAdNetwork::kCountdownSeconds + 0.1);
        ASSERT_EQ(card().CloseButton.Press(), ControlResult::Done);
        EXPECT_FALSE(card().IsShown());
    }
};

TEST_F(AdvertisingTest, ExtraEventVideoGivesOneEventAndCountsTheBuy) {
    // Starting at 7 shows that the reward leaves the count at exactly 1 instead of adding to it,
    // which would give 8.
    game().prefs().SetInt("remainingEvents", 7);
    game().prefs().DeleteKey("BuyCount");
    ad().ShowAd(0);
    Watch();
    EXPECT_EQ(TopMessage(), Text("text.eventAdded"));
    EXPECT_EQ(game().prefs().GetInt("remainingEvents"), 1);
    EXPECT_EQ(game().prefs().GetInt("BuyCount"), 1);
}

TEST_F(AdvertisingTest, PrizeVideoAfterAMainFightPaysDoubleThePurse) {
    BookAndStart();
    engine->CurFight()->_purse = 3000;
    FightPattern("WWW");
    engine->FinishFight();
    DialogPopup* offer = FindDialog(DialogKind::Question);
    ASSERT_NE(offer, nullptr);
    // Both balances are read after FinishFight, so the fight's own income is outside the
    // differences. What remains is the video's reward: twice the purse, 2 * 3000 = 6000.
    const std::int32_t cash = pd().Cash();
    const std::int32_t invested =
        BankHandler::Current().BankData().Incoming(BankTransactionIncoming::Investments);
    offer->ContinueButton.Press();
    Watch();
    EXPECT_EQ(TopMessage(), Text("popup.adds03"));
    EXPECT_EQ(pd().Cash() - cash, 6000);
    EXPECT_EQ(BankHandler::Current().BankData().Incoming(BankTransactionIncoming::Investments) - invested,
              6000);
}

TEST_F(AdvertisingTest, SkippedOrUnshowableVideosPayNothing) {
    const std::int32_t cash = pd().Cash();
    ad().ShowAd(6000);
    ASSERT_TRUE(card().IsShown());
    ASSERT_EQ(card().SkipButton.Press(), ControlResult::Done);
    EXPECT_EQ(TopMessage(), Text("popup.adds01"));
    dialogs().HideDialog();

    // A second offer while a card is up cannot be shown.
    ad().ShowAd(500);
    // The refusal leaves the first card up, which is why it still has to be skipped below before
    // the cash is compared.
    ad().ShowAd(700);
    EXPECT_EQ(TopMessage(), Text("popup.adds01"));
    dialogs().HideDialog();
    card().SkipButton.Press();
    dialogs().HideDialog();
    EXPECT_EQ(pd().Cash(), cash);
}

TEST_F(AdvertisingTest, OfflineOffersAndFailuresSayNoInternet) {
    SetOnline(false);
    ad().ShowAd(2000);
    EXPECT_FALSE(card().IsShown());
    EXPECT_EQ(TopMessage(), "No Internet Connectivity");
    dialogs().HideDialog();
    ad().AdFailedToLoad();
    EXPECT_EQ(TopMessage(), "No Internet Connectivity");
    dialogs().HideDialog();

    // Nothing is said over the start screen.
    UI* start = game().ui().Screen("startScreen");
    ASSERT_NE(start, nullptr);
    start->Show();
    ad().AdFailedToLoad();
    EXPECT_EQ(dialogs().Top(), nullptr);
    start->Hide();
}

TEST_F(AdvertisingTest, SecondNetworkPaysTheOfferedAmountAndReloadsOnClose) {
    const RewardedAdRequest& request = ad().secondNetwork->LastRequest();
    EXPECT_TRUE(ad().secondNetwork->Loaded());
    EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(request.birthday, "1985-01-01");
    EXPECT_FALSE(request.childDirected);
    ASSERT_EQ(request.extras.size(), 1u);
    EXPECT_EQ(request.extras[0], (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));

    // Show is called on the network directly, without ShowAd, so the amount to pay has to be set
    // by hand first.
    ad().addAmount = 2500;
    const std::int32_t cash = pd().Cash();
    ad().secondNetwork->Show();
    Watch();
    EXPECT_EQ(pd().Cash() - cash, 2500);  // the offered amount, not the network's 100
    EXPECT_TRUE(ad().secondNetwork->Loaded());
}

TEST_F(AdvertisingTest, ALoadBeforeInitialisingRetriesOnceAfterIt) {
    // A network built here has not been initialised yet, unlike the game's own. The first load is
    // refused, yet the placement ends up ready because the adapter initialises the network and
    // loads again.
    HouseAdNetwork network(game().ui());
    VideoAdsAdapter adapter(network, ad());
    adapter.LoadPlacement();
    EXPECT_TRUE(network.Initialized());
    EXPECT_TRUE(network.IsReady("rewardedVideo"));
    // The refused load was reported like any failed one.
    EXPECT_EQ(TopMessage(), Text("popup.adds01"));
}

}  // namespace
}  // namespace ringcraft
