// The gym screen: popularity slider and text, the upgrade button, and the list of paying sponsors.
#include "ui/screens/GymViewUI.h"

#include <cmath>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "economy/Gym.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft {

namespace {

// Two flags, firstScreen_ and secondScreen_, decide which sub-screen's controls are offered, and
// at most one of them is set. Show opens the gym room, reads level, popularity and sponsors from
// the game, rebuilds the room and sponsor rows and ends on the first sub-screen. Between showings
// of the screen, a level change arrives through a callback given to GymRoomHandler and refreshes
// only the rooms and the level text. The sponsor rows are a snapshot taken by Show.
std::string RoomName(GymRoom room) {
    switch (room) {
        case GymRoom::Ring:
            return Text("gym.room.ring");
        case GymRoom::HeavyBags:
            return Text("gym.room.heavyBags");
        case GymRoom::SpeedBags:
            return Text("gym.room.speedBags");
        case GymRoom::Weights:
            return Text("gym.room.weights");
        case GymRoom::Lockers:
            return Text("gym.room.lockers");
        case GymRoom::Physio:
            return Text("gym.room.physio");
        case GymRoom::Sparring:
            return Text("gym.room.sparring");
        case GymRoom::Video:
            return Text("gym.room.video");
        case GymRoom::Recovery:
            return Text("gym.room.recovery");
        case GymRoom::HallOfFame:
            return Text("gym.room.hallOfFame");
    }
    // A room with no case gets an empty name; RefreshRooms still makes a control for it.
    return {};
}

void ShowPart(UI* part, bool shown) {
    // Lets callers pass the result of Screen() without checking it for null.
    if (!part) return;
    if (shown)
        part->Show();
    else
        part->Hide();
}

}  // namespace

GymViewUI::GymViewUI(UIHandler& nav) : UI(nav) {
    popularitySlider.interactable = false;
    // The range matches Show, which multiplies the popularity by 100 before setting the value.
    popularitySlider.minValue = 0.0f;
    popularitySlider.maxValue = 100.0f;
    popularitySlider.value = 0.0f;
    UpgradeGymButton.AddListener([] { GymRoomHandler::Instance()->UpgradeGym(); });
    sponsorsButton.AddListener([this] { ShowSecondScreen(); });
    backButton.AddListener([this] { ShowFirstScreen(); });
    GymRoomHandler* gym = GymRoomHandler::Instance();
    // Both callbacks capture this, so they must not outlive the screen; the destructor takes them
    // back. This one only hides the button, and Show decides when it is visible again.
    gym->SetUpgradeButton([this] { UpgradeGymButton.visible = false; });
    gym->SetLevelShown([this](std::int32_t level) { SetGymLevel(level); });
    Nav().RegisterScreen(this);
}

// Clears the callbacks the constructor set, as the gym handler would otherwise keep calling into a
// destroyed screen.
GymViewUI::~GymViewUI() {
    GymRoomHandler* gym = GymRoomHandler::Instance();
    gym->SetUpgradeButton(nullptr);
    gym->SetLevelShown(nullptr);
}

// Empty until the first Show, when neither flag is set. The pointers into rooms and sponsorItems
// go stale once RefreshRooms or RebuildSponsors refills those vectors, so the list has to be
// fetched again afterwards.
std::vector<Control*> GymViewUI::Controls() {
    std::vector<Control*> out;
    if (firstScreen_) {
        out = {&levelText};
        for (Control& room : rooms) out.push_back(&room);
        for (Control* c :
             {&popularitySlider, &popularityText, &popularityHelp, &UpgradeGymButton, &sponsorsButton})
            out.push_back(c);
    } else if (secondScreen_) {
        for (auto& item : sponsorItems) {
            out.push_back(&item.picture);
            out.push_back(&item.name);
            out.push_back(&item.payout);
        }
        out.push_back(&backButton);
    }
    return out;
}

