// A booked fight between a signed boxer and a computer boxer, with the engine, the fight screen and the ad
// layer.
#pragma once
#include <memory>
#include <string>

#include "core/SceneSettings.h"
#include "fight/FightHandler.h"
#include "fight/OutcomeFixture.h"
#include "platform/Preferences.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {

class FightFixture : public OutcomeFixture {
  protected:
    void SetUp() override {
        OutcomeFixture::SetUp();
        if (withScreen)
            screen = std::make_unique<FightSequenceUI>(game().ui(), game().scheduler(), game().bank());
        engine = std::make_unique<FightHandler>(
            game().scheduler(), game().prefs(), game().scene().AmountOfRounds,
            FightHandler::Parts{game().gameHandler(), game().sound(), game().bank(), game().objectives(),
                                game().fightCards()});
    }
    void TearDown() override {
        engine.reset();
        screen.reset();
        OutcomeFixture::TearDown();
    }

    // Books the k-th pool boxer against the computer boxer `opponentIndex` and returns the booked record.
    Fight Book(bool mainEvent = true, std::size_t k = 0, std::size_t opponentIndex = 0) {
        playerId = Sign(k).ID;
        opponentId = Opponents().at(opponentIndex).ID;
        EXPECT_TRUE(gh().AddFight(playerId, opponentId, mainEvent, "Fight Night", -1));
        return pd().UpcomingFights().back();
    }
    // Books and starts; `firstFightDone` creates the preference that ends the always-win rule.
    void BookAndStart(bool firstFightDone = true, bool mainEvent = true) {
        if (firstFightDone) game().prefs().SetInt("isFirstFight", 1);
        const Fight f = Book(mainEvent);
        engine->StartFight(&f, [this] { ++finishActions; });
        ASSERT_TRUE(engine->CurrentlyFighting);
    }

    // The topmost dialog of this kind (objective rewards may stack above the fight's own dialogs).
    DialogPopup* FindDialog(DialogKind kind) {
        auto& stack = game().ui().DialogBox.createdPopups;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if ((*it)->Kind() == kind) return it->get();
        return nullptr;
    }

    // The game's advertising, which the fight's offers go to.
    AdHandler& ads() { return game().ui().ads(); }
    Boxer& P() { return Mine(playerId); }
    Boxer& O() { return *GameData::Instance()->GetBoxer(opponentId, false); }
    static void SetStats(Boxer& b, float v) {
        b._chin = b._power = b._speed = b._technique = b._defense = b._stamina = v;
    }
    // Makes the next round a sure win (true) or a sure loss for the player's boxer, whatever the draws.
    void Rig(bool playerWins) {
        SetStats(P(), playerWins ? 1000.0f : 5.0f);
        SetStats(O(), playerWins ? 5.0f : 1000.0f);
    }
    // Fights rounds by the pattern ('W' won, 'L' lost) until the result is decided.
    void FightPattern(const std::string& pattern) {
        for (char c : pattern) {
            if (engine->CurFight()->Result != FightResult::Waiting) break;
            Rig(c == 'W');
            engine->RunRound(true);
        }
    }

    bool withScreen = false;
    std::unique_ptr<FightSequenceUI> screen;
    std::unique_ptr<FightHandler> engine;
    std::int32_t playerId = 0;
    std::int32_t opponentId = 0;
    int finishActions = 0;
};

}  // namespace ringcraft::testing
