// The pack shop and the card reveal screen.
#include "ui/screens/PackListUI.h"

#include <cmath>

#include "core/Format.h"
#include "economy/PackSystemManager.h"
#include "fight/FightHandler.h"
#include "persistence/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/BoxerCardScaleEffect.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft {

namespace {

// Counted from 0, so this is the pack with id 4, the one given the equipment help text in
// RefreshTexts.
constexpr int kEquipmentPosition = 3;

// For whole numbers this means the step has reached MaxTutorialStep: with a maximum of 10, step 9
// is still running and step 10 is complete. Without a stored step the fallback of 0 is compared.
bool TutorialComplete(Preferences& prefs) {
    return prefs.GetInt(PrefKeys::TutorialStep, 0) > PrefKeys::MaxTutorialStep - 1;
}

std::string PackName(int id) { return Text("pack.name." + std::to_string(id)); }

}  // namespace

// Reveal screen ----------------------------------------------------------------------------------------

PackRevealUI::PackRevealUI(UIHandler& nav, Scheduler& scheduler, PackSystemManager& packs)
    : UI(nav),
      cardButton("packs.next", ControlKind::Button),
      backButton("packs.reveal.back", ControlKind::Button),
      scheduler_(scheduler),
      packs_(packs) {
    // Control ids count from 1 while the array counts from 0, so the first screen is
    // "packs.opening.1".
    for (std::size_t i = 0; i < openingScreens.size(); ++i) {
        const std::string prefix = "packs.opening." + std::to_string(i + 1);
        openingScreens[i].stripe = Control(prefix + ".stripe", ControlKind::FillBar);
        openingScreens[i].roll = Control(prefix + ".roll", ControlKind::Image);
    }
    Relabel();
    cardButton.AddListener([this] { packs_.CardButtonClicked(); });
    backButton.AddListener([this] { packs_.CardUnlockBackButtonCLicked(); });
    // The pack system gets a plain pointer to this screen, which the destructor has to take back.
    packs_.revealScreen = this;
    Nav().RegisterScreen(this);
}

// Cleared only if it still points here, so that a reveal screen registered later is not
// disconnected when this one goes.
PackRevealUI::~PackRevealUI() {
    if (packs_.revealScreen == this) packs_.revealScreen = nullptr;
}

void PackRevealUI::Relabel() {
    cardButton.text = Text("button.nextcard");
    backButton.text = Text("button.back");
}

void PackRevealUI::Show() {
    Relabel();
    UI::Show();
}

// Stripe fill and roll position are copied into the controls at this moment, so a change to either
// field becomes visible at the next call. Openings not shown are left out entirely.
std::vector<Control*> PackRevealUI::Controls() {
    std::vector<Control*> out;
    for (auto& s : openingScreens) {
        if (!s.shown) continue;
        s.stripe.value = s.stripeFill;
        s.roll.value = s.rollPosition;
        out.push_back(&s.stripe);
        out.push_back(&s.roll);
    }
    for (auto& card : unlockedCardList)
        for (Control* c : card->Controls()) out.push_back(c);
    out.push_back(&cardButton);
    out.push_back(&backButton);
    return out;
}

// Leaves at most one opening shown and locks both buttons, which stay locked until RevealDone. A
// position outside the array matches nothing and so hides the openings.
void PackRevealUI::ShowOpening(int position) {
    Show();
    cardButton.interactable = false;
    backButton.interactable = false;
    for (int pos = 0; pos < static_cast<int>(openingScreens.size()); ++pos) {
        FakePackScreenUiSetUp& s = openingScreens[Slot(pos)];
        const bool show = pos == position;
        // Only the change from hidden to shown fills the stripe and notes where the roll rests.
        // Calling again for the same position therefore does not restart an opening in progress,
        // nor record a moved roll as its resting place.
        if (show && !s.shown) {
            s.stripeFill = 1.0f;
            s.rollRest = s.rollPosition;
        } else if (!show && s.shown) {
            s.rollPosition = s.rollRest;
        }
        s.shown = show;
    }
}

