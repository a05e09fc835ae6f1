// Signing boxers and engaging staff: settled at once, no money changes hands.
#include "economy/NegotiateHandler.h"

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/UnloackCardList.h"
#include "platform/Log.h"
#include "shell/Shell.h"

namespace ringcraft {

namespace {

// Gives a reference to one static pointer, so the constructor and destructor can set it as well as
// read it. It is null until a handler registers.
NegotiateHandler*& TheInstance() {
    static NegotiateHandler* instance = nullptr;
    return instance;
}

// The tutorial moves on to this screen after a signing, whatever its outcome.
constexpr int kTutorialScreenAfterSigning = 8;

void CloseDialog() { Shell::Current().HideDialog(); }

}  // namespace

NegotiateHandler::NegotiateHandler(GameHandler& game, UnloackCardList& cards, BankHandler& bank)
    : game_(game), cards_(cards), bank_(bank) {
    // A second handler leaves the first one registered, so Instance() keeps giving the first while
    // it lives.
    if (!TheInstance()) TheInstance() = this;
}

NegotiateHandler::~NegotiateHandler() {
    // The comparison keeps an unregistered second handler from clearing the first one's
    // registration when it is destroyed.
    if (TheInstance() == this) TheInstance() = nullptr;
}

NegotiateHandler* NegotiateHandler::Instance() {
    if (!TheInstance()) Log::Fatal("The talks were asked for before the Game built them");
    return TheInstance();
}

bool NegotiateHandler::IsTutorial() const { return hooks.isTutorial && hooks.isTutorial(); }

// Stores the boxer first, because HireBoxer takes no argument and works on CurrentTalkingBoxer.
// Unlike the staff talks, this leaves CurrentlyTalking and IsTalkingToBoxer as they were.
void NegotiateHandler::TalkToBoxer(const Boxer& boxer, std::function<void()> /*runWhenFinished*/) {
    Shell::Current().ShowOnlyCash();
    CurrentTalkingBoxer = boxer;
    HireBoxer();
}

void NegotiateHandler::HireBoxer() {
    // Set on the working copy before AddBoxer receives it at the end, so the boxer is handed over
    // at its starting pay.
    CurrentTalkingBoxer.CurrentPay = CurrentTalkingBoxer.StartingPay;
    // The live record of this boxer (the player's when held, else the database's) takes the pay as well, so a
    // boxer already signed shows its starting pay again.
    if (Boxer* live = GameData::Instance()->GetBoxer(CurrentTalkingBoxer.ID, true))
        live->CurrentPay = live->StartingPay;

    // Only a boxer the game already owns needs this save for the pay just reset; it is tested
    // before AddBoxer below can change the answer.
    if (game_.OwnsBoxer(CurrentTalkingBoxer)) game_.PlayerData().Save();

    // Asked once and kept, so the staff step and the tutorial step below act on the same answer
    // even if the hook's answer changes in between.
    const bool tutorial = IsTutorial();
    if (!tutorial) {
        // Copies: an Add... may rebuild the collection's records while it runs.
        const Coach coach = cards_.CurrentSelectedCoach();
        const Physio physio = cards_.CurrentSelectedPhysio();
        const MatchMaker matchMaker = cards_.CurrentSelectedMatchMaker();
        const PRManager prManager = cards_.CurrentSelectedPRManager();
        game_.AddCoach(coach);
        game_.AddPhysio(physio);
        game_.AddMatchMaker(matchMaker);
        game_.AddPRManager(prManager);
        Shell::Current().OpenBoxerInfoView(CurrentTalkingBoxer.ID);
    }
    game_.AddBoxer(CurrentTalkingBoxer);
    if (tutorial && hooks.setNextTutorialScreen) hooks.setNextTutorialScreen(kTutorialScreenAfterSigning);
}

// The coach is stored and CurrentlyTalking raised before the hire, which reads the one and ends by
// lowering the other in EngageStaff. The other three staff talks follow the same order.
void NegotiateHandler::TalkToCoach(const Coach& coach, std::function<void()> /*runWhenFinished*/) {
    CurrentTalkingCoach = coach;
    IsTalkingToBoxer = false;
    CurrentlyTalking = true;
    HireCoach();
}

void NegotiateHandler::TalkToPhysio(const Physio& physio, std::function<void()> /*runWhenFinished*/) {
    CurrentTalkingPhysio = physio;
    IsTalkingToBoxer = false;
    CurrentlyTalking = true;
    HirePhysio();
}

void NegotiateHandler::TalkToMatchMaker(const MatchMaker& matchMaker,
                                        std::function<void()> /*runWhenFinished*/) {
    CurrentTalkingMatchmaker = matchMaker;
    IsTalkingToBoxer = false;
    CurrentlyTalking = true;
    HireMatchMaker();
}

void NegotiateHandler::TalkToPRManager(const PRManager& prManager,
                                       std::function<void()> /*runWhenFinished*/) {
    CurrentTalkingPRManager = prManager;
    IsTalkingToBoxer = false;
    CurrentlyTalking = true;
    HirePrManager();
}

// The pay is only a threshold and nothing is booked: with a starting pay of 500 and cash of 500
// the engagement goes through and the cash stays 500.
void NegotiateHandler::EngageStaff(std::int32_t startingPay, const std::function<void()>& makeCurrent) {
    if (bank_.CanAfford(startingPay)) {
        // Lowered before the callback and the staff screen, so whatever they run already finds the
        // talks over.
        CurrentlyTalking = false;
        makeCurrent();
        Shell::Current().OpenStaffScreen();
        return;
    }
    // On refusal the callback does not run, so the current staff member stays, and the flag is
    // lowered here too.
    Shell::Current().ShowDialog("popup.cannotafford01", CloseDialog);
    CurrentlyTalking = false;
}

void NegotiateHandler::HireCoach() {
    // The ID is captured by value, so the callback does not depend on CurrentTalkingCoach staying
    // the same while the hire runs. The other three hires do likewise.
    const std::int32_t id = CurrentTalkingCoach.ID;
    EngageStaff(CurrentTalkingCoach.StartingPay, [this, id] { cards_.SetInitialCoach(id); });
}

void NegotiateHandler::HirePhysio() {
    const std::int32_t id = CurrentTalkingPhysio.ID;
    EngageStaff(CurrentTalkingPhysio.StartingPay, [this, id] { cards_.SetInitialPhysio(id); });
}

void NegotiateHandler::HireMatchMaker() {
    const std::int32_t id = CurrentTalkingMatchmaker.ID;
    EngageStaff(CurrentTalkingMatchmaker.StartingPay, [this, id] { cards_.SetInitialMatchMaker(id); });
}

void NegotiateHandler::HirePrManager() {
    const std::int32_t id = CurrentTalkingPRManager.ID;
    EngageStaff(CurrentTalkingPRManager.StartingPay, [this, id] { cards_.SetInitialPRManager(id); });
}

}  // namespace ringcraft
