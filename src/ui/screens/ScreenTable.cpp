// The screen table: one row per screen, in the order the game builds them. A new screen is its class and
// a row here; the row's hide rank places it in HideEverything's order (ties hide in row order).
#include <algorithm>

#include "core/SceneSettings.h"
#include "game/Game.h"
#include "ui/screens/AddEquipmentUI.h"
#include "ui/screens/BankScreenUI.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/screens/BoxerInfoViewUI.h"
#include "ui/screens/BoxerInventoryUI.h"
#include "ui/screens/BoxerLevelViewUI.h"
#include "ui/screens/BoxerListUI.h"
#include "ui/screens/BoxerViewUI.h"
#include "ui/screens/CoachInfoViewUI.h"
#include "ui/screens/CoachViewUI.h"
#include "ui/screens/EventInfoViewUI.h"
#include "ui/screens/FightHistoryUI.h"
#include "ui/screens/FightInfoViewUI.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/screens/FinanceMenuUI.h"
#include "ui/screens/GymViewUI.h"
#include "ui/screens/HouseAdUI.h"
#include "ui/screens/LoadNextScene.h"
#include "ui/screens/MainEventFullReviwInfoUI.h"
#include "ui/screens/MainEventHistoryUI.h"
#include "ui/screens/MainEventListUI.h"
#include "ui/screens/MainEventNamePopupUI.h"
#include "ui/screens/MainMenuUI.h"
#include "ui/screens/MatchMakerViewUI.h"
#include "ui/screens/NewsUI.h"
#include "ui/screens/ObjectivesUI.h"
#include "ui/screens/PackListUI.h"
#include "ui/screens/PastFightUI.h"
#include "ui/screens/PhysioViewUI.h"
#include "ui/screens/PrManagerViewUI.h"
#include "ui/screens/PromoterUI.h"
#include "ui/screens/RankingsMenuUI.h"
#include "ui/screens/SettingsUI.h"
#include "ui/screens/StaffScreenUI.h"
#include "ui/screens/StartScreenUI.h"
#include "ui/screens/StoreUI.h"
#include "ui/shell/ScreenRegistry.h"
#include "ui/widgets/CashBoxUI.h"
#include "ui/widgets/MainMenuButtonUI.h"
#include "ui/widgets/TutorialIndicatorUI.h"