void GymViewUI::Show() {
    UI::Show();
    GymRoomHandler::Instance()->Open();
    GameHandler* gh = GameHandler::Instance();
    const std::int32_t level = gh->PlayerData().GymLevel();

    // In float, as the popularity is kept; the text shows the slider value rounded down.
    const float popularity = gh->GymPopularity() * 100.0f;
    // The slider keeps the fraction and the text does not: a popularity of 0.755 puts the slider
    // near 75.5 and shows 75%.
    popularitySlider.value = popularity;
    popularityText.text = FormatComposite("{0}%", {static_cast<long long>(std::floor(popularity))});
    popularityHelp = HelpControl(Nav(), "gym.popularity", "help.gympopularity.title", "help.gympopularity");

    // Must be set before RefreshRooms, which takes both the level text and the lit rooms from it.
    roomsLevel = level;
    RefreshRooms();
    UpgradeGymButton.text = Text("button.upgrade");
    // A new game after a finished one starts at level 1 again, so the button comes back below the top.
    UpgradeGymButton.visible = level < GymRoomHandler::kTopLevel;
    sponsorsButton.text = Text("button.sponsors");
    backButton.text = Text("button.back");

    RebuildSponsors();
    // Resets the flags too, so a screen left on the sponsor list opens on the first sub-screen
    // again.
    ShowFirstScreen();
}

void GymViewUI::SetGymLevel(int gymLevel) {
    roomsLevel = gymLevel;
    RefreshRooms();
}

// Rebuilds the whole list rather than updating it, so repeated calls add no duplicates and each
// room's lit state follows roomsLevel.
void GymViewUI::RefreshRooms() {
    levelText.text = FormatComposite(Text("text.gymlevel"), {roomsLevel});
    rooms.clear();
    for (const GymRoomInfo& r : GymRoomHandler::Rooms()) {
        Control c(std::string("gym.room.") + r.id, ControlKind::Text, RoomName(r.room));
        c.value = Json{{"level", r.level}, {"lit", GymRoomHandler::RoomLit(r.room, roomsLevel)}};
        rooms.push_back(std::move(c));
    }
}

// Pairs with the Open call in Show. The sub-screen flags stay as they were, so Controls() still
// answers for the last one shown.
void GymViewUI::Hide() {
    UI::Hide();
    GymRoomHandler::Instance()->Close();
}

void GymViewUI::RebuildSponsors() {
    allSponsors = GameHandler::Instance()->CurrentSponsors();

    sponsorItems.clear();
    for (const Sponsor& sponsor : allSponsors) {
        SponsorItem item;
        item.sponsorId = sponsor.ID;
        // The sponsor's ID keys all three control ids, so they are distinct only as long as the
        // IDs are.
        const std::string prefix = "gym.sponsor." + std::to_string(sponsor.ID);
        item.picture = Control(prefix + ".picture", ControlKind::Image);
        item.picture.value = sponsor.ProfilePicture.id;
        item.name = Control(prefix + ".name", ControlKind::Text, sponsor.Name);
        item.payout = Control(prefix + ".payout", ControlKind::Text,
                              FormatComposite(Text("gym.payout"), {NumberText(sponsor.fightPayout)}));
        sponsorItems.push_back(std::move(item));
    }
    // Index 1 exists only with two or more sponsors; the other rows keep a rotation of 0.
    if (sponsorItems.size() >= 2) sponsorItems[1].firstChildRotation = 180.0f;
}

void GymViewUI::ShowFirstScreen() {
    // The old flag is cleared first and the new one set last, so Controls() returns nothing while
    // the shared parts are being switched.
    secondScreen_ = false;
    UIHandler& ui = Nav();
    ShowPart(ui.Screen("mainMenuButton"), true);
    ShowPart(ui.Screen("cashBox"), true);
    firstScreen_ = true;
}

// Hides the menu button and cash box that ShowFirstScreen brings back.
void GymViewUI::ShowSecondScreen() {
    firstScreen_ = false;
    UIHandler& ui = Nav();
    ShowPart(ui.Screen("mainMenuButton"), false);
    ShowPart(ui.Screen("cashBox"), false);
    secondScreen_ = true;
}

}  // namespace ringcraft
