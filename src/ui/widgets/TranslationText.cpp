// Filling a text element from its key.
#include "ui/widgets/TranslationText.h"

#include <vector>

#include "core/Format.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

std::string TranslationText::Text(const LanguageHandler& language) const {
    if (Key.empty()) return "Key not set";
    return FormatComposite(language.GetText(Key), std::vector<FormatArg>{});
}

}  // namespace ringcraft
