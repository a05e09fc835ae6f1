// Signing boxers and engaging staff; the flag that pauses the fight check while staff are being engaged.
#pragma once
#include <functional>

#include "core/Boxer.h"
#include "core/Staff.h"

namespace ringcraft {

class BankHandler;
class GameHandler;
class UnloackCardList;

class NegotiateHandler {
  public:
    // The first handler created registers itself; its destructor clears the registration.
    NegotiateHandler(GameHandler& game, UnloackCardList& cards, BankHandler& bank);
    ~NegotiateHandler();
    NegotiateHandler(const NegotiateHandler&) = delete;
    NegotiateHandler& operator=(const NegotiateHandler&) = delete;

    // The one set of talks; stops the program (Log::Fatal) when none was built.
    static NegotiateHandler* Instance();

    // True only between the start and the end of an engagement of staff; the fight check skips while set.
    bool CurrentlyTalking = false;
    Boxer CurrentTalkingBoxer;
    Coach CurrentTalkingCoach;
    Physio CurrentTalkingPhysio;
    MatchMaker CurrentTalkingMatchmaker;
    PRManager CurrentTalkingPRManager;
    bool IsTalkingToBoxer = false;

    // The tutorial is a later piece; it wires these. Unset means "not in the tutorial".
    struct Hooks {
        std::function<bool()> isTutorial;
        std::function<void(int)> setNextTutorialScreen;
    };
    Hooks hooks;

    // runWhenFinished is accepted for the callers' sake and never run: the action settles at once.
    void TalkToBoxer(const Boxer& boxer, std::function<void()> runWhenFinished = {});
    void TalkToCoach(const Coach& coach, std::function<void()> runWhenFinished = {});
    void TalkToPhysio(const Physio& physio, std::function<void()> runWhenFinished = {});
    void TalkToMatchMaker(const MatchMaker& matchMaker, std::function<void()> runWhenFinished = {});
    void TalkToPRManager(const PRManager& prManager, std::function<void()> runWhenFinished = {});

    // Act on the CurrentTalking... person of their kind. Hiring takes no money.
    void HireBoxer();
    void HireCoach();
    void HirePhysio();
    void HireMatchMaker();
    void HirePrManager();

  private:
    bool IsTutorial() const;
    // Shared tail of the four staff hires: engage when affordable, else the refusal dialog.
    void EngageStaff(std::int32_t startingPay, const std::function<void()>& makeCurrent);

    GameHandler& game_;
    UnloackCardList& cards_;
    BankHandler& bank_;
};

}  // namespace ringcraft
