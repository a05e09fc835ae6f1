// Promoters: text form and save-file fields.
#include "core/Promoter.h"

#include <fmt/format.h>

namespace ringcraft {

std::string Promoter::ToString() const { return fmt::format("ID: {} - {} {}", ID, FirstName, LastName); }

void to_json(Json& j, const Promoter& p) {
    j = Json::object();
    Put(j, "ID", p.ID);
    Put(j, "FirstName", p.FirstName);
    Put(j, "LastName", p.LastName);
    Put(j, "ProfilePicture", p.ProfilePicture);
    Put(j, "cardPicture", p.cardPicture);
    Put(j, "OwnedBoxers", p.OwnedBoxers);
    Put(j, "Personality", p.Personality);
    Put(j, "Opinion", p.Opinion);
    Put(j, "noOfJourneymanBoxer", p.noOfJourneymanBoxer);
    Put(j, "noOfProspectBoxer", p.noOfProspectBoxer);
    Put(j, "noOfHallOfFamermanBoxer", p.noOfHallOfFamermanBoxer);
    Put(j, "noOfChampionBoxer", p.noOfChampionBoxer);
    Put(j, "gender", p.gender);
    Put(j, "nationality", p.nationality);
    Put(j, "rank", p.rank);
    Put(j, "promoterValue", p.promoterValue);
    Put(j, "followers", p.followers);
    Put(j, "_promoterLevel", p._promoterLevel);
}

void from_json(const Json& j, Promoter& p) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected an object for a promoter", &j);
    Get(j, "ID", p.ID);
    Get(j, "FirstName", p.FirstName);
    Get(j, "LastName", p.LastName);
    Get(j, "ProfilePicture", p.ProfilePicture);
    Get(j, "cardPicture", p.cardPicture);
    Get(j, "OwnedBoxers", p.OwnedBoxers);
    Get(j, "Personality", p.Personality);
    Get(j, "Opinion", p.Opinion);
    Get(j, "noOfJourneymanBoxer", p.noOfJourneymanBoxer);
    Get(j, "noOfProspectBoxer", p.noOfProspectBoxer);
    Get(j, "noOfHallOfFamermanBoxer", p.noOfHallOfFamermanBoxer);
    Get(j, "noOfChampionBoxer", p.noOfChampionBoxer);
    Get(j, "gender", p.gender);
    Get(j, "nationality", p.nationality);
    Get(j, "rank", p.rank);
    Get(j, "promoterValue", p.promoterValue);
    Get(j, "followers", p.followers);
    Get(j, "_promoterLevel", p._promoterLevel);
}

}  // namespace ringcraft
