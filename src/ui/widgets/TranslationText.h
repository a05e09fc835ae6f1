// A text element that shows the text of its key each time it is shown.
#pragma once
#include <string>

#include "ui/widgets/Control.h"

namespace ringcraft {

class LanguageHandler;

class TranslationText {
  public:
    TranslationText() = default;
    explicit TranslationText(std::string key) : Key(std::move(key)) {}

    std::string Key;

    // "Key not set" for an empty key; otherwise the key's text in `language` through composite formatting
    // with no arguments, so "{{" reads "{".
    std::string Text(const LanguageHandler& language) const;
    // Fills the element; call it whenever the element is shown.
    void Apply(Control& element, const LanguageHandler& language) const { element.text = Text(language); }
};

}  // namespace ringcraft
