// Draws a chart control's series (see ui/widgets/Charts.h for its value) at the cursor.
#pragma once
#include "persistence/Json.h"

namespace ringcraft {

// Lines, bars and rivals' levels in a panel `width` wide and `height` high, with its title, the first and
// last day, the newest figure of each own series and a legend; the empty text when there is nothing to draw.
void LineChart(const Json& value, float width, float height = 200.0f);

}  // namespace ringcraft
