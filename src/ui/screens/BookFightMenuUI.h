// The booking desk: boxer select, opponent select and the offer, accepting it, and naming a new main event.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/Enums.h"
#include "ui/screens/OpponentListUI.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class BankHandler;

enum class BookingPane { None, BoxerSelect, OpponentSelect, Offer };
// "none", "boxerSelect", "opponentSelect", "offer".
const char* ToString(BookingPane pane);

// Moments of a booking the tutorial may want to speak at.
enum class BookingMoment { BoxerSelect, OpponentSelect, Offer, EventNaming, FightConfirmed };

class BookFightMenuUI : public UI {
  public:
    // Registers with the navigation controller as its booking screen.
    // Bookings are paid to `bank`; `totalEvent` is the scene's daily allowance of main events.
    BookFightMenuUI(UIHandler& nav, BankHandler& bank, std::int32_t totalEvent);
    ~BookFightMenuUI() override;
    BookFightMenuUI(const BookFightMenuUI&) = delete;
    BookFightMenuUI& operator=(const BookFightMenuUI&) = delete;

    // Set by the tutorial when it exists; called only while the tutorial runs. At EventNaming it shows
    // "dialog.tutorial20"; the other moments are where its further booking prompts go.
    struct Hooks {
        std::function<void(BookingMoment)> tutorial;
    };
    Hooks hooks;

    std::string Name() const override { return "bookFightMenu"; }
    std::vector<Control*> Controls() override;

    // From the navigation controller, before Show: a boxer chosen beforehand (null for none) and the
    // booking context.
    void SetBooking(const Boxer* selectedBoxer, bool isMainEvent, const std::string& eventName, int eventId);
    // The booking handed last.
    std::optional<std::int32_t> SelectedBoxerId() const { return selectedBoxerId_; }
    bool IsMainEvent() const { return isMainEvent_; }
    const std::string& EventName() const { return eventName_; }
    int EventId() const { return eventId_; }
    // Opens at boxer select, or at opponent select when SetBooking handed a boxer.
    void Show() override;
    // Opens at opponent select for the boxer.
    void Show(const Boxer& selectedBoxer, bool isMainEvent, const std::string& eventName, int eventId);
    void Hide() override;

    void ShowBoxerSelect();
    void ShowOpponentSelect(const Boxer& playerBoxer, bool isMainEvent, const std::string& eventName,
                            int eventId);
    // By ID: rows and back actions outlive the records they were made from.
    void ShowOfferScreen(std::int32_t opponentId, std::int32_t playerId, bool isMainEvent,
                         const std::string& eventName, int eventId);
    void SetupOfferScreen(const Boxer& yourBoxer, const Boxer& otherBoxer, bool isMainEvent,
                          const std::string& eventName, int eventId);
    void OnClickOfferButton(const Boxer& yourBoxer, const Boxer& otherBoxer, bool isMainEvent,
                            const std::string& eventName, int eventId);
    void FunctionToCompleteFightOffer(const Boxer& yourBoxer, const Boxer& otherBoxer, bool isMainEvent,
                                      const std::string& eventName, int eventId);
    // Copies the typed name into the label.
    void ShowMaineventNameText();
    // Names the event and books its main fight.
    void SetMainEventName();

    // Appends a back action that reopens this offer (and appends itself again, as every reopening does).
    void RecordOfferBack(std::int32_t opponentId, std::int32_t playerId, bool isMainEvent,
                         const std::string& eventName, int eventId);

    BookingPane CurrentPane() const { return pane_; }
    OpponentListUI& opponentList() { return opponentList_; }

    // The accepted main-event pair, between accepting and naming.
    std::optional<Boxer> box1;
    std::optional<Boxer> box2;
    bool _isMainEvent = false;

    // Boxer select: the title, one control per available boxer ("bookFight.boxer.<id>"), then, once one is
    // picked, the tiers it may fight in ("bookFight.tier.<BoxingLevel name>").
    Control title{"bookFight.title", ControlKind::Text};
    Control back{"bookFight.back", ControlKind::Button};
    std::vector<Control> boxerButtons;
    std::vector<Control> tierButtons;

    // The offer.
    Control offerName{"bookFight.offer.name", ControlKind::Text};
    Control offerPicture{"bookFight.offer.picture", ControlKind::Image};
    Control offerRecord{"bookFight.offer.record", ControlKind::Text};
    Control promoterName{"bookFight.offer.promoter", ControlKind::Text};
    Control promoterPicture{"bookFight.offer.promoterPicture", ControlKind::Image};
    Control promoterQuote{"bookFight.offer.quote", ControlKind::Text};
    Control coachComment{"bookFight.offer.coach", ControlKind::Text};
    Control hype{"bookFight.offer.hype", ControlKind::Text};
    // The fight information, a line a figure so that each can carry its explanation: the time until the
    // fight, then its cost, purse and losing purse.
    Control fightInfo{"bookFight.offer.info", ControlKind::Text};
    Control costInfo{"bookFight.offer.cost", ControlKind::Text};
    Control purseInfo{"bookFight.offer.purse", ControlKind::Text};
    Control losingPurseInfo{"bookFight.offer.losingPurse", ControlKind::Text};
    // What the hype, the purse and the losing purse are: bookFight.offer.<hype|purse|losingPurse>.help.
    Control hypeHelp, purseHelp, losingPurseHelp;
    // Power, speed, technique, defence, chin, stamina with equipment:
    // "bookFight.offer.<player|opponent>.<stat>".
    std::vector<Control> playerStats;
    std::vector<Control> opponentStats;
    Control offerButton{"bookFight.offer", ControlKind::Button};

  private:
    BankHandler& bank_;
    std::int32_t totalEvent_;

    void SetPane(BookingPane pane);
    void PickBoxer(std::int32_t boxerId);
    void BackToBoxerSelect();
    void Tutorial(BookingMoment moment);
    void SetTutorialStep(int step);
    // Splits the formatted fight information into its four lines; a text of another shape stays whole.
    void SetFightInfo(const std::string& text);

    BookingPane pane_ = BookingPane::None;
    std::optional<std::int32_t> selectedBoxerId_;
    std::optional<std::int32_t> pickedBoxerId_;  // boxer select: the boxer whose tiers are shown
    bool isMainEvent_ = false;
    std::string eventName_;
    int eventId_ = -1;
    OpponentListUI opponentList_{Nav(), *this};
};

}  // namespace ringcraft
