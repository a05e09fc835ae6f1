// The settings screen: its sub-screens, titles, sliders, language choice and the promoter-name editor.
#include "ui/screens/SettingsUI.h"

#include <algorithm>

#include "core/GameHandler.h"
#include "persistence/FireBaseHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Upper case for the titles in all six languages: ASCII, the Latin-1 letters and Cyrillic, in UTF-8.
std::string UpperCase(const std::string& s) {
    std::string out;
    // Each converted letter keeps its byte count, so the result is exactly as long as the input.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            continue;
        }
        if (i + 1 < s.size()) {
            const auto n = static_cast<unsigned char>(s[i + 1]);
            // A two-byte character carries 5 bits in its lead byte and 6 in the next. For é, C3
            // A9, this gives 0xE9. The value means something only if the test below confirms such
            // a pair.
            const unsigned cp = ((c & 0x1Fu) << 6) | (n & 0x3Fu);
            unsigned up = cp;
            if (c >= 0xC0 && c < 0xE0 && (n & 0xC0) == 0x80) {
                // 0xF7 is the division sign, which has no capital. ÿ, 0xFF, is left out because
                // its capital lies outside Latin-1, so subtracting 0x20 would give a wrong letter.
                if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
                    up = cp - 0x20;  // à..þ
                else if (cp >= 0x430 && cp <= 0x44F)
                    up = cp - 0x20;  // а..я
                else if (cp >= 0x450 && cp <= 0x45F)
                    up = cp - 0x50;  // ѐ..џ
                // Both bytes are rebuilt because the lead byte can change as well: р is U+0440, D1
                // 80, and its capital U+0420 is D0 A0.
                out += static_cast<char>(0xC0 | (up >> 6));
                out += static_cast<char>(0x80 | (up & 0x3F));
                // Skips the second byte, which has just been written along with the first.
                ++i;
                continue;
            }
        }
        // Bytes of longer sequences, and a lead byte without its second byte, pass through
        // unchanged.
        out += static_cast<char>(c);
    }
    return out;
}

// Works byte by byte, which is enough for the ASCII object names it is used on.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Gives a volume slider its range in decibels and its handler. The 0 is only a starting value;
// SetStartSliders puts in the real level at each Show.
void Slider(Control& slider, std::function<void(float)> set) {
    slider.minValue = -80.0f;
    slider.maxValue = 0.0f;
    slider.value = 0.0f;
    slider.onValueChanged = std::move(set);
}
}  // namespace

// SetProfile ----------------------------------------------------------------------------------------------

SetProfile::SetProfile(SettingsUI& settings) : settings_(settings) {
    // The player's own words: never read as markup.
    profileName.value = Json{{"plainText", true}};
    profileNameShowText.value = Json{{"plainText", true}};
    // The label follows the field while the player types; the player data changes only in
    // SetProfileName.
    profileName.onTextChanged = [this](const std::string&) { ShowProfileName(); };
}

// ActivateScreen calls this only while started_ is false, so a name typed but not applied is still
// in the field when the sub-screen is opened again.
void SetProfile::Start() {
    started_ = true;
    profileName.text = GameHandler::Instance()->PlayerData().PlayerName();
    profileNameShowText.text = profileName.text;
}

void SetProfile::ShowProfileName() { profileNameShowText.text = profileName.text; }

void SetProfile::SetProfileName() { GameHandler::Instance()->PlayerData().SetPlayerName(profileName.text); }

// The name is stored before Show leaves this sub-screen.
void SetProfile::OnClickApply() {
    SetProfileName();
    settings_.Show();
}

// SettingsUI ----------------------------------------------------------------------------------------------

