// The card collection: the starting collection, unlocking, choosing current staff and saving across restarts.
#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/AllUnlockedCards.h"
#include "economy/UnloackCardList.h"
#include "persistence/SerializationHandler.h"
#include "support/TestGame.h"

namespace ringcraft {
namespace {

using testing::TestGame;

// Drives the card collection of a running game: cards are unlocked or chosen through
// UnloackCardList, the saved record is checked right after the change, and a restart has to bring
// the same state back. The record is kept twice, as a preference and as a file; SavedInPreference
// decodes the first to inspect a save, while the loading tests damage the second. A restart that
// is meant to read the save goes through RestartPastTutorial, which moves the tutorial step on
// first.
class CardCollectionTest : public TestGame {
  protected:
    UnloackCardList& cards() { return game().cards(); }
    PlayerData& player() { return game().gameHandler().PlayerData(); }
    std::string CardFile() { return SerializationHandler::CardDataLocation() + "CardData.json"; }
    // The saved record as the preference holds it.
    AllUnlockedCards SavedInPreference() {
        auto j = ParseJson(game().prefs().GetString(GameUtils::UnlockCard));
        AllUnlockedCards c;
        if (j) from_json(*j, c);
        return c;
    }
    void RestartPastTutorial() {
        game().prefs().SetInt("Tutorial_Step", 13);
        Restart();
    }
};

TEST_F(CardCollectionTest, ANewGameStartsWithTheFourAuthoredStaffUnlockedAndCurrent) {
    // Both routes must lead to the same object; with two collections, an unlock made through one
    // would be missing from the other.
    EXPECT_EQ(&GameHandler::Instance()->Cards(), &cards());
    ASSERT_EQ(cards().UnlockedCoachList().size(), 1u);
    ASSERT_EQ(cards().UnlockedPhysioList().size(), 1u);
    ASSERT_EQ(cards().UnlockedMatchMakerList().size(), 1u);
    ASSERT_EQ(cards().UnlockedPrmanagerList().size(), 1u);
    // The starting identifiers are 6 for the coach and 4 for the other three, and the same four
    // are both unlocked and current.
    EXPECT_EQ(cards().UnlockedCoachList()[0].ID, 6);
    EXPECT_EQ(cards().UnlockedPhysioList()[0].ID, 4);
    EXPECT_EQ(cards().UnlockedMatchMakerList()[0].ID, 4);
    EXPECT_EQ(cards().UnlockedPrmanagerList()[0].ID, 4);
    EXPECT_EQ(cards().CurrentSelectedCoach().ID, 6);
    EXPECT_EQ(cards().CurrentSelectedPhysio().ID, 4);
    EXPECT_EQ(cards().CurrentSelectedMatchMaker().ID, 4);
    EXPECT_EQ(cards().CurrentSelectedPRManager().ID, 4);
    // Whole records from the database, not bare identifiers.
    EXPECT_EQ(cards().CurrentSelectedCoach().FirstName, GameData::Instance()->GetCoach(6)->FirstName);
    EXPECT_TRUE(cards().UnlockedBoxerList().empty());
    EXPECT_TRUE(cards().UnlockedEquipmentList().empty());

    // Saved both as the preference and as the file, with the same text.
    ASSERT_TRUE(game().prefs().HasKey("AllUnlockCard"));
    auto file = game().files().ReadFile(CardFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, game().prefs().GetString("AllUnlockCard"));
    AllUnlockedCards saved = SavedInPreference();
    // The current staff are optional in the record, so this has to hold before the identifier is
    // read through it.
    ASSERT_TRUE(saved.currentSelectedCoach);
    EXPECT_EQ(saved.currentSelectedCoach->ID, 6);
    EXPECT_EQ(saved.unlockedPRManagerCardList.size(), 1u);
}

TEST_F(CardCollectionTest, UnlockingABoxerOrEquipmentJoinsThePlayersStock) {
    const Boxer boxer = GameData::Instance()->AllBoxers().at(3);
    cards().AddUnlockedBoxerCard(boxer);
    ASSERT_EQ(cards().UnlockedBoxerList().size(), 1u);
    // One call updates two places, the collection's list and the player's own boxers.
    EXPECT_TRUE(game().gameHandler().OwnsBoxer(boxer));

    // The same item twice keeps both entries and both identifiers.
    const Equipment item = GameData::Instance()->AllEquipment().at(2);
    cards().AddUnlockedEquipmentCard(item);
    cards().AddUnlockedEquipmentCard(item);
    EXPECT_EQ(cards().UnlockedEquipmentList().size(), 2u);
    // The player's stock holds identifiers, one per unlock, so a repeated item appears twice
    // instead of being merged.
    EXPECT_EQ(player().OwnedEquipment(), (std::vector<std::int32_t>{item.ID, item.ID}));

    const Coach coach = GameData::Instance()->AllCoaches().at(1);
    cards().AddUnlockedCoachCard(coach);
    EXPECT_EQ(cards().UnlockedCoachList().size(), 2u);
    // Unlocking does not make a member of staff current.
    EXPECT_EQ(cards().CurrentSelectedCoach().ID, 6);

    AllUnlockedCards saved = SavedInPreference();
    EXPECT_EQ(saved.unlockedBoxerCardList.size(), 1u);
    EXPECT_EQ(saved.unlockedEquipmentCardList.size(), 2u);
    EXPECT_EQ(saved.unlockedCoachCardList.size(), 2u);
}

TEST_F(CardCollectionTest, TheChosenStaffAreSavedAndSurviveARestart) {
    cards().SetInitialCoach(3);
    cards().SetInitialPhysio(1);
    // 0 is a valid identifier, the first in the database, and must not be treated as "nobody
    // chosen".
    cards().SetInitialMatchMaker(0);
    cards().SetInitialPRManager(2);
    EXPECT_EQ(cards().CurrentSelectedCoach().ID, 3);
    EXPECT_EQ(SavedInPreference().currentSelectedCoach->ID, 3);
    // The current coach need not be unlocked.
    EXPECT_EQ(cards().UnlockedCoachList().size(), 1u);
    cards().AddUnlockedBoxerCard(GameData::Instance()->AllBoxers().at(0));

    RestartPastTutorial();
    EXPECT_EQ(cards().CurrentSelectedCoach().ID, 3);
    EXPECT_EQ(cards().CurrentSelectedPhysio().ID, 1);
    EXPECT_EQ(cards().CurrentSelectedMatchMaker().ID, 0);
    EXPECT_EQ(cards().CurrentSelectedPRManager().ID, 2);
    // Choosing coach 3 did not unlock that card, and loading must not add it either: the one
    // unlocked coach is still the starting one.
    EXPECT_EQ(cards().UnlockedCoachList().size(), 1u);
    EXPECT_EQ(cards().UnlockedBoxerList().size(), 1u);
}

TEST_F(CardCollectionTest, AnIdentifierOutsideTheDatabaseChangesNothing) {
    const std::string before = game().prefs().GetString("AllUnlockCard");
    // Identifiers start at 0, so the count itself is the first one past the end. Together with -1
    // it tests both edges of the range.
    const auto count = static_cast<std::int32_t>(GameData::Instance()->AllCoaches().size());
    cards().SetInitialCoach(count);
    cards().SetInitialCoach(-1);
    cards().SetInitialPRManager(1000);
    EXPECT_EQ(cards().CurrentSelectedCoach().ID, 6);
    EXPECT_EQ(cards().CurrentSelectedPRManager().ID, 4);
    // The saved text is compared whole, so a refused choice may not alter any part of the record.
    EXPECT_EQ(game().prefs().GetString("AllUnlockCard"), before);
}

TEST_F(CardCollectionTest, AnUnusableSavedCollectionGivesTheStartingOne) {
    // A coach other than the starting one is saved first, so ending up with 6 shows that this
    // choice was not carried over.
    cards().SetInitialCoach(2);
    struct Case {
        const char* name;
        std::string content;  // empty: the file is removed
    };
    // The last case is valid JSON with a usable boxer list, but without current staff the whole
    // record is turned down, not filled in piece by piece.
    for (const Case& c : {Case{"missing file", ""}, Case{"not JSON", "{oops"},
                          Case{"no staff", R"({"unlockedBoxerCardList":[]})"}}) {
        SCOPED_TRACE(c.name);
        if (c.content.empty())
            game().files().RemoveAll(CardFile());
        else
            game().files().WriteFile(CardFile(), c.content);
        // This text is no record and would decode to one without staff, so the last check can pass
        // only if loading wrote the preference again.
        game().prefs().SetString("AllUnlockCard", "kept");
        RestartPastTutorial();
        EXPECT_EQ(cards().CurrentSelectedCoach().ID, 6);
        EXPECT_EQ(cards().UnlockedCoachList().size(), 1u);
        // And it is saved again at once.
        EXPECT_EQ(SavedInPreference().currentSelectedCoach->ID, 6);
    }
}

TEST_F(CardCollectionTest, ASavedRecordHoldsWholeCopiesInFieldOrder) {
    cards().AddUnlockedBoxerCard(GameData::Instance()->AllBoxers().at(5));
    Json j;
    to_json(j, cards().ToRecord());
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"unlockedBoxerCardList", "unlockedCoachCardList",
                                              "unlockedPhysioCardList", "unlockedMatchMakerCardList",
                                              "unlockedPRManagerCardList", "unlockedEquipmentCardList",
                                              "currentSelectedCoach", "currentSelectedPhysio",
                                              "currentSelectedMatchMaker", "currentSelectedPRManager"}));
    // A field beyond the identifier shows that the whole boxer is stored.
    EXPECT_TRUE(j["unlockedBoxerCardList"][0].contains("Wins"));
    EXPECT_TRUE(j["currentSelectedCoach"].contains("Knowledge"));

    // After a restart the collection's boxer is its own record, apart from the player's.
    RestartPastTutorial();
    ASSERT_EQ(cards().UnlockedBoxerList().size(), 1u);
    ASSERT_EQ(player().Boxers().size(), 1u);
    // The list is changed in place; if the two shared one boxer, the player's would now show 99
    // wins as well.
    cards().UnlockedBoxerList()[0].Wins = 99;
    EXPECT_NE(player().Boxers()[0].Wins, 99);
}

