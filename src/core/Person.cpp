// The persisted fields of the base record of boxers and staff.
#include "core/Person.h"

namespace ringcraft {

void to_json(Json& j, const Person& p) {
    j = Json::object();
    Put(j, "ID", p.ID);
    Put(j, "FirstName", p.FirstName);
    Put(j, "LastName", p.LastName);
    Put(j, "NickName", p.NickName);
    Put(j, "StartingPay", p.StartingPay);
    Put(j, "CurrentPay", p.CurrentPay);
    Put(j, "MinimumGymLevel", p.MinimumGymLevel);
    Put(j, "socialTag", p.socialTag);
    Put(j, "followers", p.followers);
    Put(j, "gender", p.gender);
    Put(j, "age", p.age);
    Put(j, "height", p.height);
    Put(j, "reach", p.reach);
    Put(j, "nationality", p.nationality);
}

void from_json(const Json& j, Person& p) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for a person", &j);
    Get(j, "ID", p.ID);
    Get(j, "FirstName", p.FirstName);
    Get(j, "LastName", p.LastName);
    Get(j, "NickName", p.NickName);
    Get(j, "StartingPay", p.StartingPay);
    Get(j, "CurrentPay", p.CurrentPay);
    Get(j, "MinimumGymLevel", p.MinimumGymLevel);
    Get(j, "socialTag", p.socialTag);
    Get(j, "followers", p.followers);
    Get(j, "gender", p.gender);
    Get(j, "age", p.age);
    Get(j, "height", p.height);
    Get(j, "reach", p.reach);
    Get(j, "nationality", p.nationality);
}

}  // namespace ringcraft
