// Cloud saves, restores and referral codes over the service's JSON tree.
#include "persistence/DatabaseHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

#include "core/DateTime.h"
#include "core/Enums.h"
#include "core/Format.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/AllUnlockedCards.h"
#include "economy/BankHandler.h"
#include "economy/PacksDetail.h"
#include "persistence/CloudApi.h"
#include "persistence/FireBaseHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"

namespace ringcraft {

namespace {

void StartLoading() { Shell::Current().StartNetworkLoading(); }
void EndLoading() { Shell::Current().EndNetworkLoading(); }
// The player's message for a request that failed: offline, signed out, too many tries, or anything else.
const char* FailureKey(const CloudResult& r) {
    if (r.status == 0) return "popup.cloudoffline";
    if (r.status == 401) return "popup.signinfirst";
    if (r.status == 429) return "popup.cloudbusy";
    return "popup.clouderror";
}
void ShowKeyDialog(const std::string& key) { Shell::Current().ShowDialog(key, Shell::CloseDialog); }
// The account's own code when the service refused a claim because the account has one already (one code per
// account); "" for any other answer.
std::string HeldCode(const CloudResult& r) {
    if (r.status != 409 || r.code != "has-code") return {};
    const std::string code = StringField(r.body, "code");
    const bool plain =
        !code.empty() && code.size() <= 128 && std::all_of(code.begin(), code.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
    return plain ? code : std::string();
}
void ShowClosingDialog(const std::string& text) {
    Shell::Current().ShowDialogNoKey(text, Shell::CloseDialog);
}

}  // namespace

DatabaseHandler::DatabaseHandler(FireBaseHandler& gateway, CloudApi& api, GameHandler& game)
    : gateway_(gateway), game_(game), api_(api) {}
DatabaseHandler::~DatabaseHandler() = default;

void DatabaseHandler::InitializeFirebase() {
    isFirebaseInitialized = true;
    Log::DebugF("FireBase-initalized :{}", isFirebaseInitialized ? "True" : "False");
}

void DatabaseHandler::SaveValueToFireBase(const std::string& userId, const std::string& email) {
    firebaseData.userEmail = email;
    firebaseData.userData = UsersData::FromLocalFiles();
    if (game_._referralData) firebaseData.referral = *game_._referralData;
    // The record made at start-up knows no code yet; the player's own code is the one to keep.
    if (firebaseData.referral.referralCode.empty())
        firebaseData.referral.referralCode = game_.PlayerData().ReferCode();
    Log::Debug(userId + " " + email);
    if (userId.empty()) {
        Log::Error("Saving database encounter an error: no account is signed in");
        return;
    }
    // The counts under referral belong to the redeemers and the owner's payments: a save leaves them alone.
    Json node{{"userEmail", firebaseData.userEmail}, {"userData", firebaseData.userData}};
    Json referral{{"referralCode", firebaseData.referral.referralCode},
                  {"alreadyRedemed", firebaseData.referral.alreadyRedemed}};
    // Both go out at once, so a sign-out right after the save (a new game) cannot leave the second unsent.
    struct Pending {
        int left = 2;
        bool ok = true;
    };
    auto pending = std::make_shared<Pending>();
    auto finished = [this, pending](const CloudResult& r) {
        if (!r.ok) {
            Log::Error("Saving database encounter an error: " + r.Text());
            pending->ok = false;
        }
        if (--pending->left > 0 || !pending->ok) return;
        Log::Debug("Save database successfully.");
        gateway_.OnSucessFunction();
    };
    api_.Request("PATCH", CloudApi::DbPath({"users", userId}), &node, finished);
    api_.Request("PATCH", CloudApi::DbPath({"users", userId, "referral"}), &referral, finished);
}

void DatabaseHandler::UpdateFireBaseUserData(const std::string& userId) {
    if (userId.empty()) {
        Log::Error("Update database encounter an error: no account is signed in");
        return;
    }
    Json data = UsersData::FromLocalFiles();
    api_.Request("PUT", CloudApi::DbPath({"users", userId, "userData"}), &data, [](const CloudResult& r) {
        if (!r.ok)
            Log::Error("Update database encounter an error: " + r.Text());
        else
            Log::Debug("updated database successfully.");
    });
}

bool DatabaseHandler::IsCompletePlayerData(const Json& playerData, std::string* missing) {
    if (!playerData.is_object() || playerData.empty()) {
        if (missing) *missing = "no player state";
        return false;
    }
    // Every field a save of this game writes must be there, of the same kind: a copy that lacks one would
    // start the player from that field's default (no boxers, no cash) and lose what the local game has.
    Json full;
    to_json(full, ringcraft::PlayerData::NewGame());
    for (const auto& [key, model] : full.items()) {
        auto it = playerData.find(key);
        const bool sameKind =
            it != playerData.end() && (it->is_null() || model.is_null() || it->type() == model.type() ||
                                       (it->is_number() && model.is_number()));
        if (!sameKind) {
            if (missing) *missing = key;
            return false;
        }
    }
    return true;
}

std::string DatabaseHandler::BackUpLocalGame() {
    FileStore& files = SerializationHandler::Files();
    const std::string stamp = DateTime::UtcNow().ToString("yyyyMMdd-HHmmss");
    const std::string base = SerializationHandler::dataLocation() + "/Backups/before-cloud-" + stamp;
    std::string folder = base;
    for (int n = 2; files.DirectoryExists(folder); ++n) folder = fmt::format("{}-{}", base, n);
    const std::pair<std::string, std::string> kept[] = {
        {SerializationHandler::playerDataLocation() + "PlayerData.json", "PlayerData.json"},
        {SerializationHandler::CardDataLocation() + "CardData.json", "CardData.json"},
        {SerializationHandler::PackDataLocation() + "PackData.json", "PackData.json"},
    };
    bool any = false;
    for (const auto& [from, name] : kept) {
        std::string error;
        auto bytes = files.ReadFile(from, &error);
        if (!bytes) continue;                          // nothing there to lose
        files.WriteFile(folder + "/" + name, *bytes);  // throws when it cannot be kept
        any = true;
    }
    return any ? folder : std::string();
}

void DatabaseHandler::FetchValueFromFireBase(const std::string& _userID) {
    StartLoading();
    Log::Debug(_userID + "  FetchDAta");
    if (_userID.empty()) {
        Log::Debug("Error in database fetching no account is signed in");
        EndLoading();
        return;
    }
    api_.Request("GET", CloudApi::DbPath({"users", _userID}), nullptr, [this](const CloudResult& r) {
        // Whatever goes wrong, the game on this device stays as it is and the player is told why.
        auto keepLocal = [](const std::string& why, const char* key) {
            Log::Debug("Error in database fetching" + why);
            ShowKeyDialog(key);
            EndLoading();
        };
        if (!r.ok) return keepLocal(r.Text(), FailureKey(r));
        const Json value = Field(r.body, "value");
        Log::Debug(value.dump());
        const Json playerData = Field(Field(value, "userData"), "playerData");
        // An account that never saved holds no game: the local one stays (and is saved there as the player
        // goes on).
        if (!r.body.is_object() || playerData.is_null())
            return keepLocal(": the account holds no saved game", "popup.cloudnosave");
        std::string missing;
        if (!IsCompletePlayerData(playerData, &missing))
            return keepLocal(": the cloud copy is incomplete (" + missing + ")", "popup.cloudincomplete");
        // Everything is read before anything is written, so a damaged copy changes nothing.
        FireBaseData received;
        ringcraft::PlayerData player = ringcraft::PlayerData::NewGame();
        AllUnlockedCards cards;
        bool hasCards = false;
        Json packs;
        try {
            from_json(value, received);
            from_json(received.userData.playerData, player);
            if (received.userData.cardData.is_object()) {
                from_json(received.userData.cardData, cards);
                hasCards = true;
            }
            if (received.userData.packData.is_object()) {
                PacksDetail check;
                from_json(received.userData.packData, check);
                packs = received.userData.packData;
            }
        } catch (const std::exception& e) {
            return keepLocal(std::string(": ") + e.what(), "popup.cloudincomplete");
        }
        recivedFBdata = received;
        // A redemption already made stays made, whichever copy knew of it.
        player._refered = player._refered || received.referral.alreadyRedemed;
        if (game_._referralData) *game_._referralData = received.referral;
        const bool refered = received.referral.alreadyRedemed;
        // Runs before this game is taken down for the reload, so its controller is still there.
        auto restore = [&game = game_, player, cards, hasCards, packs, refered] {
            // The local game is kept before anything of it is replaced; when it cannot be kept, nothing is.
            try {
                const std::string kept = BackUpLocalGame();
                if (!kept.empty()) Log::Debug("The local game is kept in " + kept);
            } catch (const std::exception& e) {
                Log::Error(std::string("The cloud copy was not loaded: the local game could not be kept: ") +
                           e.what());
                return;
            }
            game.PlayerData().SetHasBeenRefered(refered);
            SerializationHandler::SavePlayerData(player);
            if (hasCards) SerializationHandler::SaveUnlockedCardsData(cards);
            if (!packs.is_null()) SerializationHandler::SavePackDataJson(packs);
        };
        Shell::Current().RequestReload(restore);
        EndLoading();
    });
}

void DatabaseHandler::FunctionToCreateReferalCode(const std::string& code,
                                                  std::function<std::string()> redraw,
                                                  std::function<void(const std::string&)> done) {
    ClaimCode(code, 1, std::move(redraw), std::move(done));
}

void DatabaseHandler::ClaimCode(const std::string& code, int draw, std::function<std::string()> redraw,
                                std::function<void(const std::string&)> done) {
    Json body{{"code", code}};
    api_.Request("POST", "/v1/referral-codes", &body, [this, code, draw, redraw, done](const CloudResult& r) {
        if (r.ok) {
            if (done) done(code);
            return;
        }
        // Made on another device already: that code is the player's.
        if (const std::string held = HeldCode(r); !held.empty()) {
            Log::Debug("The account has its code already: " + held);
            if (done) done(held);
            return;
        }
        if (r.status == 409 && r.code == "code-taken" && draw < kMaxCodeDraws && redraw) {
            Log::Debug("Referral Code already exits");
            ClaimCode(redraw(), draw + 1, redraw, done);
            return;
        }
        Log::Error("Saving database encounter an error: " + r.Text());
        ShowKeyDialog(FailureKey(r));
        EndLoading();  // the level the bank screen started; nothing else would end it
        if (done) done("Error");
    });
}

void DatabaseHandler::FunctionToUpdateReferalCodeData(const std::string& userId) {
    const std::string code = game_.PlayerData().ReferCode();
    if (userId.empty() || code.empty()) {
        CodeStored(false, "no account is signed in or no code is made");
        return;
    }
    // Codes are created by claiming them; here the claim is checked (and made when it is missing).
    api_.Request(
        "GET", CloudApi::DbPath({"ReferralCodes", code}), nullptr,
        [this, userId, code](const CloudResult& r) {
            if (!r.ok) {
                CodeStored(false, fmt::format("{}\n{}\n{}", r.code, r.message, r.body.dump()), FailureKey(r));
                return;
            }
            const Json value = Field(r.body, "value");
            // Only the owner reads the uid: a code of another account (or one this account
            // does not hold, as on a device that made its code while another account was
            // signed in) is claimed, which names the account's own code when it has one.
            if (BoolField(r.body, "exists") && value.is_object() && StringField(value, "uid") == userId) {
                CodeStored(true, "");
                return;
            }
            StoreOwnCode(userId, code);
        });
}

void DatabaseHandler::StoreOwnCode(const std::string& userId, const std::string& code) {
    Json body{{"code", code}};
    api_.Request("POST", "/v1/referral-codes", &body, [this, userId](const CloudResult& r) {
        if (const std::string held = HeldCode(r); !held.empty()) {
            // The account's code stands; the one this device made goes.
            Log::Debug("The account has its code already: " + held);
            game_.PlayerData().SetReferCode(held);
            if (game_._referralData) game_._referralData->referralCode = held;
            UpdateFireBaseUserData(userId);  // the cloud copy's player state carries the code it has
            CodeStored(true, "");
            return;
        }
        CodeStored(r.ok, r.ok ? "" : fmt::format("{}\n{}\n{}", r.code, r.message, r.body.dump()),
                   FailureKey(r));
    });
}

void DatabaseHandler::CodeStored(bool ok, const std::string& failure, const char* messageKey) {
    if (ok) {
        Log::Debug("Update Completed");
        Shell::Current().OpenBankScreen();
    } else {
        Log::Debug("Update failed" + failure);
        ShowKeyDialog(messageKey);
    }
    EndLoading();
}

void DatabaseHandler::CheckTheReferralCode(const std::string& referralCode) {
    StartLoading();
    // Redeeming belongs to an account: signed out, whatever the service answers (it refuses, or cannot be
    // reached), the player is asked to log in.
    const bool signedIn = api_.HasToken();
    api_.Request("POST", "/v1/referral-codes/" + CloudApi::Escape(referralCode) + "/redeem", nullptr,
                 [this, signedIn](const CloudResult& r) {
                     if (!signedIn) {
                         Log::Debug("Error in database fetching: no account is signed in");
                         gateway_.OnFailFunction(Text("popup.signinfirst"));
                         return;
                     }
                     const std::string owner = StringField(r.body, "uid");
                     if (r.ok && !owner.empty()) {
                         Log::Debug("1  " + owner);
                         Log::Debug("Referral Code Found");
                         game_.PlayerData().SetHasBeenRefered(true);
                         Shell::Current().ShowDialog("popup.reward01", Shell::CloseDialog);
                         game_.Bank().Transaction(BankTransactionIncoming::Investments, kRedeemReward);
                         const Json count = Field(r.body, "currentRedemCount");
                         UpdateTheReferrerData(owner, CountFromJson(&count));
                         return;
                     }
                     if (r.code == "code-not-found" || r.code == "invalid-code" || r.code == "invalid-path") {
                         Log::Debug("Referral Code Doesnot Exits");
                         gateway_.OnFailFunction(Text("popup.reward02"));
                         return;
                     }
                     if (r.code == "already-redeemed") {
                         // Redeemed before, on this account from another device: the flag follows the
                         // service.
                         game_.PlayerData().SetHasBeenRefered(true);
                         gateway_.OnFailFunction(Text("popup.reward05"));
                         return;
                     }
                     if (r.code == "own-code") {
                         gateway_.OnFailFunction(Text("popup.reward04"));
                         return;
                     }
                     // Signed out meanwhile, offline, too many tries, or an answer without its owner: the
                     // player is told, and may try again.
                     Log::Debug("Error in database fetching" +
                                (r.ok ? std::string(": no owner in the answer") : r.Text()));
                     gateway_.OnFailFunction(Text(r.ok ? "popup.clouderror" : FailureKey(r)));
                 });
}

void DatabaseHandler::UpdateTheReferrerData(const std::string& userID, int currentRedemCount) {
    Log::Debug("In uptade node code");
    // The service counted the redemption already (in one transaction); this only reports it.
    Log::Debug(fmt::format("{}  currentRedemCount", currentRedemCount));
    Log::Debug("Referrer " + userID);
    Log::Debug("update Complete");
    EndLoading();
}

void DatabaseHandler::FunctionToAwardRedemedCode(const std::string& _userID) {
    Log::Debug("Referral Reward");
    if (_userID.empty()) {
        Log::Debug("Error in database fetching");
        return;
    }
    api_.Request("GET", CloudApi::DbPath({"users", _userID, "referral"}), nullptr,
                 [this, _userID](const CloudResult& r) {
                     if (!r.ok) {
                         Log::Debug("Error in database fetching");
                         return;
                     }
                     const Json node = Field(r.body, "value");
                     auto count = [&](const char* key) {
                         if (!node.is_object()) return 0;
                         auto it = node.find(key);
                         return CountFromJson(it == node.end() ? nullptr : &*it);
                     };
                     // Only the service moves the paid count: it answers the redemptions not yet paid for
                     // and marks them paid in one go, so two devices starting at once pay once.
                     if (count("previousRedemCount") >= count("currentRedemCount")) return;
                     api_.Request("POST", "/v1/referral-rewards", nullptr, [this](const CloudResult& w) {
                         if (!w.ok) {
                             Log::Debug("Cant Update");
                             return;
                         }
                         const Json current = Field(w.body, "currentRedemCount");
                         const Json previous = Field(w.body, "previousRedemCount");
                         const std::int32_t c = CountFromJson(&current);
                         if (CountFromJson(&previous) >= c) return;  // paid already, elsewhere
                         Log::Debug("update Complete");
                         const long long amount = static_cast<long long>(c) * kOwnerRewardPerRedemption;
                         game_.PlayerData().SetReferAmount(static_cast<std::int32_t>(
                             std::min<long long>(amount, std::numeric_limits<std::int32_t>::max())));
                         const std::int32_t refer = game_.PlayerData().ReferAmount();
                         ShowClosingDialog(FormatComposite(Text("popup.reward03"), {refer}));
                         game_.Bank().Transaction(BankTransactionIncoming::Investments, refer);
                     });
                 });
}

}  // namespace ringcraft
