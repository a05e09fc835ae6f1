// Composite and numeric formatting over decimal digit strings, so rounding follows the printed digits.
#include "core/Format.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>

#include "platform/Log.h"

namespace ringcraft {

namespace {

// Turns numbers and texts into formatted strings by working on decimal digits rather than on
// binary values. A number becomes a Decimal, is scaled and rounded there, and is then written out
// by the fixed, general or custom writer. FormatComposite walks the format text, cuts out the
// placeholders and hands their numeric part to FormatValue, which picks a letter format or a
// custom pattern. Failures come back as false, so the placeholder can stay as written. The shared
// state is the mutex-guarded set of texts already logged.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
constexpr int kMaxWidth = 1'000'000;  // alignment and precision beyond this are refused as malformed

// |value| = 0.d1 d2 d3 ... x 10^point; no leading zeros in digits; empty digits mean zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 123.45 is "12345" with point 3,
    // 0.05 is "5" with point -1, and 1200 is "12" with point 4.
    int point = 0;
};

// Dropping a leading zero moves the point ("0123" with point 4 becomes "123" with point 3), while
// a trailing zero carries no value. Nothing but zeros becomes the empty string with point 0, the
// form of zero that the writers expect.
void Trim(Decimal& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

Decimal FromInt(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Negating in unsigned arithmetic also covers the lowest int64, whose magnitude
    // 9223372036854775808 has no signed counterpart; negating v itself would overflow.
    std::uint64_t mag = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.digits = std::to_string(mag);
    d.point = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

// Needs a finite value: the text for infinity or NaN has no exponent, and std::stoi would throw on
// it. For 1234.5 at 15 digits, fmt gives "1.23450000000000e+03", which becomes digits "12345" and
// point 4.
Decimal FromDouble(double v, int significant) {
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0.0) return d;
    // "d.ddddde±x": the digits rounded to `significant` places by the correctly rounded conversion.
    std::string s = fmt::format("{:.{}e}", std::fabs(v), significant - 1);
    size_t e = s.find('e');
    d.digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : "");
    d.point = std::stoi(s.substr(e + 1)) + 1;
    Trim(d);
    return d;
}

Decimal ToDecimal(const FormatArg& arg) {
    if (auto* i = std::get_if<std::int64_t>(&arg.value())) return FromInt(*i);
    return FromDouble(std::get<double>(arg.value()), arg.isFloat() ? kFloatDigits : kDoubleDigits);
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void RoundToDecimals(Decimal& d, int decimals) {
    // Index of the first digit to drop. For 0.125 and 2 decimals it is 2, the digit '5', so the
    // result is 0.13. It can be 0, as for 0.05 and 1 decimal: no digit is kept, yet the '5' still
    // rounds up to 0.1.
    long keep = static_cast<long>(d.point) + decimals;
    if (keep >= static_cast<long>(d.digits.size())) return;
    // The first dropped place lies before the first digit, so the value is under a tenth of the
    // last kept unit and becomes zero: 0.004 at 1 decimal has point -2, giving -1.
    if (keep < 0) {
        d.digits.clear();
        Trim(d);
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        // Carries through trailing nines. 9.996 at 2 decimals keeps "999"; they turn into "000", a
        // '1' goes in front and the point moves from 1 to 2, which gives 10.
        long i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    Trim(d);
}

// The point cancels out inside RoundToDecimals, leaving `significant` as the index of the first
// dropped digit. The count of decimals may be negative: 1234567 at 3 digits passes -4 and becomes
// 1230000.
void RoundToSignificant(Decimal& d, int significant) { RoundToDecimals(d, significant - d.point); }

// Gives an empty string, not "0", for values below 1, so callers decide whether a zero shows.
// Trimmed zeros are put back: "12" with point 4 gives "1200".
std::string IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return "";
    std::string s =
        d.digits.substr(0, static_cast<size_t>(std::min<int>(d.point, static_cast<int>(d.digits.size()))));
    s.append(static_cast<size_t>(std::max<int>(0, d.point - static_cast<int>(d.digits.size()))), '0');
    return s;
}

// Exactly `count` digits after the point (d must already be rounded to them).
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int k = 0; k < count; ++k) {
        // Negative indexes are the zeros between the point and the first digit: 0.05 has point -1,
        // so k = 0 gives '0' and k = 1 gives '5'.
        int idx = d.point + k;
        s += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[static_cast<size_t>(idx)] : '0';
    }
    return s;
}

