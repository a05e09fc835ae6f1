// One person box of the boxer inventory and the fight history's selection pane: the person's ID, name and
// picture, and the row control that opens the person.
#pragma once
#include <cstdint>
#include <string>

#include "core/Picture.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

struct BoxerBoxUI {
    std::int32_t BoxerID = 0;
    std::string name;
    Picture picture;
    // Text the name, value the picture id.
    Control row;
};

}  // namespace ringcraft
