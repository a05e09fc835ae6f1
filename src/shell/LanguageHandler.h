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

// The key's text in the loaded language, or the key itself when there is no table (rules used on their own):
// the one lookup every screen and rule uses for a text key.
std::string Text(const std::string& key);
// The key's text, or `english` when there is no table (rules used on their own).
std::string TextOr(const std::string& key, const std::string& english);
// A nickname or a spoken line in the quotation marks of the loaded language ("format.quote": "\"{0}\"" in
// English, «{0}» in Russian); straight double quotes without a table.
std::string Quoted(const std::string& s);
// "First \"Nick\" Last" with the loaded language's quotation marks.
std::string FullName(const std::string& first, const std::string& nick, const std::string& last);
// A piece of equipment's name in the loaded language ("equipment.name.<id>"); its authored (English) name
// without a table or without that key.
std::string EquipmentName(std::int32_t id, const std::string& authored);
// "less than a minute " in the loaded language (English without a table).
std::string LessThanAMinute();
// Money and whole numbers as the loaded language writes them; "$" and the plain digits without a table.
std::string MoneyText(long long n);
std::string NumberText(long long n);
// The date or time pattern ("dd/MM/yyyy") the loaded language writes under `key`, else `fallback`.
std::string DateFormat(const std::string& key, const std::string& fallback);
// A day kept as "dd-MM-yyyy" in the pattern of `key` ("format.date", "format.daymonth"), else `fallback`; any
// other text as it is.
std::string DayText(const std::string& day, const std::string& key, const std::string& fallback);
// A percentage with one decimal ("12.5%"), with the decimal comma and the spacing of the loaded language.
std::string PercentText(double v);
// A counted text of the family ("injury.time.hours") in the form the loaded language uses for n, filled in;
// "<n> <unit>s" (or "<n> <unit>" for one) without a table.
std::string CountedText(const std::string& family, long long n, const char* englishUnit);

}  // namespace ringcraft
