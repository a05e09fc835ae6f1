// The house network and the two network adapters that hand its reports to the advertisement controller.
#include "ui/shell/AdNetworks.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/Log.h"
#include "ui/screens/HouseAdUI.h"
#include "ui/shell/AdHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// HouseAdNetwork -----------------------------------------------------------------------------------------

void HouseAdNetwork::Initialize(const std::string& appOrGameId, bool test) {
    // Both adapters initialise this one shared network, so the call comes more than once;
    // repeating it keeps the loaded placements.
    initialized_ = true;
    // Test mode sticks once requested: a later call with false, as the second adapter makes, does
    // not switch it off.
    testMode = testMode || test;
    Log::DebugF("House ads initialized for {}{}", appOrGameId, test ? " (test mode)" : "");
}

bool HouseAdNetwork::Load(const std::string& placement, std::string* error) {
    if (!initialized_) {
        // VideoAdsAdapter::OnAdError searches this message for the word "initialized" to decide on
        // a retry, so rewording it would break that.
        if (error)
            *error = fmt::format("Placement {} could not load: the network is not initialized", placement);
        return false;
    }
    // Loading a placement again succeeds without a second entry, which lets the second adapter
    // reload its unit after each show.
    if (!IsReady(placement)) loaded_.push_back(placement);
    return true;
}

bool HouseAdNetwork::IsReady(const std::string& placement) const {
    return std::find(loaded_.begin(), loaded_.end(), placement) != loaded_.end();
}

void HouseAdNetwork::Show(const std::string& placement, std::function<void(ShowResult)> done) {
    HouseAdUI* screen = ui_.ScreenAs<HouseAdUI>("houseAd");
    // House cards never run out: the placement stays ready after a show.
    const int promotion = nextPromotion_;
    // The order matters: Present is tried only for a ready placement with a screen at hand. If it
    // refuses the card, the caller hears Failed here, before Show returns.
    if (!IsReady(placement) || !screen || !screen->Present(promotion, kCountdownSeconds, done)) {
        done(ShowResult::Failed);
        return;
    }
    // The turn moves on only after a card was accepted, so a failed show offers the same card next
    // time. With three promotions the order is 0, 1, 2, 0.
    nextPromotion_ = (nextPromotion_ + 1) % kPromotionCount;
}

// VideoAdsAdapter -----------------------------------------------------------------------------------------

namespace {
const char* ResultName(HouseAdNetwork::ShowResult r) {
    switch (r) {
        case HouseAdNetwork::ShowResult::Failed:
            return "Failed";
        case HouseAdNetwork::ShowResult::Skipped:
            return "Skipped";
        case HouseAdNetwork::ShowResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the enum; it is named like a failure.
    return "Failed";
}
}  // namespace

void VideoAdsAdapter::Start() {
    // Loading before initialising would be refused, so this order must stay.
    network_.Initialize(gameId, testAd);
    LoadPlacement();
}

void VideoAdsAdapter::LoadPlacement() {
    std::string error;
    if (network_.Load(myPlacementId, &error))
        OnAdReady(myPlacementId);
    else
        OnAdError(error);
}

void VideoAdsAdapter::ShowRewardedVideo() {
    // Copied so that the report names the placement that was shown, even if myPlacementId is
    // changed meanwhile.
    const std::string placement = myPlacementId;
    network_.Show(placement,
                  [this, placement](HouseAdNetwork::ShowResult result) { OnAdFinished(placement, result); });
}

void VideoAdsAdapter::OnAdReady(const std::string& placementId) {
    if (placementId == myPlacementId) Log::DebugF("Ad ready: {}", placementId);
}

void VideoAdsAdapter::OnAdFinished(const std::string& /*placementId*/, HouseAdNetwork::ShowResult result) {
    Log::DebugF("Ad result: {}", ResultName(result));
    switch (result) {
        case HouseAdNetwork::ShowResult::Failed:
            ads_.AdFailedToLoad();
            Log::Error("The ad did not finish due to an error.");
            break;
        case HouseAdNetwork::ShowResult::Skipped:
            // A skipped video takes the same path as a failed one: the player gets the failure
            // message and no reward.
            ads_.AdFailedToLoad();
            Log::Debug("You skiped the video");
            break;
        case HouseAdNetwork::ShowResult::Finished:
            Log::Debug("Congoooo you win rewards");
            // The controller ignores this number and pays its own addAmount.
            ads_.FunctionToGiveReward(100);
            break;
    }
}

void VideoAdsAdapter::OnAdError(const std::string& message) {
    ads_.AdFailedToLoad();
    Log::ErrorF("Ad error: {}", message);
    // A load refused before initialisation is tried once more after initialising; a load that fails again
    // would only report again, never loop.
    if (message.find("initialized") != std::string::npos && !network_.Initialized()) {
        network_.Initialize(gameId, testAd);
        LoadPlacement();
    }
}

// RewardedAdsAdapter ------------------------------------------------------------------------------------

void RewardedAdsAdapter::Start() {
    // Needed although the first adapter initialises the network too: the controller starts this
    // adapter first.
    network_.Initialize(appId, false);
    CreateAndLoadRewardedAd();
}

void RewardedAdsAdapter::CreateAndLoadRewardedAd() {
    // Starts from an empty request so nothing from the previous load carries over; LastRequest
    // hands out the result.
    request_ = {};
    request_.testDevices = testDeviceIds;
    request_.keywords = {"game"};
    request_.birthday = "1985-01-01";
    request_.childDirected = false;
    request_.extras = {{"color_bg", "9B30FF"}};
    // Stays false until the load succeeds, so Show after a failed load reports the failure without
    // going to the network.
    loaded_ = false;
    std::string error;
    if (network_.Load(adUnitId, &error))
        loaded_ = true;
    else
        OnAdFailedToLoad(error);
}

void RewardedAdsAdapter::Show() {
    if (!loaded_) {
        OnAdFailedToShow("The rewarded ad is not loaded");
        return;
    }
    network_.Show(adUnitId, [this](HouseAdNetwork::ShowResult result) {
        // A failed show returns before OnAdClosed, so it causes no reload and loaded_ keeps its
        // value.
        if (result == HouseAdNetwork::ShowResult::Failed) {
            OnAdFailedToShow("The rewarded ad could not be shown");
            return;
        }
        // The reward is reported before closing starts the next load. A skipped advertisement goes
        // straight to closing and earns nothing.
        if (result == HouseAdNetwork::ShowResult::Finished) OnUserEarnedReward(kRewardAmount);
        OnAdClosed();
    });
}

void RewardedAdsAdapter::OnAdFailedToLoad(const std::string& message) {
    Log::DebugF("Rewarded ad failed to load: {}", message);
    ads_.AdFailedToLoad();
}

void RewardedAdsAdapter::OnAdFailedToShow(const std::string& message) {
    Log::DebugF("Rewarded ad failed to show: {}", message);
    ads_.AdFailedToLoad();
}

void RewardedAdsAdapter::OnUserEarnedReward(std::int32_t amount) { ads_.FunctionToGiveReward(amount); }

// Loading again at once keeps an advertisement on hand for the next Show.
void RewardedAdsAdapter::OnAdClosed() { CreateAndLoadRewardedAd(); }

}  // namespace ringcraft