std::string Group(const std::string& intDigits) {
    std::string out;
    const size_t n = intDigits.size();
    for (size_t i = 0; i < n; ++i) {
        out += intDigits[i];
        if ((n - i - 1) % 3 == 0 && i + 1 < n) out += ',';
    }
    return out;
}

std::string Fixed(Decimal d, int decimals, bool grouped) {
    RoundToDecimals(d, decimals);
    std::string intPart = IntegerDigits(d);
    if (intPart.empty()) intPart = "0";
    // Decided after rounding, so -0.004 at 2 decimals prints "0.00" without a minus.
    std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
    out += grouped ? Group(intPart) : intPart;
    if (decimals > 0) out += "." + FractionDigits(d, decimals);
    return out;
}

std::string Exponent(int e, int minDigits) {
    return fmt::format("{}{:0{}d}", e < 0 ? '-' : '+', std::abs(e), minDigits);
}

// General form: fixed while the exponent is in range, otherwise d.dddE+xx.
std::string General(Decimal d, int significant, char e = 'E') {
    // Must come before the exponent is read, because a carry can change it: 999.5 at 3 digits
    // becomes 1000, whose exponent 3 is out of range, and prints as "1E+03".
    RoundToSignificant(d, significant);
    if (d.digits.empty()) return "0";
    const int exp = d.point - 1;
    std::string sign = d.negative ? "-" : "";
    // 0.0001 has exponent -4 and stays fixed, while 0.00001 has -5 and prints as "1E-05".
    if (exp > -5 && exp < significant) {
        std::string intPart = IntegerDigits(d);
        if (intPart.empty()) intPart = "0";
        int decimals = std::max<int>(0, static_cast<int>(d.digits.size()) - d.point);
        std::string frac = FractionDigits(d, decimals);
        return sign + intPart + (frac.empty() ? "" : "." + frac);
    }
    std::string mant = d.digits.substr(0, 1);
    if (d.digits.size() > 1) mant += "." + d.digits.substr(1);
    return sign + mant + e + Exponent(exp, 2);
}

std::string DefaultText(const FormatArg& arg) {
    if (auto* i = std::get_if<std::int64_t>(&arg.value())) return std::to_string(*i);
    double v = std::get<double>(arg.value());
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return General(ToDecimal(arg), arg.isFloat() ? kFloatDigits : kDoubleDigits);
}

// Standard numeric formats: one letter and an optional precision.
bool Standard(const FormatArg& arg, char letter, int precision, std::string& out) {
    const bool isInt = std::holds_alternative<std::int64_t>(arg.value());
    switch (letter) {
        case 'D':
        case 'd': {
            if (!isInt) return false;
            std::int64_t v = std::get<std::int64_t>(arg.value());
            std::string digits = IntegerDigits(FromInt(v));
            if (digits.empty()) digits = "0";
            // The digits are padded before the sign is added, so -5 with D3 gives "-005". An
            // omitted precision is -1 and pads nothing.
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            out = (v < 0 ? "-" : "") + digits;
            return true;
        }
        case 'X':
        case 'x': {
            if (!isInt) return false;
            // Negative numbers show their 64-bit two's complement, so -1 prints sixteen F's
            // whatever integer type the caller passed.
            auto v = static_cast<std::uint64_t>(std::get<std::int64_t>(arg.value()));
            std::string s = letter == 'X' ? fmt::format("{:X}", v) : fmt::format("{:x}", v);
            if (precision > static_cast<int>(s.size()))
                s.insert(0, static_cast<size_t>(precision) - s.size(), '0');
            out = s;
            return true;
        }
        case 'F':
        case 'f':
            out = Fixed(ToDecimal(arg), precision < 0 ? 2 : precision, false);
            return true;
        case 'N':
        case 'n':
            out = Fixed(ToDecimal(arg), precision < 0 ? 2 : precision, true);
            return true;
        case 'P':
        case 'p': {
            Decimal d = ToDecimal(arg);
            // Multiplies by 100 by moving the point: 0.1234 becomes 12.34. Zero has to keep point
            // 0, or IntegerDigits would pad its empty digits to "00".
            if (!d.digits.empty()) d.point += 2;
            out = Fixed(d, precision < 0 ? 2 : precision, true) + " %";
            return true;
        }
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            out = precision > 0 ? General(ToDecimal(arg), precision, letter == 'g' ? 'e' : 'E')
                                : DefaultText(arg);
            return true;
        default:
            return false;
    }
}

