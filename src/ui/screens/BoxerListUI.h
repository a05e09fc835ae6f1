// The person list screen, used once per kind: the player's boxers, or the unlocked staff of one kind.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Picture.h"
#include "ui/shell/UI.h"

namespace ringcraft {

enum class PersonType { BOXER = 0, COACH = 1, PRMANAGER = 2, MATCHMAKER = 3, PHYSIO = 4 };

// One entry of a list: the person's ID, last name, the authored card's profile picture, and whether it is the
// current member of staff (drawn with an outline).
struct PersonEntry {
    std::int32_t ID = 0;
    std::string LastName;
    Picture picture;
    bool outlined = false;
};

class BoxerListUI : public UI {
  public:
    // One box. Control ids: <prefix>.row.<id> (the box; value {picture, outline, dir}) and its action
    // <prefix>.sign.<id> for boxers, <prefix>.hire.<id> for staff (disabled for the current member).
    struct BoxerBoxUI {
        PersonEntry person;
        Control row;
        Control action;
        int dir = 0;  // 1 grown, -1 shrunk, 0 untouched
    };

    // Registers itself and takes the navigation field of its kind (BoxerList, CoachList, ...).
    BoxerListUI(UIHandler& nav, PersonType type);
    ~BoxerListUI() override;
    BoxerListUI(const BoxerListUI&) = delete;
    BoxerListUI& operator=(const BoxerListUI&) = delete;

    std::string Name() const override;
    std::vector<Control*> Controls() override;
    void Show() override;

    // Shows the cash counter and the list, rebuilt so that pressing a box uses the views' tutorial showing.
    void ShowTutorial();
    // Rebuilds the boxes from the player's boxers or the collection.
    void Refresh();
    // Box i grows, the others shrink; staff lists scroll it to the left edge and show the person's view;
    // the boxer list signs the boxer.
    void PressBox(std::size_t i);
    // The box's action button: signs the boxer / engages the member of staff through the negotiation.
    void Negotiate(std::size_t i);

    PersonType type() const { return type_; }
    // "boxers", "coaches", "physios", "matchMakers", "prManagers".
    const std::string& prefix() const { return prefix_; }

    std::vector<BoxerBoxUI> boxes;
    Control backButton;   // <prefix>.back
    Control secondChild;  // <prefix>.info: the staff lists' hint panel, hidden while a person is open
    float contentWidth = 0.0f;
    float rightMargin = 10.0f;
    float scrollTarget = 0.0f;  // horizontal position the row scrolls to within a second
    bool manualScroll = true;
    bool tutorialMode = false;

  private:
    bool IsStaff() const { return type_ != PersonType::BOXER; }
    void Build(std::vector<PersonEntry> entries);
    void ShowPersonView(const PersonEntry& person);
    void ShowCoachTutorialDialogs(int index);

    PersonType type_;
    std::string prefix_;
};

}  // namespace ringcraft