SettingsUI::SettingsUI(UIHandler& nav, Scheduler& scheduler, FireBaseHandler& cloud)
    : UI(nav), Profile(*this), scheduler_(scheduler), cloud_(cloud) {
    // The sub-screens hold plain pointers to this object's own controls. They own nothing and
    // would dangle if the screen were copied, hence the deleted copy operations. All start
    // inactive; Show picks the first active one.
    SettingsScreen = {
        "Settings",
        false,
        {&CreateAccountButton, &LoginButton, &ChangePasswordScreenButton, &RefferalScreenButton,
         &SoundScreenButton, &LanguageScreenButton, &PromoterNameButton, &NewGameButton, &BackButton}};
    ReferralScreen = {"Referral", false, {&ReferralCodeInput, &ApplyReferralButton}};
    LoginScreen = {
        "Login", false, {&EmailLoginInput, &PasswordLoginInput, &LoginSubmitButton, &ForgotPasswordButton}};
    RegisterScreen = {
        "Register", false, {&EmailRegisterInput, &PasswordRegisterInput, &RegisterSubmitButton}};
    ChangePasswordScreen = {"ChangePassword",
                            false,
                            {&PasswordChangeOldInput, &PasswordChangeNewInput, &ChangePasswordSubmitButton}};
    SoundScreen = {"Sound", false, {&MasterVolumeSlider, &MusicVolumeSlider, &SFXVolumeSlider}};
    LanguageScreen = {"Language", false, {&LanguageDropdown}};
    // One index ties together the code, the name, the row and the dropdown's value, so the arrays
    // must keep the same order.
    for (std::size_t i = 0; i < LanguageOptions.size(); ++i) {
        LanguageOptions[i] = Control(std::string("settings.language.") + kLanguageCodes[i],
                                     ControlKind::ListRow, kLanguageNames[i]);
        // The listener is added after the assignment above, which replaces the whole control. i is
        // captured by value, so each row keeps its own position.
        LanguageOptions[i].AddListener([this, i] {
            LanguageDropdown.value = static_cast<int>(i);
            LanguageDropdown.text = kLanguageCodes[i];
            OnDropdownValueChange();
        });
        LanguageScreen.controls.push_back(&LanguageOptions[i]);
    }
    // Added after the loop so that the button follows the language rows.
    LanguageScreen.controls.push_back(&ConfirmLanguageButton);
    SetPromoterName = {
        "PromoterName", false, {&Profile.profileName, &Profile.profileNameShowText, &ApplyNameButton}};

    // Each sub-screen but the main one ends with its back button.
    const std::array<SettingsSubScreen*, 7> withBack{&ReferralScreen,       &LoginScreen, &RegisterScreen,
                                                     &ChangePasswordScreen, &SoundScreen, &LanguageScreen,
                                                     &SetPromoterName};
    for (std::size_t i = 0; i < withBack.size(); ++i) {
        // This gives ids such as "settings.changepassword.back". RefreshTexts relies on the
        // ".back" ending to give all of these buttons one shared text.
        SubScreenBackButtons[i] =
            Control("settings." + Lower(withBack[i]->objectName) + ".back", ControlKind::Button);
        SubScreenBackButtons[i].AddListener([this] { ActivateScreen(SettingsScreen); });
        withBack[i]->controls.push_back(&SubScreenBackButtons[i]);
    }

    CreateAccountButton.AddListener([this] { ActivateScreen(RegisterScreen); });
    LoginButton.AddListener([this] { ActivateScreen(LoginScreen); });
    ChangePasswordScreenButton.AddListener([this] { ActivateScreen(ChangePasswordScreen); });
    RefferalScreenButton.AddListener([this] { ActivateScreen(ReferralScreen); });
    SoundScreenButton.AddListener([this] { ActivateScreen(SoundScreen); });
    LanguageScreenButton.AddListener([this] { ActivateScreen(LanguageScreen); });
    PromoterNameButton.AddListener([this] { ActivateScreen(SetPromoterName); });
    NewGameButton.AddListener([this] { TryResetGame(); });
    // The main sub-screen's back button leaves the settings through the navigation, while the
    // others only return to the main sub-screen.
    BackButton.AddListener([this] { Nav().GoBack(); });
    ConfirmLanguageButton.AddListener([this] { ConfirmLanguageChange(); });
    ApplyReferralButton.AddListener([this] { ApplyReferralCodeButton(); });
    RegisterSubmitButton.AddListener([this] { RegisterButtonOnClick(); });
    LoginSubmitButton.AddListener([this] { LoginButtonOnClick(); });
    ForgotPasswordButton.AddListener([this] { ForgotPasswordButtonOnClick(); });
    ChangePasswordSubmitButton.AddListener([this] { ChangePasswordOnClick(); });
    ApplyNameButton.AddListener([this] { Profile.OnClickApply(); });
    Slider(MasterVolumeSlider, [this](float v) { SetMasterVolume(v); });
    Slider(MusicVolumeSlider, [this](float v) { SetMusicVolume(v); });
    Slider(SFXVolumeSlider, [this](float v) { SetSFXVolume(v); });
    for (Control* c :
         {&PasswordRegisterInput, &PasswordLoginInput, &PasswordChangeOldInput, &PasswordChangeNewInput})
        c->value = Json{{"password", true}};
    LanguageDropdown.value = 0;
    LanguageDropdown.text = kLanguageCodes[0];
    // Runs only now that all buttons are in their sub-screens' lists, since it finds them through
    // those lists.
    RefreshTexts();
    // The sub-screens' buttons exist while their sub-screen is hidden too: all of them click.
    for (SettingsSubScreen* screen : AllScreens())
        for (Control* c : screen->controls)
            if (c->kind == ControlKind::Button)
                c->AddListener([&sound = Nav().sound()] { sound.PlayButtonClick(); });

    // Registered last, once the controls and listeners are complete.
    Nav().RegisterScreen(this);
}

