// A picture as the running game knows it: an id such as "boxer.portrait:12"; empty when there is none.
#pragma once
#include <string>

#include "persistence/Json.h"

namespace ringcraft {

struct Picture {
    std::string id;
    bool Empty() const { return id.empty(); }
    bool operator==(const Picture&) const = default;
};

// Written as {"ref":"kind:n"}; an empty or malformed id as {"ref":""}. Reading anything that is not a
// reference of that shape gives an empty picture.
void to_json(Json& j, const Picture& p);
void from_json(const Json& j, Picture& p);

}  // namespace ringcraft
