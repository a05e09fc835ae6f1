// The committed roster read through the game's own records: every field lands, nothing is dropped or renamed.
#include <gtest/gtest.h>

#include <fstream>

#include "core/GameData.h"

namespace ringcraft {
namespace {

const std::string kRosterPath = std::string(RINGCRAFT_CONTENT_DIR) + "/roster.json";

// Writing a record read from the roster must give back the authored entry, key for key and in order; a key
// the records do not know (or name differently) shows up here.
template <typename T>
void ExpectSame(const Json& authored, const T& record, const std::string& where) {
    Json written;
    to_json(written, record);
    EXPECT_EQ(written, authored) << where;
}

TEST(RosterRecords, EveryEntryRoundTripsThroughItsRecord) {
    std::string error;
    auto so = DefaultGameDataSO::LoadFromFile(kRosterPath, &error);
    ASSERT_TRUE(so) << error;
    std::ifstream in(kRosterPath);
    const Json r = Json::parse(in);

    ASSERT_EQ(so->Boxers.size(), r["Boxers"].size());
    for (std::size_t i = 0; i < so->Boxers.size(); ++i) {
        ExpectSame(r["Boxers"][i]["Boxer"], so->Boxers[i].Boxer, "Boxers[" + std::to_string(i) + "]");
        EXPECT_EQ(static_cast<int>(so->Boxers[i].PromoterToOwn), r["Boxers"][i]["PromoterToOwn"].get<int>());
    }
    for (std::size_t i = 0; i < so->Promoters.size(); ++i)
        ExpectSame(r["Promoters"][i]["Promoter"], so->Promoters[i].Promoter, "Promoters");
    for (std::size_t i = 0; i < so->Coaches.size(); ++i)
        ExpectSame(r["Coaches"][i]["Coach"], so->Coaches[i].Coach, "Coaches");
    for (std::size_t i = 0; i < so->Physio.size(); ++i)
        ExpectSame(r["Physio"][i]["physio"], so->Physio[i].physio, "Physio");
    for (std::size_t i = 0; i < so->MatchMaker.size(); ++i)
        ExpectSame(r["MatchMaker"][i]["matchMaker"], so->MatchMaker[i].matchMaker, "MatchMaker");
    for (std::size_t i = 0; i < so->PrManager.size(); ++i)
        ExpectSame(r["PrManager"][i]["PRManager"], so->PrManager[i].PRManager, "PrManager");
    for (std::size_t i = 0; i < so->Equipments.size(); ++i)
        ExpectSame(r["Equipments"][i]["Equipment"], so->Equipments[i].Equipment, "Equipments");
    for (std::size_t i = 0; i < so->Sponsors.size(); ++i)
        ExpectSame(r["Sponsors"][i]["Sponsor"], so->Sponsors[i].Sponsor, "Sponsors");
    ASSERT_EQ(so->Objectives.size(), r["Objectives"].size());
    for (std::size_t i = 0; i < so->Objectives.size(); ++i) {
        const auto& objective = so->Objectives[i].Objective();
        ASSERT_TRUE(objective);
        // A kind the game did not recognise would have stayed a plain objective.
        EXPECT_EQ(std::string(objective->KindName()), r["Objectives"][i]["Kind"].get<std::string>());
        EXPECT_EQ(objective->ToJson(), r["Objectives"][i]["Objective"]) << "Objectives[" << i << "]";
    }
    EXPECT_EQ(so->StartingCash, r["StartingCash"].get<int>());
}

}  // namespace
}  // namespace ringcraft
