// The booking desk's panes, the offer texts, accepting an offer with its payments, and naming a main event.
#include "ui/screens/BookFightMenuUI.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/Promoter.h"
#include "core/SceneSettings.h"
#include "economy/BankHandler.h"
#include "events/Booking.h"
#include "fight/FightRandom.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/screens/BoxerInventoryUI.h"
#include "ui/screens/MainEventNamePopupUI.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft {

namespace {

// The booking desk among the navigation controller's screens.
BookFightMenuUI* Desk(UIHandler& ui) { return ui.ScreenAs<BookFightMenuUI>("bookFightMenu"); }

// The popup that names a main event.
MainEventNamePopupUI* NamePopup(UIHandler& ui) {
    return ui.ScreenAs<MainEventNamePopupUI>("mainEventNamePopup");
}

// Turns a style's enum name into the form the coach text keys use: a name like "A_B" becomes
// "A-B", looked up as "coach.A-B".
std::string StyleName(BoxingStyle s) {
    std::string name = ToString(s);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// Rounds to a whole number before formatting. Under the default rounding mode halves go to the
// even neighbour, so 2.5 shows as 2 and 3.5 as 4.
std::string Whole(float v) { return NumberText(static_cast<long long>(std::nearbyint(v))); }

// The player's boxers first, so the desk always works on the player's own record of a boxer.
Boxer* Find(std::int32_t id) { return GameData::Instance()->GetBoxer(id, true); }

// The day's allowance as stored; before the first reset stored it, the scene's full allowance.
int RemainingEvents(Preferences& prefs, int totalEvent) {
    return prefs.GetInt(Booking::kRemainingEventsKey, totalEvent);
}

void SetRemainingEvents(Preferences& prefs, int value) { prefs.SetInt(Booking::kRemainingEventsKey, value); }

// The tier screen's rule for which tiers a boxer may be entered in.
bool TierOpen(const Boxer& b, BoxingLevel level) {
    // Either figure alone opens a tier, and both limits are exclusive: a boxer with an overall
    // stat of 600 and 5000 followers is kept out of National, while 5001 followers let the same
    // boxer in.
    switch (level) {
        case BoxingLevel::Domestic:
            return true;
        case BoxingLevel::National:
            return b.overallStat > 600 || b.followers > 5000;
        case BoxingLevel::Continental:
            return b.overallStat > 1000 || b.followers > 10000;
        case BoxingLevel::World:
            return b.overallStat > 1500 || b.followers > 25000;
    }
    // A value outside the four tiers counts as closed.
    return false;
}

void FillStats(std::vector<Control>& out, const std::string& side, const Boxer& b) {
    // The figures include worn equipment, so they can differ from the boxer's bare stats. The
    // names become the last part of the control ids, as in "bookFight.offer.player.power".
    const std::pair<const char*, float> stats[] = {
        {"power", b.PowerWithEquipment()},         {"speed", b.SpeedWithEquipment()},
        {"technique", b.TechniqueWithEquipment()}, {"defense", b.DefenseWithEquipment()},
        {"chin", b.ChinWithEquipment()},           {"stamina", b.StaminaWithEquipment()},
    };
    // The vector outlives a single offer; without clearing it, each new offer would add six more
    // controls with the same ids.
    out.clear();
    for (const auto& [name, value] : stats)
        out.emplace_back("bookFight.offer." + side + "." + name, ControlKind::Text, Whole(value));
}

}  // namespace

const char* ToString(BookingPane pane) {
    switch (pane) {
        case BookingPane::None:
            return "none";
        case BookingPane::BoxerSelect:
            return "boxerSelect";
        case BookingPane::OpponentSelect:
            return "opponentSelect";
        case BookingPane::Offer:
            return "offer";
    }
    return "none";
}

BookFightMenuUI::BookFightMenuUI(UIHandler& nav, BankHandler& bank, std::int32_t totalEvent)
    : UI(nav), bank_(bank), totalEvent_(totalEvent) {
    back.text = Text("button.back");
    back.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

BookFightMenuUI::~BookFightMenuUI() {}

// Lists only the current pane's controls besides the title and back button. The pointers lead into
// the desk's own vectors, so they must not be kept across a pane change or a new boxer pick, which
// rebuild those vectors.
std::vector<Control*> BookFightMenuUI::Controls() {
    std::vector<Control*> out{&title, &back};
    switch (pane_) {
        case BookingPane::BoxerSelect:
            for (Control& c : boxerButtons) out.push_back(&c);
            for (Control& c : tierButtons) out.push_back(&c);
            break;
        case BookingPane::OpponentSelect:
            for (Control* c : opponentList_.Controls()) out.push_back(c);
            break;
        case BookingPane::Offer:
            for (Control* c : {&offerPicture, &offerName, &offerRecord, &promoterPicture, &promoterName,
                               &promoterQuote, &coachComment, &hype, &hypeHelp, &fightInfo, &costInfo,
                               &purseInfo, &purseHelp, &losingPurseInfo, &losingPurseHelp})
                out.push_back(c);
            for (Control& c : playerStats) out.push_back(&c);
            for (Control& c : opponentStats) out.push_back(&c);
            out.push_back(&offerButton);
            break;
        case BookingPane::None:
            break;
    }
    return out;
}

void BookFightMenuUI::SetBooking(const Boxer* selectedBoxer, bool isMainEvent, const std::string& eventName,
                                 int eventId) {
    // Only the ID is remembered, so Show() works from the boxer's current record. A null boxer
    // clears it, which makes Show() open the boxer selection.
    selectedBoxerId_ = selectedBoxer ? std::optional<std::int32_t>(selectedBoxer->ID) : std::nullopt;
    isMainEvent_ = isMainEvent;
    eventName_ = eventName;
    eventId_ = eventId;
}

// Opens the pane that fits the remembered booking: the opponent list when a boxer is already
// chosen and can be found, otherwise the boxer selection. An ID that no longer resolves is logged
// and falls through to the selection.
void BookFightMenuUI::Show() {
    UI::Show();
    back.text = Text("button.back");
    offerButton.text = Text("button.makeoffer");
    if (selectedBoxerId_) {
        if (Boxer* b = Find(*selectedBoxerId_)) {
            const Boxer boxer = *b;
            ShowOpponentSelect(boxer, isMainEvent_, eventName_, eventId_);
            return;
        }
        Log::ErrorF("Booking: no boxer with ID {}", *selectedBoxerId_);
    }
    ShowBoxerSelect();
}

void BookFightMenuUI::Show(const Boxer& selectedBoxer, bool isMainEvent, const std::string& eventName,
                           int eventId) {
    SetBooking(&selectedBoxer, isMainEvent, eventName, eventId);
    Show();
}

void BookFightMenuUI::Hide() {
    UI::Hide();
    // Going to no pane also hides the opponent list and empties the boxer and tier buttons.
    SetPane(BookingPane::None);
}

// Every pane change passes through here, so leaving a pane drops what belonged to it.
void BookFightMenuUI::SetPane(BookingPane pane) {
    pane_ = pane;
    // Back is enabled on each change, so a caller that wants it blocked must disable it after this
    // call, as the tutorial branch of ShowBoxerSelect does.
    back.interactable = true;
    if (pane != BookingPane::OpponentSelect) opponentList_.Hide();
    if (pane != BookingPane::BoxerSelect) {
        boxerButtons.clear();
        tierButtons.clear();
        pickedBoxerId_.reset();
    }
}

void BookFightMenuUI::ShowBoxerSelect() {
    SetPane(BookingPane::BoxerSelect);
    title.text = Text(isMainEvent_ ? "header.mainevent" : "header.undercardevent");
    // SetPane keeps these lists when the target is the boxer selection itself, so they are emptied
    // here. Otherwise showing the pane twice would list each boxer twice.
    boxerButtons.clear();
    tierButtons.clear();
    pickedBoxerId_.reset();

    // The boxers free to fight, most followed first: the booking inventory's boxes.
    for (NewBoxerBoxUI& box : BoxerInventoryUI::BookingBoxes("bookFight.boxer")) {
        // Only the row is moved out of the box; BoxerID is a separate field and can still be read
        // afterwards.
        Control c = std::move(box.row);
        c.kind = ControlKind::Button;
        const std::int32_t id = box.BoxerID;
        c.AddListener([this, id] { PickBoxer(id); });
        boxerButtons.push_back(std::move(c));
    }

    if (TutorialRunning()) {
        // This has to come after SetPane, which switched back on.
        back.interactable = false;
        if (UIHandler& ui = Nav(); ui.Screen("tutorialHand")) ui.Screen("tutorialHand")->Show();
    }
    BoxerInventoryUI::BookingTutorialNotice(Nav(), isMainEvent_);
    Tutorial(BookingMoment::BoxerSelect);
}

// Rebuilds the tier buttons for the picked boxer; an unknown ID leaves the earlier pick and its
// buttons in place.
void BookFightMenuUI::PickBoxer(std::int32_t boxerId) {
    const Boxer* b = Find(boxerId);
    if (!b) return;
    pickedBoxerId_ = boxerId;
    tierButtons.clear();
    for (BoxingLevel level :
         {BoxingLevel::Domestic, BoxingLevel::National, BoxingLevel::Continental, BoxingLevel::World}) {
        Control c(std::string("bookFight.tier.") + ToString(level), ControlKind::Button, TierText(level));
        // A closed tier still gets its button, but it cannot be pressed.
        c.interactable = TierOpen(*b, level);
        c.AddListener([this, boxerId, level] {
            GameHandler* gh = GameHandler::Instance();
            // The boxer is looked up again at the press, because the record may have changed or
            // gone since the buttons were built.
            const Boxer* chosen = Find(boxerId);
            if (!chosen) return;
            // The chosen tier travels through the player's data, not through the arguments of
            // OpenBookFightMenu.
            gh->PlayerData().SetSelectedBoxerLevel(level);
            const Boxer boxer = *chosen;
            // Local copies keep the arguments steady whatever the call does to the desk's fields
            // or to tierButtons, which holds this very listener.
            const bool isMainEvent = isMainEvent_;
            const std::string eventName = eventName_;
            const int eventId = eventId_;
            Nav().OpenBookFightMenu(boxer, isMainEvent, eventName, eventId);
        });
        tierButtons.push_back(std::move(c));
    }
}

void BookFightMenuUI::ShowOpponentSelect(const Boxer& playerBoxer, bool isMainEvent,
                                         const std::string& eventName, int eventId) {
    // The arguments may refer to the desk's own state, as when Show() passes eventName_, so they
    // are copied before the fields are assigned and SetPane clears the button lists.
    const Boxer player = playerBoxer;
    const std::string name = eventName;
    selectedBoxerId_ = player.ID;
    isMainEvent_ = isMainEvent;
    eventName_ = name;
    eventId_ = eventId;
    SetPane(BookingPane::OpponentSelect);
    title.text = Text(isMainEvent ? "header.mainevent" : "header.undercardevent");
    Tutorial(BookingMoment::OpponentSelect);
    // The list is shown only after SetPane, so the pane already matches when it fills.
    opponentList_.Show(player, isMainEvent, name, eventId);
}

void BookFightMenuUI::ShowOfferScreen(std::int32_t opponentId, std::int32_t playerId, bool isMainEvent,
                                      const std::string& eventName, int eventId) {
    const Boxer* o = Find(opponentId);
    const Boxer* p = Find(playerId);
    // If either boxer is missing, the method returns before anything is hidden or changed, and the
    // current pane stays up.
    if (!o || !p) {
        Log::ErrorF("Booking: no offer for boxers {} and {}", playerId, opponentId);
        return;
    }
    // From here on the offer works from copies, so hiding screens and switching panes cannot alter
    // the boxers or the name it is built from.
    const Boxer opponent = *o;
    const Boxer player = *p;
    const std::string name = eventName;
    UIHandler& ui = Nav();
    if (ui.Screen("mainMenuButton")) ui.Screen("mainMenuButton")->Hide();
    if (ui.Screen("cashBox")) ui.Screen("cashBox")->Hide();
    isMainEvent_ = isMainEvent;
    eventName_ = name;
    eventId_ = eventId;
    SetPane(BookingPane::Offer);
    SetupOfferScreen(player, opponent, isMainEvent, name, eventId);
    Tutorial(BookingMoment::Offer);
}

// Spreads one localised text over four controls, one line each: "a\nb\nc\nd" puts a in fightInfo,
// b in costInfo, c in purseInfo and d in losingPurseInfo. Any other line count puts the whole text
// in fightInfo, so a translation with a different layout still shows in full.
void BookFightMenuUI::SetFightInfo(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        // The piece after the last newline counts as a line even when empty, so "a\n" makes two
        // lines and an empty text makes one.
        if (end == std::string::npos) break;
        from = end + 1;
    }
    Control* figures[] = {&fightInfo, &costInfo, &purseInfo, &losingPurseInfo};
    // All four are cleared first, so the single-control fallback cannot leave figures from an
    // earlier offer beside it.
    for (Control* c : figures) c->text.clear();
    if (lines.size() != std::size(figures)) {
        fightInfo.text = text;
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) figures[i]->text = lines[i];
}

void BookFightMenuUI::SetupOfferScreen(const Boxer& yourBoxer, const Boxer& otherBoxer, bool isMainEvent,
                                       const std::string& eventName, int eventId) {
    // A provisional record: it settles the moment, the purses and the hype the way the booked fight will.
    Fight offer(yourBoxer.ID, otherBoxer.ID, isMainEvent, eventName);

    offerName.text = FullName(otherBoxer.FirstName, otherBoxer.NickName, otherBoxer.LastName);
    offerPicture.value = otherBoxer.ProfilePicture().id;
    // The label is the fourth argument but is printed first, giving label, rank, record and weight
    // in that order.
    offerRecord.text = FormatComposite("{3} {0} / {1} / {2}",
                                       {RankHandler::GetRankFromBoxer(otherBoxer), otherBoxer.Record(),
                                        EnumText(otherBoxer.Weight), Text("text.rank")});

    const std::string playerName = GameHandler::Instance()->PlayerData().PlayerName();
    if (const Promoter* boss = otherBoxer.Boss()) {
        promoterName.text = FormatComposite(Text("bookFight.promoter"), {playerName, boss->LastName});
        promoterPicture.value = boss->ProfilePicture.id;
        // One of the promoter's numbered quotes is drawn for each offer shown; with 1 drawn, the
        // key is the promoter's first name followed by ".quote1".
        const int n = FightRandom().Range(0, 3);
        promoterQuote.text = Quoted(Text(FormatComposite("{0}.quote{1}", {boss->FirstName, n})));
    } else {
        // An opponent without a promoter must overwrite these fields, or the previous opponent's
        // promoter would stay on screen.
        promoterName.text = FormatComposite(Text("bookFight.promoter"), {playerName, ""});
        promoterPicture.value = "";
        promoterQuote.text.clear();
    }
    coachComment.text = Quoted(Text("coach." + StyleName(otherBoxer.Style)));
    // Hype is a fraction here, so 0.5 is passed on as 50.
    hype.text = PercentText(offer.Hype() * 100.0f);
    // The arguments are, in order, the time left until the fight, its cost, the purse and the
    // losing purse. The translated text supplies the line breaks that SetFightInfo splits on.
    SetFightInfo(
        FormatComposite(Text("var.fightinfo"),
                        {Booking::TimeText(offer.TimeToHappen() - DateTime::Now()), NumberText(offer.Cost()),
                         NumberText(offer.Purse()), NumberText(offer.LosingPurse())}));
    hypeHelp = HelpControl(Nav(), "bookFight.offer.hype", "help.hype.title", "help.hype");
    purseHelp = HelpControl(Nav(), "bookFight.offer.purse", "help.purse.title", "help.purse");
    losingPurseHelp =
        HelpControl(Nav(), "bookFight.offer.losingPurse", "help.losingpurse.title", "help.losingpurse");
    FillStats(playerStats, "player", yourBoxer);
    FillStats(opponentStats, "opponent", otherBoxer);

    // The listener keeps IDs instead of boxers, so a press works from the records as they are
    // then, not as they were when the offer was drawn.
    const std::int32_t playerId = yourBoxer.ID;
    const std::int32_t opponentId = otherBoxer.ID;
    // The button is reused for every offer. Without this, one press would also run the listeners
    // of earlier offers and could pay for those fights too.
    offerButton.RemoveAllListeners();
    offerButton.AddListener([this, playerId, opponentId, isMainEvent, eventName, eventId] {
        const Boxer* p = Find(playerId);
        const Boxer* o = Find(opponentId);
        if (!p || !o) return;
        const Boxer player = *p;
        const Boxer opponent = *o;
        OnClickOfferButton(player, opponent, isMainEvent, eventName, eventId);
    });
}

// An undercard fight goes straight to payment. A main event first needs allowance left for the day
// and the player's confirmation.
void BookFightMenuUI::OnClickOfferButton(const Boxer& yourBoxer, const Boxer& otherBoxer, bool isMainEvent,
                                         const std::string& eventName, int eventId) {
    if (!isMainEvent) {
        FunctionToCompleteFightOffer(yourBoxer, otherBoxer, false, eventName, eventId);
        return;
    }
    UIHandler& ui = Nav();
    const int remaining = RemainingEvents(ui.prefs(), totalEvent_);
    // Every way onto the desk for a new main event ends here; with no allowance left no event is made.
    if (remaining < 1) {
        ui.ShowDialog("popup.noeventsleft", DialogCloser());
        return;
    }
    // The dialog's action runs after this method has returned, so it needs its own copies of the
    // boxers.
    const Boxer player = yourBoxer;
    const Boxer opponent = otherBoxer;
    // The dialog shows what will be left after this event: with 3 remaining it says 2.
    ui.ShowDialogNoKey(FormatComposite(Text("text.eventRemaining"), {remaining - 1}),
                       [this, player, opponent, eventName, eventId] {
                           Nav().HideDialog();
                           // The allowance is read again at confirmation instead of reusing the
                           // figure from when the dialog opened. It is spent before the booking is
                           // attempted; a refusal further on gives it back.
                           SetRemainingEvents(Nav().prefs(), RemainingEvents(Nav().prefs(), totalEvent_) - 1);
                           if (BookFightMenuUI* desk = Desk(Nav()))
                               desk->FunctionToCompleteFightOffer(player, opponent, true, eventName, eventId);
                       });
}

// Checks, pays for and books an accepted offer. Undercard fights are added at once, while a main
// event is paid here and added only once SetMainEventName has a name for it.
void BookFightMenuUI::FunctionToCompleteFightOffer(const Boxer& yourBoxer, const Boxer& otherBoxer,
                                                   bool isMainEvent, const std::string& eventName,
                                                   int eventId) {
    UIHandler& ui = Nav();
    GameHandler* gh = GameHandler::Instance();
    const Boxer player = yourBoxer;
    const Boxer opponent = otherBoxer;
    const std::string name = eventName;
    // Used as the button action of both refusal notices, so the allowance returns when the player
    // dismisses the notice. For a main event taken from 3 to 2, that restores 3; an undercard
    // fight took nothing and gets nothing back.
    auto giveEventBack = [this, isMainEvent] {
        Nav().HideDialog();
        if (isMainEvent) SetRemainingEvents(Nav().prefs(), RemainingEvents(Nav().prefs(), totalEvent_) + 1);
    };

    // An offer reopened from the history may name a boxer booked since: refuse before any money moves.
    if (gh->GetFight(player.ID) || gh->GetFight(opponent.ID)) {
        ui.ShowDialog("popup.opponentbooked", giveEventBack);
        return;
    }

    // A temporary fight built from the same four values as the offer on screen supplies the cost.
    const std::int32_t cost = Fight(player.ID, opponent.ID, isMainEvent, name).Cost();
    // The full cost is tested once before it is split, so a fight the player cannot afford is
    // refused before any of the three payments is made.
    if (!bank_.CanAfford(cost)) {
        ui.ShowDialog("pupup.cannotaffordfight", giveEventBack);
        return;
    }

    Nav().sound().Play("BookFight", SoundClip::FightConfirmed);
    // The cost is booked as three separate transactions, so the bank sees salaries for boxers and
    // staff apart from the fight costs.
    const FightCostShares shares = Booking::SplitCost(cost, player);
    bank_.Transaction(BankTransactionOutgoing::BoxerSalaries, shares.boxerSalaries);
    bank_.Transaction(BankTransactionOutgoing::staffSalaries, shares.staffSalaries);
    bank_.Transaction(BankTransactionOutgoing::FightCosts, shares.fightCosts);

    if (!isMainEvent) {
        if (!gh->AddFight(player, opponent, false, name, eventId))
            Log::ErrorF("Booking: the fight of {} and {} was refused after payment", player.ID, opponent.ID);
        ui.ShowDialogNoKey(
            FormatComposite(Text("popup.fightconfirmed"), {player.NickName, opponent.NickName}), [this] {
                Nav().HideDialog();
                // The desk is looked up again when the dialog is dismissed, and the tutorial moves
                // on only if it is still running by then.
                if (BookFightMenuUI* desk = Desk(Nav()); desk && desk->TutorialRunning())
                    desk->SetTutorialStep(12);
            });
        Tutorial(BookingMoment::FightConfirmed);
        // During the tutorial the player is led to the fight information; otherwise the booking
        // ends at the main menu.
        if (TutorialRunning())
            ui.OpenFightInfoView();
        else
            ui.GoToMainMenu();
        return;
    }

    // These hold the paid pair while the naming popup is open; SetMainEventName books them and
    // then empties both.
    box1 = player;
    box2 = opponent;
    _isMainEvent = true;
    // A name left from an earlier event would otherwise be waiting in the popup.
    if (MainEventNamePopupUI* popup = NamePopup(Nav())) popup->Clear();
    // The offer is paid: until the event is named the desk below can neither be left nor pay again.
    back.interactable = false;
    offerButton.interactable = false;
    ui.mainEventNamePopUpShow();
    Tutorial(BookingMoment::EventNaming);
}

// Passes the typed text through TypedEventName, then copies the result to the label.
// SetMainEventName reads the label, so this must run for typed text to count.
void BookFightMenuUI::ShowMaineventNameText() {
    MainEventNamePopupUI* popup = NamePopup(Nav());
    if (!popup) return;
    popup->input.text = Booking::TypedEventName(popup->input.text);
    popup->label.text = popup->input.text;
}

void BookFightMenuUI::SetMainEventName() {
    MainEventNamePopupUI* popup = NamePopup(Nav());
    UIHandler& ui = Nav();
    GameHandler* gh = GameHandler::Instance();
    if (!popup) return;

    const std::string prompt = Text("popup.setname");
    const std::string name = Booking::CleanEventName(popup->label.text);
    // After an empty attempt the label holds the prompt itself, so pressing again must not accept
    // the prompt as a name. Both sides are cleaned the same way before they are compared.
    if (name.empty() || name == Booking::CleanEventName(prompt)) {
        popup->label.text = prompt;
        return;
    }
    // Undoes the block set after payment. It comes before the check for a pending offer, so the
    // desk is usable again on that path too.
    back.interactable = true;
    offerButton.interactable = true;
    if (!box1 || !box2) {
        Log::Error("Booking: an event was named with no accepted offer");
        ui.mainEventNamePopUpClose();
        return;
    }
    // The event is added with -1 as its ID, whatever event ID the offer was opened with.
    if (!gh->AddFight(*box1, *box2, true, name, -1))
        Log::ErrorF("Booking: the main event of {} and {} was refused after payment", box1->ID, box2->ID);
    // Emptying the pair makes each payment good for one event: a second confirmation finds no
    // offer and only closes the popup.
    box1.reset();
    box2.reset();
    _isMainEvent = false;
    ui.mainEventNamePopUpClose();
    ui.ShowDialogNoKey(FormatComposite(Text("popup.eventconfirmed"), {name}), [this] {
        Nav().HideDialog();
        if (BookFightMenuUI* desk = Desk(Nav()); desk && desk->TutorialRunning()) desk->SetTutorialStep(11);
    });
    // While the tutorial runs there is no jump to the main menu; dismissing the dialog above moves
    // it to step 11 instead.
    if (!TutorialRunning()) ui.GoToMainMenu();
    popup->Clear();
}

// Pushes a back action that reopens this offer. When it runs it records itself again, so the offer
// can be returned to more than once. Everything is captured by value, since the action may run
// long after the caller's arguments are gone.
void BookFightMenuUI::RecordOfferBack(std::int32_t opponentId, std::int32_t playerId, bool isMainEvent,
                                      const std::string& eventName, int eventId) {
    UIHandler& ui = Nav();
    ui.BackActions.push_back([this, opponentId, playerId, isMainEvent, eventName, eventId] {
        UIHandler& nav = Nav();
        BookFightMenuUI* desk = Desk(nav);
        if (!desk) return;
        // Hiding comes first: done after ShowOfferScreen it would take the reopened offer down
        // again.
        nav.HideEverything();
        desk->RecordOfferBack(opponentId, playerId, isMainEvent, eventName, eventId);
        // The flag is set directly because Show() would choose the opponent list or the boxer
        // selection instead of the offer.
        desk->shown_ = true;
        desk->ShowOfferScreen(opponentId, playerId, isMainEvent, eventName, eventId);
    });
}

void BookFightMenuUI::Tutorial(BookingMoment moment) {
    // Moments are reported only while the tutorial runs and only if a hook is set, so callers can
    // announce them without checking.
    if (TutorialRunning() && hooks.tutorial) hooks.tutorial(moment);
}

void BookFightMenuUI::SetTutorialStep(int step) {
    // The step setter is optional; without one the call does nothing.
    UIHandler& ui = Nav();
    if (ui.setTutorialStep) ui.setTutorialStep(step);
}

}  // namespace ringcraft
