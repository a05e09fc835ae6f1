// Promoters: text form and save-file fields.
#include "core/Promoter.h"

#include <fmt/format.h>

namespace ringcraft {

// Gives a promoter its text form and its JSON form. One table pairs each stored key with its
// member and serves both to_json and from_json, so a row added there is written and read alike.
// The text leaves a trailing space when LastName is empty: ID 0 with FirstName "Player" gives "ID:
// 0 - Player ".
std::string Promoter::ToString() const { return fmt::format("ID: {} - {} {}", ID, FirstName, LastName); }

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kPromoterFields{
    JsonField{"ID", &Promoter::ID},
    JsonField{"FirstName", &Promoter::FirstName},
    JsonField{"LastName", &Promoter::LastName},
    JsonField{"ProfilePicture", &Promoter::ProfilePicture},
    JsonField{"cardPicture", &Promoter::cardPicture},
    JsonField{"OwnedBoxers", &Promoter::OwnedBoxers},
    JsonField{"Personality", &Promoter::Personality},
    JsonField{"Opinion", &Promoter::Opinion},
    JsonField{"noOfJourneymanBoxer", &Promoter::noOfJourneymanBoxer},
    JsonField{"noOfProspectBoxer", &Promoter::noOfProspectBoxer},
    JsonField{"noOfHallOfFamermanBoxer", &Promoter::noOfHallOfFamermanBoxer},
    JsonField{"noOfChampionBoxer", &Promoter::noOfChampionBoxer},
    JsonField{"gender", &Promoter::gender},
    JsonField{"nationality", &Promoter::nationality},
    JsonField{"rank", &Promoter::rank},
    JsonField{"promoterValue", &Promoter::promoterValue},
    JsonField{"followers", &Promoter::followers},
    JsonField{"_promoterLevel", &Promoter::_promoterLevel},
};
}  // namespace

void to_json(Json& j, const Promoter& p) {
    // Drops whatever j held before, so no old keys mix with the promoter's.
    j = Json::object();
    WriteFields(j, p, kPromoterFields);
}

void from_json(const Json& j, Promoter& p) {
    // Throws before p is touched; the exception is left for the caller to handle.
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected an object for a promoter", &j);
    ReadFields(j, p, kPromoterFields);
}

}  // namespace ringcraft
