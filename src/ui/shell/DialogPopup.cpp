// The dialogs' elements per kind and the rules of the time, upgrade, rate and language dialogs.
#include "ui/shell/DialogPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Format.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/screens/DialogBoxUI.h"

namespace ringcraft {

// Builds a dialog for a given kind and runs the parts that need rules of their own. The
// DialogPopup constructor fills used_ with the controls of that kind, labels the buttons and calls
// the setup for upgrade, rate or time dialogs; Controls then returns just that selection. Services
// such as preferences, language and the frame scheduler come from the DialogBoxUI, which must
// outlive the dialog. The upgrade and rate dialogs pass the player's choice on through
// preferences, and the language dialog through a callback.
const char* DialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::Normal:
            return "normal";
        case DialogKind::Profile:
            return "profile";
        case DialogKind::Question:
            return "question";
        case DialogKind::ForgotPwd:
            return "forgotPwd";
        case DialogKind::Language:
            return "language";
        case DialogKind::LOGIn:
            return "login";
        case DialogKind::Upgrade:
            return "upgrade";
        case DialogKind::Bank:
            return "bank";
        case DialogKind::Rateus:
            return "rate";
        case DialogKind::FireBoxer:
            return "fireBoxer";
        case DialogKind::Time:
            return "time";
    }
    return "normal";
}

DialogLangUI::DialogLangUI(std::function<void(const std::string&)> onSelected)
    : onSelected_(std::move(onSelected)) {
    std::size_t i = 0;
    for (const char* code : LanguageHandler::kLanguages) {
        Control flag(std::string("dialog.flag.") + code, ControlKind::Button, code);
        // The picture is chosen by position in kLanguages, so the first flag gets
        // "flag.language:0" and the next "flag.language:1".
        flag.value = "flag.language:" + std::to_string(i++);
        flagButtons.push_back(std::move(flag));
    }
    // Listeners are attached in a second pass and capture an index, because a growing vector moves
    // its controls and an address taken earlier would dangle.
    for (std::size_t k = 0; k < flagButtons.size(); ++k) flagButtons[k].AddListener([this, k] { Select(k); });
}

void DialogLangUI::Select(std::size_t index) {
    if (index >= flagButtons.size()) return;
    Control& pressed = flagButtons[index];
    // Buttons and languages share one index; flagButtons was filled from kLanguages in order and
    // must stay that way.
    const std::string code = LanguageHandler::kLanguages[index];
    currentSelectedLanguage = code;
    if (onSelected_) onSelected_(code);
    Log::Debug("Language : " + code + " " + pressed.id);
    // Every flag is reset first, so the earlier choice becomes pressable again and just the
    // pressed one ends up white and disabled.
    for (Control& flag : flagButtons) {
        flag.interactable = true;
        flag.textColor = "black";
    }
    pressed.interactable = false;
    pressed.textColor = "white";
}

