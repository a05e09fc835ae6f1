// Reading the authored roster and building the default game data from it, without a running game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/GameData.h"
#include "platform/Log.h"
#include "support/MemoryStore.h"

namespace ringcraft {
namespace {

// Two pool boxers and one boxer of the Torvin promoter; one of each staff kind; two objectives.
Json SmallRoster() {
    // Several entries are uneven on purpose. Pia's CurrentPay of 7 differs from her StartingPay of
    // 100, which shows whether pay is reset. Tom has no ID and brings his own portrait, which
    // shows what is filled in and what is kept. Tom's owner 4 matches the Personality of the
    // second promoter, while no promoter here has the 6 of the other two boxers. MysteryObjective
    // is a kind the game does not know.
    return Json::parse(R"({
      "Boxers":[
        {"Boxer":{"ID":0,"FirstName":"Pia","StartingPay":100,"CurrentPay":7,"Buyable":true},"PromoterToOwn":6},
        {"Boxer":{"FirstName":"Tom","StartingPay":200,"Wins":4,"_profilePicture":{"ref":"boxer.portrait:41"}},
         "PromoterToOwn":4},
        {"Boxer":{"ID":2,"FirstName":"Uma","StartingPay":300,"Buyable":true},"PromoterToOwn":6}],
      "Promoters":[{"Promoter":{"FirstName":"Old","Personality":0}},{"Promoter":{"FirstName":"Tor","Personality":4}}],
      "Coaches":[{"Coach":{"StartingPay":50,"Knowledge":0.5}}],
      "PrManager":[{"PRManager":{"StartingPay":60}}],
      "Physio":[{"physio":{"StartingPay":70}}],
      "MatchMaker":[{"matchMaker":{"StartingPay":80,"fightScheduling":25}}],
      "Equipments":[{"Equipment":{"Name":"Gloves","Reward":1,"Improvement":1.5}}],
      "Objectives":[{"Kind":"WinFightObjective","Objective":{"Name":"o0","requiredWinAmount":2}},
                    {"Kind":"MysteryObjective","Objective":{"Name":"o1","Reward":5}}],
      "Sponsors":[{"Sponsor":{"Name":"Acme","fightPayout":90}}],
      "StartingCash":15000})");
}

// A folder of its own for the roster files of one test.
struct RosterDir {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ringcraft-roster-" + std::to_string(::getpid()));
    RosterDir() { std::filesystem::create_directories(root); }
    ~RosterDir() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing. An exception leaving a
        // destructor would end the whole test program.
        std::filesystem::remove_all(root, ec);
    }
    std::string path() const { return root.string(); }
};

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is
    // completely written before the caller hands the path to the loader. Opening it also empties
    // an existing file of that name.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Tom is authored without an ID and stands second, so reading gives him 1, and the same number
// goes into the id of his missing card picture.
TEST(Roster, ReadsWrappersFillsPicturesAndNumbersByPosition) {
    std::string error;
    auto so = DefaultGameDataSO::FromJson(SmallRoster(), "roster.json", &error);
    ASSERT_TRUE(so) << error;
    ASSERT_EQ(so->Boxers.size(), 3u);
    EXPECT_EQ(so->Boxers[1].Boxer.ID, 1);
    EXPECT_EQ(so->Boxers[1].PromoterToOwn, PromoterPersonality::Torvin);
    EXPECT_EQ(so->Boxers[1].Boxer._profilePicture.id, "boxer.portrait:41");  // authored picture kept
    EXPECT_EQ(so->Boxers[1].Boxer._cardPicture.id, "boxer.card:1");          // missing one filled
    EXPECT_EQ(so->Coaches[0].Coach._profilePicture.id, "coach.portrait:0");
    EXPECT_EQ(so->Equipments[0].Equipment.InventoryPicture.id, "equipment.inventory:0");
    EXPECT_EQ(so->Sponsors[0].Sponsor.ProfilePicture.id, "sponsor.logo:0");
    // Reading accepts an unknown kind and keeps its name. It is reported only later, when the game
    // data is built from the roster.
    EXPECT_EQ(so->Objectives[1].Kind, "MysteryObjective");
    EXPECT_EQ(so->StartingCash, 15000);
}

