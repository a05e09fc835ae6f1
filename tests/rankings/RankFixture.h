// A test game whose boxer roster is replaced by a small hand-made one, so that tables hold known boxers.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Boxer.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/FileStore.h"
#include "rankings/RankData.h"
#include "rankings/RankHandler.h"
#include "support/TestGame.h"

namespace ringcraft::testing {

struct RosterEntry {
    WeightDivision weight = WeightDivision::Heavy;
    BoxingLevel tier = BoxingLevel::National;
    int points = 10;
    bool buyable = false;
    bool retired = false;
};

class RankFixture : public TestGame {
  protected:
    // Replaces the authored boxers (IDs become positions), rebuilds the database and forgets the rank file.
    void UseRoster(const std::vector<RosterEntry>& entries) {
        GameHandler* gh = GameHandler::Instance();
        ASSERT_NE(gh, nullptr);
        gh->PlayerData()._boxers.clear();
        auto& boxers = gh->DefaultGameDataSo().Boxers;
        boxers.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            BoxerSO so;
            so.Boxer.ID = static_cast<std::int32_t>(i);
            so.Boxer.Weight = entries[i].weight;
            so.Boxer.LevelOfBoxer = entries[i].tier;
            so.Boxer.RankPoints = entries[i].points;
            so.Boxer.Buyable = entries[i].buyable;
            so.Boxer.IsRetired = entries[i].retired;
            so.PromoterToOwn =
                entries[i].buyable ? PromoterPersonality::Player : PromoterPersonality::Friendly;
            boxers.push_back(so);
        }
        GameData::Reset();
        SerializationHandler::DeleteRankData();
        RankHandler::ResetLocalRankData();
    }

    // The boxer record the rules look at (the authored one).
    static Boxer& BoxerAt(int id) { return *GameData::Instance()->GetBoxer(id, true); }

    static int Points(int id) {
        RankMap points = RankHandler::Data().BoxerPointsDictionary();
        auto it = points.find(id);
        return it == points.end() ? -1 : it->second;
    }

    static std::string RankFile() { return SerializationHandler::rankDataLocation() + "RankData.json"; }

    Json ReadRankFile() {
        auto text = game().files().ReadFile(RankFile());
        EXPECT_TRUE(text.has_value());
        return text ? *ParseJson(*text) : Json();
    }
};

}  // namespace ringcraft::testing
