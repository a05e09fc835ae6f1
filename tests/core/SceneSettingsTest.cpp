// Reading the scene settings: the committed file loads, and broken files are refused naming file and entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/SceneSettings.h"

namespace ringcraft {
namespace {

// Runs SceneSettings::LoadFromFile on the committed scene file and on damaged variants of it. The
// committed file must load, agree with its own raw JSON and keep its gym tables rising. It is also
// the starting point for the refusals: each case changes one entry in a fresh parse, writes the
// result to a temporary folder and expects an error naming the path and the entry. If the
// committed file itself stopped loading, the refusal cases could therefore fail for reasons other
// than their own damage.
const std::string kScenePath = std::string(RINGCRAFT_CONTENT_DIR) + "/scene.json";

// Parses the file again on each call, so a caller may damage the result freely. A missing or
// malformed file makes the parse throw, which fails the calling test.
Json CommittedScene() {
    std::ifstream in(kScenePath);
    return Json::parse(in);
}

class SceneSettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests of this fixture running side by
        // side in separate processes do not overwrite each other's scene.json.
        dir_ = std::filesystem::temp_directory_path() /
               ("ringcraft-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // GoogleTest runs this even after a failed ASSERT in the test body, so the folder does not
    // stay behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& text) {
        std::string path = (dir_ / "scene.json").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned. Each call replaces the text of the one before.
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(SceneSettingsFile, CommittedFileLoads) {
    std::string error;
    auto s = SceneSettings::LoadFromFile(kScenePath, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_GE(s->AmountOfRounds, 7);  // the points decision comes after the seventh round
    EXPECT_EQ(s->gymCosts.size(), SceneSettings::kGymLevels);
    EXPECT_EQ(s->fightReq.size(), SceneSettings::kGymLevels);
    // Values come from the file, not from the defaults of the struct.
    Json j = CommittedScene();
    // Expected values are taken from the raw JSON and not written out here, so the content can be
    // rebalanced without touching this test.
    EXPECT_EQ(s->totalEvent, j["totalEvent"].get<int>());
    EXPECT_EQ(s->Packs.mystryPackCost, j["Packs"]["mystryPackCost"].get<int>());
    EXPECT_EQ(s->Packs.basicStaffPackList.coachList,
              j["Packs"]["basicStaffPackList"]["coachList"].get<std::vector<int>>());
    EXPECT_EQ(s->cardColor[3], j["cardColor"][3].get<std::string>());
    EXPECT_EQ(s->supportEmail, j["supportEmail"].get<std::string>());
}

TEST_F(SceneSettingsFile, GymTablesRiseLevelByLevel) {
    auto s = SceneSettings::LoadFromFile(kScenePath, nullptr);
    ASSERT_TRUE(s);
    // Starts at 1 because each level is compared with the one before it. Equal neighbours fail
    // too, since the rise must be strict.
    for (std::size_t i = 1; i < SceneSettings::kGymLevels; ++i) {
        EXPECT_GT(s->gymCosts[i], s->gymCosts[i - 1]) << i;
        EXPECT_GT(s->fightReq[i], s->fightReq[i - 1]) << i;
    }
}

struct Refusal {
    const char* name;
    std::function<void(Json&)> damage;
    // Spelled as the loader reports it: a dotted path with list positions in brackets, such as
    // "Packs.basicBoxerPackList[2]", followed by the reason.
    std::string entry;  // what the error must name besides the file
};

TEST_F(SceneSettingsFile, BrokenEntriesAreRefusedByName) {
    // Several cases sit right at a limit. Removing item 8 of fightReq leaves 8 of the 9 entries, 0
    // rounds is one below the minimum, and "#12345" is one digit short. 3000000000 is above
    // 2147483647, the largest signed 32-bit value. A null counts as missing, not as a wrong type.
    const std::vector<Refusal> cases = {
        {"missing key", [](Json& j) { j.erase("AmountOfRounds"); }, "\"AmountOfRounds\" is missing"},
        {"null value", [](Json& j) { j["totalEvent"] = nullptr; }, "\"totalEvent\" is missing"},
        {"fraction", [](Json& j) { j["totalEvent"] = 1.5; }, "\"totalEvent\" is not a whole number"},
        {"text for number", [](Json& j) { j["MaxHomePageCount"] = "12"; },
         "\"MaxHomePageCount\" is not a whole"},
        {"no rounds", [](Json& j) { j["AmountOfRounds"] = 0; }, "\"AmountOfRounds\" is below 1"},
        {"beyond 32 bits", [](Json& j) { j["gymCosts"][0] = 3000000000LL; }, "\"gymCosts[0]\" is too large"},
        {"short gym table", [](Json& j) { j["fightReq"].erase(8); }, "\"fightReq\" has 8 entries, needs 9"},
        {"gym table not a list", [](Json& j) { j["gymCosts"] = 5; }, "\"gymCosts\" is not a list"},
        {"negative price", [](Json& j) { j["Packs"]["expertBoxerPackCost"] = -1; },
         "\"Packs.expertBoxerPackCost\" is negative"},
        {"bad pool entry", [](Json& j) { j["Packs"]["basicBoxerPackList"][2] = "x"; },
         "\"Packs.basicBoxerPackList[2]\" is not a whole number"},
        {"missing pool list", [](Json& j) { j["Packs"]["mysteryPackList"].erase("coachList"); },
         "\"Packs.mysteryPackList.coachList\" is missing"},
        {"pool not an object", [](Json& j) { j["Packs"]["basicStaffPackList"] = Json::array(); },
         "\"Packs.basicStaffPackList\" is not an object"},
        {"no packs", [](Json& j) { j.erase("Packs"); }, "\"Packs\" is missing"},
        {"zero bar maximum", [](Json& j) { j["TotalSkillAmount"]["physio"] = 0; },
         "\"TotalSkillAmount.physio\" is below 1"},
        {"three colours", [](Json& j) { j["cardColor"].erase(3); }, "\"cardColor\" has 3 entries, needs 4"},
        {"bad colour", [](Json& j) { j["cardColor"][1] = "#12345"; }, "\"cardColor[1]\" is not a colour"},
        {"link not text", [](Json& j) { j["storePageUrl"] = 7; }, "\"storePageUrl\" is not a text"},
    };
    for (const auto& c : cases) {
        Json j = CommittedScene();
        c.damage(j);
        std::string path = Write(j.dump());
        std::string error;
        EXPECT_FALSE(SceneSettings::LoadFromFile(path, &error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        // Checking the entry as well as the path makes sure the file was refused for the damage
        // made here and not for some other fault.
        EXPECT_NE(error.find(c.entry), std::string::npos) << c.name << ": " << error;
    }
}

// Covers three failures that come before any entry is looked at: no file, text that breaks off,
// and valid JSON whose top level is a list.
TEST_F(SceneSettingsFile, UnreadableFilesAreRefusedByName) {
    std::string error;
    std::string missing = (dir_ / "none.json").string();
    EXPECT_FALSE(SceneSettings::LoadFromFile(missing, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    std::string broken = Write("{\"AmountOfRounds\": 7,");
    EXPECT_FALSE(SceneSettings::LoadFromFile(broken, &error));
    EXPECT_NE(error.find(broken), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;

    // Goes to the same path as the broken text and replaces it, so the earlier file must not be
    // needed after this point.
    std::string list = Write("[1,2,3]");
    EXPECT_FALSE(SceneSettings::LoadFromFile(list, &error));
    EXPECT_NE(error.find("not an object"), std::string::npos) << error;
}

}  // namespace
}  // namespace ringcraft