// Puts a shown roll back to its resting place. Hidden ones are skipped, as theirs was restored
// when they were hidden.
void PackRevealUI::HideOpenings() {
    for (auto& s : openingScreens) {
        if (s.shown) s.rollPosition = s.rollRest;
        s.shown = false;
    }
}

// Sets the start values for a new reveal. RevealCard raises the order before using it, so the
// first card gets order 7 and height 70.
void PackRevealUI::ResetCards() {
    orderInLayer = 6;
    yPosForCard = 70;
    ForgetCards();
}

// Each further card lies one order higher and kCardStep lower than the one before. The list size
// passed to the view is the card's position counted from 0, so it must be read before the card is
// added.
void PackRevealUI::RevealCard(const PackCard& card) {
    orderInLayer += 1;
    auto view =
        std::make_unique<BoxerCardScaleEffect>(Nav(), scheduler_, static_cast<int>(unlockedCardList.size()));
    view->orderInLayer = orderInLayer;
    view->targetY = static_cast<float>(yPosForCard);
    view->SetCardDetails(card);
    yPosForCard -= kCardStep;
    view->Show();
    unlockedCardList.push_back(std::move(view));
}

void PackRevealUI::RevealDone() {
    backButton.interactable = true;
    cardButton.interactable = true;
    const std::size_t n = unlockedCardList.size();
    yPosForCard = PackSystemManager::SetYPosition(n);
    // Points at the card before the last one, which the first NextCard brings to the front: with 5
    // cards that is index 3. With one card or none it is 0.
    index = n >= 2 ? static_cast<std::int32_t>(n) - 2 : 0;
}

// Brings the card at index to the base height with canvas order 10 and stacks the others above it
// in list order with order 9. With 5 cards and index 3, cards 0, 1, 2 and 4 land one to four steps
// above the base, and index moves on to 2.
void PackRevealUI::NextCard() {
    const std::int32_t n = static_cast<std::int32_t>(unlockedCardList.size());
    if (n == 0) return;
    // An index that no longer fits the list starts over at the last card, which keeps the access
    // below in range.
    if (index < 0 || index >= n) index = n - 1;
    const float base = static_cast<float>(PackSystemManager::SetYPosition(static_cast<std::size_t>(n)));
    BoxerCardScaleEffect& front = *unlockedCardList[static_cast<std::size_t>(index)];
    front.canvasOrder = 10;
    front.y = front.targetY = base;
    float height = base;
    for (std::int32_t i = 0; i < n; ++i) {
        if (i == index) continue;
        BoxerCardScaleEffect& card = *unlockedCardList[static_cast<std::size_t>(i)];
        height += static_cast<float>(kCardStep);
        card.y = card.targetY = height;
        card.canvasOrder = 9;
    }
    // Walks backwards and wraps, so after card 0 comes the last card again.
    index = index == 0 ? n - 1 : index - 1;
}

// Pack shop --------------------------------------------------------------------------------------------

PackListUI::PackListUI(UIHandler& nav, Scheduler& scheduler, PackSystemManager& packs)
    : UI(nav), reveal(nav, scheduler, packs), scheduler_(scheduler), packs_(packs) {
    for (int i = 0; i < PackSystemManager::kPackKinds; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::int32_t id = i + 1;
        allPackButtons[static_cast<std::size_t>(i)] = Control("packs.buy." + n, ControlKind::Button);
        // The id is captured by value because the listener runs long after this loop has ended.
        allPackButtons[static_cast<std::size_t>(i)].AddListener([this, id] { packs_.BuyPack(id); });
        PackImage& img = packImageList[static_cast<std::size_t>(i)];
        img.picture = Control("packs.pack." + n, ControlKind::Image);
        img.stripe = Control("packs.pack." + n + ".stripe", ControlKind::Image);
        img.price = Control("packs.pack." + n + ".price", ControlKind::Text);
        img.stock = Control("packs.pack." + n + ".stock", ControlKind::Text);
        img.scale = i == 0 ? middleElementScale : otherElementScale;
    }
    scroll = Control("packs.scroll", ControlKind::Slider);
    scroll.value = 0.0f;
    backButton = Control("packs.back", ControlKind::Button);
    backButton.AddListener([this] { Nav().GoToMainMenu(); });
    tutorialIndicator = Control("packs.indicator", ControlKind::Image);
    tutorialIndicator.visible = false;
    confirmText = Control("packs.confirm", ControlKind::Text);
    confirmOpen = Control("packs.open", ControlKind::Button);
    // The pack id is read when the button is pressed, not now, so it is the one last given to
    // PlaceConfirmation.
    confirmOpen.AddListener([this] { packs_.Confirmation(confirmPackId); });
    confirmCancel = Control("packs.cancel", ControlKind::Button);
    confirmCancel.AddListener([this] { RemoveConfirmation(); });
    RemoveConfirmation();
    packs_.packScreen = this;
    Nav().RegisterScreen(this);
}

