// The bank screen's referral code: made only when signed in, drawn again while taken, then shared.
#include <gtest/gtest.h>

#include <set>

#include "../persistence/CloudTestSupport.h"
#include "core/Format.h"
#include "core/GameHandler.h"
#include "persistence/CloudRecords.h"
#include "platform/Share.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BankScreenUI.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

// Follows a referral code from the bank screen to the cloud service and back into the player's
// record. Opening the screen draws a candidate, pressing the button sends a claim, and Frames lets
// the answer arrive, so results may be checked only after Frames. A finished claim has to agree in
// several places: the player data, the referral data, the service's code node and the uploaded
// user record. The network loading count must be back at 0 however the claim ended, or the loading
// display would stay up.
class BankScreenUITest : public CloudGameTest {
  protected:
    BankScreenUI& bank() { return *game_->ui().ScreenAs<BankScreenUI>("bank"); }
    PlayerData& player() { return GameHandler::Instance()->PlayerData(); }
    void OpenBank() { game_->ui().OpenBankScreen(); }
    Control* Find(const std::string& id) { return bank().FindControl(id); }
};

TEST_F(BankScreenUITest, SignedOutTheCodeCannotBeMade) {
    StartOn(0);
    OpenBank();
    ASSERT_TRUE(bank().IsShown());
    ASSERT_NE(Find("bank.getCode"), nullptr);
    EXPECT_EQ(Find("bank.shareText"), nullptr) << "the share group is hidden while there is no code";
    EXPECT_FALSE(Find("bank.getCode")->interactable);
    // Counting the requests beforehand separates those of opening the screen from any sent by the
    // click. The handler is called directly because the button is disabled, which shows that the
    // handler itself refuses a player who is signed out.
    const std::size_t sent = http_->sent.size();
    bank().GetCodeButtonClick();
    Frames();
    EXPECT_EQ(http_->sent.size(), sent);
    EXPECT_TRUE(player().ReferCode().empty());
    EXPECT_EQ(game_->loading().networkLoadingCount, 0);
}

TEST_F(BankScreenUITest, ATakenCandidateIsDrawnAgainAndTheClaimedCodeIsShared) {
    StartOn(0);
    Register("ann@ring.test");
    OpenBank();
    // The screen keeps the drawn part without its prefix: "RC" and four characters make the six
    // expected here.
    const std::string first = "RC" + bank().referralCode;
    ASSERT_EQ(first.size(), 6u);
    // The candidate exists once the screen is open, so it can be taken by another user only now,
    // before the press. The claim then meets a foreign uid and has to draw again, leaving that
    // node as it was.
    service_.Put("ReferralCodes/" + first, {{"uid", "someone-else"}});
    ASSERT_TRUE(Find("bank.getCode")->interactable);
    ASSERT_EQ(Find("bank.getCode")->Press(), ControlResult::Done);
    Frames();

    const std::string code = player().ReferCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(code, first);
    EXPECT_EQ(code.substr(0, 2), "RC");
    for (char ch : code.substr(2))
        EXPECT_NE(std::string(BankScreenUI::kAlphabet).find(ch), std::string::npos) << code;
    EXPECT_EQ((*service_.Node("ReferralCodes/" + code))["uid"], "uid1");
    EXPECT_EQ((*service_.Node("ReferralCodes/" + first))["uid"], "someone-else");
    EXPECT_EQ(GameHandler::Instance()->_referralData->referralCode, code);
    EXPECT_TRUE(LogContains("Referral Code already exits"));
    EXPECT_TRUE(LogContains("Update Completed"));
    EXPECT_EQ(game_->loading().networkLoadingCount, 0);
    // The user-data update carried the code in the saved player state.
    EXPECT_EQ((*service_.Node("users/uid1/userData/playerData"))["_referCode"], code);

    // Shown again: the share group with the code.
    ASSERT_TRUE(bank().IsShown());
    // With a code stored the two groups change places: the button that asks for one is no longer
    // found and the share text is.
    EXPECT_EQ(Find("bank.getCode"), nullptr);
    ASSERT_NE(Find("bank.shareText"), nullptr);
    EXPECT_NE(Find("bank.shareText")->text.find(code), std::string::npos);
    ASSERT_EQ(Find("bank.share")->Press(), ControlResult::Done);
    auto& shared = static_cast<RecordingShare&>(*game_->platform().share).shared;
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], FormatComposite(LanguageHandler::Current().GetText("popup.nativeshare"), {code}));
}

