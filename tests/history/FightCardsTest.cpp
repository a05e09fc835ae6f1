// The past fights' cards: kept as each fight is settled, bounded, read back after a restart, opened from the
// fight history through the driver; a damaged file costs only that view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/Autoplay.h"
#include "core/Fight.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "history/FightCards.h"
#include "platform/FileStore.h"
#include "scenario/StartUpFixture.h"
#include "support/TestGame.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

using Round = FightHandler::RoundRecord;

// Builds a card whose identity follows from n: Card(4) has boxers 4 and 1004 and a time ending in
// 4, so two different numbers never stand for the same fight. The rounds mix won and lost, covered
// and not, and end in 1, -1 and 0, so a sign or flag lost in the file shows up.
KeptFight Card(std::int32_t n, FightResult result = FightResult::WinKO) {
    KeptFight f;
    f.boxerOne = n;
    f.boxerTwo = 1000 + n;
    f.time = 637000000000000000ll + n;
    f.result = result;
    f.player = "Iron " + std::to_string(n);
    f.opponent = "Stone";
    f.rounds = {Round{true, BoxerPunch::Left_Hook, false, 0.1f, 1},
                Round{false, BoxerPunch::coverDown, true, 0, -1},
                Round{true, BoxerPunch::JabToRight, false, 0, 0}};
    return f;
}

// Turns a card back into the fight to look it up by. Only the two boxer ids and the time are
// filled in, which is all these tests give Find to match on.
Fight FightOf(const KeptFight& k) {
    Fight f;
    f.BoxerOneID = k.boxerOne;
    f.BoxerTwoID = k.boxerTwo;
    f._timeToHappen = k.time;
    return f;
}

// A file that can't be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Works on a card file in a temporary folder, without a game. Each Open makes a new FightCards on
// the same folder and loads it, so what it knows comes from the file and not from an earlier
// object.
class FightCardsFile : public ::testing::Test {
  protected:
    testing::TempDir dir_;
    std::unique_ptr<FileStore> store_ = MakeDiskFileStore();
    std::unique_ptr<FightCards> Open() {
        auto cards = std::make_unique<FightCards>(*store_, dir_.path());
        cards->Load();
        return cards;
    }
};

TEST_F(FightCardsFile, CardsComeBackAsKeptOneAFightAndTheOldestGoFirst) {
    {
        // The inner block ends this object before the file is opened again below.
        auto cards = Open();
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(FightCards::kMaxFights) + 5; ++n)
            cards->Keep(Card(n));
        // The same fight kept again replaces its card rather than adding one.
        KeptFight again = Card(10, FightResult::Lose);
        // Two rounds instead of three, so the check can tell a replaced card from one where only
        // the result changed.
        again.rounds.pop_back();
        cards->Keep(again);
    }
    auto cards = Open();
    // Keeping card 10 a second time must not push out another card: the count stays at the limit
    // and card 5 is still the oldest.
    ASSERT_EQ(cards->Fights().size(), FightCards::kMaxFights);
    EXPECT_EQ(cards->Find(FightOf(Card(4))), nullptr);  // among the five oldest, dropped
    ASSERT_NE(cards->Find(FightOf(Card(5))), nullptr);
    const KeptFight* replaced = cards->Find(FightOf(Card(10)));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->result, FightResult::Lose);
    EXPECT_EQ(replaced->rounds.size(), 2u);
    // With a limit of 200 the loop keeps cards 0 to 204, so 204 is the newest. This number, like 4
    // and 5 above, has to agree with kMaxFights.
    const KeptFight* last = cards->Find(FightOf(Card(204)));
    ASSERT_NE(last, nullptr);
    const KeptFight want = Card(204);
    EXPECT_EQ(last->player, want.player);
    EXPECT_EQ(last->opponent, want.opponent);
    ASSERT_EQ(last->rounds.size(), want.rounds.size());
    for (std::size_t i = 0; i < want.rounds.size(); ++i) {
        EXPECT_EQ(last->rounds[i].playerWon, want.rounds[i].playerWon);
        EXPECT_EQ(last->rounds[i].punch, want.rounds[i].punch);
        EXPECT_EQ(last->rounds[i].cover, want.rounds[i].cover);
        EXPECT_EQ(last->rounds[i].planSwing, want.rounds[i].planSwing);
    }
}

