// Sponsors: text form and save-file fields.
#include "core/Sponsor.h"

#include <fmt/format.h>

namespace ringcraft {

std::string Sponsor::ToString() const { return fmt::format("ID: {} - {}", ID, Name); }

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kSponsorFields{
    JsonField{"ID", &Sponsor::ID},
    JsonField{"Name", &Sponsor::Name},
    JsonField{"ProfilePicture", &Sponsor::ProfilePicture},
    JsonField{"minBoxers", &Sponsor::minBoxers},
    JsonField{"minGymRep", &Sponsor::minGymRep},
    JsonField{"fightPayout", &Sponsor::fightPayout},
};
}  // namespace

void to_json(Json& j, const Sponsor& s) {
    j = Json::object();
    WriteFields(j, s, kSponsorFields);
}

void from_json(const Json& j, Sponsor& s) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for a sponsor", &j);
    ReadFields(j, s, kSponsorFields);
}

}  // namespace ringcraft
