// The rewarded-advertisement controller: offers, failures and rewards.
#include "ui/shell/AdHandler.h"

#include "economy/BankHandler.h"
#include "game/Game.h"
#include "platform/Internet.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {
AdHandler* g_instance = nullptr;
std::string Offline() { return Text("popup.nointernet"); }

void Close() {
    if (UIHandler* u = UIHandler::Instance()) u->HideDialog();
}
}  // namespace

AdHandler::AdHandler(IInternet* internet) : internet_(internet) {
    if (!internet_ && Game::Current()) internet_ = Game::Current()->platform().internet.get();
    g_instance = this;
    houseNetwork = std::make_unique<HouseAdNetwork>();
    secondNetwork = std::make_unique<RewardedAdsAdapter>(*houseNetwork);
    firstNetwork = std::make_unique<VideoAdsAdapter>(*houseNetwork);
    secondNetwork->Start();
    firstNetwork->Start();
}

AdHandler::~AdHandler() {
    if (g_instance == this) g_instance = nullptr;
}

AdHandler* AdHandler::Instance() { return g_instance; }

bool AdHandler::CheckForinternetConnection() const { return internet_ && internet_->Reachable(); }

void AdHandler::ShowAd(std::int32_t amount) {
    requests_.push_back(amount);
    if (CheckForinternetConnection()) {
        addAmount = amount;
        firstNetwork->ShowRewardedVideo();
        return;
    }
    if (UIHandler* u = UIHandler::Instance()) u->ShowDialogNoKey(Offline(), Close);
}

void AdHandler::AdFailedToLoad() {
    Log::Debug("ADS FAILED TO SHOW");
    UIHandler* u = UIHandler::Instance();
    if (!u) return;
    if (u->Screen("startScreen") && u->Screen("startScreen")->IsShown()) return;
    if (CheckForinternetConnection())
        u->ShowDialog("popup.adds01", Close);
    else
        u->ShowDialogNoKey(Offline(), Close);
}

void AdHandler::FunctionToGiveReward(std::int32_t /*amount*/) {
    Log::DebugF("Add Amount: {}", addAmount);
    UIHandler* u = UIHandler::Instance();
    if (addAmount != 0) {
        if (u) u->ShowDialog("popup.adds03", Close);
        BankHandler::Current().Transaction(BankTransactionIncoming::Investments, addAmount);
        return;
    }
    if (u) u->ShowDialog("text.eventAdded", Close);
    if (Game* g = Game::Current()) {
        Preferences& prefs = g->prefs();
        prefs.SetInt("remainingEvents", 1);
        prefs.SetInt("BuyCount", prefs.GetInt("BuyCount", 0) + 1);
    }
}

}  // namespace ringcraft
