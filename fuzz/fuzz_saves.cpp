// Every save file's loader on arbitrary bytes: it must load, or set the file aside, and never crash.
#include "FuzzGame.h"
#include "core/GameData.h"
#include "core/PlayerData.h"
#include "economy/BankData.h"
#include "economy/UnloackCardList.h"
#include "game/Game.h"
#include "objectives/ObjectiveHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/FileStore.h"
#include "rankings/RankData.h"

using namespace ringcraft;

// Writes the same input under each save's file name and calls the matching loader straight after,
// so that each loader here meets the bytes as its own file. A write has to come before its load,
// and the data folder is emptied last.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = FuzzGame();
    const std::string bytes = FuzzBytes(data, size);
    FileStore& files = game.files();
    const std::string& p = SerializationHandler::playerDataLocation();
    files.WriteFile(p + "PlayerData.json", bytes);
    (void)SerializationHandler::LoadPlayerData();
    // Both bank files are in place before the first bank load, so each of the two loaders finds
    // this input.
    files.WriteFile(SerializationHandler::bankDataLocation() + "BankData.json", bytes);
    files.WriteFile(SerializationHandler::bankDataLocation() + "FilterBankData.json", bytes);
    (void)SerializationHandler::LoadBankData();
    (void)SerializationHandler::LoadFilterBankData();
    files.WriteFile(SerializationHandler::rankDataLocation() + "RankData.json", bytes);
    (void)SerializationHandler::LoadRankData();
    files.WriteFile(SerializationHandler::opponentBoxerDataLocation() + "OpponentBoxerData.json", bytes);
    (void)SerializationHandler::LoadOpponentBoxerData();
    files.WriteFile(SerializationHandler::CardDataLocation() + "CardData.json", bytes);
    (void)SerializationHandler::ReloadUnlockCardData();
    files.WriteFile(SerializationHandler::PackDataLocation() + "PackData.json", bytes);
    (void)SerializationHandler::ReloadPlayerPackDataJson();
    // Removal waits until the last loader has returned, so the next input starts without these
    // files.
    files.RemoveAll(SerializationHandler::dataLocation());
    return 0;
}
