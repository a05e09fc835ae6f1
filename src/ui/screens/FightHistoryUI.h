// The fight history: a selection pane with one box per active boxer of the player, and the past fights of
// all boxers or of the chosen one, most recent first.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/shell/UI.h"
#include "ui/widgets/BoxerBoxUI.h"
#include "ui/widgets/Control.h"
#include "ui/widgets/FightBoxUI.h"

namespace ringcraft {

class Boxer;
class Fight;

class FightHistoryUI : public UI {
  public:
    // Registers itself as the navigation controller's FightHistory.
    explicit FightHistoryUI(UIHandler& nav);
    ~FightHistoryUI() override;
    FightHistoryUI(const FightHistoryUI&) = delete;
    FightHistoryUI& operator=(const FightHistoryUI&) = delete;

    std::string Name() const override { return "fightHistory"; }
    std::vector<Control*> Controls() override;

    // The selection pane and every past fight, or the fights of the boxer handed to SetBoxer just before.
    void Show() override;
    // Drops both panes.
    void Hide() override;
    // The boxer whose fights the next showing lists (null for all); only its ID is kept, until that showing.
    void SetBoxer(const Boxer* boxer);

    void ShowAll();
    void ShowIndividualBoxer(const Boxer& boxer);
    // One box per owned boxer that is not retired: first name and picture.
    void LoadIndividualBoxers();
    void Refresh(const Boxer* boxer);
    // The past fights of `boxer` (all when null), most recent first.
    void SetupAllItems(const Boxer* boxer);

    // The row that shows this fight, or null.
    const FightBoxUI* RowFor(const Fight& fight) const;
    // The boxer whose fights are listed; none when all are.
    std::optional<std::int32_t> shownBoxer() const { return shownBoxer_; }

    // Box ids fightHistory.boxer.<id>; row ids fightHistory.row.<n> with .opponentNick, .playerNick, .purse,
    // .time, .result and the button .card (the past-fight view).
    std::vector<BoxerBoxUI> boxerBoxes;
    std::vector<std::unique_ptr<FightBoxUI>> rows;
    Control title{"fightHistory.title", ControlKind::Text};
    Control showAll{"fightHistory.all", ControlKind::Button};
    Control back{"fightHistory.back", ControlKind::Button};

  private:
    void SetupAllItems(std::optional<std::int32_t> boxerId);

    std::optional<std::int32_t> pendingBoxer_;
    std::optional<std::int32_t> shownBoxer_;
};

}  // namespace ringcraft