PackListUI::~PackListUI() {
    // The frame step calls Tick on this object, so it must not outlive it; Hide has already
    // removed it if the screen was closed first.
    if (frameStep_) scheduler_.RemoveFrameStep(frameStep_);
    if (packs_.packScreen == this) packs_.packScreen = nullptr;
}

// Colour and scale are written into the picture values here, so what Tick changes shows at the
// next call. A help control without an id is left out.
std::vector<Control*> PackListUI::Controls() {
    std::vector<Control*> out;
    for (std::size_t i = 0; i < allPackButtons.size(); ++i) {
        PackImage& img = packImageList[i];
        img.picture.value = Json{{"material", img.grey ? "grey" : "colour"}, {"scale", img.scale}};
        img.stripe.value = Json{{"material", img.grey ? "grey" : "colour"}};
        out.push_back(&img.picture);
        out.push_back(&img.stripe);
        out.push_back(&img.price);
        out.push_back(&img.stock);
        if (!img.help.id.empty()) out.push_back(&img.help);
        out.push_back(&allPackButtons[i]);
    }
    out.push_back(&scroll);
    out.push_back(&tutorialIndicator);
    out.push_back(&backButton);
    out.push_back(&confirmText);
    out.push_back(&confirmOpen);
    out.push_back(&confirmCancel);
    return out;
}

void PackListUI::RefreshTexts() {
    // The help buttons keep their keys to look them up again when pressed.
    static constexpr std::array<const char*, PackSystemManager::kPackKinds> kNames = {
        "pack.name.1", "pack.name.2", "pack.name.3", "pack.name.4",
        "pack.name.5", "pack.name.6", "pack.name.7"};
    static constexpr std::array<const char*, PackSystemManager::kPackKinds> kHelps = {
        "help.pack.boxers", "help.pack.boxers", "help.pack.boxers", "help.pack.equipment",
        "help.pack.staff",  "help.pack.staff",  "help.pack.mystery"};
    for (int i = 0; i < PackSystemManager::kPackKinds; ++i) {
        const std::int32_t id = i + 1;
        const auto k = static_cast<std::size_t>(i);
        PackImage& img = packImageList[k];
        allPackButtons[k].text = PackName(id);
        img.help = HelpControl(Nav(), "packs.pack." + std::to_string(id), kNames[k], kHelps[k]);
        img.price.text = MoneyText(packs_.Price(id));
        img.stock.text = FormatComposite(Text("packs.stock"), {packs_.Stock(id)});
    }
    confirmOpen.text = Text("button.open");
    confirmCancel.text = Text("button.no");
    backButton.text = Text("button.back");
}

// During a fight nothing happens at all: the screen is not shown and no frame step starts.
void PackListUI::Show() {
    if (FightHandler::Instance()->CurrentlyFighting) return;
    UI::Show();
    RefreshTexts();
    const bool complete = TutorialComplete(Nav().prefs());
    // Until the tutorial is complete only the first pack can be bought.
    for (int i = 0; i < PackSystemManager::kPackKinds; ++i) SetPackUsable(i, complete || i == 0);
    // Runs after the loop, which sets each pack's usability and would overwrite anything set
    // through SetPackUsable before it.
    packs_.DetectEmptyPack();
    tutorialIndicator.visible = TutorialRunning();
    backButton.interactable = backUsable;
    if (equipmentFirst) GoToEquip();
    // An id of 0 means no step is running. The test keeps a second Show without a Hide from adding
    // another step, which would scale the packs twice per frame.
    if (!frameStep_) frameStep_ = scheduler_.AddFrameStep([this](double dt) { Tick(dt); });
}

