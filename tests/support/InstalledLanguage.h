// A language of the shipped files loaded on its own and installed as the one the text helpers write in: for
// tests of a helper, a widget or a rule that runs without a whole Game. It is removed again as it goes.
#pragma once
#include <string>

#include "platform/Preferences.h"
#include "platform/TextResources.h"
#include "shell/LanguageHandler.h"

namespace ringcraft::testing {

class InstalledLanguage {
  public:
    explicit InstalledLanguage(const std::string& code = "en")
        : resources_(RINGCRAFT_CONTENT_DIR), language_(prefs_, resources_) {
        prefs_.SetString("language", code);
        language_.LocalizedFunction();
        LanguageHandler::Install(&language_);
    }
    InstalledLanguage(const InstalledLanguage&) = delete;
    InstalledLanguage& operator=(const InstalledLanguage&) = delete;

    LanguageHandler& language() { return language_; }

  private:
    Preferences prefs_;
    ContentTextResources resources_;
    LanguageHandler language_;
};

}  // namespace ringcraft::testing