TEST_F(BankScreenUITest, AFailedClaimStoresNothingAndLetsThePlayerTryAgain) {
    StartOn(0);
    Register("ann@ring.test");
    OpenBank();
    // The service fails for one attempt only. The second click on the same open screen must
    // succeed, so a failure may not leave the claim marked as running.
    service_.unreachable = true;
    bank().GetCodeButtonClick();
    Frames();
    EXPECT_TRUE(player().ReferCode().empty());
    EXPECT_EQ(game_->loading().networkLoadingCount, 0);
    EXPECT_TRUE(LogContains("error"));
    service_.unreachable = false;
    bank().GetCodeButtonClick();
    Frames();
    EXPECT_FALSE(player().ReferCode().empty());
}

// The claim's answer belongs to the game that asked: after a reload it reaches neither the old screen (gone)
// nor the new one, and the new game draws its own code.
TEST_F(BankScreenUITest, AClaimAnsweredAfterAReloadIsDropped) {
    StartOn(0);
    Register("ann@ring.test");
    OpenBank();
    // No Frames call comes between the click and the reload, so the claim is still unanswered when
    // the game is replaced. The Frames call after the reload is where a late answer would show up.
    bank().GetCodeButtonClick();
    game_->RequestReload();
    ASSERT_TRUE(host_.ReloadIfRequested());
    Frames();
    EXPECT_TRUE(player().ReferCode().empty());
    EXPECT_EQ(game_->loading().networkLoadingCount, 0);
    OpenBank();
    ASSERT_EQ(Find("bank.getCode")->Press(), ControlResult::Done);
    Frames();
    EXPECT_EQ(player().ReferCode().size(), 6u);
}

TEST_F(BankScreenUITest, AnAccountThatHasACodeKeepsItWhateverThisDeviceDrew) {
    struct Case {
        const char* what;
        const char* local;  // the code this device holds before, "" for none
    };
    const std::vector<Case> cases = {
        {"the player asks for a code", ""},
        {"a code drawn here is stored", "RCab12"},
    };
    int n = 0;
    for (const auto& c : cases) {
        devices_.push_back(std::make_unique<TempDir>());
        // A new folder per case gives a device with no saved state, and size - 1 is the index of
        // the folder just added.
        StartOn(static_cast<int>(devices_.size()) - 1);
        Register("owner" + std::to_string(n++) + "@ring.test");
        const std::string uid = cloud().UserID;
        // The counter was already raised in the Register call, so the first round registers owner0
        // and holds "RCold1".
        const std::string held = "RCold" + std::to_string(n);
        service_.Put("ReferralCodes/" + held, {{"uid", uid}});  // made on another device
        OpenBank();
        // The first character decides: an empty local code takes the button's path, while "RCab12"
        // is stored and uploaded as if this device had drawn it.
        if (*c.local) {
            player().SetReferCode(c.local);
            cloud().UpdateReferalCodeData();
        } else {
            ASSERT_EQ(Find("bank.getCode")->Press(), ControlResult::Done) << c.what;
        }
        Frames();
        EXPECT_EQ(player().ReferCode(), held) << c.what;
        EXPECT_EQ(GameHandler::Instance()->_referralData->referralCode, held) << c.what;
        EXPECT_EQ(service_.CodeOf(uid), held) << c.what;
        // A code drawn here must not be claimed beside the one the account holds. With no local
        // code the lookup uses the name "none", which has no node either.
        EXPECT_EQ(service_.Node(std::string("ReferralCodes/") + (*c.local ? c.local : "none")), nullptr)
            << c.what;
        EXPECT_EQ((*service_.Node("users/" + uid + "/userData/playerData"))["_referCode"], held) << c.what;
        EXPECT_TRUE(game_->ui().DialogBox.createdPopups.empty()) << c.what << ": no failure shown";
        EXPECT_EQ(game_->loading().networkLoadingCount, 0) << c.what;
        ASSERT_TRUE(bank().IsShown()) << c.what;
        ASSERT_NE(Find("bank.shareText"), nullptr) << c.what;
        EXPECT_NE(Find("bank.shareText")->text.find(held), std::string::npos) << c.what;
    }
}

TEST_F(BankScreenUITest, TheGuideExplainsReferrals) {
    StartOn(0);
    OpenBank();
    ASSERT_EQ(Find("bank.guide")->Press(), ControlResult::Done);
    auto& popups = game_->ui().DialogBox.createdPopups;
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.back()->Message.text, LanguageHandler::Current().GetText("popup.earnbyreferring"));
}

}  // namespace
}  // namespace ringcraft::testing
