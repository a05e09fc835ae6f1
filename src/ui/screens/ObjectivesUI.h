// The objectives screen: one row per active objective with its texts, reward, progress and completed mark.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/shell/UI.h"

namespace ringcraft {

class Objective;
class ObjectiveHandler;

class ObjectivesUI : public UI {
  public:
    // One row, built from the item template. Control ids: objectives.row.<id> and .name, .description,
    // .reward, .progress, .completed, plus objectives.claim.<id>.
    struct ObjectiveItem {
        std::int32_t id = 0;
        Control row;
        Control name;
        Control description;
        Control reward;
        Control progress;
        Control completed;
        Control claim;  // shown while the objective has reached its goal and is not yet unlocked
    };

    // Registers itself as the navigation controller's objectives screen.
    ObjectivesUI(UIHandler& nav, ObjectiveHandler& objectives);
    ~ObjectivesUI() override;
    ObjectivesUI(const ObjectivesUI&) = delete;
    ObjectivesUI& operator=(const ObjectivesUI&) = delete;

    std::string Name() const override { return "objectives"; }
    std::vector<Control*> Controls() override;

    // Scrolls to the top and builds the rows anew.
    void Show() override;
    void ScrollToTop() override { scrollPosition = 0.0f; }
    // Drops the rows of the last showing and makes one per active objective, in table order.
    void Refresh();

    // Progress of an objective as {count, goal}: a rating objective counts 1 of 1 once its grade matched.
    // Nothing for an objective of no known kind. Reads without the side effect of asking it to unlock.
    static std::optional<std::pair<std::int32_t, std::int32_t>> Progress(const Objective& objective);

    std::vector<ObjectiveItem> items;
    std::map<std::int32_t, std::size_t> createdItems;  // objective ID to its row
    Control backButton;                                // objectives.back
    float scrollPosition = 0.0f;

  private:
    ObjectiveHandler& objectives_;
};

}  // namespace ringcraft