void PackListUI::Hide() {
    UI::Hide();
    // Leaving the packs mid-reveal must not leave the cards over the next screen.
    reveal.Hide();
    // The equipment request lasts for one showing, so SetPackMode has to ask for it again before
    // the next. Whether the back button is usable is kept.
    equipmentFirst = false;
    RemoveConfirmation();
    if (frameStep_) scheduler_.RemoveFrameStep(frameStep_);
    frameStep_ = 0;
}

// The back button and the jump to the equipment pack wait for the next Show; only the return to
// the first pack takes effect at once.
void PackListUI::SetPackMode(bool equipmentPack, bool usable) {
    backUsable = usable;
    equipmentFirst = equipmentPack;
    if (!equipmentPack) scroll.value = 0.0f;
}

// Scroll runs from 0 at the first pack to 1 at the last, so position 3 of 7 packs is 3 / 6 = 0.5.
void PackListUI::GoToEquip() {
    equipmentFirst = true;
    scroll.value =
        static_cast<float>(kEquipmentPosition) / static_cast<float>(PackSystemManager::kPackKinds - 1);
}

// Name and price fall back to pack 7 for an id outside 1 to 6, so id 9 shows pack 7, while
// confirmPackId keeps the id as given.
void PackListUI::PlaceConfirmation(std::int32_t id) {
    confirmPackId = id;
    const std::int32_t shownId = id >= 1 && id <= 6 ? id : 7;
    confirmText.text = FormatComposite(Text("popup.buypack"), {PackName(shownId), packs_.Price(shownId)});
    confirmText.visible = confirmOpen.visible = confirmCancel.visible = true;
}

void PackListUI::RemoveConfirmation() {
    confirmText.visible = confirmOpen.visible = confirmCancel.visible = false;
}

// Button and picture change together, so a grey pack is one that cannot be pressed. A position out
// of range is ignored.
void PackListUI::SetPackUsable(int position, bool usable) {
    if (position < 0 || position >= PackSystemManager::kPackKinds) return;
    allPackButtons[static_cast<std::size_t>(position)].interactable = usable;
    packImageList[static_cast<std::size_t>(position)].grey = !usable;
}

// Offset of a pack from the scrolled-to point: at scroll 0.5 position 3 lies at 0 and position 4
// one spacing further. A scroll value that is not a number counts as 0.
float PackListUI::PackX(int position) const {
    const float s = scroll.value.is_number() ? scroll.value.get<float>() : 0.0f;
    return static_cast<float>(position) * kPackSpacing -
           s * static_cast<float>(PackSystemManager::kPackKinds - 1) * kPackSpacing;
}

// The strict comparison keeps the lower position when two packs are equally far from the centre.
int PackListUI::NearestToCenter() const {
    int best = 0;
    for (int i = 1; i < PackSystemManager::kPackKinds; ++i)
        if (std::fabs(PackX(i) - _center) < std::fabs(PackX(best) - _center)) best = i;
    return best;
}

// Grows the pack nearest the centre and shrinks the rest. The step is kScaleStep moved slightly
// towards the current scale: a frame of 0.02 seconds gives t = 0.01, one hundredth of the way.
// Limits are tested before the change, so a scale can end up to one step past its limit and then
// stays there while the nearest pack is the same.
void PackListUI::Tick(double dt) {
    const float t = 0.5f * static_cast<float>(dt);
    const int nearest = NearestToCenter();
    for (int i = 0; i < PackSystemManager::kPackKinds; ++i) {
        float& s = packImageList[static_cast<std::size_t>(i)].scale;
        const float step = kScaleStep + (s - kScaleStep) * t;
        if (i == nearest) {
            if (s <= middleElementScale) s += step;
        } else if (s >= otherElementScale) {
            s -= step;
        }
    }
}

}  // namespace ringcraft