TEST_F(FightCardsFile, DamagedCardsAreLeftOutAndAGarbageFileReadsAsNoCards) {
    const std::string path = Open()->Path();
    Json good = FightCards::ToJson(Card(1));
    // Changes a copy, so each bad card differs from the good one in a single way and the good one
    // stays intact for the next.
    auto broken = [&](auto change) {
        Json j = good;
        change(j);
        return j;
    };
    // Only the first and last entries are whole. The good card at the end shows that reading
    // carries on past the damaged ones.
    const Json fights = Json::array({
        good,
        broken([](Json& j) { j.erase("time"); }),
        broken([](Json& j) { j["result"] = 9; }),
        broken([](Json& j) { j["rounds"][0]["punch"] = 11; }),
        broken([](Json& j) { j["rounds"][1].erase("won"); }),
        broken([](Json& j) {
            // Card gives three rounds, and six more make nine.
            for (int i = 0; i < 6; ++i)
                j["rounds"].push_back(j["rounds"][0]);  // nine rounds: beyond the distance
        }),
        broken([](Json& j) { j["player"] = 3; }),
        Json("not a card"),
        FightCards::ToJson(Card(2)),
    });
    store_->WriteFile(path, DumpCompact(Json{{"version", 1}, {"fights", fights}}));
    auto cards = Open();
    ASSERT_EQ(cards->Fights().size(), 2u);
    EXPECT_NE(cards->Find(FightOf(Card(1))), nullptr);
    EXPECT_NE(cards->Find(FightOf(Card(2))), nullptr);

    // In turn: JSON cut off in the middle, valid JSON that is not an object, an object whose
    // fights are not a list, and bytes that are not JSON.
    for (const char* garbage : {"{\"fights\": [tru", "[1,2,3]", "{\"fights\": 4}", "\x01\x02"}) {
        store_->WriteFile(path, garbage);
        EXPECT_TRUE(Open()->Fights().empty()) << garbage;
    }
    // The next fight writes the file anew.
    Open()->Keep(Card(3));
    // Read through another new object, which shows that Keep itself writes the file, with no
    // separate save call.
    EXPECT_EQ(Open()->Fights().size(), 1u);
}

TEST_F(FightCardsFile, AWriteThatFailsLeavesTheFileAsItWas) {
    auto cards = Open();
    cards->Keep(Card(1));
    const std::string before = Slurp(cards->Path());
    // A write passes through a temporary file, a sync and a rename; each step is made to fail in
    // turn.
    for (WriteStage stage : {WriteStage::WriteTemp, WriteStage::SyncTemp, WriteStage::Rename}) {
        // The lambda refers to this pass's stage, so it is replaced on every pass and removed
        // after the loop. Checking the path limits the failure to the card file.
        store_->SetFaultInjector(
            [&](WriteStage s, const std::string& p) { return s == stage && p == cards->Path(); });
        // Keep has to absorb the failed write, since a lost card must not stop the caller.
        EXPECT_NO_THROW(cards->Keep(Card(2)));
        EXPECT_EQ(Slurp(cards->Path()), before) << static_cast<int>(stage);
    }
    store_->SetFaultInjector(nullptr);
    // A temporary file left by any of the three failures would show up here under another name.
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(cards->Path()).parent_path()))
        EXPECT_EQ(e.path().filename(), "fights.json") << "left behind: " << e.path();
}

// Plays real days through the autoplayer, then reads the cards both from the game and from the
// screens.
class FightCardsInPlay : public testing::StartUpGame {
  protected:
    void Play(int days) {
        AutoplayOptions options;
        options.days = days;
        Autoplayer(host(), options).Run();
    }
    // The pointer leads into look, so look must outlive it; null means the screen has no such
    // control.
    static const Json* Control(const Json& look, const std::string& id) {
        for (const Json& c : look["controls"])
            if (c["id"] == id) return &c;
        return nullptr;
    }
    // A control that is absent counts as not visible.
    static bool Visible(const Json& look, const std::string& id) {
        const Json* c = Control(look, id);
        return c && (*c)["visible"] == true;
    }
    // The fight history's first row's card, opened as the player would.
    Json OpenFirstCard() {
        // What the start says to a returning player is answered first.
        for (int i = 0; i < 10 && !Dialogs().empty(); ++i)
            if (Press("dialog.close")["ok"] != true) Press("dialog.continue");
        game().ui().OpenFightHistory();
        EXPECT_TRUE(Usable(Look(), "fightHistory.row.0.card"));
        MustPress("fightHistory.row.0.card");
        const Json look = Look();
        EXPECT_TRUE(Shows(look, "pastFight"));
        return look;
    }
};