struct CustomToken {
    enum Kind { IntDigit, FracDigit, Point, Literal } kind;
    char placeholder = '0';
    std::string text;
};

// Custom patterns of 0 # . , % and literals, one section.
std::string Custom(Decimal d, std::string_view section, bool useSign) {
    std::vector<CustomToken> tokens;
    bool seenPoint = false, grouping = false;
    // minInt is the index of the first '0' among the integer placeholders and sets the least count
    // of whole digits: "#,##0" has 4 placeholders and minInt 3, so at least 1. lastFracZero is the
    // place of the last '0' after the point; zeros up to it stay, later ones are dropped.
    int intCount = 0, fracCount = 0, minInt = -1, lastFracZero = 0;
    bool pendingComma = false;  // a comma after an integer placeholder: groups if another placeholder follows
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '0' || c == '#') {
            if (pendingComma) {
                grouping = true;
                pendingComma = false;
            }
            if (seenPoint) {
                ++fracCount;
                if (c == '0') lastFracZero = fracCount;
                tokens.push_back({CustomToken::FracDigit, c, {}});
            } else {
                if (c == '0' && minInt < 0) minInt = intCount;
                ++intCount;
                tokens.push_back({CustomToken::IntDigit, c, {}});
            }
        } else if (c == ',') {
            if (!seenPoint && intCount > 0) pendingComma = true;
        } else if (c == '.' && !seenPoint) {
            pendingComma = false;  // "0,." scales instead (counted below)
            seenPoint = true;
            tokens.push_back({CustomToken::Point, '.', {}});
        } else {
            pendingComma = false;
            std::string lit;
            if (c == '\'' || c == '"') {
                size_t end = section.find(c, i + 1);
                if (end == std::string_view::npos) end = section.size();
                lit = std::string(section.substr(i + 1, end - i - 1));
                i = end;
            } else if (c == '\\') {
                if (i + 1 < section.size()) lit = std::string(1, section[++i]);
            } else {
                // A percent sign outside quotes also scales the value by 100, before any rounding.
                // Zero is left out for the same reason as in the P format.
                if (c == '%' && !d.digits.empty()) d.point += 2;
                lit = std::string(1, c);
            }
            tokens.push_back({CustomToken::Literal, ' ', lit});
        }
    }
    // Commas directly left of the point or the end divide by 1000 each; commas between digits only group.
    int scale = 0;
    {
        // Counts the commas since the last digit placeholder. In "#,##0,.0" the first comma is
        // forgotten at the next '#' and the last one stands before the point, so scale is 1 and
        // 1234567 prints as "1,234.6".
        int run = 0;
        bool afterDigit = false;
        for (size_t i = 0; i < section.size(); ++i) {
            char c = section[i];
            if (c == '\'' || c == '"') {
                size_t end = section.find(c, i + 1);
                i = end == std::string_view::npos ? section.size() : end;
                continue;
            }
            if (c == '\\') {
                ++i;
                continue;
            }
            if (c == '0' || c == '#') {
                run = 0;
                afterDigit = true;
            } else if (c == ',' && afterDigit)
                ++run;
            else if (c == '.') {
                scale = run;
                break;
            }
            if (i + 1 == section.size()) scale = run;
        }
    }
    if (!d.digits.empty()) d.point -= 3 * scale;

    // Rounding waits until percent and thousands scaling are done, so it acts on the digits that
    // are shown.
    RoundToDecimals(d, fracCount);
    std::string intDigits = IntegerDigits(d);
    // Without a '0' among the integer placeholders nothing is padded, so 0.5 prints as ".5" with
    // "#.##" and as "0.5" with "0.##".
    int minDigits = minInt < 0 ? 0 : intCount - minInt;
    if (static_cast<int>(intDigits.size()) < minDigits)
        intDigits.insert(0, static_cast<size_t>(minDigits) - intDigits.size(), '0');
    std::string frac = FractionDigits(d, fracCount);
    while (static_cast<int>(frac.size()) > lastFracZero && frac.back() == '0') frac.pop_back();

    std::string out = (useSign && d.negative && !d.digits.empty()) ? "-" : "";
    const int len = static_cast<int>(intDigits.size());
    int remaining = intCount;  // integer placeholders not yet passed, including the current one
    size_t fracPos = 0;
    auto emitInt = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            out += intDigits[static_cast<size_t>(j)];
            if (grouping && (len - j - 1) % 3 == 0 && j + 1 < len) out += ',';
        }
    };
    bool first = true;
    for (const auto& t : tokens) {
        switch (t.kind) {
            case CustomToken::IntDigit: {
                // Placeholders line up with the digits from the right. The first one also writes
                // the digits that have no placeholder of their own: 12345678 with "000-0000" has
                // idx 1 there, writes "12", and ends as "1234-5678". A negative idx means the
                // number is shorter than the pattern.
                int idx = len - remaining;  // digit index this placeholder stands for
                if (first)
                    emitInt(0, std::max(0, idx + 1));
                else if (idx >= 0)
                    emitInt(idx, idx + 1);
                first = false;
                --remaining;
                break;
            }
            case CustomToken::Point:
                // A pattern such as ".00" has no integer placeholder, so whole digits are written
                // ahead of the point: 12.5 gives "12.50".
                if (intCount == 0 && len > 0) emitInt(0, len), first = false;
                if (!frac.empty()) out += '.';
                break;
            case CustomToken::FracDigit:
                if (fracPos < frac.size()) out += frac[fracPos];
                ++fracPos;
                break;
            case CustomToken::Literal:
                out += t.text;
                break;
        }
    }
    if (intCount == 0 && fracCount == 0 && !seenPoint && len > 0 && out.empty()) out = intDigits;
    return out;
}

