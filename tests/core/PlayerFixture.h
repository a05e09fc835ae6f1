// Shared helpers for the player-state and game-controller tests: pool and opponent boxers, money, the file.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "persistence/SerializationHandler.h"
#include "support/TestGame.h"

namespace ringcraft::testing {

class PlayerFixture : public TestGame {
  protected:
    GameHandler& gh() { return *GameHandler::Instance(); }
    PlayerData& pd() { return gh().PlayerData(); }

    // Boxers of the player's pool (signable) and of the computer promoters, in table order.
    std::vector<Boxer> Pool() { return Boxers(true); }
    std::vector<Boxer> Opponents() { return Boxers(false); }

    void Fund(std::int32_t amount) {
        BankHandler::Current().Transaction(BankTransactionIncoming::Investments, amount);
    }

    // Signs the k-th pool boxer (money is added first so the signing cannot be refused).
    Boxer Sign(std::size_t k) {
        Boxer b = Pool().at(k);
        Fund(b.CurrentPay + 1);
        gh().AddBoxer(b);
        return b;
    }

    // The player file as it is on disk now.
    Json PlayerFile() {
        auto j =
            SerializationHandler::ReadJson(SerializationHandler::playerDataLocation() + "PlayerData.json");
        EXPECT_TRUE(j.has_value());
        return j ? *j : Json::object();
    }
    PlayerData PlayerFromFile() {
        PlayerData p;
        from_json(PlayerFile(), p);
        return p;
    }

  private:
    std::vector<Boxer> Boxers(bool buyable) {
        std::vector<Boxer> out;
        for (const Boxer& b : GameData::Instance()->AllBoxers())
            if (b.Buyable == buyable) out.push_back(b);
        return out;
    }
};

}  // namespace ringcraft::testing
