// The page of one of the player's boxers: its card, statistics, details, record, pay, equipment, its next
// fight or injury, and the actions on it (book, fit and take off equipment, fire, histories).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/DateTime.h"
#include "ui/shell/UI.h"
#include "ui/widgets/BoxerInfoCard.h"
#include "ui/widgets/BoxerSkillBoxUI.h"

namespace ringcraft {

class CareerHistory;
class TimeController;

class Scheduler;

class BoxerInfoViewUI : public UI {
  public:
    // Pages as the view numbers them.
    static constexpr int kCardPage = 0;
    static constexpr int kMainPage = 1;
    static constexpr int kEquipmentPage = 2;
    static constexpr std::size_t kEquipmentBoxes = 4;
    static constexpr float kCardBackgroundScale = 0.84f;

    // Which menu the fight area of the main page shows.
    enum class FightMenu { None, Fight, Injury, NoFight };

    // Registers itself as the navigation controller's boxer information view.
    // What the page reads besides the player state: the authored maximum of a statistic's bar, the career
    // history for the boxer's chart (none without one) and the allowance that sells more events.
    struct Parts {
        float statMaximum = 0.0f;
        const CareerHistory* history = nullptr;
        TimeController& allowance;
    };
    BoxerInfoViewUI(UIHandler& nav, Scheduler& scheduler, Parts parts);
    ~BoxerInfoViewUI() override;
    BoxerInfoViewUI(const BoxerInfoViewUI&) = delete;
    BoxerInfoViewUI& operator=(const BoxerInfoViewUI&) = delete;

    std::string Name() const override { return "boxerInfo"; }
    // The header and page buttons, then the controls of the page shown.
    std::vector<Control*> Controls() override;

    // The navigation controller hands the boxer here; the next Show() opens the view for it.
    void SetPersonId(int id, bool check);
    // After SetPersonId: the full opening for that boxer. Otherwise shows the view for the boxer held, at the
    // card page.
    void Show() override;
    // Opens the view for the boxer: main page when `check`, card page otherwise.
    void Show(std::int32_t boxerID, bool check);
    // Also drops the card and lets every bar show its final values.
    void Hide() override;

    void SetPage(int page);
    void ShowStatsTab();
    void ShowInfoTab();

    // Fight area, menu without a fight: the waiting dialog when no event is left for a main event, else the
    // tier screen for this boxer.
    void AddFightButtonClicked();
    // What the tier screen calls with its choice: the booking screen for this boxer.
    void DisplayFightMenu(bool isMainEvent, const std::string& eventName, int eventId);
    // Refused during the tutorial and while the boxer has a fight booked; otherwise asks first.
    void FireBoxer();
    // A box with an item asks to take it off; an empty box opens the fitting.
    void EquipmentBoxClicked(std::size_t k);
    void FightHistoryClicked();
    void EventHistoryClicked();

    // "{3}{4}" of the fight line: "1 day, 1 hour ", "3 days, 20 minutes ", "less than a minute ".
    static std::string FightTimeText(TimeSpan left);
    // The time left of an injury in the loaded language: "2 hours ", "1 minute ", or "var.lessthena" with
    // "minute" in English.
    static std::string InjuryTimeText(TimeSpan left);
    // "\"Iron\" is out with a broken hand. Back in 2 hours " for an injured boxer.
    static std::string InjuryLine(const Boxer& b);
    // The localised text key of an injury ("text.brokenleg").
    static const char* InjuryKey(Injury injury);

    Boxer boxerToView;
    bool hasBoxer = false;
    int currentPage = kCardPage;
    bool statsTabShown = true;
    FightMenu fightMenu = FightMenu::None;
    float cardBackgroundScale = 1.0f;
    std::unique_ptr<BoxerInfoCard> card;  // exists while the card page is shown

