// The text table of the chosen language: loads "Languages/lang_<code>" and answers text keys.
#pragma once
#include <cstddef>
#include <string>

#include "persistence/SerializableDictionary.h"

namespace ringcraft {

class Preferences;
class ITextResources;

class LanguageHandler {
  public:
    // Files larger than this are refused (the table stays empty of that file).
    static constexpr std::size_t kMaxFileBytes = 4u * 1024 * 1024;
    static constexpr const char* kUnknownText = "Unknown Text";
    // The six languages offered.
    static constexpr const char* kLanguages[] = {"en", "es", "pt", "fr", "de", "ru"};

    LanguageHandler(Preferences& prefs, const ITextResources& resources);
    ~LanguageHandler();
    LanguageHandler(const LanguageHandler&) = delete;
    LanguageHandler& operator=(const LanguageHandler&) = delete;

    static LanguageHandler* Instance();

    StringStringDictionary stringStringStore;

    // (Re)loads the table for the stored preference "language" ("en" is stored when it is missing), falling
    // back to English when that language has no file.
    void LocalizedFunction();
    // The key's text with every "~" as a line break, or "Unknown Text" (and an error log line).
    std::string GetText(const std::string& key) const;
    // True when the table has the key.
    bool HasText(const std::string& key) const;
    // A counted text ("{0} hours"): the family "<key>.one", ".few", ".many", ".other", of which the loaded
    // language's rule picks the form for `n`; ".other" stands in for a form the file lacks. Not yet
    // formatted: the caller fills in the count.
    std::string GetPluralText(const std::string& key, long long n) const;
    // The plural form a language uses for `n`: "one", "few", "many" or "other".
    static const char* PluralForm(const std::string& language, long long n);
    // The language whose file is loaded ("en" after a fall-back).
    const std::string& LoadedLanguage() const { return loaded_; }
    const OrderedMap<std::string, std::string>& m_Texts() const { return stringStringStore.dictionary; }

    // Adds the lines of one language file to the table; `fileName` names it in error lines. Returns false
    // when the file was refused as too large.
    bool ReadLines(const std::string& fileText, const std::string& fileName);

  private:
    Preferences& prefs_;
    const ITextResources& resources_;
    std::string loaded_ = "en";
};

}  // namespace ringcraft
