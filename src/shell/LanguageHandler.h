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

    // The language the text helpers below write in: the running game's, which the composition root installs
    // as soon as it has loaded it and removes just before it goes. Asking with none installed is a wiring
    // fault: it is logged and the program stops, rather than showing text keys or English.
    static const LanguageHandler& Current();
    static void Install(const LanguageHandler* language);
    static void Remove(const LanguageHandler* language);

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
    // A whole number as the loaded language writes it: English as the digits alone, the others with their
    // thousands separator ("12.500", "12 500").
    std::string Number(long long n) const;
    static std::string Number(const std::string& language, long long n);
    // An amount of money, the number placed in the language's "format.money" ("${0}", "{0} $").
    std::string Money(long long n) const;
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

// The text helpers write in the installed language (LanguageHandler::Current()).

// The key's text: the one lookup every screen and rule uses for a text key.
std::string Text(const std::string& key);
// The key's text when the language has the key, else `fallback`.
std::string TextIfAny(const std::string& key, const std::string& fallback);
// A nickname or a spoken line in the quotation marks of the language ("format.quote": "\"{0}\"" in English,
// «{0}» in Russian); straight double quotes when it has none.
std::string Quoted(const std::string& s);
// "First \"Nick\" Last" with the loaded language's quotation marks.
std::string FullName(const std::string& first, const std::string& nick, const std::string& last);
// A piece of equipment's name in the language ("equipment.name.<id>"); its authored (English) name without
// that key.
std::string EquipmentName(std::int32_t id, const std::string& authored);
// "less than a minute " in the language.
std::string LessThanAMinute();
// Money and whole numbers as the language writes them.
std::string MoneyText(long long n);
std::string NumberText(long long n);
// The date or time pattern ("dd/MM/yyyy") the loaded language writes under `key`, else `fallback`.
std::string DateFormat(const std::string& key, const std::string& fallback);
// A day kept as "dd-MM-yyyy" in the pattern of `key` ("format.date", "format.daymonth"), else `fallback`; any
// other text as it is.
std::string DayText(const std::string& day, const std::string& key, const std::string& fallback);
// A percentage with one decimal ("12.5%"), with the decimal comma and the spacing of the loaded language.
std::string PercentText(double v);
// A counted text of the family ("injury.time.hours") in the form the language uses for n, filled in.
std::string CountedText(const std::string& family, long long n);

}  // namespace ringcraft
