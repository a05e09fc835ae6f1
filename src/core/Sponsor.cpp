// Sponsors: text form and save-file fields.
#include "core/Sponsor.h"

#include <fmt/format.h>

namespace ringcraft {

std::string Sponsor::ToString() const { return fmt::format("ID: {} - {}", ID, Name); }

void to_json(Json& j, const Sponsor& s) {
    j = Json::object();
    Put(j, "ID", s.ID);
    Put(j, "Name", s.Name);
    Put(j, "ProfilePicture", s.ProfilePicture);
    Put(j, "minBoxers", s.minBoxers);
    Put(j, "minGymRep", s.minGymRep);
    Put(j, "fightPayout", s.fightPayout);
}

void from_json(const Json& j, Sponsor& s) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for a sponsor", &j);
    Get(j, "ID", s.ID);
    Get(j, "Name", s.Name);
    Get(j, "ProfilePicture", s.ProfilePicture);
    Get(j, "minBoxers", s.minBoxers);
    Get(j, "minGymRep", s.minGymRep);
    Get(j, "fightPayout", s.fightPayout);
}

}  // namespace ringcraft
