// A past event's page: its main fight and result, the way to its review, and its fought undercards.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Fight.h"
#include "ui/screens/UndercardListUI.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class UpcomingEvents;

class UndercardPastEventResultViewUI : public UI {
  public:
    UndercardPastEventResultViewUI();
    ~UndercardPastEventResultViewUI() override;
    UndercardPastEventResultViewUI(const UndercardPastEventResultViewUI&) = delete;
    UndercardPastEventResultViewUI& operator=(const UndercardPastEventResultViewUI&) = delete;

    std::string Name() const override { return "pastEvent"; }
    void Show() override;
    // As Show, with the way back closed and the pointer shown.
    void ShowTutorial();
    // Hides the undercard list with the page.
    void Hide() override;
    void SetEvent(const std::string& eventName, int eventId) override;
    std::vector<Control*> Controls() override;
    void SetupPage();

    // The event shown, set by the navigation controller before Show.
    std::string tempEventName;
    std::int32_t tempEventId = -1;

    UndercardListUI UndercardPastEventList{UndercardListUI::Kind::Past};

    const Control& EventName() const { return eventName_; }
    const Control& PlayerNick() const { return playerNick_; }
    const Control& OpponentNick() const { return opponentNick_; }
    const Control& Result() const { return result_; }

  private:
    Control eventName_{"pastEvent.name", ControlKind::Text};
    Control playerPicture_{"pastEvent.player.picture", ControlKind::Image};
    Control playerNick_{"pastEvent.player.nick", ControlKind::Text};
    Control opponentPicture_{"pastEvent.opponent.picture", ControlKind::Image};
    Control opponentNick_{"pastEvent.opponent.nick", ControlKind::Text};
    Control result_{"pastEvent.result", ControlKind::Text};
    Control review_{"pastEvent.review", ControlKind::Button};
    Control back_{"pastEvent.back", ControlKind::Button};
    Control pointer_{"pastEvent.pointer", ControlKind::Image};
};

}  // namespace ringcraft
