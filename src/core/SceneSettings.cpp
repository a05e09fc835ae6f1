// Reading the scene settings; a broken file is refused with the entry at fault named.
#include "core/SceneSettings.h"

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>

namespace ringcraft {

namespace {

// Thrown inside the reader with the message the caller gets.
struct SceneError {
    std::string message;
};

// Fetches entries from parsed settings and checks them. An accessor either returns a usable value
// or throws SceneError, so ReadPacks and FromJson can assign results without testing them. The
// path argument is only for error texts and is empty at the root. References returned by Member
// and Object point into the caller's JSON, which must outlive them.
class Reader {
  public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Gives texts such as: content/scene.json: "Packs.basicBoxerPackCost" is missing. Being
    // noreturn, it lets the accessors go on as if the check had passed.
    [[noreturn]] void Fail(const std::string& entry, const std::string& what) const {
        throw SceneError{fmt::format("{}: \"{}\" {}", source_, entry, what)};
    }

    const Json& Member(const Json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        // An explicit null counts as missing, so it can't stand for a default.
        if (it == obj.end() || it->is_null()) Fail(Join(path, key), "is missing");
        return *it;
    }

    const Json& Object(const Json& obj, const std::string& path, const char* key) const {
        const Json& v = Member(obj, path, key);
        if (!v.is_object()) Fail(Join(path, key), "is not an object");
        return v;
    }

    // A whole number that fits 32 bits and is at least `min`; counts, prices and identifiers are never
    // negative.
    std::int32_t Int(const Json& v, const std::string& entry, std::int64_t min = 0) const {
        // True for signed and unsigned whole numbers; 7.0 is parsed as floating point and is
        // refused.
        if (!v.is_number_integer()) Fail(entry, "is not a whole number");
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        // Must come before the signed read: 18446744073709551615 would turn into -1 there and be
        // reported as negative.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(kMax))
            Fail(entry, "is too large");
        std::int64_t n = v.get<std::int64_t>();
        // Catches large values stored as signed, which the unsigned test above passes over.
        if (n > kMax) Fail(entry, "is too large");
        // With min 1, both 0 and -5 give "is below 1"; with min 0, -5 gives "is negative".
        if (n < min) Fail(entry, min == 0 ? "is negative" : fmt::format("is below {}", min));
        return static_cast<std::int32_t>(n);
    }

    std::int32_t Int(const Json& obj, const std::string& path, const char* key, std::int64_t min = 0) const {
        return Int(Member(obj, path, key), Join(path, key), min);
    }

    // minLength is a lower bound only: longer lists are accepted, and so is an empty one when it
    // is 0.
    std::vector<std::int32_t> Ints(const Json& obj, const std::string& path, const char* key,
                                   std::size_t minLength = 0) const {
        const Json& v = Member(obj, path, key);
        std::string entry = Join(path, key);
        if (!v.is_array()) Fail(entry, "is not a list");
        if (v.size() < minLength) Fail(entry, fmt::format("has {} entries, needs {}", v.size(), minLength));
        std::vector<std::int32_t> out;
        out.reserve(v.size());
        // The index in the error counts from 0, so a bad fourth price is reported as
        // "gymCosts[3]".
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(Int(v[i], fmt::format("{}[{}]", entry, i)));
        return out;
    }

    std::string Text(const Json& obj, const std::string& path, const char* key) const {
        const Json& v = Member(obj, path, key);
        if (!v.is_string()) Fail(Join(path, key), "is not a text");
        return v.get<std::string>();
    }

    // All six lists must be present, so a staff pack still needs an empty "boxerList".
    PackPoolIds Pool(const Json& obj, const std::string& path, const char* key) const {
        const Json& p = Object(obj, path, key);
        std::string at = Join(path, key);
        PackPoolIds pool;
        pool.boxerList = Ints(p, at, "boxerList");
        pool.coachList = Ints(p, at, "coachList");
        pool.prManagerList = Ints(p, at, "prManagerList");
        pool.physioList = Ints(p, at, "physioList");
        pool.matchMakerList = Ints(p, at, "matchMakerList");
        pool.equipmentsList = Ints(p, at, "equipmentsList");
        return pool;
    }

    // Builds the dotted name used in errors: "" and "Packs" give "Packs", then "Packs" and
    // "mysteryPackList" give "Packs.mysteryPackList".
    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }

  private:
    std::string source_;
};

// Wants exactly eight hex digits in either case, with no leading "#".
bool IsColour(const std::string& s) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Reading stops at the first bad entry, so the order of these lines decides which fault is
// reported. Keys must match the file letter for letter, "mystryPackCost" included.
PackSettings ReadPacks(const Reader& r, const Json& root) {
    const std::string at = "Packs";
    const Json& p = r.Object(root, "", "Packs");
    PackSettings s;
    s.basicBoxerPackList = r.Ints(p, at, "basicBoxerPackList");
    s.basicBoxerPackCount = r.Int(p, at, "basicBoxerPackCount");
    s.advancedBoxerPackList = r.Ints(p, at, "advancedBoxerPackList");
    s.advancedBoxerPackCount = r.Int(p, at, "advancedBoxerPackCount");
    s.expertBoxerPackList = r.Ints(p, at, "expertBoxerPackList");
    s.expertBoxerPackCount = r.Int(p, at, "expertBoxerPackCount");
    s.mysteryPackList = r.Pool(p, at, "mysteryPackList");
    s.mysteryPackCount = r.Int(p, at, "mysteryPackCount");
    s.basicStaffPackList = r.Pool(p, at, "basicStaffPackList");
    s.basicStaffPackCount = r.Int(p, at, "basicStaffPackCount");
    s.advancedStaffPackList = r.Pool(p, at, "advancedStaffPackList");
    s.advancedStaffPackCount = r.Int(p, at, "advancedStaffPackCount");
    s.equipmentsPackList = r.Ints(p, at, "equipmentsPackList");
    s.equipmentsPackCount = r.Int(p, at, "equipmentsPackCount");
    s.basicBoxerPackCost = r.Int(p, at, "basicBoxerPackCost");
    s.advancedBoxerPackCost = r.Int(p, at, "advancedBoxerPackCost");
    s.expertBoxerPackCost = r.Int(p, at, "expertBoxerPackCost");
    s.basicStaffPackCost = r.Int(p, at, "basicStaffPackCost");
    s.advancedStaffPackCost = r.Int(p, at, "advancedStaffPackCost");
    s.equipmentPackCost = r.Int(p, at, "equipmentPackCost");
    s.mystryPackCost = r.Int(p, at, "mystryPackCost");
    return s;
}

}  // namespace

// Each field is required, so the defaults in the struct never survive a successful read. Only
// SceneError is turned into an empty result; other exceptions pass through to the caller.
std::optional<SceneSettings> SceneSettings::FromJson(const Json& root, const std::string& source,
                                                     std::string* error) {
    try {
        if (!root.is_object())
            throw SceneError{fmt::format("{}: the scene settings are not an object", source)};
        Reader r(source);
        SceneSettings s;
        // Fewer than one round would decide every fight on points before it starts.
        s.AmountOfRounds = r.Int(root, "", "AmountOfRounds", 1);
        s.totalEvent = r.Int(root, "", "totalEvent");
        // Nine entries cover levels 1 to 9: the upgrade from level 9 uses entry 8.
        s.gymCosts = r.Ints(root, "", "gymCosts", kGymLevels);
        s.fightReq = r.Ints(root, "", "fightReq", kGymLevels);
        s.Packs = ReadPacks(r, root);
        s.MaxHomePageCount = r.Int(root, "", "MaxHomePageCount");
        s.MaxHomePageCountForAutoSave = r.Int(root, "", "MaxHomePageCountForAutoSave");
        const Json& bars = r.Object(root, "", "TotalSkillAmount");
        // A bar is drawn as value / maximum: a maximum of 0 would divide by nothing.
        s.TotalSkillAmount.boxerStat = r.Int(bars, "TotalSkillAmount", "boxerStat", 1);
        s.TotalSkillAmount.coach = r.Int(bars, "TotalSkillAmount", "coach", 1);
        s.TotalSkillAmount.physio = r.Int(bars, "TotalSkillAmount", "physio", 1);
        s.TotalSkillAmount.matchMaker = r.Int(bars, "TotalSkillAmount", "matchMaker", 1);
        s.TotalSkillAmount.prManager = r.Int(bars, "TotalSkillAmount", "prManager", 1);
        const Json& colours = r.Member(root, "", "cardColor");
        if (!colours.is_array()) r.Fail("cardColor", "is not a list");
        // The count must match exactly, unlike the gym lists, because the loop below writes into a
        // fixed array of four and a fifth colour would land past its end.
        if (colours.size() != s.cardColor.size())
            r.Fail("cardColor", fmt::format("has {} entries, needs {}", colours.size(), s.cardColor.size()));
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // The type test comes first because get<std::string>() throws nlohmann's own exception
            // on other types, which the catch below does not handle.
            if (!colours[i].is_string() || !IsColour(colours[i].get<std::string>()))
                r.Fail(fmt::format("cardColor[{}]", i), "is not a colour \"RRGGBBAA\"");
            s.cardColor[i] = colours[i].get<std::string>();
        }
        s.storePageUrl = r.Text(root, "", "storePageUrl");
        s.supportEmail = r.Text(root, "", "supportEmail");
        return s;
    } catch (const SceneError& e) {
        // The caller may pass null when it doesn't need the text; on success *error is left as it
        // was.
        if (error) *error = e.message;
        return std::nullopt;
    }
}

std::optional<SceneSettings> SceneSettings::LoadFromFile(const std::string& path, std::string* error) {
    auto root = ReadContentJson(path, error);
    if (!root) return std::nullopt;
    // The path doubles as the source name, so error texts begin with the file's path.
    return FromJson(*root, path, error);
}

}  // namespace ringcraft