TEST(AllUnlockedCardsTest, ANewRecordHasNoStaffAndReadsBackAsWritten) {
    AllUnlockedCards fresh;
    EXPECT_FALSE(fresh.HasStaff());
    Json j;
    to_json(j, fresh);
    // Absent staff are written as null, so the key is still present in the file.
    EXPECT_TRUE(j["currentSelectedCoach"].is_null());

    AllUnlockedCards c;
    Coach coach;
    coach.ID = 9;
    coach.Knowledge = 0.4f;
    c.currentSelectedCoach = coach;
    // Default records are enough: HasStaff() looks for staff being present, not for particular
    // values in them.
    c.currentSelectedPhysio = Physio{};
    c.currentSelectedMatchMaker = MatchMaker{};
    c.currentSelectedPRManager = PRManager{};
    Equipment e;
    e.ID = 3;
    c.unlockedEquipmentCardList = {e, e};
    // j still holds the empty record from above, so writing must replace its nulls and empty
    // lists.
    to_json(j, c);
    AllUnlockedCards back;
    from_json(j, back);
    ASSERT_TRUE(back.HasStaff());
    EXPECT_EQ(back.currentSelectedCoach->ID, 9);
    // Compared without a tolerance: 0.4f is not exact in binary, but widening it to a double and
    // narrowing it again returns the same float.
    EXPECT_EQ(back.currentSelectedCoach->Knowledge, 0.4f);
    EXPECT_EQ(back.unlockedEquipmentCardList.size(), 2u);

    // A number where a list belongs throws instead of reading as an empty list, so a caller that
    // loads a file has to catch it.
    EXPECT_THROW(from_json(Json{{"unlockedCoachCardList", 5}}, back), std::exception);
}

}  // namespace
}  // namespace ringcraft