// Damages one thing per case and expects the load to fail with an error that names both the file
// and the entry. A list entry is named by its position, so the third boxer is "Boxers[2]".
TEST(Roster, RefusesBrokenRosters) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* mentions;
    };
    // An ID may be left out, as Tom's is, but one that is given must equal its position: 5 at
    // position 2 is refused.
    const Case cases[] = {
        {"missing list", [](Json& j) { j.erase("Coaches"); }, "Coaches"},
        {"list of wrong type", [](Json& j) { j["Sponsors"] = Json::object(); }, "Sponsors"},
        {"ID not its position", [](Json& j) { j["Boxers"][2]["Boxer"]["ID"] = 5; }, "Boxers[2]"},
        {"entry without its record", [](Json& j) { j["Physio"][0].erase("physio"); }, "Physio[0]"},
        {"field of wrong type", [](Json& j) { j["Boxers"][1]["Boxer"]["Wins"] = "four"; }, "Boxers[1]"},
        {"owner of wrong type", [](Json& j) { j["Boxers"][0]["PromoterToOwn"] = "Torvin"; }, "Boxers[0]"},
        {"objective without kind", [](Json& j) { j["Objectives"][0].erase("Kind"); }, "Objectives[0]"},
        {"objective counter of wrong type",
         [](Json& j) { j["Objectives"][0]["Objective"]["requiredWinAmount"] = true; }, "Objectives[0]"},
        {"starting cash of wrong type", [](Json& j) { j["StartingCash"] = "lots"; }, "StartingCash"},
        {"not an object", [](Json& j) { j = Json::array(); }, "roster"},
    };
    RosterDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a new roster for each case, so damage from one case cannot cause the refusal in
        // the next.
        Json j = SmallRoster();
        c.breakIt(j);
        const std::string path = WriteFile(dir.path(), "roster.json", j.dump());
        std::string error;
        EXPECT_FALSE(DefaultGameDataSO::LoadFromFile(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(DefaultGameDataSO::LoadFromFile(WriteFile(dir.path(), "bad.json", "{\"Boxers\":["), &error));
    EXPECT_NE(error.find("bad.json"), std::string::npos);
    EXPECT_FALSE(DefaultGameDataSO::LoadFromFile(dir.path() + "/absent.json", &error));
    EXPECT_NE(error.find("absent.json"), std::string::npos);
    // The undamaged roster passes through the same writing and loading, which shows that the
    // refusals above come from the damage and not from the way the files are made.
    EXPECT_TRUE(
        DefaultGameDataSO::LoadFromFile(WriteFile(dir.path(), "ok.json", SmallRoster().dump()), &error))
        << error;
}

TEST(Roster, DefaultGameDataIsADeepCopyWithOwnersAndPay) {
    auto so = DefaultGameDataSO::FromJson(SmallRoster(), "roster.json", nullptr);
    ASSERT_TRUE(so);
    so->Boxers[1].Boxer._popularity = 0.6f;  // held in memory on the authored record
    // The log and the store must both exist before DefaultGameData() runs: the unknown objective
    // is reported during that call, and the saved records are read in it.
    ConsoleLog log(Logger::Current());
    testing::MemoryStore store;  // the copy reads each objective's saved record
    DefaultGameData data = so->DefaultGameData();

    ASSERT_EQ(data.Boxers.size(), 3u);
    // Pay starts from StartingPay, so the authored 7 gives way to 100 in the copy.
    EXPECT_EQ(data.Boxers[0].CurrentPay, 100);
    EXPECT_EQ(so->Boxers[0].Boxer.CurrentPay, 7);  // the authored record keeps its value
    EXPECT_EQ(data.Boxers[1]._popularity, 0.0f);   // memory-only fields start afresh in a copy
    EXPECT_EQ(data.Boxers[1]._profilePicture.id, "boxer.portrait:41");
    // Changing the copy and then finding the authored 4 wins untouched shows that the two do not
    // share the record.
    data.Boxers[1].Wins = 50;
    EXPECT_EQ(so->Boxers[1].Boxer.Wins, 4);

    ASSERT_EQ(data.Promoters.size(), 2u);
    EXPECT_TRUE(data.Promoters[0].OwnedBoxers.empty());
    // Tom's PromoterToOwn of 4 is matched against each promoter's Personality, not its position,
    // so he goes to the promoter at position 1. The pool boxers with 6 match neither promoter.
    ASSERT_EQ(data.Promoters[1].OwnedBoxers.size(), 1u);
    EXPECT_EQ(data.Promoters[1].OwnedBoxers[0].FirstName, "Tom");
    EXPECT_EQ(data.Promoters[1].ID, 1);

    // The staff are authored with StartingPay only, so these values can only have been copied from
    // it.
    EXPECT_EQ(data.Coaches.at(0).CurrentPay, 50);
    EXPECT_EQ(data.PRManagers.at(0).CurrentPay, 60);
    EXPECT_EQ(data.Physios.at(0).CurrentPay, 70);
    EXPECT_EQ(data.MatchMakers.at(0).CurrentPay, 80);

    // An unknown kind stays as authored (a plain objective) and is reported.
    ASSERT_EQ(data.Objectives.size(), 2u);
    EXPECT_STREQ(data.Objectives[0]->KindName(), "WinFightObjective");
    EXPECT_STREQ(data.Objectives[1]->KindName(), "Objective");
    EXPECT_EQ(data.Objectives[1]->ID, 1);
    EXPECT_EQ(data.Objectives[1]->Reward, 5);
    bool logged = false;
    // The message may be any of the captured lines, so the loop accepts a match in one of them and
    // does not depend on what else was logged.
    for (const std::string& line : log.Lines())
        logged |=
            line.find("MysteryObjective objective type is not accounted for when loading objectives!") !=
            std::string::npos;
    EXPECT_TRUE(logged);

    // Objectives are copies too.
    data.Objectives[0]->Reward = 999;
    EXPECT_NE(so->Objectives[0].Objective()->Reward, 999);
}

}  // namespace
}  // namespace ringcraft
