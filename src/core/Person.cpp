// The persisted fields of the base record of boxers and staff.
#include "core/Person.h"

namespace ringcraft {

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kPersonFields{
    JsonField{"ID", &Person::ID},
    JsonField{"FirstName", &Person::FirstName},
    JsonField{"LastName", &Person::LastName},
    JsonField{"NickName", &Person::NickName},
    JsonField{"StartingPay", &Person::StartingPay},
    JsonField{"CurrentPay", &Person::CurrentPay},
    JsonField{"MinimumGymLevel", &Person::MinimumGymLevel},
    JsonField{"socialTag", &Person::socialTag},
    JsonField{"followers", &Person::followers},
    JsonField{"gender", &Person::gender},
    JsonField{"age", &Person::age},
    JsonField{"height", &Person::height},
    JsonField{"reach", &Person::reach},
    JsonField{"nationality", &Person::nationality},
};
}  // namespace

void to_json(Json& j, const Person& p) {
    j = Json::object();
    WriteFields(j, p, kPersonFields);
}

void from_json(const Json& j, Person& p) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an object for a person", &j);
    ReadFields(j, p, kPersonFields);
}

}  // namespace ringcraft