DialogPopup::DialogPopup(DialogKind kind, DialogBoxUI& box)
    : Message("dialog.message", ControlKind::Text),
      ContinueButton("dialog.continue", ControlKind::Button),
      timeText("dialog.time", ControlKind::Text),
      buyButton("dialog.buy", ControlKind::Button),
      buyText("dialog.buyText", ControlKind::Text),
      cashBox("dialog.priceBox", ControlKind::Image),
      timerCashText("dialog.price", ControlKind::Text),
      ProfilePicName("dialog.name", ControlKind::Text),
      ProfilePicImage("dialog.picture", ControlKind::Image),
      CloseButton("dialog.close", ControlKind::Button),
      EmailInput("dialog.email", ControlKind::Input),
      cashText("dialog.upgradePrice", ControlKind::Text),
      rewardText("dialog.reward", ControlKind::Text),
      plusBtn("dialog.plus", ControlKind::Button, "+"),
      minusBtn("dialog.minus", ControlKind::Button, "-"),
      kind_(kind),
      box_(box) {
    for (int k = 0; k < 5; ++k)
        starButton[k] = Control("dialog.star" + std::to_string(k + 1), ControlKind::Button);

    LanguageHandler& lang = box_.language();
    auto label = [&](Control& button, const char* key) { button.text = lang.GetText(key); };
    // The order within used_ is the order in which Controls reports the elements. A control left
    // out of it still exists as a member but is not handed out.
    switch (kind_) {
        case DialogKind::Normal:
        case DialogKind::Bank:
            used_ = {&Message, &ContinueButton};
            label(ContinueButton, "button.continue");
            break;
        case DialogKind::Profile:
            used_ = {&ProfilePicImage, &ProfilePicName, &Message, &ContinueButton};
            label(ContinueButton, "button.continue");
            break;
        case DialogKind::Question:
        case DialogKind::FireBoxer:
            used_ = {&Message, &ContinueButton, &CloseButton};
            label(ContinueButton, "button.yes");
            label(CloseButton, "button.no");
            break;
        case DialogKind::LOGIn:
            used_ = {&Message, &ContinueButton, &CloseButton};
            label(ContinueButton, "button.continue");
            label(CloseButton, "button.close");
            break;
        case DialogKind::ForgotPwd:
            used_ = {&Message, &EmailInput, &ContinueButton, &CloseButton};
            label(ContinueButton, "button.continue");
            label(CloseButton, "button.close");
            break;
        case DialogKind::Language:
            // Captures the box and reads LanguageSelected at the press, so a handler set after the
            // dialog was built is still called.
            langUI = std::make_unique<DialogLangUI>([&box = box_](const std::string& code) {
                if (box.LanguageSelected) box.LanguageSelected(code);
            });
            // These pointers lead into the flagButtons vector, so no flag may be added or removed
            // after this.
            for (Control& flag : langUI->flagButtons) used_.push_back(&flag);
            used_.push_back(&ContinueButton);
            label(ContinueButton, "button.continue");
            break;
        case DialogKind::Upgrade:
            used_ = {&cashText, &rewardText, &minusBtn, &plusBtn, &ContinueButton, &CloseButton};
            label(ContinueButton, "button.upgrade");
            label(CloseButton, "button.close");
            SetupUpgrade();
            break;
        case DialogKind::Rateus:
            // Stars and two buttons alone do not say what is asked.
            used_.push_back(&Message);
            Message.text = lang.GetText("popup.rateus");
            for (Control& star : starButton) used_.push_back(&star);
            used_.push_back(&ContinueButton);
            used_.push_back(&CloseButton);
            label(ContinueButton, "button.rate");
            label(CloseButton, "button.later");
            SetupRate();
            break;
        case DialogKind::Time:
            used_ = {&Message, &timeText, &cashBox, &timerCashText, &buyText, &buyButton, &ContinueButton};
            label(ContinueButton, "button.close");
            SetupTime();
            break;
    }

    // Close and continue click as soon as the dialog exists, before any action is attached.
    SoundHandler* sound = &box_.sound();
    // Only buttons this kind uses get the click; a Normal dialog, for example, has no close button
    // in used_.
    for (Control* button : {&ContinueButton, &CloseButton})
        if (std::find(used_.begin(), used_.end(), button) != used_.end())
            button->AddListener([sound] { sound->PlayButtonClick(); });
}

DialogPopup::~DialogPopup() {
    // The frame step captures this dialog, so it must be removed before the dialog goes. Zero
    // means none was added, as for every kind but Time.
    if (frameStep_ != 0) box_.scheduler().RemoveFrameStep(frameStep_);
}

std::vector<Control*> DialogPopup::Controls() { return used_; }

void DialogPopup::AttachAction(Control& button, std::function<void()> action) {
    // With no action the button keeps its click sound and its other listeners, and a press changes
    // nothing else.
    if (!action) return;
    Control* b = &button;
    button.AddListener([b, action = std::move(action)] {
        // Listeners are dropped before the action runs, so a second press cannot trigger it again.
        // This has to come first, as the button may not exist afterwards.
        b->RemoveAllListeners();
        action();  // may destroy the dialog, and with it *b
    });
}

