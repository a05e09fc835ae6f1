// The records kept in the cloud copy: a user's node, its saved game and the referral record.
#pragma once
#include <cstdint>
#include <string>

#include "persistence/Json.h"

namespace ringcraft {

class ReferralData {
  public:
    std::string referralCode;
    std::int32_t previousRedemCount = 0;
    std::int32_t currentRedemCount = 0;
    bool alreadyRedemed = false;
};

// The saved game as the three local files hold it: card collection, pack record, player state.
class UsersData {
  public:
    Json cardData;
    Json packData;
    Json playerData;

    // Filled from the local files; a file that is missing stays null.
    static UsersData FromLocalFiles();
};

class FireBaseData {
  public:
    std::string userEmail;
    UsersData userData;
    ReferralData referral;
};

// The owner of a referral code; stored as {"uid": UserID}.
class CodeDetails {
  public:
    std::string UserID;
    Json ToMap() const { return Json{{"uid", UserID}}; }
};

void to_json(Json& j, const ReferralData& r);
void from_json(const Json& j, ReferralData& r);
void to_json(Json& j, const UsersData& u);
void from_json(const Json& j, UsersData& u);
void to_json(Json& j, const FireBaseData& f);
void from_json(const Json& j, FireBaseData& f);

// A count read back "through its text": a number, or a string holding one; anything else (or absent) is 0.
std::int32_t CountFromJson(const Json* value);

}  // namespace ringcraft
