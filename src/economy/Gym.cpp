// The gym upgrade: fights first, then cash, then a question; yes charges the bank and raises the level.
#include "economy/Gym.h"

#include "core/Format.h"
#include "core/GameHandler.h"
#include "core/SceneSettings.h"
#include "economy/BankHandler.h"
#include "platform/Log.h"
#include "shell/LanguageHandler.h"
#include "shell/Shell.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

namespace {

GymRoomHandler*& TheInstance() {
    static GymRoomHandler* instance = nullptr;
    return instance;
}

void CloseDialog() { Shell::Current().HideDialog(); }

void ShowMessage(const std::string& text) { Shell::Current().ShowDialogNoKey(text, CloseDialog); }

}  // namespace

GymRoomHandler::GymRoomHandler(const SceneSettings& scene, GameHandler& game, LanguageHandler& language,
                               SoundHandler& sound, BankHandler& bank)
    : gymCosts(scene.gymCosts),
      fightReq(scene.fightReq),
      game_(game),
      language_(language),
      sound_(sound),
      bank_(bank) {
    if (!TheInstance()) TheInstance() = this;
}

GymRoomHandler::~GymRoomHandler() {
    if (TheInstance() == this) TheInstance() = nullptr;
}

GymRoomHandler* GymRoomHandler::Instance() {
    if (!TheInstance()) Log::Fatal("The gym was asked for before the Game built it");
    return TheInstance();
}

const std::array<GymRoomInfo, 10>& GymRoomHandler::Rooms() {
    static constexpr std::array<GymRoomInfo, 10> kRooms{{
        {GymRoom::Ring, "ring", 1},
        {GymRoom::HeavyBags, "heavyBags", 2},
        {GymRoom::SpeedBags, "speedBags", 3},
        {GymRoom::Weights, "weights", 4},
        {GymRoom::Lockers, "lockers", 5},
        {GymRoom::Physio, "physio", 6},
        {GymRoom::Sparring, "sparring", 7},
        {GymRoom::Video, "video", 8},
        {GymRoom::Recovery, "recovery", 9},
        {GymRoom::HallOfFame, "hallOfFame", 10},
    }};
    return kRooms;
}

bool GymRoomHandler::RoomLit(GymRoom room, std::int32_t gymLevel) {
    for (const GymRoomInfo& r : Rooms())
        if (r.room == room) return gymLevel >= r.level;
    return false;
}

int GymRoomHandler::LitRoomCount(std::int32_t gymLevel) {
    int n = 0;
    for (const GymRoomInfo& r : Rooms()) n += gymLevel >= r.level ? 1 : 0;
    return n;
}

void GymRoomHandler::SetLevelShown(std::function<void(std::int32_t)> show) {
    showGymLevel_ = std::move(show);
}

void GymRoomHandler::SetUpgradeButton(std::function<void()> hide) {
    hideUpgradeButton_ = std::move(hide);
    RefreshUpgradeButton();
}

void GymRoomHandler::RefreshUpgradeButton() {
    if (hideUpgradeButton_ && game_.PlayerData().GymLevel() >= kTopLevel) hideUpgradeButton_();
}

std::string GymRoomHandler::MissingFightsMessage(std::int32_t missing, const LanguageHandler& language) {
    // The number is always said: with one missing, the sentence would read "another  fight". The other
    // languages take the count as {2}, in the plural form their rule picks.
    const std::string number = std::to_string(missing);
    const std::string plural = missing > 1 ? "s" : "";
    return FormatComposite(language.GetPluralText("gym.missingfights", missing),
                           {number, plural, NumberText(missing)});
}

void GymRoomHandler::UpgradeGym() {
    const std::int32_t level = game_.PlayerData().GymLevel();
    if (level >= kTopLevel) return;
    // A level outside the tables (a damaged save, short tables) has no price to ask.
    if (level < 1 || static_cast<std::size_t>(level) > gymCosts.size() ||
        static_cast<std::size_t>(level) > fightReq.size()) {
        Log::ErrorF("Gym level {} has no entry in the upgrade tables ({} prices, {} fight needs)", level,
                    gymCosts.size(), fightReq.size());
        return;
    }
    const std::int64_t past = static_cast<std::int64_t>(game_.PlayerData().PastFights().size());
    const std::int64_t missing = static_cast<std::int64_t>(fightReq[level - 1]) - past;
    if (missing > 0) {
        ShowMessage(MissingFightsMessage(static_cast<std::int32_t>(missing), language_));
        return;
    }
    const std::int32_t price = gymCosts[level - 1];
    if (!bank_.CanAfford(price)) {
        ShowMessage(language_.GetText("gym.cannotafford"));
        return;
    }
    Shell::Current().ShowQuestionDialogNoKey(
        FormatComposite(language_.GetText("gym.upgradefor"), {NumberText(price)}),
        [this, level, price] { ConfirmUpgrade(level, price); }, CloseDialog);
}

void GymRoomHandler::ConfirmUpgrade(std::int32_t fromLevel, std::int32_t price) {
    // A question left over from an earlier press (two asked before either was answered) must not charge a
    // second time for the same level, nor charge what the player no longer has.
    if (game_.PlayerData().GymLevel() != fromLevel) {
        CloseDialog();
        return;
    }
    if (!bank_.CanAfford(price)) {
        CloseDialog();
        ShowMessage(language_.GetText("gym.cannotafford"));
        return;
    }
    sound_.PlayPurchaseSound();
    CloseDialog();
    bank_.Transaction(BankTransactionOutgoing::GymCosts, price);
    game_.PlayerData().SetGymLevel(fromLevel + 1);
    // The gym screen switches the new room on at once, under the dialog.
    if (showGymLevel_) showGymLevel_(fromLevel + 1);
    ShowMessage(language_.GetText("gym.upgraded"));
    if (fromLevel + 1 >= kTopLevel && hideUpgradeButton_) hideUpgradeButton_();
}

}  // namespace ringcraft
