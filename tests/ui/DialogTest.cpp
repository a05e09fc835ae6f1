// The dialog layer: stacking and fades, run-once actions, and the rules of each special dialog.
#include <climits>
#include <functional>

#include "ui/UiFixture.h"

namespace ringcraft::testing {
namespace {

using DialogTest = UiFixture;

// ShowDialog looks its text up by key, while ShowDialogNoKey shows the string as given, which is
// why the same argument yields two messages. Dialogs form a stack in createdPopups over one shared
// background. The background fades in to 0.5 with the first dialog, stays there while any dialog
// is left, and goes only with the last.
TEST_F(DialogTest, StackedDialogsKeepTheBackgroundDimmedUntilTheLastGoes) {
    ui->ShowDialog("message.hello", nullptr);
    EXPECT_TRUE(box().IsShown());
    Advance(0.5);
    EXPECT_NEAR(box().BackgroundAlpha(), 0.25f, 0.01f);  // linear over one second
    // The second dialog arrives halfway through the fade; the fade must still reach 0.5 and stop
    // there.
    ui->ShowDialogNoKey("message.hello", nullptr);
    Advance(1.5);
    EXPECT_FLOAT_EQ(box().BackgroundAlpha(), 0.5f);

    // The description runs from the oldest dialog to the newest, so the last entry is the one
    // Top() returns.
    auto dialogs = box().DescribeDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]["message"], "Hello there");
    EXPECT_EQ(dialogs[1]["message"], "message.hello");
    EXPECT_EQ(box().Top()->Message.text, "message.hello");

    // Hiding removes only the top dialog and uncovers the one below.
    ui->HideDialog();
    ASSERT_EQ(box().createdPopups.size(), 1u);
    EXPECT_EQ(box().Top()->Message.text, "Hello there");
    Advance(1.0);
    EXPECT_FLOAT_EQ(box().BackgroundAlpha(), 0.5f);
    EXPECT_TRUE(box().IsShown());

    ui->HideDialog();
    EXPECT_TRUE(box().createdPopups.empty());
    // Going out takes far less time than coming in: 0.05 seconds are enough here, against one
    // second for the fade in.
    Advance(0.05);
    EXPECT_FLOAT_EQ(box().BackgroundAlpha(), 0.0f);
    EXPECT_FALSE(box().IsShown());

    // Hiding with nothing shown is harmless and leaves the box hidden.
    ui->HideDialog();
    Advance(0.05);
    EXPECT_FALSE(box().IsShown());
}

TEST_F(DialogTest, ADialogShownDuringTheFadeOutStopsIt) {
    ui->ShowDialog("message.hello", nullptr);
    Advance(1.1);
    ui->HideDialog();
    // No frame passes between hiding and showing, so the fade-out is still pending. Left running,
    // it would darken nothing and hide the box under the new dialog.
    ui->ShowDialog("message.hello", nullptr);
    Advance(1.1);
    EXPECT_TRUE(box().IsShown());
    EXPECT_FLOAT_EQ(box().BackgroundAlpha(), 0.5f);
}

TEST_F(DialogTest, ButtonActionsRunOnceAndNeverCloseTheDialogThemselves) {
    int yes = 0, no = 0;
    auto& d = ui->ShowQuestionDialog(
        "message.hello", [&] { ++yes; }, [&] { ++no; });
    EXPECT_EQ(d.ContinueButton.Press(), ControlResult::Done);
    // The second press is still accepted, since the button stays visible and enabled, but there is
    // no listener left to run.
    EXPECT_EQ(d.ContinueButton.Press(), ControlResult::Done);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(box().createdPopups.size(), 1u);
    // The listeners went with the first press, the click sound among them.
    EXPECT_EQ(Clicks(), 1);
    // Each button keeps its own listeners, so the used continue button does not stop the close
    // action.
    d.CloseButton.Press();
    EXPECT_EQ(no, 1);
}

