// Filling a text element from its key.
#include "ui/widgets/TranslationText.h"

#include <vector>

#include "core/Format.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

std::string TranslationText::Text() const {
    if (Key.empty()) return "Key not set";
    LanguageHandler* language = LanguageHandler::Instance();
    std::string text = language ? language->GetText(Key) : std::string(LanguageHandler::kUnknownText);
    return FormatComposite(text, std::vector<FormatArg>{});
}

}  // namespace ringcraft
