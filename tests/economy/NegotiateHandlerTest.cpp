// Signing boxers and engaging staff: affordability, the collection's current staff, the talking flag,
// tutorial.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/NegotiateHandler.h"
#include "economy/UnloackCardList.h"
#include "shell/LanguageHandler.h"
#include "support/TestGame.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using testing::TestGame;

// Checks who may be signed or engaged and what that changes. Engaged staff become the current
// person of their kind in the card collection, while signed boxers join the player's own list.
// Both compare the starting pay with the cash, yet neither takes any money. Candidates come from
// the game's real rosters, so the tests work from their IDs and pay and not from fixed numbers.
// StaffCases() wraps the four staff kinds in one shape, so one loop can cover them all.
class NegotiateHandlerTest : public TestGame {
  protected:
    GameHandler& gh() { return *GameHandler::Instance(); }
    PlayerData& pd() { return gh().PlayerData(); }
    NegotiateHandler& negotiate() { return *NegotiateHandler::Instance(); }
    UnloackCardList& cards() { return GameHandler::Instance()->Cards(); }
    DialogBoxUI& dialogs() { return game().ui().DialogBox; }
    std::string TopMessage() {
        DialogPopup* top = dialogs().Top();
        return top ? top->Message.text : std::string();
    }
    std::string Text(const std::string& key) { return LanguageHandler::Current().GetText(key); }

    // The first member of a list who is not `current` and asks for some pay.
    template <typename T>
    T OtherThan(const std::vector<T>& all, std::int32_t current) {
        // Another ID makes the change of staff visible, and a pay above zero leaves room for a
        // cash of pay - 1 that is still not negative.
        for (const T& p : all)
            if (p.ID != current && p.StartingPay > 0) return p;
        // ASSERT and FAIL return without a value and so cannot be used in a function that returns
        // T. The failure is recorded and a default person handed back.
        ADD_FAILURE() << "no candidate in the roster";
        return T{};
    }
    // Returns a copy of the k-th buyable boxer in roster order, so a test may change its pay
    // without touching the roster. at() throws when the pool is too small.
    Boxer PoolBoxer(std::size_t k) {
        std::vector<Boxer> pool;
        for (const Boxer& b : GameData::Instance()->AllBoxers())
            if (b.Buyable) pool.push_back(b);
        return pool.at(k);
    }

    // One staff kind: who to engage, how to engage them, and who is current now.
    struct StaffCase {
        const char* kind;
        std::int32_t id;
        std::int32_t pay;
        std::function<void()> talk;
        // Asks the collection at the time of the call, so the same function serves before and
        // after the engagement.
        std::function<std::int32_t()> currentId;
    };
    // Candidates are chosen against the staff current at this moment, so the list should be built
    // before anyone is engaged. The lambdas hold their person by value because the locals end with
    // this function, and they use the fixture through this.
    std::vector<StaffCase> StaffCases() {
        const Coach c = OtherThan(GameData::Instance()->AllCoaches(), cards().CurrentSelectedCoach().ID);
        const Physio p = OtherThan(GameData::Instance()->AllPhysios(), cards().CurrentSelectedPhysio().ID);
        const MatchMaker m =
            OtherThan(GameData::Instance()->AllMatchMakers(), cards().CurrentSelectedMatchMaker().ID);
        const PRManager r =
            OtherThan(GameData::Instance()->AllPRManagers(), cards().CurrentSelectedPRManager().ID);
        return {
            {"coach", c.ID, c.StartingPay, [this, c] { negotiate().TalkToCoach(c); },
             [this] { return cards().CurrentSelectedCoach().ID; }},
            {"physio", p.ID, p.StartingPay, [this, p] { negotiate().TalkToPhysio(p); },
             [this] { return cards().CurrentSelectedPhysio().ID; }},
            {"matchmaker", m.ID, m.StartingPay, [this, m] { negotiate().TalkToMatchMaker(m); },
             [this] { return cards().CurrentSelectedMatchMaker().ID; }},
            {"PR manager", r.ID, r.StartingPay, [this, r] { negotiate().TalkToPRManager(r); },
             [this] { return cards().CurrentSelectedPRManager().ID; }},
        };
    }
};

