// The words of a piece of career news, put together in the current language when shown.
#pragma once
#include <string>

#include "history/CareerHistory.h"

namespace ringcraft {

// "Monique Langton knocked out Florian Fonvin.", "Citlali Cororrez won the Cruiserweight Domestic title
// from Shelby Thornburn!", ...
std::string NewsLine(const NewsItem& item);
// The item's tone for the renderer: "good", "bad" or "" (neither).
std::string NewsTone(const NewsItem& item);

}  // namespace ringcraft