namespace ringcraft {

namespace {

// Every screen gets the navigation controller it opens and registers with; some the frame clock too.
template <typename S>
std::unique_ptr<UI> Plain(Game& game) {
    // Fits a class whose constructor takes the navigation controller alone. One that needs more
    // has its own lambda in the table, or one of the helpers below.
    return std::make_unique<S>(game.ui());
}
template <typename S>
std::unique_ptr<UI> Timed(Game& game) {
    // The scheduler is passed by reference, so it has to outlive the screen.
    return std::make_unique<S>(game.ui(), game.scheduler());
}
// Returns a factory, not a page. The kind is copied into the lambda because the parameter is gone
// by the time the game calls it. The past and the upcoming event are thus two objects of one
// class.
std::function<std::unique_ptr<UI>(Game&)> EventPage(EventInfoViewUI::Kind kind) {
    return
        [kind](Game& game) { return std::make_unique<EventInfoViewUI>(game.ui(), kind, game.scheduler()); };
}
// The staff lists and the boxer list are one class; the type captured here is what sets their rows
// apart.
std::function<std::unique_ptr<UI>(Game&)> PersonList(PersonType type) {
    return [type](Game& game) { return std::make_unique<BoxerListUI>(game.ui(), type); };
}
// The flag tells the boxer inventory (true) from the coach inventory (false), both built from one
// class.
std::function<std::unique_ptr<UI>(Game&)> Inventory(bool isBoxer) {
    return [isBoxer](Game& game) { return std::make_unique<BoxerInventoryUI>(game.ui(), isBoxer, false); };
}

// The openings that differ from the default (cash counter and menu button shown, remembered for back).
constexpr Opening kBare{.cash = false, .menuButton = MenuButton::Hidden};
// Only the named fields differ from Opening's defaults: the cash counter stays as the default has
// it and the menu button is hidden.
constexpr Opening kCashOnly{.menuButton = MenuButton::Hidden};
// Here the menu button's showing depends on the tutorial, while the cash counter keeps its
// default.
constexpr Opening kUnlessTutorial{.menuButton = MenuButton::UnlessTutorial};
// Marks the lists of people as screens that may not be opened during the tutorial.
constexpr Opening kPersonList{.refusedInTutorial = true};

}  // namespace

// Each row gives the id, the factory, then the hide rank and the opening where they differ from
// the defaults. The table is built at the first call and lives until the program ends, which
// FindScreen's pointers and HideOrder's views rely on. Calling it creates no screen; that happens
// when a row's factory is run. PackRevealUI has no row because PackListUI holds it as a member and
// builds it along with itself.
const std::vector<ScreenDescription>& ScreenTable() {
    static const std::vector<ScreenDescription> table = {
        {"financeMenu", [](Game& g) { return std::make_unique<FinanceMenuUI>(g.ui(), g.bank()); }, 260},
        {"bank",
         [](Game& game) {
             // get() hands over a plain pointer, so the share object still belongs to the platform
             // and must outlive the bank screen.
             return std::make_unique<BankScreenUI>(game.ui(), game.cloud(), game.platform().share.get());
         },
         240, kCashOnly},
        {"settings",
         [](Game& game) { return std::make_unique<SettingsUI>(game.ui(), game.scheduler(), game.cloud()); },
         310, kBare},
        {"houseAd", Timed<HouseAdUI>},
        {"loader", Timed<LoadNextScene>},
        {"startScreen",
         Timed<StartScreenUI>,
         20,
         {.cash = false, .menuButton = MenuButton::Hidden, .remembered = false}},
        {"tutorialHand", Plain<TutorialIndicatorUI>},
        {"coachView", Plain<CoachViewUI>, 50},
        {"physioView", Plain<PhysioViewUI>, 70},
        {"matchMakerView", Plain<MatchMakerViewUI>, 90},
        {"prManagerView", Plain<PrManagerViewUI>, 120},
        {"coachInfo", Plain<CoachInfoViewUI>, 160, kBare},
        {"boxerView", Plain<BoxerViewUI>, 30},
        {"boxerInventory", Inventory(true), 350},
        {"coachInventory", Inventory(false), 360},
        {"fightHistory", Plain<FightHistoryUI>, 270, kBare},
        {"pastFight", [](Game& game) { return std::make_unique<PastFightUI>(game.ui(), game.fightCards()); },
         275, kBare},
        {"boxerInfo",
         [](Game& game) {
             // Read from the scene settings when the screen is built, so a change made to them
             // afterwards does not reach this screen.
             const float statMaximum = static_cast<float>(game.scene().TotalSkillAmount.boxerStat);
             return std::make_unique<BoxerInfoViewUI>(
                 game.ui(), game.scheduler(),
                 BoxerInfoViewUI::Parts{statMaximum, game.history(), game.allowance()});
         },
         150, kCashOnly},
        {"boxerLevel", Plain<BoxerLevelViewUI>, 330, kCashOnly},
        {"promoters", [](Game& game) { return std::make_unique<PromoterUI>(game.ui(), game.history()); }, 210,
         kCashOnly},
        {"boxers", PersonList(PersonType::BOXER), 40, kPersonList},
        {"coaches", PersonList(PersonType::COACH), 60, kPersonList},
        {"physios", PersonList(PersonType::PHYSIO), 80, kPersonList},
        {"matchMakers", PersonList(PersonType::MATCHMAKER), 100, kPersonList},
        {"prManagers", PersonList(PersonType::PRMANAGER), 110, kPersonList},
        {"staff",
         [](Game& game) {
             // Besides the frame clock this screen needs the cards, so Timed does not fit it.
             return std::make_unique<StaffScreenUI>(game.ui(), game.scheduler(), game.cards());
         },
         340, kUnlessTutorial},
        {"rankings", Plain<RankingsMenuUI>, 290},
        {"packList",
         [](Game& game) { return std::make_unique<PackListUI>(game.ui(), game.scheduler(), game.packs()); },
         320, kUnlessTutorial},
        {"objectives", [](Game& g) { return std::make_unique<ObjectivesUI>(g.ui(), g.objectives()); }, 300,
         kCashOnly},
        {"news", [](Game& game) { return std::make_unique<NewsUI>(game.ui(), game.history()); }, 305,
         kCashOnly},
        {"bookFightMenu",
         [](Game& g) { return std::make_unique<BookFightMenuUI>(g.ui(), g.bank(), g.scene().totalEvent); },
         220, kUnlessTutorial},
        {"mainEventNamePopup", Plain<MainEventNamePopupUI>},
        {"events",
         [](Game& game) {
             // This row ends after its factory, so its hide rank and its opening are
             // ScreenDescription's defaults.
             return std::make_unique<MainEventListUI>(game.ui(), game.scheduler(), game.bank(),
                                                      game.allowance());
         }},
        {"fightInfo",
         [](Game& game) { return std::make_unique<FightInfoViewUI>(game.ui(), game.allowance()); }, 170,
         kUnlessTutorial},
        {"eventHistory", Plain<MainEventHistoryUI>, 280},
        {"pastEvent", EventPage(EventInfoViewUI::Kind::Past), 190},
        {"eventInfo", EventPage(EventInfoViewUI::Kind::Upcoming), 180, kUnlessTutorial},
        {"mainEventReview",
         [](Game& game) {
             // The review is put together from the bank and the objectives while the page is being
             // built, and handed over as a temporary.
             return std::make_unique<MainEventFullReviwInfoUI>(game.ui(),
                                                               EventReview(game.bank(), game.objectives()));
         },
         200, kBare},
        {"gymView", Plain<GymViewUI>, 10, {.remembered = false}},
        {"store", [](Game& g) { return std::make_unique<StoreUI>(g.ui(), g.bank()); }, 250},
        {"addEquipment",
         [](Game& game) { return std::make_unique<AddEquipmentUI>(game.ui(), game.objectives()); },
         230,
         {.overlay = true}},
        {"cashBox", Plain<NavigationCashBoxUI>, 140},
        {"mainMenuButton", Plain<MainMenuButtonUI>, 370},
        // The main menu's own opening is GoToMainMenu.
        {"mainMenu",
         [](Game& g) { return std::make_unique<MainMenuUI>(g.ui(), &g.scheduler(), g.history()); }, 380},
        {"fightSequence",
         [](Game& g) { return std::make_unique<FightSequenceUI>(g.ui(), g.scheduler(), g.bank()); },
         130,
         {.cash = false, .menuButton = MenuButton::Hidden, .remembered = false}},
    };
    // Row order and hide order are separate: gymView stands near the end of the table, yet its
    // rank of 10 is the lowest. The gaps between ranks leave room for additions, as pastFight with
    // 275 sits between fightHistory (270) and eventHistory (280).
    return table;
}

// Goes through the rows until an id matches exactly, upper and lower case included. The pointer
// leads into the static table, so the caller must not delete it.
const ScreenDescription* FindScreen(std::string_view id) {
    for (const ScreenDescription& d : ScreenTable())
        if (d.id == id) return &d;
    // An unknown id gives null, so a caller that cannot be sure of the id has to check.
    return nullptr;
}

// Gives the ids of the screens with a hide rank above 0, lowest rank first: gymView (10),
// startScreen (20), boxerView (30) and so on to mainMenu (380).
const std::vector<std::string_view>& HideOrder() {
    // The lambda runs once, at the first call, and later calls return the finished list. Ranks are
    // therefore fixed from then on.
    static const std::vector<std::string_view> order = [] {
        // Pointers are sorted instead of rows, which leaves the build order of the table untouched
        // and copies no factories.
        std::vector<const ScreenDescription*> rows;
        for (const ScreenDescription& d : ScreenTable())
            if (d.hideRank > 0) rows.push_back(&d);
        // The sort has to be stable for screens of equal rank to keep their row order; std::sort
        // would not promise that.
        std::stable_sort(
            rows.begin(), rows.end(),
            [](const ScreenDescription* a, const ScreenDescription* b) { return a->hideRank < b->hideRank; });
        std::vector<std::string_view> ids;
        // The views copy no text; they stay valid because the table is constant and lives as long
        // as this list is used.
        for (const ScreenDescription* d : rows) ids.push_back(d->id);
        return ids;
    }();
    return order;
}

}  // namespace ringcraft
