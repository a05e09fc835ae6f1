// The boxer information view: opening, the three pages and everything they show.
#include "ui/screens/BoxerInfoViewUI.h"

#include <algorithm>
#include <cctype>

#include "core/Fight.h"
#include "core/Format.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/SceneSettings.h"
#include "history/CareerHistory.h"
#include "platform/Log.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/EnumText.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/Charts.h"
#include "ui/widgets/HelpTip.h"

namespace ringcraft {

namespace {

// The index here is shared: the constructor builds both bar lists in this order, Stats() returns
// its pairs in it and FindBar looks names up by it. "speed" is index 2, so pair 2 fills bar 2.
// Reorder one and the others must follow, or bars show another stat's figures.
constexpr const char* kStatNames[6] = {"chin", "power", "speed", "technique", "defence", "stamina"};

// The result is built in a separate string, so inserted text is not scanned again, and `to` may be
// longer than one character or contain `from` itself.
std::string Replaced(std::string s, char from, const std::string& to) {
    std::string out;
    for (char c : s) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower has undefined behaviour for negative
    // values, which a plain char can hold for non-ASCII text. The conversion goes byte by byte, so
    // a multi-byte letter is not converted as a whole.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Chin, power, speed, technique, defence, stamina: plain and with equipment.
std::array<std::pair<float, float>, 6> Stats(const Boxer& b) {
    // In each pair, first is the plain figure and second the one with equipment; the fill methods
    // pass them to SetValue in that order.
    return {{{b.Chin(), b.ChinWithEquipment()},
             {b.Power(), b.PowerWithEquipment()},
             {b.Speed(), b.SpeedWithEquipment()},
             {b.Technique(), b.TechniqueWithEquipment()},
             {b.Defense(), b.DefenseWithEquipment()},
             {b.Stamina(), b.StaminaWithEquipment()}}};
}

// {3} and {4} of the fight line: whole days, then the hours part, else the minutes part.
std::string DaysPart(TimeSpan left) {
    // Under a full day this is empty; otherwise it carries its own ", " so that HoursPart can
    // follow directly. A span of 26 hours gives one day here and two hours there.
    return left.Days() > 0 ? CountedText("time.days", left.Days()) + ", " : "";
}
std::string HoursPart(TimeSpan left) {
    // One unit is shown, the largest that is not zero: 2 hours 40 minutes reads as two hours, and
    // minutes appear once the hours are zero. The hours and minutes texts end in a space for
    // whatever follows in the line.
    if (left.Hours() > 0) return CountedText("injury.time.hours", left.Hours()) + " ";
    if (left.Minutes() > 0) return CountedText("injury.time.minutes", left.Minutes()) + " ";
    return LessThanAMinute();
}

}  // namespace

BoxerInfoViewUI::BoxerInfoViewUI(UIHandler& nav, Scheduler& scheduler, Parts parts)
    : UI(nav), scheduler_(scheduler), parts_(parts) {
    // The scene may not be up while the parts are built: the bars take their maximum when filled.
    const float maximum = 0.0f;
    for (const char* name : kStatNames) {
        statBars.push_back(
            std::make_unique<BoxerSkillBoxUI>(scheduler_, std::string("boxerInfo.stat.") + name, maximum));
        opponentBars.push_back(std::make_unique<BoxerSkillBoxUI>(
            scheduler_, std::string("boxerInfo.fight.stat.") + name, maximum));
    }
    for (int p = 0; p < 3; ++p) {
        // Captions count from 1 while pages count from 0: button 0 reads "1". The listener is
        // added after this assignment, since assigning a new Control replaces the whole object.
        pageButtons[static_cast<std::size_t>(p)] =
            Control("boxerInfo.page." + std::to_string(p), ControlKind::Button, std::to_string(p + 1));
        pageButtons[static_cast<std::size_t>(p)].AddListener([this, p] { SetPage(p); });
    }
    for (std::size_t k = 0; k < kEquipmentBoxes; ++k) {
        equipmentBoxes[k] = Control("boxerInfo.equip." + std::to_string(k), ControlKind::Button);
        equipmentBoxes[k].AddListener([this, k] { EquipmentBoxClicked(k); });
    }
    // Back leaves the boxer's page for wherever the player came from, whichever page is shown; the page
    // buttons and Next move between the pages.
    pageBack.AddListener([this] { LeaveView(); });
    // The clamp keeps Next from asking for a page beyond the equipment page.
    pageNext.AddListener([this] { SetPage(std::min(kEquipmentPage, currentPage + 1)); });
    statsTabButton.AddListener([this] { ShowStatsTab(); });
    infoTabButton.AddListener([this] { ShowInfoTab(); });
    addFightButton.AddListener([this] { AddFightButtonClicked(); });
    addEquipmentButton.AddListener([this] { SetPage(kEquipmentPage); });
    fireButton.AddListener([this] { FireBoxer(); });
    fightHistoryButton.AddListener([this] { FightHistoryClicked(); });
    eventHistoryButton.AddListener([this] { EventHistoryClicked(); });
    fightMenuMarker.visible = false;
    tutorialPointer.visible = false;
    infoMarker.visible = false;
    Nav().RegisterScreen(this);
}

BoxerInfoViewUI::~BoxerInfoViewUI() {}

// The list depends on the current page, tab and fightMenu, so it has to be fetched again after any
// of them changes. The pointers lead into members, the card and infoTexts; those to the card end
// when it is reset, and those to the info texts when FillInfoTab rebuilds them.
std::vector<Control*> BoxerInfoViewUI::Controls() {
    std::vector<Control*> out{&nameLine, &followersText, &styleLine, &pageBack, &pageNext};
    for (Control& b : pageButtons) out.push_back(&b);
    out.push_back(&fightMenuMarker);
    out.push_back(&tutorialPointer);
    auto equipment = [&] {
        out.push_back(&addEquipmentButton);
        for (Control& box : equipmentBoxes) out.push_back(&box);
    };
    if (currentPage == kCardPage) {
        // Hide() resets the card without changing currentPage, so the card page can be current
        // with no card.
        if (card)
            for (Control* c : card->Controls()) out.push_back(c);
        out.push_back(&cardLevelHelp);
        out.push_back(&cardStatsHelp);
        out.push_back(&infoMarker);
    } else if (currentPage == kMainPage) {
        out.push_back(&statsTabButton);
        out.push_back(&infoTabButton);
        out.push_back(&payTitle);
        out.push_back(&payText);
        if (statsTabShown) {
            for (auto& bar : statBars) out.push_back(&bar->control());
        } else {
            for (Control& t : infoTexts) out.push_back(&t);
        }
        out.push_back(&rankLine);
        out.push_back(&chart);
        // FillFightArea decides this value. Fight, injury and the add-fight button exclude one
        // another, and None, set before the area is filled, adds nothing.
        switch (fightMenu) {
            case FightMenu::Fight:
                out.push_back(&fightText);
                out.push_back(&opponentPicture);
                for (auto& bar : opponentBars) out.push_back(&bar->control());
                break;
            case FightMenu::Injury:
                out.push_back(&injuryText);
                break;
            case FightMenu::NoFight:
                out.push_back(&addFightButton);
                break;
            case FightMenu::None:
                break;
        }
        equipment();
        out.push_back(&fireButton);
        out.push_back(&fightHistoryButton);
        out.push_back(&eventHistoryButton);
    } else {
        equipment();
    }
    return out;
}

// Nothing opens here: the request is kept until the next Show() without arguments. `check` picks
// the first page, true for the main page and false for the card.
void BoxerInfoViewUI::SetPersonId(int id, bool check) {
    pendingOpen_ = true;
    pendingId_ = id;
    pendingCheck_ = check;
}

void BoxerInfoViewUI::Show() {
    if (pendingOpen_) {
        // Cleared first, so the request is used once; a later plain Show() then redisplays the
        // boxer already held instead of reopening this ID.
        pendingOpen_ = false;
        // The opening was just entered in the history by the navigation controller: it becomes the view's
        // own.
        if (UIHandler& ui = Nav(); !ui.BackActions.empty())
            ui.BackActions.back() = BackStep{this, pendingId_, kCardPage, false};
        Show(pendingId_, pendingCheck_);
        return;
    }
    UI::Show();
    UIHandler& ui = Nav();
    if (ui.Screen("mainMenuButton")) {
        if (TutorialRunning())
            ui.Screen("mainMenuButton")->Hide();
        else
            ui.Screen("mainMenuButton")->Show();
    }
    // With no new request, the boxer already held is shown again, starting at the card page.
    if (hasBoxer) SetupPage(false);
}

void BoxerInfoViewUI::Show(std::int32_t boxerID, bool check) {
    UIHandler& ui = Nav();
    const bool tutorial = TutorialRunning();
    const Boxer* boxer = GameData::Instance()->GetBoxer(boxerID, true);
    // An unknown ID is logged and leaves before UI::Show(), so the view keeps the boxer it had and
    // its shown state is not touched.
    if (!boxer) {
        Log::ErrorF("Boxer info view: no boxer {}", boxerID);
        return;
    }
    UI::Show();
    cardLevelHelp = HelpControl(Nav(), "boxerInfo.card.level", "help.cardlevel.title", "help.cardlevel");
    cardStatsHelp = CardFieldHelp(Nav(), "boxerInfo.card.total", "total");
    fightMenuMarker.visible = tutorial;
    if (ui.Screen("mainMenuButton")) {
        if (tutorial)
            ui.Screen("mainMenuButton")->Hide();
        else
            ui.Screen("mainMenuButton")->Show();
    }
    cardBackgroundScale = kCardBackgroundScale;
    pageBack.interactable = true;
    pageNext.interactable = true;
    // The view keeps its own copy rather than the pointer, and Reload() refreshes that copy by ID.
    // Changes made to the record elsewhere appear after the next reload.
    boxerToView = *boxer;
    // This must be set before SetupPage: Reload() and SetPage() both return at once while it is
    // false, and no page would be filled.
    hasBoxer = true;
    SetupPage(check);
    if (tutorial && UIHandler::_isMainEvent)
        ui.ShowDialog("dialog.tutorial19", [this] { Nav().HideDialog(); });
}

// The card is dropped and the bars are hidden, but boxerToView and hasBoxer stay, which lets a
// plain Show() rebuild the page.
void BoxerInfoViewUI::Hide() {
    UI::Hide();
    card.reset();
    for (auto& bar : statBars) bar->Hide();
    for (auto& bar : opponentBars) bar->Hide();
}

// False means that no boxer has been opened yet. If the record can no longer be found, the last
// copy stays on display and the result is still true.
bool BoxerInfoViewUI::Reload() {
    if (!hasBoxer) return false;
    if (const Boxer* fresh = GameData::Instance()->GetBoxer(boxerToView.ID, true)) boxerToView = *fresh;
    return true;
}

void BoxerInfoViewUI::SetupPage(bool check) {
    Reload();
    card.reset();
    // The reset has to come before SetPage: on the main page SetPage runs FillFightArea, which
    // sets the real state, and a later reset would wipe it.
    fightMenu = FightMenu::None;
    statsTabShown = true;
    statsTabButton.interactable = false;
    infoTabButton.interactable = true;
    SetPage(check ? kMainPage : kCardPage);
    FillHeader();
    FillPayBox();
    FillInfoTab();
    FillEquipmentBoxes();
}

// Every page change goes through here, and the order matters: the copy is refreshed first, the
// fitting is cleaned up while currentPage still names the old page, and then the new page is
// filled.
void BoxerInfoViewUI::SetPage(int page) {
    if (!hasBoxer) return;
    Reload();
    if (currentPage == kEquipmentPage && page != kEquipmentPage) HideFitting();
    // The fitting's marker has to go before SetOwnBackStep runs below. With the marker still on
    // top, that method would not recognise the view's own step beneath it and would append a
    // second one.
    if (currentPage == kEquipmentPage && page != kEquipmentPage) DropFittingStep();
    currentPage = page;
    UIHandler& ui = Nav();
    for (std::size_t p = 0; p < pageButtons.size(); ++p)
        pageButtons[p].interactable = static_cast<int>(p) != page;
    if (page == kCardPage) {
        // The card is built anew from the fresh copy on each visit. This branch returns without
        // touching the back history.
        card = std::make_unique<BoxerInfoCard>();
        card->SetCardDetails(boxerToView, Nav().cardColors);
        infoMarker.visible = TutorialRunning();
        return;
    }
    card.reset();
    if (page == kMainPage) {
        HideFitting();
        // Entering the main page selects the stats tab, so a caller that wants the information tab
        // must switch after this, as ReopenAtMainPage does.
        ShowStatsTab();
        SetOwnBackStep({this, boxerToView.ID, kMainPage, false});
        if (ui.Screen("boxerLevel")) ui.Screen("boxerLevel")->Hide();
        FillFightArea();
        FillEquipmentBoxes();
        return;
    }
    FillEquipmentBoxes();
    ui.OpenAddEquipmentMenu(boxerToView);
    // Going back replays the step below this page's own: make that the main page even when the equipment
    // page was reached straight from the card, so a fitting always comes back to the main page.
    SetOwnBackStep({this, boxerToView.ID, kMainPage, false});
    // The marker goes on top of the main-page step just recorded. DropFittingStep later finds it
    // by its type and removes it when the player leaves the fitting by another way.
    ui.BackActions.push_back(FittingStep{});
}

void BoxerInfoViewUI::ShowStatsTab() {
    statsTabShown = true;
    statsTabButton.interactable = false;
    infoTabButton.interactable = true;
    FillStatBars();
}

void BoxerInfoViewUI::ShowInfoTab() {
    statsTabShown = false;
    statsTabButton.interactable = true;
    infoTabButton.interactable = false;
    // The bars are hidden explicitly, since leaving them out of Controls() does not call their
    // Hide(). ShowStatsTab fills them again.
    for (auto& bar : statBars) bar->Hide();
    FillInfoTab();
}

// A card step goes through the navigation controller like a fresh opening. A step for any other
// page reopens the main page, with the information tab if infoTab is set.
void BoxerInfoViewUI::BackStep::operator()() const {
    if (page == kCardPage) {
        view->Nav().OpenBoxerInfoView(boxerID);
        return;
    }
    view->ReopenAtMainPage(boxerID, infoTab);
}

void BoxerInfoViewUI::SetOwnBackStep(BackStep step) {
    UIHandler& ui = Nav();
    auto& history = ui.BackActions;
    // std::function::target gives a pointer only when the stored callable is exactly a BackStep,
    // so steps of other types are kept and a new one is added above them. Replacing the view's own
    // top step keeps page changes from piling up entries: card then main leaves one step, not two.
    if (!history.empty() && history.back().target<BackStep>())
        history.back() = step;
    else
        history.push_back(step);
}

void BoxerInfoViewUI::DropFittingStep() {
    UIHandler& ui = Nav();
    // Does nothing unless the marker is on top, so it can be called whether or not the fitting was
    // open.
    if (!ui.BackActions.empty() && ui.BackActions.back().target<FittingStep>()) ui.BackActions.pop_back();
}

// The fitting and its marker are removed before GoBack(), so that Back acts on the view's own step
// and not on the marker, whichever page was showing.
void BoxerInfoViewUI::LeaveView() {
    UIHandler& ui = Nav();
    HideFitting();
    DropFittingStep();
    ui.GoBack();
    // Nothing below the view to go back to (or a replay that opened nothing): the main menu.
    if (IsShown()) ui.GoToMainMenu();
}

void BoxerInfoViewUI::ReopenAtMainPage(std::int32_t boxerID, bool infoTab) {
    // Whatever was opened from the page (tier screen, histories, the fitting) goes first.
    UIHandler& ui = Nav();
    // The order is needed: HideEverything comes first, or it would hide what is shown next. The
    // information tab is chosen last because Show() ends with the stats tab selected.
    ui.HideEverything();
    if (ui.Screen("cashBox")) ui.Screen("cashBox")->Show();
    Show(boxerID, true);
    if (infoTab) ShowInfoTab();
}

void BoxerInfoViewUI::HideFitting() {
    UIHandler& ui = Nav();
    // The screen is looked up at each call and may be missing or already hidden; in both cases
    // nothing happens.
    if (ui.Screen("addEquipment") && ui.Screen("addEquipment")->IsShown()) ui.Screen("addEquipment")->Hide();
}

// ---- texts ----

void BoxerInfoViewUI::FillHeader() {
    const Boxer& b = boxerToView;
    nameLine.text = FullName(b.FirstName, b.NickName, b.LastName);
    followersText.text = NumberText(b.followers);
    styleLine.text = Replaced(EnumText(b.Style), '_', "\n");
    pageBack.text = Text("button.back");
    pageNext.text = Text("button.next");
    fireButton.text = Text("button.fire");
    fightHistoryButton.text = Text("button.fighthistory");
    eventHistoryButton.text = Text("button.eventhistory");
    statsTabButton.text = Text("text.stats");
    infoTabButton.text = Text("text.info");
    addFightButton.text = Text("button.addfight");
    addEquipmentButton.text = Text("button.addequipment");
}

void BoxerInfoViewUI::FillPayBox() {
    const Boxer& b = boxerToView;
    payTitle.text = FormatComposite(Text("boxerInfo.perfight"), {NumberText(b.CurrentPay)});
    payText.text = FormatComposite(Text("boxerInfo.record"), {b.Fights, b.Wins, b.KOs, b.Losts, b.Record()});
}

void BoxerInfoViewUI::FillInfoTab() {
    const Boxer& b = boxerToView;
    // The list is rebuilt from scratch, which invalidates pointers handed out earlier by
    // InfoText() or Controls().
    infoTexts.clear();
    auto add = [this](const char* field, std::string text) {
        infoTexts.emplace_back(std::string("boxerInfo.info.") + field, ControlKind::Text, std::move(text));
    };
    auto line = [](const char* key, const std::string& value) { return Text(key) + "- " + value; };
    add("age", line("text.age", std::to_string(b.age)));
    add("reach", line("text.reach", std::to_string(b.reach)));
    add("height", line("text.height", std::to_string(b.height)) + Text("unit.cm"));
    add("bio", line("text.bio", Replaced(EnumText(b.Bio), '_', " ")));
    add("personality", line("text.personality", Replaced(EnumText(b.Personality), '_', " ")));
    add("ambition", line("text.ambition", Replaced(EnumText(b.Ambitions), '_', " ")));
    add("weight", line("text.weight", EnumText(b.Weight)));
    add("stance", line("text.stance", EnumText(b.stance)));
    std::string record = Upper(Text("text.record"));
    // The label's own colon is removed because this tab separates with "- ": a label "Record:"
    // becomes "RECORD- " followed by the figures.
    std::erase(record, ':');
    add("record", record + "- " + b.Record());
    // The form is written in English letters (W and L); each reads as the language's own letter.
    std::string form;
    // A form of "WLW" becomes win, loss, win in the language's letters; a character other than W
    // or L is kept as it is.
    for (char c : b.form)
        form += c == 'W' ? Text("form.win") : c == 'L' ? Text("form.loss") : std::string(1, c);
    add("last5", line("text.last5fights", form));
    add("style", line("text.style", Replaced(EnumText(b.Style), '_', "-")));
}

// Takes the bare field name, such as "age", and returns null when there is no such text, which
// includes the time before the first fill.
const Control* BoxerInfoViewUI::InfoText(const std::string& field) const {
    const std::string id = "boxerInfo.info." + field;
    for (const Control& t : infoTexts)
        if (t.id == id) return &t;
    return nullptr;
}

namespace {
BoxerSkillBoxUI* FindBar(std::vector<std::unique_ptr<BoxerSkillBoxUI>>& bars, const std::string& name) {
    // Relies on the list holding six bars in kStatNames order, as the constructor builds it. An
    // unknown name gives null.
    for (std::size_t i = 0; i < 6; ++i)
        if (name == kStatNames[i]) return bars[i].get();
    return nullptr;
}
}  // namespace

BoxerSkillBoxUI* BoxerInfoViewUI::StatBar(const std::string& name) { return FindBar(statBars, name); }
BoxerSkillBoxUI* BoxerInfoViewUI::OpponentBar(const std::string& name) { return FindBar(opponentBars, name); }

void BoxerInfoViewUI::FillStatBars() {
    const auto stats = Stats(boxerToView);
    // Read at every fill, because the bars were constructed with a maximum of 0 and need the real
    // one before SetValue.
    const float maximum = parts_.statMaximum;
    for (std::size_t i = 0; i < stats.size(); ++i) {
        statBars[i]->TotalSkillAmount = maximum;
        statBars[i]->SetValue(stats[i].first, stats[i].second, -1.0f);
    }
}

void BoxerInfoViewUI::FillEquipmentBoxes() {
    const std::vector<std::int32_t>& worn = boxerToView.Equipments;
    // Counts worn IDs, including any that GameData does not know, so the button disappears when
    // every box is taken.
    addEquipmentButton.visible = worn.size() < kEquipmentBoxes;
    GameData* db = GameData::Instance();
    for (std::size_t k = 0; k < kEquipmentBoxes; ++k) {
        Control& box = equipmentBoxes[k];
        // The index is checked before worn[k] is read. An ID without an equipment record is
        // displayed like an empty slot.
        const Equipment* item = k < worn.size() ? db->GetEquipment(worn[k]) : nullptr;
        if (item) {
            box.text = EquipmentName(item->ID, item->Name);
            box.value = Json{{"picture", item->InventoryPicture.id}};
        } else {
            box.text = Text("text.emptyslot");
            box.value = Json{{"empty", true}};
        }
    }
}

void BoxerInfoViewUI::FillFightArea() {
    const Boxer& b = boxerToView;
    const std::int32_t rank = RankHandler::GetRankFromBoxer(b);
    const std::int32_t ranks = RankHandler::AmountOfRanksInDivision(b.Weight, b.LevelOfBoxer);
    // A rank beyond the size of the division means unranked: with 15 ranks, 15 is shown as a
    // number and 16 as the unranked text.
    const std::string rankText = rank > ranks ? Text("text.unranked") : std::to_string(rank);
    rankLine.text = FormatComposite(
        "{0} - {1} - {2}", {Text("text.rank"), Text("text." + Lower(ToString(b.LevelOfBoxer))), rankText});
    chart.value = BoxerChart(parts_.history, b.ID);
    // Hidden before the fight is looked up, so bars from an earlier opponent do not remain when
    // there is no fight or the opponent's record is missing.
    for (auto& bar : opponentBars) bar->Hide();
    Fight* fight = GameHandler::Instance()->GetFight(b.ID);
    // A booked fight is tested before an injury, so an injured boxer with a fight shows the fight.
    // The add-fight button appears when neither applies.
    if (fight) {
        fightMenu = FightMenu::Fight;
        // The opponent is whichever side is not this boxer: in a fight between 4 and 9, viewing 9
        // gives 4.
        const std::int32_t otherId = fight->BoxerOneID == b.ID ? fight->BoxerTwoID : fight->BoxerOneID;
        const Boxer* other = GameData::Instance()->GetBoxer(otherId, true);

        // Duration() drops the sign, so a fight time that has just passed does not produce
        // negative counts in the text.
        const TimeSpan left = (fight->TimeToHappen() - DateTime::Now()).Duration();
        fightText.text = FormatComposite(Text("boxerInfo.fight"),
                                         {b.NickName, other ? other->NickName : std::string(),
                                          NumberText(fight->Purse()), DaysPart(left), HoursPart(left)});
        // Without a record for the opponent, the picture and names are left empty and the fight
        // text is still shown.
        opponentPicture.value = other ? other->ProfilePicture().id : std::string();
        opponentPicture.text = other ? other->NickName : std::string();
        if (other) {
            const auto stats = Stats(*other);
            const float maximum = parts_.statMaximum;
            for (std::size_t i = 0; i < stats.size(); ++i) {
                opponentBars[i]->TotalSkillAmount = maximum;
                opponentBars[i]->SetValue(stats[i].first, stats[i].second, -1.0f);
            }
        }
        return;
    }
    if (b.IsInjured()) {
        fightMenu = FightMenu::Injury;
        injuryText.text = InjuryLine(b);
        return;
    }
    fightMenu = FightMenu::NoFight;
}

// The injury key is translated first and then placed in the localised line together with the
// nickname and the time left.
std::string BoxerInfoViewUI::InjuryLine(const Boxer& b) {
    const TimeSpan left = (b.LastInjuryTime() - DateTime::Now()).Duration();
    return FormatComposite(Text("var.injuredmenu"),
                           {b.NickName, Text(InjuryKey(b.CurInjury)), InjuryTimeText(left)});
}

// Joins the same two parts that the fight line receives separately as {3} and {4}.
std::string BoxerInfoViewUI::FightTimeText(TimeSpan left) { return DaysPart(left) + HoursPart(left); }

// Unlike HoursPart, this counts the hours of the whole span: 30 hours reads as 30, where the
// Hours() component would be 6 beside one day.
std::string BoxerInfoViewUI::InjuryTimeText(TimeSpan left) {
    // Whole hours of the span: an injury never reaches a day, but a long one must not wrap.
    const long long hours = left.Ticks() / kTicksPerHour;
    // It sits inside the localised injury line, so its words come from the language too (English when there
    // is no table).
    if (hours > 0) return CountedText("injury.time.hours", hours) + " ";
    if (left.Minutes() > 0) return CountedText("injury.time.minutes", left.Minutes()) + " ";
    return LessThanAMinute();
}

const char* BoxerInfoViewUI::InjuryKey(Injury injury) {
    switch (injury) {
        case Injury::BrokenLeg:
            return "text.brokenleg";
        case Injury::BrokenHand:
            return "text.brokenhand";
        case Injury::MuscleTear:
            return "text.muscletear";
    }
    // Reached by a value outside the listed injuries, which then reads as a muscle tear. A new
    // enumerator needs its own case above, or it gets this text too.
    return "text.muscletear";
}

}  // namespace ringcraft