// Cash equal to the pay is enough, and it is still there afterwards: the pay is a threshold and
// not a price.
TEST_F(NegotiateHandlerTest, StaffWhosePayEqualsTheCashIsEngagedForNothing) {
    const std::vector<StaffCase> cases = StaffCases();
    for (const StaffCase& c : cases) {
        SCOPED_TRACE(c.kind);
        pd().SetCash(c.pay);
        // The number is taken anew for each kind, so a dialog raised by one of them is reported
        // under its own trace.
        const std::size_t dialogsBefore = dialogs().createdPopups.size();

        c.talk();

        EXPECT_EQ(c.currentId(), c.id);
        EXPECT_EQ(pd().Cash(), c.pay);
        // The flag must be down again once the engagement is finished, as a raised one pauses the
        // periodic check.
        EXPECT_FALSE(negotiate().CurrentlyTalking);
        EXPECT_FALSE(negotiate().IsTalkingToBoxer);
        EXPECT_EQ(dialogs().createdPopups.size(), dialogsBefore);
    }
    // Each kind kept its own person: the later hires did not touch the earlier kinds.
    for (const StaffCase& c : cases) EXPECT_EQ(c.currentId(), c.id) << c.kind;
}

TEST_F(NegotiateHandlerTest, RefusedEngagementShowsItsDialogAndLeavesTheCollectionAsItWas) {
    for (const StaffCase& c : StaffCases()) {
        SCOPED_TRACE(c.kind);
        // One below the pay, the highest cash that must still be refused.
        pd().SetCash(c.pay - 1);
        // Comparing the whole record catches a change to any saved part of the collection, not
        // just to the kind being engaged.
        const Json before = Json(cards().ToRecord());
        const std::int32_t currentBefore = c.currentId();

        c.talk();

        EXPECT_EQ(c.currentId(), currentBefore);
        EXPECT_EQ(Json(cards().ToRecord()), before);
        EXPECT_EQ(pd().Cash(), c.pay - 1);
        // The periodic check must not stay paused after a refusal.
        EXPECT_FALSE(negotiate().CurrentlyTalking);
        ASSERT_NE(dialogs().Top(), nullptr);
        EXPECT_EQ(TopMessage(), Text("popup.cannotafford01"));
        // A missing language entry could make both sides of the check above the same unknown text,
        // so that case is ruled out separately.
        EXPECT_NE(TopMessage(), LanguageHandler::kUnknownText);
        // Closed before the next kind is tried, so that the dialog found on top then is its own.
        dialogs().Top()->ContinueButton.Press();
        EXPECT_EQ(dialogs().Top(), nullptr);
    }
}

// Three signings of two boxers must leave two boxers, in the order they were first signed, and one
// member of each staff kind. The repeated signing also makes the first boxer the one being talked
// to again.
TEST_F(NegotiateHandlerTest, SigningEngagesTheSelectedStaffAndAddsTheBoxerOnceAtItsStartingPay) {
    Boxer first = PoolBoxer(0);
    Boxer second = PoolBoxer(1);
    first.CurrentPay = first.StartingPay + 500;  // a stale pay that the signing resets
    pd().SetCash(1'000'000);                     // enough for the boxers and for the staff they bring along

    negotiate().TalkToBoxer(first);
    negotiate().TalkToBoxer(second);
    negotiate().TalkToBoxer(first);

    ASSERT_EQ(pd().Boxers().size(), 2u);
    EXPECT_EQ(pd().Boxers()[0].ID, first.ID);
    EXPECT_EQ(pd().Boxers()[0].CurrentPay, first.StartingPay);
    EXPECT_EQ(pd().Boxers()[1].ID, second.ID);
    EXPECT_EQ(negotiate().CurrentTalkingBoxer.ID, first.ID);
    // The comparison is with a list of exactly one ID, so staff added again by the second or third
    // signing would fail here.
    EXPECT_EQ(pd().OwnedCoaches(), std::vector<std::int32_t>{cards().CurrentSelectedCoach().ID});
    EXPECT_EQ(pd().OwnedPhysio(), std::vector<std::int32_t>{cards().CurrentSelectedPhysio().ID});
    EXPECT_EQ(pd().OwnedMatchMaker(), std::vector<std::int32_t>{cards().CurrentSelectedMatchMaker().ID});
    EXPECT_EQ(pd().OwnedPRManager(), std::vector<std::int32_t>{cards().CurrentSelectedPRManager().ID});
    EXPECT_EQ(pd().Cash(), 1'000'000);  // hiring takes no money
    EXPECT_EQ(dialogs().Top(), nullptr);
}

