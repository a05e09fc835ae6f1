// Shared set-up for the fight-outcome tests: the game's random source for the rules and quick staff changes.
#pragma once
#include <algorithm>

#include "core/PlayerFixture.h"
#include "core/Staff.h"
#include "economy/UnloackCardList.h"
#include "fight/FightRandom.h"

namespace ringcraft::testing {

// Hands the game's random source to the fight rules for as long as a test runs, and gives short
// ways to the selected staff, signed boxers and equipment ids that fight tests need.
class OutcomeFixture : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The rules get a raw pointer from the running game, so the base set-up has to come first.
        SetFightRandom(game().platform().random.get());
    }
    void TearDown() override {
        // Cleared before the base tear-down, so the rules don't keep a pointer into a game that is
        // going away.
        SetFightRandom(nullptr);
        PlayerFixture::TearDown();
    }

    UnloackCardList& cards() { return GameHandler::Instance()->Cards(); }
    Coach& coach() { return cards()._currentSelectedCoach; }
    Physio& physio() { return cards()._currentSelectedPhysio; }
    PRManager& prManager() { return cards()._currentSelectedPRManager; }

    // The player's live record of a signed boxer.
    Boxer& Mine(std::int32_t id) {
        // Bound by reference, so a change made through the returned boxer changes the player's own
        // record.
        auto& list = pd().Boxers();
        auto it = std::find_if(list.begin(), list.end(), [id](const Boxer& b) { return b.ID == id; });
        EXPECT_NE(it, list.end());
        return *it;
    }
    Boxer& SignAndGet(std::size_t k) { return Mine(Sign(k).ID); }

    // The first authored sponge.
    std::int32_t SpongeId() {
        // A sponge is recognised by its InjuryTime reward, not by name or id.
        for (const Equipment& e : GameData::Instance()->AllEquipment())
            if (e.Reward == StatImprovement::InjuryTime) return e.ID;
        ADD_FAILURE() << "no sponge in the content";
        return -1;
    }
    std::int32_t NonSpongeId() {
        for (const Equipment& e : GameData::Instance()->AllEquipment())
            if (e.Reward != StatImprovement::InjuryTime) return e.ID;
        ADD_FAILURE() << "no plain equipment in the content";
        return -1;
    }
};

}  // namespace ringcraft::testing
