// The house advertisement: a full-screen promotion card over the game with a countdown. Sitting through the
// countdown earns the reward (collected with close); skip ends it early without one.
#pragma once
#include <functional>
#include <string>

#include "platform/Scheduler.h"
#include "ui/shell/AdNetworks.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class HouseAdUI : public UI {
  public:
    HouseAdUI(UIHandler& nav, Scheduler& scheduler);
    ~HouseAdUI() override;
    HouseAdUI(const HouseAdUI&) = delete;
    HouseAdUI& operator=(const HouseAdUI&) = delete;

    std::string Name() const override { return "houseAd"; }
    std::vector<Control*> Controls() override;

    // Shows promotion `promotion` and counts down; `done` hears the end once. False (and nothing shown)
    // while another card is up.
    bool Present(int promotion, int seconds, std::function<void(HouseAdNetwork::ShowResult)> done);
    bool Presenting() const { return static_cast<bool>(done_); }

    Control Title{"houseAd.title", ControlKind::Text};
    Control Promotion{"houseAd.text", ControlKind::Text};
    Control Countdown{"houseAd.countdown", ControlKind::Text};
    Control SkipButton{"houseAd.skip", ControlKind::Button};
    Control CloseButton{"houseAd.close", ControlKind::Button};

  private:
    Routine CountdownRoutine(int seconds);
    void End(HouseAdNetwork::ShowResult result);

    Scheduler& scheduler_;
    Scheduler::Id countdown_ = 0;
    std::function<void(HouseAdNetwork::ShowResult)> done_;
};

}  // namespace ringcraft
