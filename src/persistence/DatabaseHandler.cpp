// Cloud saves, restores and referral codes over the service's JSON tree.
#include "persistence/DatabaseHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "core/Enums.h"
#include "core/Format.h"
#include "core/Game.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/AllUnlockedCards.h"
#include "economy/BankHandler.h"
#include "economy/PacksDetail.h"
#include "persistence/CloudApi.h"
#include "persistence/FireBaseHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/Log.h"
#include "ui/LanguageHandler.h"
#include "ui/LoadingHandler.h"
#include "ui/UIHandler.h"

namespace ringcraft {

namespace {

void StartLoading() {
    if (auto* l = LoadingHandler::Instance()) l->StartNetworkLoading();
}
void EndLoading() {
    if (auto* l = LoadingHandler::Instance()) l->EndNetworkLoading();
}
std::string Text(const std::string& key) {
    return LanguageHandler::Instance() ? LanguageHandler::Instance()->GetText(key) : key;
}
void ShowClosingDialog(const std::string& text) {
    if (auto* ui = UIHandler::Instance())
        ui->ShowDialogNoKey(text, [] {
            if (UIHandler::Instance()) UIHandler::Instance()->HideDialog();
        });
}

}  // namespace

DatabaseHandler::DatabaseHandler(FireBaseHandler& gateway, CloudApi& api) : gateway_(gateway), api_(api) {}
DatabaseHandler::~DatabaseHandler() = default;

void DatabaseHandler::InitializeFirebase() {
    isFirebaseInitialized = true;
    Log::DebugF("FireBase-initalized :{}", isFirebaseInitialized ? "True" : "False");
}

void DatabaseHandler::SaveValueToFireBase(const std::string& userId, const std::string& email) {
    firebaseData.userEmail = email;
    firebaseData.userData = UsersData::FromLocalFiles();
    GameHandler* gh = GameHandler::Instance();
    if (gh && gh->_referralData) firebaseData.referral = *gh->_referralData;
    // The record made at start-up knows no code yet; the player's own code is the one to keep.
    if (firebaseData.referral.referralCode.empty() && gh) firebaseData.referral.referralCode = gh->PlayerData().ReferCode();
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

void DatabaseHandler::FetchValueFromFireBase(const std::string& _userID) {
    StartLoading();
    Log::Debug(_userID + "  FetchDAta");
    if (_userID.empty()) {
        Log::Debug("Error in database fetching no account is signed in");
        EndLoading();
        return;
    }
    api_.Request("GET", CloudApi::DbPath({"users", _userID}), nullptr, [this](const CloudResult& r) {
        if (!r.ok) {
            Log::Debug("Error in database fetching" + r.Text());
            EndLoading();
            return;
        }
        const Json value = r.body.is_object() ? r.body.value("value", Json()) : Json();
        Log::Debug(value.dump());
        // An account that never saved holds no game: the local one stays.
        if (!value.is_object() || !value.contains("userData") || !value["userData"].is_object() ||
            !value["userData"].value("playerData", Json()).is_object()) {
            Log::Debug("Error in database fetching: the account holds no saved game");
            EndLoading();
            return;
        }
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
            Log::Debug(std::string("Error in database fetching") + e.what());
            EndLoading();
            return;
        }
        recivedFBdata = received;
        GameHandler* gh = GameHandler::Instance();
        if (gh) gh->PlayerData().SetHasBeenRefered(received.referral.alreadyRedemed);
        // A redemption already made stays made, whichever copy knew of it.
        player._refered = player._refered || received.referral.alreadyRedemed;
        if (gh && gh->_referralData) *gh->_referralData = received.referral;
        auto restore = [player, cards, hasCards, packs] {
            SerializationHandler::SavePlayerData(player);
            if (hasCards) SerializationHandler::SaveUnlockedCardsData(cards);
            if (!packs.is_null()) SerializationHandler::SavePackDataJson(packs);
        };
        if (Game* game = Game::Current()) {
            game->RequestReload(restore);
        } else {
            restore();
        }
        EndLoading();
    });
}

void DatabaseHandler::FunctionToCreateReferalCode(const std::string& code, std::function<std::string()> redraw,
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
        if (r.status == 409 && r.code == "code-taken" && draw < kMaxCodeDraws && redraw) {
            Log::Debug("Referral Code already exits");
            ClaimCode(redraw(), draw + 1, redraw, done);
            return;
        }
        Log::Error("Saving database encounter an error: " + r.Text());
        EndLoading();  // the level the bank screen started; nothing else would end it
        if (done) done("Error");
    });
}

