// One box of the booking inventory: a boxer free to fight with its record, followers, rank and pay.
#pragma once
#include <cstdint>
#include <string>

#include "core/Picture.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

struct NewBoxerBoxUI {
    std::int32_t BoxerID = 0;
    std::string record;
    std::int32_t followers = 0;
    std::int32_t rank = 0;
    std::string pay;  // "$" and the starting pay
    Picture picture;
    // Text "First \"Nick\" Last", value {record, followers, rank, pay, picture}.
    Control row;
};

}  // namespace ringcraft
