// Loading the language files line by line and answering text keys.
#include "shell/LanguageHandler.h"

#include <cstdint>

#include "core/Format.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextResources.h"

namespace ringcraft {

namespace {

// Loads one language's keys and texts into a table and answers requests for texts, plurals,
// numbers and money from it. LocalizedFunction picks the language from the preferences and passes
// the file to ReadLines, which cleans the bytes and fills the table; English steps in when that
// fails. The free functions reach the table through this one pointer, so a handler must be
// installed before they ask for a text. The pointer does not own the handler.
const LanguageHandler* g_installed = nullptr;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // A lower second byte would be an overlong form of a character that fits in two bytes.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        // Anything above F4 8F would lie past U+10FFFF, the last Unicode code point.
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, since a sequence cut off at the end of the
    // text would be read out of bounds.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// Every byte that does not start a well-formed sequence becomes U+FFFD, so a damaged file still shows its
// good texts and the font never sees broken sequences.
std::string SanitiseUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            out += kReplacement;
            // Steps one byte only, so a good character right after a broken start survives: E2 41
            // becomes U+FFFD followed by "A".
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

// Moves past the inserted text after each replacement, so a replacement that contains the searched
// text cannot loop. The searched text must not be empty, as it would then match at every position
// without end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

}  // namespace

LanguageHandler::LanguageHandler(Preferences& prefs, const ITextResources& resources)
    : prefs_(prefs), resources_(resources) {}

LanguageHandler::~LanguageHandler() { Remove(this); }

const LanguageHandler& LanguageHandler::Current() {
    if (!g_installed)
        Log::Fatal(
            "A text was asked for before a language was installed: the game was put together in the "
            "wrong order");
    return *g_installed;
}

void LanguageHandler::Install(const LanguageHandler* language) { g_installed = language; }

void LanguageHandler::Remove(const LanguageHandler* language) {
    // Compares first, so destroying an older handler leaves a newer installed one in place.
    if (g_installed == language) g_installed = nullptr;
}

void LanguageHandler::LocalizedFunction() {
    // Cleared before loading so that no text of the former language shows through where the new
    // file lacks a key.
    stringStringStore.dictionary.Clear();
    if (!prefs_.HasKey("language")) prefs_.SetString("language", "en");
    const std::string code = prefs_.GetString("language", "en");
    const std::string path = "Languages/lang_" + code;
    Log::Debug("Current Language : " + path);

    // Plural forms and number separators follow this code, so it has to name the language whose
    // texts are in the table.
    loaded_ = code;
    std::optional<std::string> text = resources_.Load(path);
    if (text && ReadLines(*text, path)) return;
    // No file (or one refused as too large) for this language: English rather than a screen of unknown texts.
    loaded_ = "en";
    const std::string english = "Languages/lang_en";
    // English itself was the one that failed, so a second try is pointless; the table stays empty
    // and lookups give the unknown text.
    if (path == english) return;
    text = resources_.Load(english);
    if (text) ReadLines(*text, english);
}

// False means the file was refused whole, before the table was touched; damaged lines are skipped
// and still give true. The size is tested before the clean-up, which can turn one bad byte into
// three.
bool LanguageHandler::ReadLines(const std::string& fileText, const std::string& fileName) {
    if (fileText.size() > kMaxFileBytes) {
        Log::ErrorF("Language file {} is {} bytes, over the limit of {}; not loaded", fileName,
                    fileText.size(), kMaxFileBytes);
        return false;
    }
    std::string text = SanitiseUtf8(fileText);
    // A byte-order mark would otherwise become part of the first key.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);

    auto& table = stringStringStore.dictionary;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        ++lineNo;
        if (end == std::string::npos) {
            pos = text.size();
        } else {
            // A carriage return with a line feed counts as one line end, so the logged line
            // numbers match what an editor shows.
            pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        }
        // Skips blank lines, comments and lines with an empty key; they have already been counted
        // in lineNo.
        if (line.empty() || line[0] == '#' || line[0] == ',') continue;
        std::size_t comma = line.find(',');
        if (comma == std::string::npos) {
            Log::ErrorF("Language file {} line {}: no comma, line skipped", fileName, lineNo);
            continue;
        }
        // Only the first comma separates, so "a,b,c" gives the key "a" and the text "b,c". Spaces
        // around the comma are kept.
        std::string key = line.substr(0, comma);
        std::string value = line.substr(comma + 1);
        ReplaceAll(value, "/n", "\n");
        if (table.Contains(key))
            Log::ErrorF("Language file {} line {}: key \"{}\" repeated, the later text is kept", fileName,
                        lineNo, key);
        table.Set(key, std::move(value));
    }
    return true;
}

bool LanguageHandler::HasText(const std::string& key) const { return m_Texts().Contains(key); }

std::string LanguageHandler::GetText(const std::string& key) const {
    if (const std::string* found = m_Texts().Find(key)) {
        // Works on a copy, so the stored text keeps its "~" and callers that read the table
        // directly still see it.
        std::string text = *found;
        ReplaceAll(text, "~", "\n");
        return text;
    }
    Log::Error("Can not find text for key \"" + key + "\"");
    return kUnknownText;
}