// Splits a custom pattern on unquoted ';'.
std::vector<std::string_view> Sections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // The quote character that opened the current literal, or 0 outside one. The views returned
    // point into f, and there is at least one, possibly empty.
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

// Accepts one letter with up to two digits, so the precision is at most 99, and -1 means none was
// given. A match is final: FormatValue does not retry a refused letter such as "Q" as a custom
// pattern.
bool IsStandard(std::string_view f, char& letter, int& precision) {
    if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0])) || f.size() > 3) return false;
    precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(f[i]))) return false;
            precision = precision * 10 + (f[i] - '0');
        }
    }
    letter = f[0];
    return true;
}

// The set stops growing at 4096 texts; a new bad text after that is logged at each use. The log is
// written after the lock is released, so other threads do not wait for it.
void LogOnce(std::string_view format, const std::string& reason) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> seen;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (seen.count(format)) return;
        if (seen.size() < 4096) seen.emplace(format);
    }
    Log::Error(fmt::format("Bad format text \"{}\": {}", format, reason));
}

}  // namespace

// Clamps rather than casts, because 2^63 and above would turn negative. Where unsigned long has 32
// bits, the limit converts to its largest value, so the test is false and the number passes
// unchanged.
FormatArg::FormatArg(unsigned long v)
    : value_(v > static_cast<unsigned long>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(v)) {}

FormatArg::FormatArg(unsigned long long v)
    : value_(v > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(v)) {}

