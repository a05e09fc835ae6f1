// The settings screen with its eight sub-screens (account, login, register, password, referral code, sound,
// language, promoter name), the promoter-name editor and the new-game reset.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class FireBaseHandler;
class SettingsUI;

// One sub-screen: its object name (which forms the title key "setting.<name in lower case>") and its
// controls.
struct SettingsSubScreen {
    std::string objectName;
    bool active = false;
    std::vector<Control*> controls;
};

// The promoter-name sub-screen's editor.
class SetProfile {
  public:
    explicit SetProfile(SettingsUI& settings);

    Control profileName{"settings.promoterName.input", ControlKind::Input};
    Control profileNameShowText{"settings.promoterName.name", ControlKind::Text};

    // Fills the field with the player's name and shows it; runs the first time the sub-screen opens.
    void Start();
    bool Started() const { return started_; }
    void ShowProfileName();
    void SetProfileName();
    void OnClickApply();

  private:
    SettingsUI& settings_;
    bool started_ = false;
};

class SettingsUI : public UI {
  public:
    // The codes of the language dropdown, by position.
    static constexpr std::array<const char*, 6> kLanguageCodes{"en", "es", "pt", "fr", "de", "ru"};
    // Each language's name in itself, as the dropdown shows it.
    static constexpr std::array<const char*, 6> kLanguageNames{"English",  "Español", "Português",
                                                               "Français", "Deutsch", "Русский"};
    static constexpr double kReshowDelaySeconds = 0.1;
    static constexpr double kDataUpdateDelaySeconds = 3.0;

    // Registers as a screen and as the navigation controller's settings menu.
    SettingsUI(UIHandler& nav, Scheduler& scheduler, FireBaseHandler& cloud);
    ~SettingsUI() override;
    SettingsUI(const SettingsUI&) = delete;
    SettingsUI& operator=(const SettingsUI&) = delete;

    std::string Name() const override { return "settings"; }
    // The title and the active sub-screen's controls.
    std::vector<Control*> Controls() override;
    void Show() override;

    Control TitleText{"settings.title", ControlKind::Text};
    SettingsSubScreen SettingsScreen, ReferralScreen, LoginScreen, RegisterScreen, ChangePasswordScreen,
        SoundScreen, LanguageScreen, SetPromoterName;
    // The main sub-screen's buttons.
    Control CreateAccountButton{"settings.createAccount", ControlKind::Button};
    Control LoginButton{"settings.login", ControlKind::Button};
    Control ChangePasswordScreenButton{"settings.changePassword", ControlKind::Button};
    Control RefferalScreenButton{"settings.referral", ControlKind::Button};
    Control SoundScreenButton{"settings.sound", ControlKind::Button};
    Control LanguageScreenButton{"settings.language", ControlKind::Button};
    Control PromoterNameButton{"settings.promoterName", ControlKind::Button};
    Control NewGameButton{"settings.newGame", ControlKind::Button};
    Control BackButton{"settings.back", ControlKind::Button};
    // Value: the chosen position; its options are the rows below.
    Control LanguageDropdown{"settings.language.dropdown", ControlKind::List};
    std::array<Control, 6> LanguageOptions;  // settings.language.<code>
    Control ConfirmLanguageButton{"settings.language.confirm", ControlKind::Button};
    Control ReferralCodeInput{"settings.referral.code", ControlKind::Input};
    Control ApplyReferralButton{"settings.referral.apply", ControlKind::Button};
    Control EmailRegisterInput{"settings.register.email", ControlKind::Input};
    Control PasswordRegisterInput{"settings.register.password", ControlKind::Input};
    Control RegisterSubmitButton{"settings.register.submit", ControlKind::Button};
    Control EmailLoginInput{"settings.login.email", ControlKind::Input};
    Control PasswordLoginInput{"settings.login.password", ControlKind::Input};
    Control LoginSubmitButton{"settings.login.submit", ControlKind::Button};
    Control ForgotPasswordButton{"settings.login.forgot", ControlKind::Button};
    Control PasswordChangeOldInput{"settings.changePassword.old", ControlKind::Input};
    Control PasswordChangeNewInput{"settings.changePassword.new", ControlKind::Input};
    Control ChangePasswordSubmitButton{"settings.changePassword.submit", ControlKind::Button};
    // Levels in decibels, -80 to 0.
    Control MasterVolumeSlider{"settings.sound.master", ControlKind::Slider};
    Control MusicVolumeSlider{"settings.sound.music", ControlKind::Slider};
    Control SFXVolumeSlider{"settings.sound.sfx", ControlKind::Slider};
    Control ApplyNameButton{"settings.promoterName.apply", ControlKind::Button};
    // One back button per sub-screen but the main one: back to the main sub-screen.
    std::array<Control, 7> SubScreenBackButtons;
    SetProfile Profile;

    std::vector<SettingsSubScreen*> AllScreens();
    SettingsSubScreen* ActiveScreen();

    void ActivateScreen(SettingsSubScreen& screen);
    void TryResetGame();
    void ResetInputText();
    void PopupError(const std::string& message);
    void SetupButtons();
    void ApplyReferralCodeButton();
    void RegisterButtonOnClick();
    void SuccessfulRegistration();
    void SuccessfulDataUpdate();
    void LoginButtonOnClick();
    void SuccessfulLogin();
    void ForgotPasswordButtonOnClick();
    void ForgotPwdHandleAction(const std::string& email);
    void SuccessCallBack();
    void ChangePasswordOnClick();
    void SuccessfulChangePassword();
    void SetStartSliders();
    void SetMasterVolume(float value);
    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    void UpdateLanguageDropdownValue();
    void OnDropdownValueChange();
    void ConfirmLanguageChange();

    // The text PopupError shows for a failure text (the part after the service's prefix, mapped to our own
    // messages where we have one).
    static std::string ErrorText(const std::string& message);

  private:
    void RefreshTexts();
    bool SignedIn() const;
    // Runs `action` after `seconds` of real time unless the screen is gone by then.
    void After(double seconds, std::function<void()> action);
    Routine Delayed(double seconds, std::function<void()> action);

    Scheduler& scheduler_;
    FireBaseHandler& cloud_;
    std::vector<Scheduler::Id> delayed_;
};

}  // namespace ringcraft