SettingsUI::~SettingsUI() {
    // The delayed actions capture this screen, so one that ran after its destruction would use
    // freed memory.
    for (Scheduler::Id id : delayed_) scheduler_.Stop(id);
    // The gateway's events outlive the screen (a restore rebuilds the game): take our handlers with us.
    FireBaseHandler::OnFail.Remove("PopupError");
    for (const char* key :
         {"SuccessfulRegistration", "SuccessfulLogin", "SuccessfulChangePassword", "SuccessCallBack"})
        FireBaseHandler::OnSuccess.Remove(key);
}

// ActivateScreen, ActiveScreen and RefreshTexts all go through this list, so a new sub-screen must
// be added here or it can never become active.
std::vector<SettingsSubScreen*> SettingsUI::AllScreens() {
    return {&SettingsScreen,       &ReferralScreen, &LoginScreen,     &RegisterScreen,
            &ChangePasswordScreen, &SoundScreen,    &SetPromoterName, &LanguageScreen};
}

// Null until the first activation; after that ActivateScreen keeps exactly one sub-screen active.
SettingsSubScreen* SettingsUI::ActiveScreen() {
    for (SettingsSubScreen* s : AllScreens())
        if (s->active) return s;
    return nullptr;
}

std::vector<Control*> SettingsUI::Controls() {
    std::vector<Control*> out{&TitleText};
    // Before any sub-screen is active the title stands alone.
    if (SettingsSubScreen* s = ActiveScreen()) out.insert(out.end(), s->controls.begin(), s->controls.end());
    return out;
}

void SettingsUI::RefreshTexts() {
    // A button's id doubles as its text key. Only buttons are touched, so the language rows keep
    // their own names and the inputs their content.
    for (SettingsSubScreen* s : AllScreens())
        for (Control* c : s->controls)
            if (c->kind == ControlKind::Button)
                c->text = Text(c->id.ends_with(".back") ? "settings.back" : c->id);
}

void SettingsUI::Show() {
    UI::Show();
    RefreshTexts();
    UIHandler& u = Nav();
    // While the tutorial runs, the main sub-screen is passed over: step 0 leads to login, any
    // other step to registration. Asking for the main one here would set off the tutorial branch
    // in ActivateScreen.
    if (u.TutorialRunning())
        ActivateScreen(u.prefs().GetInt("Tutorial_Step") == 0 ? LoginScreen : RegisterScreen);
    else
        ActivateScreen(SettingsScreen);
    SetStartSliders();
    SetupButtons();
    ResetInputText();
}

void SettingsUI::ActivateScreen(SettingsSubScreen& screen) {
    UIHandler& u = Nav();
    // During the tutorial, a return to the main sub-screen is a step in the tutorial too. After
    // step 0 it goes to the main menu; at step 0 it moves on to step 1, if a handler for that is
    // set. The sub-screen is still switched afterwards.
    if (u.TutorialRunning() && &screen == &SettingsScreen) {
        if (u.prefs().GetInt("Tutorial_Step") != 0)
            u.GoToMainMenu();
        else if (u.setTutorialStep)
            u.setTutorialStep(1);
    }
    const auto all = AllScreens();
    // A sub-screen that isn't in the list changes neither the title nor the active one.
    if (std::find(all.begin(), all.end(), &screen) != all.end()) {
        // ChangePassword, for instance, looks up "setting.changepassword". The title keys begin
        // with "setting.", unlike the "settings." of the button ids.
        TitleText.text = UpperCase(Text("setting." + Lower(screen.objectName)));
        // All are switched off before the new one is switched on, which keeps a single one active.
        for (SettingsSubScreen* s : all) s->active = false;
        ResetInputText();
        screen.active = true;
        if (&screen == &SetPromoterName && !Profile.Started()) Profile.Start();
    }
    // Brings the dropdown and the highlighted row back in line with the stored language each time.
    UpdateLanguageDropdownValue();
}

