// The game plan a boxer can choose from: its own style and two alternatives close to it.
#include "core/Boxer.h"

namespace ringcraft {

std::array<BoxingStyle, 3> Boxer::AlternativeStyles() const {
    using S = BoxingStyle;
    switch (Style) {
        case S::Powerhouse:
            return {S::Powerhouse, S::Unconventional, S::InFighter};
        case S::Counter_Puncher:
            return {S::Counter_Puncher, S::OutFighter, S::Textbook};
        case S::OutFighter:
            return {S::OutFighter, S::Counter_Puncher, S::Textbook};
        case S::InFighter:
            return {S::InFighter, S::Powerhouse, S::Unconventional};
        case S::Unconventional:
            return {S::Unconventional, S::InFighter, S::Powerhouse};
        case S::Textbook:
            return {S::Textbook, S::Counter_Puncher, S::OutFighter};
    }
    // A style outside the list (a damaged record) keeps itself in every slot.
    return {Style, Style, Style};
}

}  // namespace ringcraft
