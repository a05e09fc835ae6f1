// Pictures in the save files: a reference object carrying the picture's id.
#include "core/Picture.h"

namespace ringcraft {

void to_json(Json& j, const Picture& p) {
    auto colon = p.id.rfind(':');
    if (colon != std::string::npos && colon > 0) {
        Json probe = Json::object();
        probe["ref"] = p.id;
        if (auto ref = JsonToRef(probe)) {
            j = RefToJson(ref->first, ref->second);
            return;
        }
    }
    j = Json::object();
    j["ref"] = "";
}

void from_json(const Json& j, Picture& p) {
    // An unresolvable reference is an empty picture, never a damaged file.
    auto ref = JsonToRef(j);
    p.id = ref ? ref->first + ":" + std::to_string(ref->second) : std::string();
}

}  // namespace ringcraft