bool FormatValue(const FormatArg& arg, std::string_view f, std::string& out) {
    if (auto* s = std::get_if<std::string>(&arg.value())) {
        out = *s;
        return true;
    }
    if (f.empty()) {
        out = DefaultText(arg);
        return true;
    }
    if (auto* v = std::get_if<double>(&arg.value()); v && !std::isfinite(*v)) {
        out = DefaultText(arg);
        return true;
    }
    char letter = 0;
    int precision = -1;
    if (IsStandard(f, letter, precision)) return Standard(arg, letter, precision, out);

    Decimal d = ToDecimal(arg);
    auto sections = Sections(f);
    if (sections.size() > 3) return false;
    std::string_view section = sections[0];
    bool useSign = true;
    // An empty second section falls back to the first with an automatic minus, as in "0;;none",
    // where -5 gives "-5".
    if (d.negative && !d.digits.empty() && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        useSign = false;  // the negative section carries its own sign, if any
    } else if (d.digits.empty() && sections.size() == 3 && !sections[2].empty()) {
        section = sections[2];
    }
    out = Custom(d, section, useSign);
    return true;
}

std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::string firstError;
    const size_t n = format.size();
    for (size_t i = 0; i < n;) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                if (firstError.empty()) firstError = "unmatched '}'";
                out += '}';
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A placeholder: {index[,alignment][:format]}.
        size_t close = format.find('}', i + 1);
        // If another '{' comes before the '}', the current one is kept as text and the scan goes
        // on right after it, so "{ {0}" still fills its {0}.
        size_t nextOpen = format.find('{', i + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            if (firstError.empty()) firstError = "unclosed '{'";
            out += '{';
            ++i;
            continue;
        }
        std::string_view body = format.substr(i + 1, close - i - 1);
        std::string_view whole = format.substr(i, close - i + 1);
        i = close + 1;
        auto fail = [&](const std::string& why) {
            if (firstError.empty()) firstError = why;
            out.append(whole);
        };
        size_t p = 0;
        long index = 0;
        size_t digits = 0;
        // Seven digits at most keep the index within a 32-bit long; an eighth is left unread and
        // makes the placeholder malformed below.
        while (p < body.size() && std::isdigit(static_cast<unsigned char>(body[p])) && digits < 7) {
            index = index * 10 + (body[p++] - '0');
            ++digits;
        }
        while (p < body.size() && body[p] == ' ') ++p;
        if (digits == 0) {
            fail(fmt::format("bad placeholder {}", whole));
            continue;
        }
        long width = 0;
        bool left = false;
        if (p < body.size() && body[p] == ',') {
            ++p;
            while (p < body.size() && body[p] == ' ') ++p;
            if (p < body.size() && body[p] == '-') left = true, ++p;
            size_t wd = 0;
            while (p < body.size() && std::isdigit(static_cast<unsigned char>(body[p])) && wd < 8) {
                width = width * 10 + (body[p++] - '0');
                ++wd;
            }
            while (p < body.size() && body[p] == ' ') ++p;
            if (wd == 0 || width > kMaxWidth) {
                fail(fmt::format("bad alignment in {}", whole));
                continue;
            }
        }
        std::string_view numeric;
        if (p < body.size() && body[p] == ':') {
            numeric = body.substr(p + 1);
        } else if (p != body.size()) {
            fail(fmt::format("bad placeholder {}", whole));
            continue;
        }
        if (index >= static_cast<long>(args.size())) {
            fail(fmt::format("no argument for {}", whole));
            continue;
        }
        std::string text;
        if (!FormatValue(args[static_cast<size_t>(index)], numeric, text)) {
            fail(fmt::format("bad number format in {}", whole));
            continue;
        }
        // Alignment pads but does not cut: "ab" gets three spaces after it with {0,-5} and before
        // it with {0,5}, and a longer text stays whole.
        if (static_cast<long>(text.size()) < width) {
            std::string pad(static_cast<size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    if (!firstError.empty()) LogOnce(format, firstError);
    return out;
}

std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatComposite(format, std::vector<FormatArg>(args));
}

}  // namespace ringcraft
