// One shown dialog of the dialog layer: its kind, the elements that kind uses, and the kind's own rules
// (time offer, upgrade levels, rating stars, language flags).
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Picture.h"
#include "platform/Scheduler.h"
#include "shell/Shell.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class DialogBoxUI;

// The eleven templates, in the dialog box's order.
enum class DialogKind {
    Normal,
    Profile,
    Question,
    ForgotPwd,
    Language,
    LOGIn,
    Upgrade,
    Bank,
    Rateus,
    FireBoxer,
    Time
};
// "normal", "profile", "question", "forgotPwd", "language", "login", "upgrade", "bank", "rate", "fireBoxer",
// "time".
const char* DialogKindName(DialogKind kind);

// The upgrade offered after a fight, by level.
struct UpgradeLevel {
    int price;
    int followers;
    int stats;
};
inline constexpr std::array<UpgradeLevel, 5> kUpgradeLevels{{
    {10000, 200, 1},
    {50000, 1250, 6},
    {100000, 3333, 12},
    {500000, 25000, 55},
    {1000000, 100000, 125},
}};

// The language dialog's content: one flag button per offered language.
class DialogLangUI {
  public:
    explicit DialogLangUI(std::function<void(const std::string&)> onSelected);

    std::string currentSelectedLanguage;
    std::vector<Control> flagButtons;  // "dialog.flag.en", ... in the offered order

    // A flag press: hands the code on, logs it, and leaves only the pressed flag unusable.
    void Select(std::size_t index);

  private:
    std::function<void(const std::string&)> onSelected_;
};

class DialogPopup : public ShownDialog {
  public:
    DialogPopup(DialogKind kind, DialogBoxUI& box);
    ~DialogPopup();
    DialogPopup(const DialogPopup&) = delete;
    DialogPopup& operator=(const DialogPopup&) = delete;

    DialogKind Kind() const { return kind_; }

    Control Message;                                                    // dialog.message
    Control ContinueButton;                                             // dialog.continue
    Control timeText;                                                   // dialog.time
    Control buyButton;                                                  // dialog.buy
    Control buyText;                                                    // dialog.buyText
    Control cashBox;                                                    // dialog.priceBox
    Control timerCashText;                                              // dialog.price
    Control ProfilePicName;                                             // dialog.name
    Control ProfilePicImage;                                            // dialog.picture
    Control CloseButton;                                                // dialog.close
    Control EmailInput;                                                 // dialog.email
    Control cashText;                                                   // dialog.upgradePrice
    Control rewardText;                                                 // dialog.reward
    Control plusBtn;                                                    // dialog.plus
    Control minusBtn;                                                   // dialog.minus
    std::array<Picture, 2> starSprite{{{"ui.star:0"}, {"ui.star:1"}}};  // empty, full
    std::array<Control, 5> starButton;                                  // dialog.star1 .. dialog.star5
    std::unique_ptr<DialogLangUI> langUI;                               // the language kind only

    // The elements this kind uses, in reading order.
    std::vector<Control*> Controls();

    // A click on the button first drops every listener of it (so the action runs at most once), then runs the
    // action. A null action leaves the button as it is (it only clicks).
    static void AttachAction(Control& button, std::function<void()> action);

    // Upgrade: +1 or -1 from the plus and minus buttons.
    void ChangeLevel(int delta);
    int Level() const { return priceCount; }
    int Price() const { return cash; }
    int Followers() const { return followersCount; }
    int Stats() const { return statsCount; }

    // Rate: shows the first k stars full and stores k under "StarCount".
    void PressStar(int k);

  private:
    void SetupTime();
    void SetupUpgrade();
    void SetupRate();
    void ShowLevel();
    void ShowStars(int k);
    void RefreshTimeText();

    DialogKind kind_;
    DialogBoxUI& box_;
    std::vector<Control*> used_;
    Scheduler::Id frameStep_ = 0;
    int priceCount = 0;  // upgrade level
    int followersCount = 0;
    int statsCount = 0;
    int cash = 0;
};

}  // namespace ringcraft