TEST_F(FightCardsInPlay, EveryFightIsKeptAndItsCardOpensFromTheHistoryAndOnlyThatIsLostToADamagedFile) {
    Play(2);
    // A copy, because it is compared with the records again after the restart.
    const std::vector<Fight> past = GameHandler::Instance()->PlayerData().PastFights();
    ASSERT_FALSE(past.empty());
    FightCards* cards = game().fightCards();
    ASSERT_NE(cards, nullptr);
    // Every fight fought has its card, with the result the records hold; a decision went the distance.
    for (const Fight& f : past) {
        const KeptFight* k = cards->Find(f);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->result, f.Result);
        // Win and Lose are decisions, so every round was fought. Other results can end a fight
        // early and only have the distance as an upper bound.
        if (f.Result == FightResult::Win || f.Result == FightResult::Lose)
            EXPECT_EQ(k->rounds.size(), static_cast<std::size_t>(FightHandler::kDistance));
        else
            EXPECT_LE(k->rounds.size(), static_cast<std::size_t>(FightHandler::kDistance));
    }

    // The most recent fight heads the history; its card is the kept one.
    Fight latest = past.front();
    // Found by time, so the check doesn't depend on the order in which the records are stored.
    for (const Fight& f : past)
        if (f.TimeToHappen().Ticks() > latest.TimeToHappen().Ticks()) latest = f;
    const KeptFight* kept = cards->Find(latest);
    ASSERT_NE(kept, nullptr);
    Json look = OpenFirstCard();
    EXPECT_FALSE(Visible(look, "pastFight.missing"));
    ASSERT_TRUE(Visible(look, "pastFight.card"));
    const Json card = (*Control(look, "pastFight.card"))["value"];
    ASSERT_EQ(card["rounds"].size(), kept->rounds.size());
    // Adding both sides over the five kinds must give one punch a round: a fight of three rounds
    // shows three in all, so no round is left out or counted twice.
    int landed = 0;
    for (const char* kind : {"jab", "straight", "hook", "uppercut", "body"}) {
        const Json v = (*Control(look, std::string("pastFight.punches.") + kind))["value"];
        landed += v["player"].get<int>() + v["opponent"].get<int>();
    }
    EXPECT_EQ(landed, static_cast<int>(kept->rounds.size()));
    MustPress("pastFight.back");
    EXPECT_TRUE(On("fightHistory"));

    // A damaged file: the history and the records as they were, the card's view says it was not kept.
    const std::string path = cards->Path();
    // The path is copied and the game ended before the file is damaged, so it is the restart that
    // meets the broken text.
    game().Quit();
    std::ofstream(path, std::ios::trunc) << "{\"fights\": [{\"one\": tru";
    Restart();
    PressStart();
    // Asked for again, as the earlier pointer belongs to the game that has quit. The card store
    // exists even when its file can't be read; it is just empty.
    ASSERT_NE(game().fightCards(), nullptr);
    EXPECT_TRUE(game().fightCards()->Fights().empty());
    EXPECT_EQ(GameHandler::Instance()->PlayerData().PastFights().size(), past.size());
    look = OpenFirstCard();
    EXPECT_TRUE(Visible(look, "pastFight.missing"));
    EXPECT_EQ((*Control(look, "pastFight.missing"))["text"], Text("pastFight.missing"));
    EXPECT_FALSE(Visible(look, "pastFight.card"));
    EXPECT_TRUE(Visible(look, "pastFight.result"));  // what the records hold still shows
    for (const Json& d : look["dialogs"])
        EXPECT_EQ(d.value("message", std::string()).find(Text("popup.savedamaged")), std::string::npos);
    game().ui().OpenFightHistory();
    std::size_t rows = 0;
    look = Look();
    for (const Json& c : look["controls"]) {
        const std::string id = c["id"];
        // The prefix is 17 characters long, so the search for a dot starts at the row number:
        // "fightHistory.row.0" counts as a row, "fightHistory.row.0.card" does not.
        rows += id.rfind("fightHistory.row.", 0) == 0 && id.find('.', 17) == std::string::npos;
    }
    EXPECT_EQ(rows, past.size());
}

}  // namespace
}  // namespace ringcraft
