// The rewarded-advertisement controller: offers, failures and rewards.
#include "ui/shell/AdHandler.h"

#include "economy/BankHandler.h"
#include "platform/Internet.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {
// Runs a rewarded advertisement from offer to payout. ShowAd notes the reward in addAmount and
// starts the first network's video; the adapters later call back with FunctionToGiveReward or
// AdFailedToLoad. The amount set by the latest offer decides what is paid.
std::string Offline() { return Text("popup.nointernet"); }
}  // namespace

AdHandler::AdHandler(UIHandler& ui, BankHandler& bank, Preferences& prefs, IInternet* internet)
    : ui_(ui), bank_(bank), prefs_(prefs), internet_(internet) {
    ui_.AttachAds(*this);
    // The house network comes first because both adapters keep a reference to it.
    houseNetwork = std::make_unique<HouseAdNetwork>(ui_);
    secondNetwork = std::make_unique<RewardedAdsAdapter>(*houseNetwork, *this);
    firstNetwork = std::make_unique<VideoAdsAdapter>(*houseNetwork, *this);
    // Starting waits until the members are set, as a failed load calls AdFailedToLoad on this
    // object during the call.
    secondNetwork->Start();
    firstNetwork->Start();
}

AdHandler::~AdHandler() { ui_.DetachAds(*this); }

std::function<void()> AdHandler::Closer() const {
    // Captures the UI handler and not this object, so a dialog still open after the controller is
    // gone can be closed.
    return [&ui = ui_] { ui.HideDialog(); };
}

bool AdHandler::CheckForinternetConnection() const { return internet_ && internet_->Reachable(); }

void AdHandler::ShowAd(std::int32_t amount) {
    requests_.push_back(amount);
    if (CheckForinternetConnection()) {
        // Set before the show, because the network's report reads it. After ShowAd(5000) a report
        // of 100 still pays 5000.
        addAmount = amount;
        firstNetwork->ShowRewardedVideo();
        return;
    }
    ui_.ShowDialogNoKey(Offline(), Closer());
}

void AdHandler::AdFailedToLoad() {
    Log::Debug("ADS FAILED TO SHOW");
    // Failures stay out of the player's way while the start screen is up; they are just logged.
    if (ui_.Screen("startScreen") && ui_.Screen("startScreen")->IsShown()) return;
    if (CheckForinternetConnection())
        ui_.ShowDialog("popup.adds01", Closer());
    else
        ui_.ShowDialogNoKey(Offline(), Closer());
}

void AdHandler::FunctionToGiveReward(std::int32_t /*amount*/) {
    Log::DebugF("Add Amount: {}", addAmount);
    if (addAmount != 0) {
        ui_.ShowDialog("popup.adds03", Closer());
        bank_.Transaction(BankTransactionIncoming::Investments, addAmount);
        return;
    }
    ui_.ShowDialog("text.eventAdded", Closer());
    // Sets the remaining events to one, whatever the stored count was.
    prefs_.SetInt("remainingEvents", 1);
    // DialogPopup::SetupTime reads this count: at 0 it offers an advertisement, from 1 on a price.
    prefs_.SetInt("BuyCount", prefs_.GetInt("BuyCount", 0) + 1);
}

}  // namespace ringcraft
