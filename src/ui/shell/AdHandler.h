// The rewarded-advertisement controller the game calls: offers a video, pays its reward when a network
// reports it watched to the end, and tells the player when no video could be shown.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/shell/AdNetworks.h"

namespace ringcraft {

class BankHandler;
class IInternet;
class Preferences;
class UIHandler;

class AdHandler {
  public:
    // Attaches itself to `ui`, which shows its cards and dialogs, until it goes. A cash reward is booked to
    // `bank`, an extra event counted in `prefs`. Reachability comes from `internet`; without one the device
    // counts as offline.
    AdHandler(UIHandler& ui, BankHandler& bank, Preferences& prefs, IInternet* internet);
    ~AdHandler();
    AdHandler(const AdHandler&) = delete;
    AdHandler& operator=(const AdHandler&) = delete;

    // The house network behind both adapters, then the second network's adapter and the first's.
    std::unique_ptr<HouseAdNetwork> houseNetwork;
    std::unique_ptr<RewardedAdsAdapter> secondNetwork;
    std::unique_ptr<VideoAdsAdapter> firstNetwork;
    // The cash reward of the advertisement now offered; 0 means an extra event.
    std::int32_t addAmount = 0;

    // Offers a rewarded video worth `amount` cash (0: an extra event); offline it shows the offline dialog.
    void ShowAd(std::int32_t amount);
    // A network could not load or show a video.
    void AdFailedToLoad();
    // A network reports a watched video; the reward is addAmount, whatever `amount` says.
    void FunctionToGiveReward(std::int32_t amount);
    bool CheckForinternetConnection() const;

    // The amounts offered through ShowAd, oldest first.
    const std::vector<std::int32_t>& Requests() const { return requests_; }

  private:
    // A dialog action that closes the top dialog; it holds the navigation controller, which outlives us.
    std::function<void()> Closer() const;

    UIHandler& ui_;
    BankHandler& bank_;
    Preferences& prefs_;
    IInternet* internet_ = nullptr;
    std::vector<std::int32_t> requests_;
};

}  // namespace ringcraft