void SettingsUI::ResetInputText() {
    // The promoter name is left out on purpose of this list's use: it shows the player's current
    // name and must survive a change of sub-screen.
    for (Control* c : {&ReferralCodeInput, &EmailRegisterInput, &PasswordRegisterInput, &EmailLoginInput,
                       &PasswordLoginInput, &PasswordChangeOldInput, &PasswordChangeNewInput})
        c->text.clear();
}

void SettingsUI::SetupButtons() {
    // Creating an account and logging in make sense only when signed out, changing the password
    // only when signed in.
    const bool signedIn = SignedIn();
    CreateAccountButton.visible = !signedIn;
    LoginButton.visible = !signedIn;
    ChangePasswordScreenButton.visible = signedIn;
}

void SettingsUI::SetStartSliders() {
    // The levels come from the sound handler, not from the preferences, so the sliders show what
    // is in force now.
    const SoundHandler& s = Nav().sound();
    MasterVolumeSlider.value = s.GetFloat(SoundHandler::kVolumeMaster);
    MusicVolumeSlider.value = s.GetFloat(SoundHandler::kVolumeMusic);
    SFXVolumeSlider.value = s.GetFloat(SoundHandler::kVolumeSFX);
}

namespace {
// Sets the level at once and stores it, with the sound parameter's name serving as the preference
// key too.
void SetLevel(UIHandler& nav, const char* parameter, float value) {
    nav.sound().SetFloat(parameter, value);
    nav.prefs().SetFloat(parameter, value);
}
}  // namespace

void SettingsUI::SetMasterVolume(float value) { SetLevel(Nav(), SoundHandler::kVolumeMaster, value); }
void SettingsUI::SetMusicVolume(float value) { SetLevel(Nav(), SoundHandler::kVolumeMusic, value); }
void SettingsUI::SetSFXVolume(float value) { SetLevel(Nav(), SoundHandler::kVolumeSFX, value); }

void SettingsUI::UpdateLanguageDropdownValue() {
    const std::string code = Nav().prefs().GetString("language");
    // Position 0, English, stands when the stored code is missing or not in the list; "pt" gives
    // 2.
    int position = 0;
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (code == kLanguageCodes[i]) position = static_cast<int>(i);
    LanguageDropdown.value = position;
    LanguageDropdown.text = kLanguageCodes[static_cast<std::size_t>(position)];
    for (std::size_t i = 0; i < LanguageOptions.size(); ++i)
        LanguageOptions[i].textColor = static_cast<int>(i) == position ? "white" : "";
}

void SettingsUI::OnDropdownValueChange() {
    // Anything but a whole number counts as 0. Position 0 and positions past the end both give
    // "en", so 3 stores "fr" and 6 stores "en", and the array is never read out of range.
    const int position = LanguageDropdown.value.is_number_integer() ? LanguageDropdown.value.get<int>() : 0;
    const std::string code = position > 0 && position < static_cast<int>(kLanguageCodes.size())
                                 ? kLanguageCodes[static_cast<std::size_t>(position)]
                                 : "en";
    // Only the preference changes here; the visible texts follow when ConfirmLanguageChange runs.
    Nav().prefs().SetString("language", code);
    Log::Debug("Current language : " + code);
}

void SettingsUI::ConfirmLanguageChange() {
    // The language must be switched before Show, which looks up the button texts and the title
    // again.
    Nav().language().LocalizedFunction();
    Show();
}

void SettingsUI::After(double seconds, std::function<void()> action) {
    // Forgets the actions that have finished, so the list does not grow with every use and the
    // destructor stops only what may still be running.
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [this](Scheduler::Id id) { return !scheduler_.IsRunning(id); }),
                   delayed_.end());
    // A zero id means there is nothing to stop later, so it isn't kept.
    if (Scheduler::Id id = scheduler_.Start(Delayed(seconds, std::move(action)))) delayed_.push_back(id);
}

// The action is taken by value so that it lives in the coroutine's own frame during the wait; a
// reference would dangle once After returns.
Routine SettingsUI::Delayed(double seconds, std::function<void()> action) {
    co_await WaitRealSeconds{seconds};
    action();
}

}  // namespace ringcraft