void DialogPopup::SetupTime() {
    Preferences& prefs = box_.prefs();
    LanguageHandler& lang = box_.language();
    // Writes the missing count as 0, so a first-time player gets the advertisement offer below.
    if (!prefs.HasKey("BuyCount")) {
        prefs.SetInt("BuyCount", 0);
        Log::Debug("BuyCount : " + std::to_string(prefs.GetInt("BuyCount")));
    }
    const int buyCount = prefs.GetInt("BuyCount");
    if (buyCount == 0) {
        // Watching costs no cash, so the price and its box are hidden.
        cashBox.visible = false;
        timerCashText.visible = false;
        buyButton.text = lang.GetText("button.watchad");
        buyText.text = lang.GetText("text.watch");
    } else {
        // In 64 bits and capped: a large count must not wrap into a negative price.
        const std::int64_t price = static_cast<std::int64_t>(buyCount) * (buyCount == 1 ? 5000 : 25000);
        // One purchase gives 5000, two give 50000 and three 75000, as the higher rate applies to
        // the whole count. From 85900 purchases the product, 2147500000, passes the 32-bit limit
        // and 2147483647 is shown.
        const std::int64_t capped = std::clamp<std::int64_t>(price, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max());
        timerCashText.text = box_.language().Number(capped);
        buyButton.text = lang.GetText("button.buy");
        buyText.text = lang.GetText("text.addevent");
    }
    // Fills the countdown now, so the text does not wait for the first frame.
    RefreshTimeText();
    // The returned id is kept because the destructor needs it to stop the updates.
    frameStep_ = box_.scheduler().AddFrameStep([this](double) { RefreshTimeText(); });
}

void DialogPopup::RefreshTimeText() {
    // Without a countdown source the text stays as it is.
    if (box_.TimeCountdownText) timeText.text = box_.TimeCountdownText();
}

void DialogPopup::SetupUpgrade() {
    priceCount = 0;
    // Shown and stored at once, so accepting without touching plus or minus buys level 0 and not whatever an
    // earlier dialog left in the preferences.
    ShowLevel();
    // Level 0 is the lowest, so there is nothing to step down to yet.
    minusBtn.interactable = false;
    plusBtn.AddListener([this] { ChangeLevel(+1); });
    minusBtn.AddListener([this] { ChangeLevel(-1); });
}

void DialogPopup::ChangeLevel(int delta) {
    // Both buttons are opened first and then closed again at the ends, so leaving an end level
    // reopens the button that was shut there. From level 0, plus gives level 1 and minus becomes
    // usable.
    plusBtn.interactable = true;
    minusBtn.interactable = true;
    const int level = priceCount + delta;
    // A step outside the table is dropped: minus at level 0 asks for -1, so priceCount stays 0 and
    // nothing is stored.
    if (level >= 0 && level < static_cast<int>(kUpgradeLevels.size())) {
        priceCount = level;
        ShowLevel();
    }
    if (priceCount == 0) minusBtn.interactable = false;
    if (priceCount == static_cast<int>(kUpgradeLevels.size()) - 1) plusBtn.interactable = false;
}

void DialogPopup::ShowLevel() {
    // Relies on priceCount being a valid index; SetupUpgrade starts it at 0 and ChangeLevel lets
    // only table positions through.
    const UpgradeLevel& l = kUpgradeLevels[static_cast<std::size_t>(priceCount)];
    cash = l.price;
    followersCount = l.followers;
    statsCount = l.stats;
    cashText.text = box_.language().Number(cash);
    // The follower count is formatted for the language first, while the stat count goes in as a
    // plain number.
    rewardText.text = FormatComposite(box_.language().GetText("upgrade.reward"),
                                      {box_.language().Number(followersCount), statsCount});
    Preferences& prefs = box_.prefs();
    // The three values are stored together at each level change, so the preferences match the
    // level on display.
    prefs.SetInt("requiredCash", cash);
    prefs.SetInt("RewardFollowers", followersCount);
    prefs.SetInt("RewardStat", statsCount);
}

void DialogPopup::SetupRate() {
    // Buttons count from 0 and ratings from 1, so the button at index 2 rates three stars.
    for (int k = 0; k < 5; ++k) starButton[k].AddListener([this, k] { PressStar(k + 1); });
    // Only draws five stars; StarCount is not written until a star is pressed, so an untouched
    // dialog leaves the stored value as it was.
    ShowStars(5);
}

void DialogPopup::ShowStars(int k) {
    // All stars go back to the first sprite before the rating is drawn, which lets a lower choice
    // clear stars. For 3, the buttons at 0, 1 and 2 then get the second sprite.
    for (Control& star : starButton) star.value = starSprite[0].id;
    for (int i = 0; i < k && i < 5; ++i) starButton[i].value = starSprite[1].id;
}

void DialogPopup::PressStar(int k) {
    // Keeps the drawn and the stored rating equal and within range: 0 becomes 1 and 9 becomes 5.
    k = std::clamp(k, 1, 5);
    ShowStars(k);
    box_.prefs().SetInt("StarCount", k);
}

}  // namespace ringcraft
