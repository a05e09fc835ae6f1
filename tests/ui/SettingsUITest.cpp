// The settings screen: sub-screen choice and titles, account actions and their error messages, the referral
// code, sliders, language, promoter name, new game and the rating hand-off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameHandler.h"
#include "core/SceneSettings.h"
#include "persistence/FireBaseHandler.h"
#include "persistence/SerializationHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "support/TestGame.h"
#include "ui/screens/SettingsUI.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/TutorialIndicatorUI.h"

namespace ringcraft {
namespace {

// Operates the settings screen by control id and plays the cloud's part itself. Submitting a form
// puts named handlers into the static FireBaseHandler::OnSuccess and OnFail; the test then calls
// OnSucessFunction or OnFailFunction and checks the dialogs, the sign-in flag and which handlers
// remain. The stored preferences, above all Tutorial_Step, steer which sub-screen opens, so they
// are set before Open. Restart rebuilds the game to show what is kept in storage and what goes
// with the old screen.
class SettingsUITest : public testing::TestGame {
  protected:
    // Looked up on each call, like the other accessors here, because Restart replaces the game and
    // a kept reference would point into the old one.
    SettingsUI& settings() { return *game().ui().ScreenAs<SettingsUI>("settings"); }
    FireBaseHandler& cloud() { return game().cloud(); }
    DialogBoxUI& dialogs() { return game().ui().DialogBox; }
    std::string Text(const std::string& key) { return game().language().GetText(key); }
    // Gives a marker text when no dialog is open, so a comparison fails with a readable message
    // instead of dereferencing null.
    std::string TopMessage() {
        return dialogs().Top() ? dialogs().Top()->Message.text : std::string("<none>");
    }
    // Searches all of createdPopups, so a message is found even when another dialog lies on top of
    // it.
    bool HasDialog(const std::string& message) {
        for (const auto& p : dialogs().createdPopups)
            if (p->Message.text == message) return true;
        return false;
    }
    // Ends only because every HideDialog call takes the top dialog away.
    void CloseAllDialogs() {
        while (dialogs().Top()) dialogs().HideDialog();
    }
    void Open() {
        game().ui().OpenSettingsMenu();
        ASSERT_TRUE(settings().IsShown());
    }
    // A failed ASSERT leaves this helper, not the calling test, so the steps after a failed press
    // still run.
    void Press(const std::string& id) {
        Control* c = settings().FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_EQ(c->Press(), ControlResult::Done) << id;
    }
    void Type(const std::string& id, const std::string& text) {
        Control* c = settings().FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_EQ(c->Type(text), ControlResult::Done) << id;
    }
    void RunTutorial(bool running) {
        // Captures the flag by value, since the callback is kept by the UI after this call has
        // returned.
        game().ui().isTutorialRunning = [running] { return running; };
    }
    RecordingExternalLink& links() { return static_cast<RecordingExternalLink&>(*game().platform().links); }
};

TEST_F(SettingsUITest, OpensOnTheSubScreenTheTutorialStepAsksFor) {
    struct Case {
        bool tutorial;
        int step;
        std::string screen;
        std::string titleKey;
    };
    // Without the tutorial the main sub-screen opens; while it runs, step 0 leads to the login and
    // step 4 to the registration.
    for (const Case& c : std::vector<Case>{{false, 13, "Settings", "setting.settings"},
                                           {true, 0, "Login", "setting.login"},
                                           {true, 4, "Register", "setting.register"}}) {
        RunTutorial(c.tutorial);
        game().prefs().SetInt("Tutorial_Step", c.step);
        Open();
        ASSERT_NE(settings().ActiveScreen(), nullptr);
        EXPECT_EQ(settings().ActiveScreen()->objectName, c.screen);
        std::string upper = Text(c.titleKey);
        // The cast to unsigned char matters for translated titles: toupper is undefined for
        // negative values, which a plain char can have outside ASCII.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(settings().TitleText.text, upper);
        // Both sides above come from the same key, so a placeholder for an unknown key would
        // compare equal; this rules it out.
        EXPECT_NE(upper, "UNKNOWN TEXT");
    }
    // Leaving the login sub-screen at step 0 moves the tutorial on; at a later step it goes to the main menu.
    int movedTo = -1;
    // Captures a local by reference, so the callback may be called only while this test runs. The
    // starting value -1 is no step, so the 1 below proves the call was made.
    game().ui().setTutorialStep = [&movedTo](int step) { movedTo = step; };
    // The last case of the loop left the tutorial running, and the two back presses below depend
    // on that.
    game().prefs().SetInt("Tutorial_Step", 0);
    Open();
    Press("settings.login.back");
    EXPECT_EQ(movedTo, 1);
    game().prefs().SetInt("Tutorial_Step", 4);
    Open();
    Press("settings.register.back");
    EXPECT_TRUE(game().ui().Screen("mainMenu")->IsShown());
    EXPECT_FALSE(settings().IsShown());
}

TEST_F(SettingsUITest, FailuresShowOurMessagesAndDropTheHandlers) {
    struct Case {
        std::string failure;
        std::string shown;
    };
    // The text after the first colon is what counts. Known messages are replaced by translated
    // ones, others are shown up to the next colon: "CloudException: Too many attempts: try again
    // later." becomes "Too many attempts". A text without a colon is shown whole.
    const std::vector<Case> cases = {
        {"CloudException: An email address must be provided.", Text("popup.error01")},
        {"CloudException: The email address is badly formatted.", Text("popup.error02")},
        {"CloudException: The password is invalid or the user does not have a password.",
         Text("popup.error03")},
        {"CloudException: There is no user record corresponding to this identifier. The user may have been "
         "deleted.",
         Text("popup.error04")},
        // Only the part up to a second colon is the service's message.
        {"CloudException: Too many attempts: try again later.", "Too many attempts"},
        {"A referral code we do not know", "A referral code we do not know"},
    };
    Open();
    for (const Case& c : cases) {
        Press("settings.login");
        Type("settings.login.email", "promoter@example.com");
        Type("settings.login.password", "secret1");
        Press("settings.login.submit");
        // Submitting registers both handlers before any answer arrives; the failure is then
        // delivered by hand below.
        EXPECT_TRUE(FireBaseHandler::OnSuccess.Has("SuccessfulLogin"));
        EXPECT_TRUE(FireBaseHandler::OnFail.Has("PopupError"));
        cloud().OnFailFunction(c.failure);
        EXPECT_EQ(TopMessage(), c.shown) << c.failure;
        EXPECT_FALSE(FireBaseHandler::OnFail.Has("PopupError"));
        // The success handler has to go on a failure as well, or a later success of another
        // request would run it.
        EXPECT_FALSE(FireBaseHandler::OnSuccess.Has("SuccessfulLogin"));
        CloseAllDialogs();
        // Back to the main sub-screen, where the next case finds the login button again.
        Press("settings.login.back");
    }
    EXPECT_FALSE(cloud().IsDeviceAuthentication);
}

TEST_F(SettingsUITest, HandlersLeftAfterASuccessGoWithTheScreen) {
    Open();
    Press("settings.login");
    // The fields can stay empty, because the test gives the cloud's answer itself.
    Press("settings.login.submit");
    cloud().OnSucessFunction();
    // Success leaves the error handler waiting; a rebuilt game must not call into the old screen.
    ASSERT_TRUE(FireBaseHandler::OnFail.Has("PopupError"));
    // The handler lists are static and outlive the game, so the screen has to take its own
    // handlers out when it is destroyed.
    Restart();
    EXPECT_FALSE(FireBaseHandler::OnFail.Has("PopupError"));
    // A handler still registered would open a popup here, so the absence of a dialog confirms the
    // removal.
    cloud().OnFailFunction("CloudException: A network error has occurred.");
    EXPECT_EQ(dialogs().Top(), nullptr);
}

TEST_F(SettingsUITest, RegistrationAndLoginSignTheDeviceIn) {
    Open();
    Press("settings.createAccount");
    Type("settings.register.email", "new@example.com");
    Type("settings.register.password", "secret1");
    Press("settings.register.submit");
    cloud().OnSucessFunction();
    // The success handler removes itself after one use.
    EXPECT_FALSE(FireBaseHandler::OnSuccess.Has("SuccessfulRegistration"));
    EXPECT_TRUE(cloud().IsDeviceAuthentication);
    EXPECT_TRUE(settings().EmailRegisterInput.text.empty());
    ASSERT_TRUE(HasDialog(Text("popup.regestered")));

    // Its confirm holds the loading indicator for 3 s, then the bank screen with the referral guide.
    while (dialogs().Top() && TopMessage() != Text("popup.regestered")) dialogs().HideDialog();
    // Loading is a count, not a flag, so the test compares with the value before the press.
    const int loading = game().loading().networkLoadingCount;
    dialogs().Top()->ContinueButton.Press();
    EXPECT_EQ(game().loading().networkLoadingCount, loading + 1);
    // Slightly more than the 3 s, so that the timer has certainly run out.
    game().Advance(3.1);
    EXPECT_TRUE(HasDialog(Text("popup.earnbyreferring")));
    CloseAllDialogs();

    // Signed in, the screen offers the password change instead of the account buttons.
    Open();
    EXPECT_FALSE(settings().CreateAccountButton.visible);
    EXPECT_FALSE(settings().LoginButton.visible);
    EXPECT_TRUE(settings().ChangePasswordScreenButton.visible);

    // Signs out by hand, as the login button is hidden while the device is signed in.
    cloud().IsDeviceAuthentication = false;
    // Any step other than 13 will do: it makes visible that the login itself moves the tutorial to
    // 13.
    game().prefs().SetInt("Tutorial_Step", 5);
    Open();
    Press("settings.login");
    Type("settings.login.email", "new@example.com");
    Press("settings.login.submit");
    cloud().OnSucessFunction();
    EXPECT_TRUE(HasDialog(Text("popup.loggedin")));
    EXPECT_TRUE(cloud().IsDeviceAuthentication);
    EXPECT_EQ(game().prefs().GetInt("Tutorial_Step"), 13);
    EXPECT_TRUE(settings().EmailLoginInput.text.empty());
}

TEST_F(SettingsUITest, DataUpdateInTheTutorialPointsAboveTheBankBackButton) {
    RunTutorial(true);
    TutorialIndicatorUI& hand = *game().ui().ScreenAs<TutorialIndicatorUI>("tutorialHand");
    // The start position shows which coordinate the update changes: X stays at 120 while Y goes
    // from -10 to 50.
    hand.PlaceAt("mainMenu.bank", 120.0f, -10.0f);
    // Taken before the extra StartNetworkLoading, so an equal count afterwards means the update
    // ended exactly that one loading.
    const int loading = game().loading().networkLoadingCount;
    game().loading().StartNetworkLoading();
    settings().SuccessfulDataUpdate();
    EXPECT_EQ(game().loading().networkLoadingCount, loading);
    EXPECT_TRUE(game().ui().Screen("bank")->IsShown());
    EXPECT_EQ(hand.Target(), "bank.back");
    EXPECT_EQ(hand.X(), 120.0f);
    EXPECT_EQ(hand.Y(), 50.0f);
    EXPECT_TRUE(hand.IsShown());
    EXPECT_EQ(TopMessage(), Text("popup.earnbyreferring"));
}

TEST_F(SettingsUITest, ResetMailNeedsAnAddressAndThanksOncePerRequest) {
    // An empty address is refused before any handler is registered, so nothing waits for an answer
    // that will not come.
    settings().ForgotPwdHandleAction("");
    EXPECT_EQ(TopMessage(), Text("popup.error01"));
    EXPECT_FALSE(FireBaseHandler::OnSuccess.Has("SuccessCallBack"));
    CloseAllDialogs();

    // The forgot-password dialog stores the typed address and sends it.
    Open();
    Press("settings.login");
    Press("settings.login.forgot");
    ASSERT_NE(dialogs().Top(), nullptr);
    dialogs().Top()->EmailInput.Type("promoter@example.com");
    dialogs().Top()->ContinueButton.Press();
    EXPECT_EQ(game().prefs().GetString("ForgotEmail"), "promoter@example.com");
    EXPECT_TRUE(FireBaseHandler::OnSuccess.Has("SuccessCallBack"));
    cloud().OnSucessFunction();
    // A second request, made directly this time, shows whether the handler of the first one is
    // really gone.
    settings().ForgotPwdHandleAction("promoter@example.com");
    cloud().OnSucessFunction();
    int thanks = 0;
    // Adds 1 for each popup with the thanks text. Two requests must give two; a first handler left
    // in place beside the second would give three.
    for (const auto& p : dialogs().createdPopups) thanks += p->Message.text == Text("popup.pwdmailsucess");
    EXPECT_EQ(thanks, 2);
}

TEST_F(SettingsUITest, ReferralCodeChecksBeforeAskingTheCloud) {
    GameHandler& gh = game().gameHandler();
    gh.PlayerData().SetReferCode("RC7Q2K");
    Open();
    // The player's own code is recognised in spite of the spaces around it, and an entry of spaces
    // alone gets the same message.
    for (const std::string& entered : {std::string("  RC7Q2K "), std::string("   ")}) {
        Press("settings.referral");
        Type("settings.referral.code", entered);
        Press("settings.referral.apply");
        EXPECT_EQ(TopMessage(), Text("popup.reward04")) << '"' << entered << '"';
        // The error handler is registered when the cloud is asked, so its absence shows that the
        // entry was rejected locally.
        EXPECT_FALSE(FireBaseHandler::OnFail.Has("PopupError"));
        // After such a rejection the referral screen stays open for another try.
        EXPECT_EQ(settings().ActiveScreen(), &settings().ReferralScreen);
        CloseAllDialogs();
        Press("settings.referral.back");
    }

    Press("settings.referral");
    // Neither blank nor the player's own code, so it passes the local checks and goes to the
    // cloud.
    Type("settings.referral.code", " RC 9X ");
    Press("settings.referral.apply");
    EXPECT_TRUE(FireBaseHandler::OnFail.Has("PopupError"));
    EXPECT_EQ(settings().ActiveScreen(), &settings().SettingsScreen);
    CloseAllDialogs();

    gh.PlayerData().SetHasBeenRefered(true);
    // Left over from the request above; without removing it the check below could not tell whether
    // this press asked the cloud.
    FireBaseHandler::OnFail.Remove("PopupError");
    Press("settings.referral");
    Type("settings.referral.code", "RC9X");
    Press("settings.referral.apply");
    // The code would pass by itself; the flag that the player was already referred stops it. Here
    // the screen returns to the main sub-screen, unlike after the player's own code.
    EXPECT_EQ(TopMessage(), Text("popup.reward05"));
    EXPECT_FALSE(FireBaseHandler::OnFail.Has("PopupError"));
    EXPECT_EQ(settings().ActiveScreen(), &settings().SettingsScreen);
}

TEST_F(SettingsUITest, SliderLevelsSurviveARestart) {
    Open();
    Press("settings.sound");
    EXPECT_EQ(settings().MasterVolumeSlider.value.get<float>(), 0.0f);
    // -12.5 and -80 are exact in binary, so the float comparisons here and after the restart need
    // no tolerance.
    ASSERT_EQ(settings().MasterVolumeSlider.Set(-12.5f), ControlResult::Done);
    ASSERT_EQ(settings().SFXVolumeSlider.Set(-80.0f), ControlResult::Done);
    EXPECT_EQ(game().sound().GetFloat("VolumeMaster"), -12.5f);
    // Checks the device as well as the handler, so the level is known to take effect and not just
    // to be stored.
    EXPECT_EQ(game().platform().audio->GroupLevel(MixerGroup::SFX), -80.0f);

    Restart();
    // Read before the settings screen is opened: the game's start applies the levels, not the
    // sliders.
    EXPECT_EQ(game().platform().audio->GroupLevel(MixerGroup::Master), -12.5f);
    EXPECT_EQ(game().platform().audio->GroupLevel(MixerGroup::Music), 0.0f);
    Open();
    EXPECT_EQ(settings().MasterVolumeSlider.value.get<float>(), -12.5f);
    EXPECT_EQ(settings().MusicVolumeSlider.value.get<float>(), 0.0f);
    EXPECT_EQ(settings().SFXVolumeSlider.value.get<float>(), -80.0f);
}

TEST_F(SettingsUITest, LanguageDropdownFollowsTheStoredCode) {
    struct Case {
        std::string stored;
        int position;
    };
    // A code outside the list, such as "xx", falls back to position 0.
    for (const Case& c : std::vector<Case>{{"ru", 5}, {"pt", 2}, {"xx", 0}}) {
        game().prefs().SetString("language", c.stored);
        Open();
        Press("settings.language");
        EXPECT_EQ(settings().LanguageDropdown.value.get<int>(), c.position) << c.stored;
    }
    Press("settings.language.es");
    // The choice is stored as soon as the language is pressed; the confirm button that follows
    // leads back to the main sub-screen.
    EXPECT_EQ(game().prefs().GetString("language"), "es");
    Press("settings.language.confirm");
    EXPECT_EQ(settings().ActiveScreen(), &settings().SettingsScreen);
    Press("settings.language");
    EXPECT_EQ(settings().LanguageDropdown.value.get<int>(), 1);
}

TEST_F(SettingsUITest, PromoterNameIsTheEnteredName) {
    game().prefs().SetInt("Tutorial_Step", 13);  // the player file is read back once the tutorial is over
    Open();
    Press("settings.promoterName");
    EXPECT_EQ(settings().Profile.profileName.text, game().gameHandler().PlayerData().PlayerName());
    Type("settings.promoterName.input", "Iron Gate Promotions");
    // The shown name follows the typing, before anything is applied.
    EXPECT_EQ(settings().Profile.profileNameShowText.text, "Iron Gate Promotions");
    Press("settings.promoterName.apply");
    EXPECT_EQ(game().gameHandler().PlayerData().PlayerName(), "Iron Gate Promotions");
    // Loads the player from storage again, so the name is known to be saved and not just held in
    // memory.
    EXPECT_EQ(SerializationHandler::LoadPlayerData().PlayerName(), "Iron Gate Promotions");
    EXPECT_EQ(settings().ActiveScreen(), &settings().SettingsScreen);
}

TEST_F(SettingsUITest, NewGameAsksFirstThenWipesAndReloads) {
    // Serves as a witness: the key must survive a cancelled question and be gone after a confirmed
    // one.
    game().prefs().SetInt("StarCount", 4);
    Open();
    Press("settings.newGame");
    ASSERT_EQ(TopMessage(), Text("popup.query01"));
    dialogs().Top()->CloseButton.Press();
    EXPECT_EQ(dialogs().Top(), nullptr);
    EXPECT_TRUE(game().prefs().HasKey("StarCount"));
    EXPECT_FALSE(game().ReloadRequested());

    Press("settings.newGame");
    dialogs().Top()->ContinueButton.Press();
    EXPECT_FALSE(game().prefs().HasKey("StarCount"));
    EXPECT_FALSE(game().prefs().HasKey("Tutorial_Step"));
    // The new game asks for a reload through this flag; a cancelled question must leave it unset,
    // as checked above.
    EXPECT_TRUE(game().ReloadRequested());
}

TEST_F(SettingsUITest, RatingOpensTheStorePageOrTheFeedbackMail) {
    const std::string store = game().scene().storePageUrl;
    // Percent-encoded for a mailto link: %20 is a space, %0A a line break and %3A a colon.
    const std::string mail = "mailto:" + game().scene().supportEmail +
                             "?subject=user%20feedback&body=current%20pain%20points%20%0Abugs%3A%0A"
                             "Suggested%20improvements%3A";
    struct Case {
        int stars;
        std::string url;
    };
    // Three stars is the lowest rating that leads to the store; two and one open the mail.
    for (const Case& c : std::vector<Case>{{3, store}, {5, store}, {2, mail}, {1, mail}}) {
        game().ui().rateApp(c.stars);
        // Guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(links().opened.empty());
        EXPECT_EQ(links().opened.back(), c.url) << c.stars;
    }
    // Rate pressed without touching a star: the dialog showed five.
    game().ui().rateApp(0);
    EXPECT_EQ(links().opened.back(), store);
    // Four cases and the untouched rating make five, so each rating opened exactly one link.
    EXPECT_EQ(links().opened.size(), 5u);
}

}  // namespace
}  // namespace ringcraft