const char* LanguageHandler::PluralForm(const std::string& language, long long n) {
    const unsigned long long u = static_cast<unsigned long long>(n);
    // The magnitude is taken in unsigned arithmetic because negating the smallest long long would
    // overflow.
    const unsigned long long a = n < 0 ? 0ull - u : u;
    if (language == "ru") {
        // For Russian, 1 and 21 give "one", 2 and 24 give "few", while 5, 11 and 112 give "many".
        const unsigned long long last = a % 10, lastTwo = a % 100;
        if (last == 1 && lastTwo != 11) return "one";
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return "few";
        return "many";
    }
    // French and Portuguese count zero with one ("0 heure", "0 hora").
    if (language == "fr" || language == "pt") return a <= 1 ? "one" : "other";
    return a == 1 ? "one" : "other";
}

std::string LanguageHandler::Number(const std::string& language, long long n) {
    const unsigned long long u = static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(n < 0 ? 0ull - u : u);
    // English keeps the plain digits the screens have always shown. Spanish and Russian leave four-digit
    // numbers whole ("5000"); German, French and Portuguese group from four digits on.
    const char* separator = nullptr;
    // The smallest digit count that gets separators; the sign is not counted.
    std::size_t from = 4;
    if (language == "de" || language == "pt")
        separator = ".";
    else if (language == "es")
        separator = ".", from = 5;
    else if (language == "fr")
        separator = "\xC2\xA0";  // no-break space: a number never breaks over lines
    else if (language == "ru")
        separator = "\xC2\xA0", from = 5;
    std::string out = n < 0 ? "-" : "";
    if (!separator || digits.size() < from) return out + digits;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Separates where a multiple of three digits remains: 12345 is split before the 3, giving
        // "12.345" in German. Testing i > 0 keeps a separator from leading 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string LanguageHandler::Number(long long n) const { return Number(loaded_, n); }

std::string LanguageHandler::Money(long long n) const {
    const std::string number = Number(n);
    // Looked up directly, so a missing format logs no error and falls back to the dollar sign. A
    // minus stays with the number, as in "$-5".
    const std::string* format = m_Texts().Find("format.money");
    if (!format) return "$" + number;
    std::string out = *format;
    ReplaceAll(out, "{0}", number);
    return out;
}

std::string Text(const std::string& key) { return LanguageHandler::Current().GetText(key); }

std::string TextIfAny(const std::string& key, const std::string& fallback) {
    const LanguageHandler& lang = LanguageHandler::Current();
    // Asks first because GetText would log an error for a missing key and return the unknown text
    // instead of the fallback.
    return lang.HasText(key) ? lang.GetText(key) : fallback;
}

std::string Quoted(const std::string& s) {
    const LanguageHandler& lang = LanguageHandler::Current();
    if (!lang.HasText("format.quote")) return "\"" + s + "\"";
    std::string out = lang.GetText("format.quote");
    // Replaced once, never read as a format: a nickname may hold braces.
    const std::size_t at = out.find("{0}");
    if (at == std::string::npos) return "\"" + s + "\"";
    // The 3 is the length of "{0}".
    return out.replace(at, 3, s);
}

std::string FullName(const std::string& first, const std::string& nick, const std::string& last) {
    return first + " " + Quoted(nick) + " " + last;
}

std::string EquipmentName(std::int32_t id, const std::string& authored) {
    const LanguageHandler& lang = LanguageHandler::Current();
    if (!lang.HasText("equipment.name." + std::to_string(id))) return authored;
    return lang.GetText("equipment.name." + std::to_string(id));
}

// "less than a minute " and its translations.
std::string LessThanAMinute() {
    return FormatComposite(Text("var.lessthena"), {Text("injury.time.lessthan")});
}

std::string MoneyText(long long n) { return LanguageHandler::Current().Money(n); }

std::string NumberText(long long n) { return LanguageHandler::Current().Number(n); }

std::string DateFormat(const std::string& key, const std::string& fallback) {
    return TextIfAny(key, fallback);
}

std::string DayText(const std::string& day, const std::string& key, const std::string& fallback) {
    // Only the length and the two dashes are tested; any other text is returned unchanged. The
    // parts are cut by position as day, month, year, so "05-11-2031" with the format "yyyy/MM/dd"
    // becomes "2031/11/05".
    const bool kept = day.size() == 10 && day[2] == '-' && day[5] == '-';
    if (!kept) return day;
    std::string out = DateFormat(key, fallback);
    ReplaceAll(out, "yyyy", day.substr(6, 4));
    ReplaceAll(out, "dd", day.substr(0, 2));
    ReplaceAll(out, "MM", day.substr(3, 2));
    return out;
}

std::string PercentText(double v) {
    std::string number = FormatComposite("{0:0.0}", {v});
    const LanguageHandler& lang = LanguageHandler::Current();
    // The decimal comma goes in before the number is merged, so a dot in the format text itself is
    // left alone.
    if (lang.LoadedLanguage() != "en") ReplaceAll(number, ".", ",");
    const std::string* format = lang.m_Texts().Find("format.percent");
    std::string out = format ? *format : "{0}%";
    ReplaceAll(out, "{0}", number);
    return out;
}

std::string CountedText(const std::string& family, long long n) {
    std::string out = LanguageHandler::Current().GetPluralText(family, n);
    // The count is inserted as plain digits, without the grouping that NumberText applies.
    ReplaceAll(out, "{0}", std::to_string(n));
    return out;
}

std::string LanguageHandler::GetPluralText(const std::string& key, long long n) const {
    // With Russian loaded, a count of 3 asks for the key ending in ".few". If that form is absent,
    // ".other" is used, and if that is absent too, GetText logs it and returns the unknown text.
    const std::string form = key + "." + PluralForm(loaded_, n);
    return GetText(HasText(form) ? form : key + ".other");
}

}  // namespace ringcraft