TEST_F(NegotiateHandlerTest, ResigningAHeldBoxerOnlyResetsItsPay) {
    Boxer b = PoolBoxer(0);
    pd().SetCash(b.StartingPay);
    negotiate().TalkToBoxer(b);
    ASSERT_EQ(pd().Boxers().size(), 1u);
    // A value that differs from the starting pay, so the reset can be seen.
    pd().Boxers()[0].CurrentPay = b.StartingPay * 3 + 7;
    const std::int32_t wins = pd().Boxers()[0].Wins;

    // The held record itself is passed in, with its raised pay, so the handler has to go by the
    // starting pay and not by what the boxer currently costs.
    negotiate().TalkToBoxer(pd().Boxers()[0]);

    ASSERT_EQ(pd().Boxers().size(), 1u);
    EXPECT_EQ(pd().Boxers()[0].CurrentPay, b.StartingPay);
    // The record stays in place and just its pay changes; replacing it with a roster copy could
    // lose the fight results.
    EXPECT_EQ(pd().Boxers()[0].Wins, wins);
}

TEST_F(NegotiateHandlerTest, ABoxerThePlayerCannotAffordIsRefusedWithOneDialog) {
    Boxer b = PoolBoxer(0);
    ASSERT_GT(b.StartingPay, 0);
    b.CurrentPay = 0;  // the starting pay decides, not what the record carried
    // The selected staff are held already, so only the boxer can be refused.
    pd().SetOwnedCoaches({cards().CurrentSelectedCoach().ID});
    pd().SetOwnedPhysio({cards().CurrentSelectedPhysio().ID});
    pd().SetOwnedMatchMaker({cards().CurrentSelectedMatchMaker().ID});
    pd().SetOwnedPRManager({cards().CurrentSelectedPRManager().ID});
    pd().SetCash(b.StartingPay - 1);

    negotiate().TalkToBoxer(b);

    EXPECT_TRUE(pd().Boxers().empty());
    // The pay was reset from 0 to the starting pay even though the signing failed, so the
    // comparison with the cash used the real figure.
    EXPECT_EQ(negotiate().CurrentTalkingBoxer.CurrentPay, b.StartingPay);
    ASSERT_EQ(dialogs().createdPopups.size(), 1u);
    // Boxers have their own refusal text, a different key from the one used for staff.
    EXPECT_EQ(TopMessage(), Text("popup.cannotafford"));
    EXPECT_NE(TopMessage(), LanguageHandler::kUnknownText);
}

// Both outcomes move the tutorial to step 8, so a player who cannot pay does not get stuck. The
// hooks stand in for the tutorial: one reports it as running and the other collects the steps
// asked for.
TEST_F(NegotiateHandlerTest, InTheTutorialSigningEngagesNoStaffAndMovesOnToScreenEight) {
    std::vector<int> steps;
    negotiate().hooks.isTutorial = [] { return true; };
    negotiate().hooks.setNextTutorialScreen = [&steps](int s) { steps.push_back(s); };
    const Boxer b = PoolBoxer(0);
    ASSERT_GT(b.StartingPay, 0);

    // Refusal comes first because the signed boxer stays in the list, which would spoil the
    // expected count of 0 in a later pass.
    for (bool affordable : {false, true}) {
        SCOPED_TRACE(affordable ? "signed" : "refused");
        pd().SetCash(affordable ? b.StartingPay : b.StartingPay - 1);
        negotiate().TalkToBoxer(b);
        EXPECT_EQ(pd().Boxers().size(), affordable ? 1u : 0u);
    }
    EXPECT_EQ(steps, (std::vector<int>{8, 8}));
    EXPECT_TRUE(pd().OwnedCoaches().empty());
    EXPECT_TRUE(pd().OwnedPhysio().empty());
    EXPECT_TRUE(pd().OwnedMatchMaker().empty());
    EXPECT_TRUE(pd().OwnedPRManager().empty());
}

}  // namespace
}  // namespace ringcraft
