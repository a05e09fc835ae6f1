// Composite formatting in the style the game's texts are written in: "{0}", "{1:0.00}", "{0,-5:N0}", "{{".
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ringcraft {

// One argument: an integer, a floating-point number or a text. Floats remember that they were floats, so
// their default text has 7 significant digits (0.4f -> "0.4", 0.1f + 0.2f -> "0.3"); doubles have 15.
class FormatArg {
  public:
    FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long v);       // values above the int64 range saturate
    FormatArg(unsigned long long v);  // values above the int64 range saturate
    FormatArg(float v) : value_(static_cast<double>(v)), isFloat_(true) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(std::string(v ? "True" : "False")) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}

    using Value = std::variant<std::int64_t, double, std::string>;
    const Value& value() const { return value_; }
    bool isFloat() const { return isFloat_; }

  private:
    Value value_;
    bool isFloat_ = false;
};

// Placeholders are {index[,alignment][:format]}; "{{" and "}}" stand for single braces. Numeric formats:
// standard D, F, N, P, X, G (each with an optional precision) and custom patterns of 0 # . , % with quoted
// literals and up to three ';' sections. Numbers use the invariant culture ("." decimals, "," groups).
// Rounding is half away from zero on the number's decimal digits (15 significant for doubles, 7 for
// floats, all for integers). A text argument ignores the numeric format.
// Never throws: a malformed placeholder or a missing argument is left as written, and the error log gets
// one line the first time each bad format text is seen.
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args);
std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args);

// One value with one numeric format ("0.00", "N0", ""); nothing when the format is malformed.
bool FormatValue(const FormatArg& arg, std::string_view numericFormat, std::string& out);

}  // namespace ringcraft
