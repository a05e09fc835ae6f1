// The cloud copy of the game: full saves, user-data updates, fetch and restore, and the referral codes.
#pragma once
#include <functional>
#include <string>

#include "persistence/CloudRecords.h"

namespace ringcraft {

class FireBaseHandler;
class CloudApi;
class GameHandler;

class DatabaseHandler {
  public:
    DatabaseHandler(FireBaseHandler& gateway, CloudApi& api, GameHandler& game);
    virtual ~DatabaseHandler();
    DatabaseHandler(const DatabaseHandler&) = delete;
    DatabaseHandler& operator=(const DatabaseHandler&) = delete;

    bool isFirebaseInitialized = false;
    FireBaseData firebaseData;   // what a full save writes
    FireBaseData recivedFBdata;  // the last user node read

    virtual void InitializeFirebase();

    // Writes the saved game and the e-mail at users/<uid>; the referral node keeps the counts others raised.
    void SaveValueToFireBase(const std::string& userId, const std::string& email);
    void UpdateFireBaseUserData(const std::string& userId);
    // Reads users/<uid>; a saved game found there replaces the player, card and pack files and the game
    // starts again from them.
    void FetchValueFromFireBase(const std::string& _userID);

    // Claims `code` for the signed-in account; a code already taken is drawn again through `redraw` (which
    // returns the next code). `done` gets the code stored, or "Error".
    void FunctionToCreateReferalCode(const std::string& code, std::function<std::string()> redraw,
                                     std::function<void(const std::string&)> done);
    // Makes sure the player's code is stored for `userId`, then shows the bank screen again.
    void FunctionToUpdateReferalCodeData(const std::string& userId);
    // Redeems a code: the service counts the redemption for the owner in one go.
    void CheckTheReferralCode(const std::string& referralCode);
    // The owner's count after a redemption, as the service reported it.
    void UpdateTheReferrerData(const std::string& userID, int currentRedemCount);
    // Pays the owner for the redemptions of their code not yet paid for.
    void FunctionToAwardRedemedCode(const std::string& _userID);

    // Whether a cloud copy's player state holds every field a save writes (the first one missing in
    // *missing).
    static bool IsCompletePlayerData(const Json& playerData, std::string* missing = nullptr);
    // Copies the local player, card and pack files into a new folder under Backups/ before a restore
    // replaces them; the folder, or "" when there was nothing to keep. Throws when a copy cannot be written.
    static std::string BackUpLocalGame();

    static constexpr int kMaxCodeDraws = 20;
    static constexpr int kRedeemReward = 10000;
    static constexpr int kOwnerRewardPerRedemption = 100000;

  private:
    void ClaimCode(const std::string& code, int draw, std::function<std::string()> redraw,
                   std::function<void(const std::string&)> done);
    void StoreOwnCode(const std::string& userId, const std::string& code);
    void CodeStored(bool ok, const std::string& failure, const char* messageKey = "popup.clouderror");

    FireBaseHandler& gateway_;
    GameHandler& game_;
    CloudApi& api_;
};

}  // namespace ringcraft
