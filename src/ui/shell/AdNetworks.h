// The two rewarded-video networks the game talks to, as adapters, and the house network that serves both: our
// own promotion cards, shown by the house-ad screen, with a countdown the player may sit through or skip.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ringcraft {

class AdHandler;
class UIHandler;

class HouseAdNetwork {
  public:
    // Its cards show on `ui`'s house-ad screen.
    explicit HouseAdNetwork(UIHandler& ui) : ui_(ui) {}

    enum class ShowResult { Failed, Skipped, Finished };
    // Seconds a card counts down before its reward is earned.
    static constexpr int kCountdownSeconds = 5;
    static constexpr int kPromotionCount = 3;

    void Initialize(const std::string& appOrGameId, bool testMode);
    bool Initialized() const { return initialized_; }
    // A placement or unit is ready once loaded; loading before the network is initialised fails with a
    // message saying so.
    bool Load(const std::string& placement, std::string* error);
    bool IsReady(const std::string& placement) const;
    // Shows a card for a ready placement through the house-ad screen; `done` hears how it ended. Without a
    // ready placement or a screen to show it on, the show fails at once.
    void Show(const std::string& placement, std::function<void(ShowResult)> done);

    bool testMode = false;

  private:
    UIHandler& ui_;
    bool initialized_ = false;
    std::vector<std::string> loaded_;
    int nextPromotion_ = 0;
};

// The first network: shows the rewarded video and reports readiness, the end of a show and errors to `ads`.
class VideoAdsAdapter {
  public:
    VideoAdsAdapter(HouseAdNetwork& network, AdHandler& ads) : network_(network), ads_(ads) {}

    std::string gameId = "ringcraft-house";
    std::string myPlacementId = "rewardedVideo";
    bool testAd = false;

    // Registers for the reports, initialises the network with gameId and testAd and loads the placement.
    void Start();
    void LoadPlacement();
    void ShowRewardedVideo();

    // The network's reports.
    void OnAdReady(const std::string& placementId);
    void OnAdFinished(const std::string& placementId, HouseAdNetwork::ShowResult result);
    void OnAdError(const std::string& message);

  private:
    HouseAdNetwork& network_;
    AdHandler& ads_;
};

// What the second network is asked to load with.
struct RewardedAdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::string birthday;  // yyyy-MM-dd
    bool childDirected = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

// The second network: keeps one rewarded advertisement loaded and reports load and show failures, earned
// rewards and closing to `ads`.
class RewardedAdsAdapter {
  public:
    RewardedAdsAdapter(HouseAdNetwork& network, AdHandler& ads) : network_(network), ads_(ads) {}

    std::string appId = "ringcraft-house-app";
    std::string adUnitId = "ringcraft-house-rewarded";
    std::vector<std::string> testDeviceIds = {"ringcraft-test-device"};

    // Initialises the network, then creates and loads an advertisement.
    void Start();
    void CreateAndLoadRewardedAd();
    void Show();
    bool Loaded() const { return loaded_; }
    const RewardedAdRequest& LastRequest() const { return request_; }

    // The network's reports.
    void OnAdFailedToLoad(const std::string& message);
    void OnAdFailedToShow(const std::string& message);
    void OnUserEarnedReward(std::int32_t amount);
    void OnAdClosed();

    // The reward a watched advertisement of this unit carries.
    static constexpr std::int32_t kRewardAmount = 100;

  private:
    HouseAdNetwork& network_;
    AdHandler& ads_;
    RewardedAdRequest request_;
    bool loaded_ = false;
};

}  // namespace ringcraft