TEST_F(DialogTest, AButtonWithoutActionOnlyClicks) {
    auto& d = ui->ShowDialog("message.hello", nullptr);
    d.ContinueButton.Press();
    d.ContinueButton.Press();
    // Without an action the click listener is not removed, so both presses sound; with an action
    // the second press would be silent.
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(box().createdPopups.size(), 1u);
}

TEST_F(DialogTest, AnActionMayCloseItsOwnDialog) {
    int ran = 0;
    // The action removes the popup whose button is being pressed and puts another in its place, so
    // the press has to survive the loss of its own dialog.
    auto& d = ui->ShowDialog("message.hello", [&] {
        ++ran;
        ui->HideDialog();
        ui->ShowDialog("message.hello", nullptr);
    });
    d.ContinueButton.Press();
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(box().createdPopups.size(), 1u);
    // The button is looked up again through the box because d refers to the dialog that was
    // closed. A count of one also shows that the old action did not carry over.
    EXPECT_EQ(box().FindControl("dialog.continue")->ListenerCount(), 1u);  // the new dialog's click
}

TEST_F(DialogTest, KindsListTheirControls) {
    struct Case {
        // The lambdas below spell out their return type because a lambda without one would deduce
        // a value, not a reference to the popup held by the box.
        std::function<DialogPopup&()> show;
        const char* kind;
        std::vector<std::string> buttons;
    };
    std::vector<Case> cases = {
        {[&]() -> DialogPopup& { return ui->ShowDialog("message.hello", nullptr); },
         "normal",
         {"dialog.continue"}},
        {[&]() -> DialogPopup& { return ui->ShowFireBoxerDialog("message.hello", nullptr, nullptr); },
         "fireBoxer",
         {"dialog.continue", "dialog.close"}},
        {[&]() -> DialogPopup& { return ui->ShowTimeDialog("message.hello", nullptr, nullptr); },
         "time",
         {"dialog.buy", "dialog.continue"}},
        {[&]() -> DialogPopup& { return ui->ShowUpgradePopup(nullptr, nullptr); },
         "upgrade",
         {"dialog.minus", "dialog.plus", "dialog.continue", "dialog.close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        c.show();
        auto described = box().DescribeDialogs().back();
        EXPECT_EQ(described["kind"], c.kind);
        std::vector<std::string> buttons;
        for (const auto& control : described["controls"])
            if (control["kind"] == "button") buttons.push_back(control["id"]);
        EXPECT_EQ(buttons, c.buttons);
        // Closing the dialog here keeps each case alone on the stack.
        ui->HideDialog();
    }
}

TEST_F(DialogTest, ProfileDialogShowsNameAndPicture) {
    auto& d = ui->ShowDialog("message.hello", nullptr, Picture{"boxer.portrait:12"}, "Rocco Vale");
    EXPECT_EQ(d.Message.text, "Hello there");
    EXPECT_EQ(d.ProfilePicName.text, "Rocco Vale");
    EXPECT_EQ(d.ProfilePicImage.value, "boxer.portrait:12");
    // Passing a picture and a name is what turns the normal dialog into the profile kind.
    EXPECT_EQ(box().DescribeDialogs()[0]["kind"], "profile");
}

TEST_F(DialogTest, TimeDialogPricesByBuyCount) {
    struct Case {
        // The count decides between an advertisement and a purchase: at 0 no price is shown, from
        // 1 on there is one. It does not grow in proportion, since 1 gives 5000 and 3 gives 75000.
        int buyCount;  // -1: preference absent
        bool priceShown;
        std::string price;
        std::string buyLabel;
        std::string text;
    };
    const Case cases[] = {
        {-1, false, "", "Watch ad", "Watch to add"},
        {0, false, "", "Watch ad", "Watch to add"},
        {1, true, "5000", "Buy", "Buy to add"},
        {3, true, "75000", "Buy", "Buy to add"},
        {200000, true, std::to_string(INT_MAX), "Buy", "Buy to add"},  // capped, never wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buyCount);
        // Showing the dialog writes BuyCount, so the store is emptied before each case to keep the
        // absent state and the others apart.
        prefs.DeleteAll();
        if (c.buyCount >= 0) prefs.SetInt("BuyCount", c.buyCount);
        auto& d = ui->ShowTimeDialog("message.hello", nullptr, nullptr);
        // This matters for the -1 case, where the dialog itself has to create the preference, as
        // 0.
        EXPECT_TRUE(prefs.HasKey("BuyCount"));
        EXPECT_EQ(d.cashBox.visible, c.priceShown);
        if (c.priceShown) {
            EXPECT_EQ(d.timerCashText.text, c.price);
        }
        EXPECT_EQ(d.buyButton.text, c.buyLabel);
        EXPECT_EQ(d.buyText.text, c.text);
        ui->HideDialog();
    }
    EXPECT_TRUE(Logged(debugLines, "BuyCount : 0"));
}

TEST_F(DialogTest, TimeDialogButtonsAndItsCountdownEveryFrame) {
    int ticks = 0;
    // Each call returns a different text, so the test can count the calls and recognise the latest
    // one; the remainder keeps it to one digit.
    box().TimeCountdownText = [&] { return "05:00:0" + std::to_string(++ticks % 10); };
    int yes = 0, no = 0;
    auto& d = ui->ShowTimeDialog(
        "message.hello", [&] { ++yes; }, [&] { ++no; });
    // Read after the dialog is shown, so calls made while it opens are not counted as frames.
    int atStart = ticks;
    scheduler.Frame(1.0 / 60);
    scheduler.Frame(1.0 / 60);
    EXPECT_EQ(ticks, atStart + 2);
    EXPECT_EQ(d.timeText.text, "05:00:0" + std::to_string(ticks % 10));
    // The buy button runs the first action and the continue button the second.
    d.buyButton.Press();
    d.ContinueButton.Press();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    ui->HideDialog();
    int atClose = ticks;
    scheduler.Frame(1.0 / 60);
    // The per-frame update must end with the dialog; otherwise it would go on writing to a popup
    // that is gone.
    EXPECT_EQ(ticks, atClose);
}

TEST_F(DialogTest, UpgradeLevelsStayWithinTheirBorders) {
    auto& d = ui->ShowUpgradePopup(nullptr, nullptr);
    // Level 0 is shown and stored at once.
    EXPECT_EQ(d.Level(), 0);
    EXPECT_FALSE(d.minusBtn.interactable);
    EXPECT_EQ(prefs.GetInt("requiredCash"), 10000);
    EXPECT_EQ(d.rewardText.text, "Followers: +200 \n Stats (all): +1");
    EXPECT_EQ(d.minusBtn.Press(), ControlResult::NotInteractable);

    // Four presses lead from level 0 to 4, and the fourth is still accepted; the button shuts only
    // once the top level is reached.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.plusBtn.Press(), ControlResult::Done);
    EXPECT_EQ(d.Level(), 4);
    EXPECT_FALSE(d.plusBtn.interactable);
    EXPECT_TRUE(d.minusBtn.interactable);
    EXPECT_EQ(d.cashText.text, "1000000");
    EXPECT_EQ(d.rewardText.text, "Followers: +100000 \n Stats (all): +125");
    // The stored values follow the level shown, so whatever reads the preferences later gets the
    // amounts on display.
    EXPECT_EQ(prefs.GetInt("requiredCash"), 1000000);
    EXPECT_EQ(prefs.GetInt("RewardFollowers"), 100000);
    EXPECT_EQ(prefs.GetInt("RewardStat"), 125);

    // Even a press that would leave the range (here from code) changes nothing and keeps the border shut.
    d.ChangeLevel(+1);
    EXPECT_EQ(d.Level(), 4);
    EXPECT_FALSE(d.plusBtn.interactable);

    // Stepping down from 4 to 3 opens both buttons again and rewrites the stored reward, from 125
    // to 55.
    d.minusBtn.Press();
    EXPECT_EQ(d.Level(), 3);
    EXPECT_TRUE(d.plusBtn.interactable);
    EXPECT_TRUE(d.minusBtn.interactable);
    EXPECT_EQ(prefs.GetInt("RewardStat"), 55);
    EXPECT_EQ(d.cashText.text, "500000");
}

TEST_F(DialogTest, RateStars) {
    bool rated = false;
    auto& d = ui->ShowRateudpopup([&] { rated = true; }, nullptr);
    // Counts the stars showing the full picture, starSprite[1]; each comparison adds 0 or 1.
    auto full = [&] {
        int n = 0;
        for (auto& s : d.starButton) n += s.value == d.starSprite[1].id;
        return n;
    };
    EXPECT_EQ(full(), 5);
    // Five full stars are only the opening look: no rating is stored until a star is pressed.
    EXPECT_FALSE(prefs.HasKey("StarCount"));
    // Control names count from 1 and the array from 0, so star2 fills indexes 0 and 1 and leaves
    // index 2 empty.
    box().FindControl("dialog.star2")->Press();
    EXPECT_EQ(full(), 2);
    EXPECT_EQ(d.starButton[1].value, d.starSprite[1].id);
    EXPECT_EQ(d.starButton[2].value, d.starSprite[0].id);
    EXPECT_EQ(prefs.GetInt("StarCount"), 2);
    // A later press replaces the rating, upwards too: the count goes from 2 to 4.
    box().FindControl("dialog.star4")->Press();
    EXPECT_EQ(full(), 4);
    EXPECT_EQ(prefs.GetInt("StarCount"), 4);
    d.ContinueButton.Press();
    EXPECT_TRUE(rated);
}

TEST_F(DialogTest, LanguageFlagsHandOverTheCodeAndMarkThePressedOne) {
    std::vector<std::string> chosen;
    box().LanguageSelected = [&](const std::string& code) { chosen.push_back(code); };
    ui->ShowLanguageDialog(nullptr);
    for (const char* code : {"en", "es", "pt", "fr", "de", "ru"})
        ASSERT_NE(box().FindControl(std::string("dialog.flag.") + code), nullptr) << code;

    box().FindControl("dialog.flag.fr")->Press();
    // The chosen flag is disabled, so pressing it again is refused and its code is not handed over
    // twice.
    EXPECT_EQ(box().FindControl("dialog.flag.fr")->Press(), ControlResult::NotInteractable);
    box().FindControl("dialog.flag.de")->Press();
    EXPECT_EQ(chosen, (std::vector<std::string>{"fr", "de"}));
    for (auto* c : box().Controls()) {
        // rfind with position 0 can match only at the start, which makes it a prefix test that
        // skips the other controls.
        if (c->id.rfind("dialog.flag.", 0) != 0) continue;
        bool pressed = c->id == "dialog.flag.de";
        // Pressing "de" also has to release "fr"; only the latest choice stays disabled and white.
        EXPECT_EQ(c->interactable, !pressed) << c->id;
        EXPECT_EQ(c->textColor, pressed ? "white" : "black") << c->id;
    }
    EXPECT_TRUE(Logged(debugLines, "Language : fr dialog.flag.fr"));
}

TEST_F(DialogTest, ForgotPasswordStoresTheAddressBeforeItsAction) {
    std::string seen;
    auto& d = ui->ShowForgotPwdDialog(
        "message.hello", [&] { seen = prefs.GetString("ForgotEmail"); }, nullptr);
    EXPECT_EQ(d.EmailInput.Type("ann@example.com"), ControlResult::Done);
    d.ContinueButton.Press();
    EXPECT_EQ(seen, "ann@example.com");
}

TEST_F(DialogTest, CreationResetsTheBookingContextAndHonoursTheDebugSwitch) {
    // These fields are static and outlive a handler, so values left by an earlier one would leak
    // into the next unless the constructor resets them.
    UIHandler::_isMainEvent = true;
    UIHandler::_MainEventName = "Night";
    UIHandler::_eventId = 7;
    // Without this the assignment would build the new handler while the old one was still alive on
    // the same scheduler and preferences.
    ui.reset();
    ui = std::make_unique<UIHandler>(scheduler, prefs, *language, sound, logger, /*debugEnabler=*/false);
    EXPECT_FALSE(UIHandler::_isMainEvent);
    EXPECT_EQ(UIHandler::_MainEventName, "");
    EXPECT_EQ(UIHandler::_eventId, -1);
    EXPECT_FALSE(logger.DebugEnabled());
}

using LoadingTest = UiFixture;

TEST_F(LoadingTest, IndicatorStaysUntilTheLastRequestEnds) {
    LoadingHandler& loading = ui->loading();
    auto& overlay = ui->Loading.NetworkLoadingScreen;
    loading.StartNetworkLoading();
    loading.StartNetworkLoading();
    EXPECT_TRUE(overlay.visible);
    loading.EndNetworkLoading();
    EXPECT_TRUE(overlay.visible);
    // Two starts and one end leave one request open, so the overlay stays and "Hide" is not yet
    // logged.
    EXPECT_EQ(loading.networkLoadingCount, 1);
    EXPECT_FALSE(Logged(debugLines, "Hide"));
    loading.EndNetworkLoading();
    EXPECT_FALSE(overlay.visible);
    EXPECT_TRUE(Logged(debugLines, "Hide"));
    // An end without a start never drives the count below zero.
    loading.EndNetworkLoading();
    EXPECT_EQ(loading.networkLoadingCount, 0);
    // With a count of -1 this start would only bring it back to 0 and the overlay would stay
    // hidden; from 0 it reaches 1.
    loading.StartNetworkLoading();
    EXPECT_TRUE(overlay.visible);
}

TEST_F(LoadingTest, OverlaysAndFullScreenStart) {
    ui->Loading.NetworkLoadingScreen.visible = true;
    ui->Loading.FullScreenLoadingScreen.visible = true;
    // Show() clears both overlays, whatever state they were left in.
    ui->Loading.Show();
    EXPECT_FALSE(ui->Loading.NetworkLoadingScreen.visible);
    EXPECT_FALSE(ui->Loading.FullScreenLoadingScreen.visible);
    ui->Loading.LoadingStatus(42);
    EXPECT_EQ(ui->Loading.LoadingText.text, "Loading: 42%");

    LoadingHandler& loading = ui->loading();
    loading.StartFullScreenLoading();  // nothing set yet: nothing happens
    int decided = 0;
    // The decision is a hook set from outside; starting the full-screen loading calls it, once per
    // start.
    loading.StartUpDecision = [&] { ++decided; };
    loading.StartFullScreenLoading();
    EXPECT_EQ(decided, 1);
}

// A navigation controller with neither the advertising nor a fight screen: what the rules ask of them stops
// the program instead of going unheard.
using BareNavigationDeathTest = UiFixture;

TEST_F(BareNavigationDeathTest, AdvertsAndFightCallsStopLoudlyWithoutTheirParts) {
    // The says text is a pattern searched for in the error output of the dying process, so part of
    // the message is enough.
    const struct {
        const char* what;
        std::function<void(UIHandler&)> ask;
        const char* says;
    } cases[] = {
        {"an advertisement", [](UIHandler& u) { u.ShowAd(500); }, "advertisement was asked for"},
        {"a fight line", [](UIHandler& u) { u.FightLine("Jab!"); }, "no fight screen"},
        {"the tap gate", [](UIHandler& u) { u.FightCanTap(); }, "no fight screen"},
        {"the fight screen", [](UIHandler& u) { u.OpenFightScreen(); }, "no fight screen"},
    };
    // EXPECT_DEATH runs the call in a child process, so the handler here survives and serves the
    // next case too.
    for (const auto& c : cases) EXPECT_DEATH(c.ask(*ui), c.says) << c.what;
}

}  // namespace
}  // namespace ringcraft::testing