    // Header and page buttons.
    Control nameLine{"boxerInfo.name", ControlKind::Text};
    Control followersText{"boxerInfo.followers", ControlKind::Text};
    Control styleLine{"boxerInfo.style", ControlKind::Text};
    Control pageBack{"boxerInfo.page.back", ControlKind::Button};
    Control pageNext{"boxerInfo.page.next", ControlKind::Button};
    std::array<Control, 3> pageButtons;  // boxerInfo.page.<n>
    Control fightMenuMarker{"boxerInfo.marker", ControlKind::Image};
    Control tutorialPointer{"boxerInfo.pointer", ControlKind::Image};
    // Card page.
    Control infoMarker{"boxerInfo.infoMarker", ControlKind::Image};
    Control cardLevelHelp;  // boxerInfo.card.level.help: what the card level multiplies
    Control cardStatsHelp;  // boxerInfo.card.total.help: what the statistics decide in a fight
    // Main page: tabs, pay box, statistics bars, information tab.
    Control statsTabButton{"boxerInfo.tab.stats", ControlKind::Button};
    Control infoTabButton{"boxerInfo.tab.info", ControlKind::Button};
    Control payTitle{"boxerInfo.pay.title", ControlKind::Text};
    Control payText{"boxerInfo.pay.text", ControlKind::Text};
    std::vector<std::unique_ptr<BoxerSkillBoxUI>>
        statBars;                    // chin, power, speed, technique, defence, stamina
    std::vector<Control> infoTexts;  // boxerInfo.info.<field>
    // Fight area.
    Control rankLine{"boxerInfo.rank", ControlKind::Text};
    // Followers and rank over the days, tier changes marked.
    Control chart{"boxerInfo.chart", ControlKind::Chart};
    Control fightText{"boxerInfo.fight.text", ControlKind::Text};
    Control opponentPicture{"boxerInfo.fight.opponent", ControlKind::Image};
    std::vector<std::unique_ptr<BoxerSkillBoxUI>> opponentBars;  // boxerInfo.fight.stat.<name>
    Control injuryText{"boxerInfo.injury", ControlKind::Text};
    Control addFightButton{"boxerInfo.addFight", ControlKind::Button};
    // Equipment (main and equipment pages).
    Control addEquipmentButton{"boxerInfo.equip.add", ControlKind::Button};
    std::array<Control, kEquipmentBoxes> equipmentBoxes;  // boxerInfo.equip.<k>
    // Actions.
    Control fireButton{"boxerInfo.fire", ControlKind::Button};
    Control fightHistoryButton{"boxerInfo.fightHistory", ControlKind::Button};
    Control eventHistoryButton{"boxerInfo.eventHistory", ControlKind::Button};

    const Control* InfoText(const std::string& field) const;
    BoxerSkillBoxUI* StatBar(const std::string& name);
    BoxerSkillBoxUI* OpponentBar(const std::string& name);

  private:
    void SetupPage(bool check);
    void FillHeader();
    void FillPayBox();
    void FillInfoTab();
    void FillEquipmentBoxes();
    void FillStatBars();
    void FillFightArea();
    // Takes the boxer's fresh record (equipment, record and statistics change while the view is away).
    bool Reload();
    // The view keeps one entry of its own in the back history however the player moves between its pages,
    // so going back (its Back button, or the history's) leaves it at once. Entries are told apart by type.
    struct BackStep {  // reopens the view for the boxer: the card page through the opening, else page 1
        BoxerInfoViewUI* view;
        std::int32_t boxerID;
        int page;
        bool infoTab;
        void operator()() const;
    };
    struct FittingStep {  // page 2 over page 1: going back from the fitting comes to page 1
        void operator()() const {}
    };
    // Replaces the view's entry when it is on top of the history, else adds it.
    void SetOwnBackStep(BackStep step);
    void DropFittingStep();
    // Back: wherever the player came from, from any page.
    void LeaveView();
    void ReopenAtMainPage(std::int32_t boxerID, bool infoTab);
    void HideFitting();
    void TakeOff(std::int32_t equipmentID);

    Scheduler& scheduler_;
    Parts parts_;
    bool pendingOpen_ = false;
    std::int32_t pendingId_ = 0;
    bool pendingCheck_ = false;
};

}  // namespace ringcraft
