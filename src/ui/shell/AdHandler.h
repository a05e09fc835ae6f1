// The rewarded-advertisement controller the game calls: offers a video, pays its reward when a network
// reports it watched to the end, and tells the player when no video could be shown.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/shell/AdNetworks.h"

namespace ringcraft {

class IInternet;
class UIHandler;

class AdHandler {
  public:
    // Attaches itself to `ui`, which shows its cards and dialogs, until it goes. Reachability comes from
    // `internet`, else from the current Game's platform; with neither the device counts as offline.
    explicit AdHandler(UIHandler& ui, IInternet* internet = nullptr);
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
    IInternet* internet_ = nullptr;
    std::vector<std::int32_t> requests_;
};

}  // namespace ringcraft