void DatabaseHandler::FunctionToUpdateReferalCodeData(const std::string& userId) {
    GameHandler* gh = GameHandler::Instance();
    const std::string code = gh ? gh->PlayerData().ReferCode() : std::string();
    if (userId.empty() || code.empty()) {
        CodeStored(false, "no account is signed in or no code is made");
        return;
    }
    // Codes are created by claiming them; here the claim is checked (and made when it is missing).
    api_.Request("GET", CloudApi::DbPath({"ReferralCodes", code}), nullptr, [this, userId, code](const CloudResult& r) {
        if (!r.ok) {
            CodeStored(false, fmt::format("{}\n{}\n{}", r.code, r.message, r.body.dump()));
            return;
        }
        const Json value = r.body.value("value", Json());
        if (r.body.value("exists", false) && value.is_object()) {
            const bool mine = value.value("uid", std::string()) == userId;
            CodeStored(mine, mine ? "" : "the code belongs to another account");
            return;
        }
        StoreOwnCode(userId, code);
    });
}

void DatabaseHandler::StoreOwnCode(const std::string&, const std::string& code) {
    Json body{{"code", code}};
    api_.Request("POST", "/v1/referral-codes", &body, [this](const CloudResult& r) {
        CodeStored(r.ok, r.ok ? "" : fmt::format("{}\n{}\n{}", r.code, r.message, r.body.dump()));
    });
}

void DatabaseHandler::CodeStored(bool ok, const std::string& failure) {
    if (ok) {
        Log::Debug("Update Completed");
        if (auto* ui = UIHandler::Instance()) ui->OpenBankScreen();
    } else {
        Log::Debug("Update failed" + failure);
    }
    EndLoading();
}

void DatabaseHandler::CheckTheReferralCode(const std::string& referralCode) {
    StartLoading();
    api_.Request("POST", "/v1/referral-codes/" + CloudApi::Escape(referralCode) + "/redeem", nullptr,
                 [this](const CloudResult& r) {
                     if (r.ok && r.body.is_object()) {
                         const std::string owner = r.body.value("uid", std::string());
                         Log::Debug("1  " + owner);
                         Log::Debug("Referral Code Found");
                         if (auto* gh = GameHandler::Instance()) gh->PlayerData().SetHasBeenRefered(true);
                         if (auto* ui = UIHandler::Instance())
                             ui->ShowDialog("popup.reward01", [] {
                                 if (UIHandler::Instance()) UIHandler::Instance()->HideDialog();
                             });
                         BankHandler::Transaction(BankTransactionIncoming::Investments, kRedeemReward);
                         auto it = r.body.find("currentRedemCount");
                         UpdateTheReferrerData(owner, CountFromJson(it == r.body.end() ? nullptr : &*it));
                         return;
                     }
                     if (r.code == "code-not-found" || r.code == "invalid-code" || r.code == "invalid-path") {
                         Log::Debug("Referral Code Doesnot Exits");
                         gateway_.OnFailFunction(Text("popup.reward02"));
                         return;
                     }
                     if (r.code == "already-redeemed") {
                         // Redeemed before, on this account from another device: the flag follows the service.
                         if (auto* gh = GameHandler::Instance()) gh->PlayerData().SetHasBeenRefered(true);
                         gateway_.OnFailFunction(Text("popup.reward05"));
                         return;
                     }
                     if (r.code == "own-code") {
                         gateway_.OnFailFunction(Text("popup.reward04"));
                         return;
                     }
                     Log::Debug("Error in database fetching");
                     EndLoading();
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
    api_.Request("GET", CloudApi::DbPath({"users", _userID, "referral"}), nullptr, [this, _userID](const CloudResult& r) {
        if (!r.ok) {
            Log::Debug("Error in database fetching");
            return;
        }
        const Json node = r.body.value("value", Json());
        auto count = [&](const char* key) {
            if (!node.is_object()) return 0;
            auto it = node.find(key);
            return CountFromJson(it == node.end() ? nullptr : &*it);
        };
        const std::int32_t c = count("currentRedemCount");
        const std::int32_t p = count("previousRedemCount");
        if (p >= c) return;
        Json paid = c;
        api_.Request("PUT", CloudApi::DbPath({"users", _userID, "referral", "previousRedemCount"}), &paid,
                     [c](const CloudResult& w) {
                         if (!w.ok) {
                             Log::Debug("Cant Update");
                             return;
                         }
                         Log::Debug("update Complete");
                         GameHandler* gh = GameHandler::Instance();
                         if (!gh) return;
                         const long long amount = static_cast<long long>(c) * kOwnerRewardPerRedemption;
                         gh->PlayerData().SetReferAmount(static_cast<std::int32_t>(
                             std::min<long long>(amount, std::numeric_limits<std::int32_t>::max())));
                         const std::int32_t refer = gh->PlayerData().ReferAmount();
                         ShowClosingDialog(FormatComposite(Text("popup.reward03"), {refer}));
                         BankHandler::Transaction(BankTransactionIncoming::Investments, refer);
                     });
    });
}

}  // namespace ringcraft
