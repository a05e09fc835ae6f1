// Reading the authored content from its roster file; refuses a roster the game cannot start on.
#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "core/GameData.h"

namespace ringcraft {

namespace {

// Thrown inside the reader with the message the caller gets.
struct RosterError {
    // Reaches the caller's error string unchanged, so the code that throws puts in the source name
    // and, where there is one, the entry's position.
    std::string message;
};

// A missing key and a value of the wrong type get separate messages. An empty array passes. The
// result is a reference into root, so root must outlive its use.
const Json& ListOf(const Json& root, const char* name, const std::string& source) {
    auto it = root.find(name);
    if (it == root.end()) throw RosterError{fmt::format("{}: the list \"{}\" is missing", source, name)};
    if (!it->is_array()) throw RosterError{fmt::format("{}: \"{}\" is not a list", source, name)};
    return *it;
}

// The record an entry wraps: entry[key] must be an object whose "ID", when present, is the position.
const Json& Inner(const Json& entry, const char* list, const char* key, std::size_t pos,
                  const std::string& source) {
    // Checked before the lookup so that a bare number or string in the list is reported as such
    // and not as a missing key.
    if (!entry.is_object()) throw RosterError{fmt::format("{}: {}[{}] is not an object", source, list, pos)};
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_object())
        throw RosterError{fmt::format("{}: {}[{}] has no \"{}\" object", source, list, pos, key)};
    // The "ID" may be left out, because the position is what counts. The entry at position 2 may
    // say 2 or nothing, while 3 is refused, which catches entries that were inserted or moved
    // without renumbering.
    auto id = it->find("ID");
    if (id != it->end()) {
        if (!id->is_number_integer())
            throw RosterError{
                fmt::format("{}: {}[{}] has an \"ID\" that is not an integer", source, list, pos)};
        if (id->get<std::int64_t>() != static_cast<std::int64_t>(pos))
            throw RosterError{fmt::format("{}: {}[{}] has \"ID\" {} instead of its position {}", source, list,
                                          pos, id->get<std::int64_t>(), pos)};
    }
    // Refers into the entry itself, so it stays valid only as long as the parsed roster does.
    return *it;
}

// Only a picture that is still empty gets an id, built from the kind and the position, such as
// "boxer.portrait:4". A picture named in the roster is kept.
void Fill(Picture& p, const char* kind, std::size_t pos) {
    if (p.Empty()) p.id = fmt::format("{}:{}", kind, pos);
}

// Reads each entry of a list into a wrapper; type errors name the entry.
template <typename SO, typename Read>
void ReadList(const Json& root, const char* list, const char* key, const std::string& source,
              std::vector<SO>& out, Read read) {
    const Json& arr = ListOf(root, list, source);
    out.clear();
    out.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
        // Stays outside the try block because it throws RosterError with a complete message of its
        // own.
        const Json& inner = Inner(arr[i], list, key, i, source);
        SO so{};
        try {
            // The callback gets both the outer entry and the record inside it, since some values
            // sit beside the record. A RosterError thrown by the callback passes the catch below
            // untouched, as it is not a library exception.
            read(arr[i], inner, so, i);
        } catch (const nlohmann::json::exception& e) {
            // The library's text does not know which list or entry was being read, so both are put
            // in front of it here.
            throw RosterError{fmt::format("{}: {}[{}]: {}", source, list, i, e.what())};
        }
        // Added only after a full read, and a bad entry ends the whole load, so an element's index
        // in the result equals its position in the roster.
        out.push_back(std::move(so));
    }
}

// Shared by the records whose pictures are called _profilePicture and _cardPicture. Records with
// other picture names repeat these steps in their own callbacks.
template <typename T>
void ReadPerson(const Json& inner, T& rec, const char* kind, std::size_t i) {
    from_json(inner, rec);
    // Set after from_json so that the position wins, also where the entry gave no "ID".
    rec.ID = static_cast<std::int32_t>(i);
    // The temporary string lives until the end of the full statement, so the pointer from c_str()
    // is valid throughout the call to Fill.
    Fill(rec._profilePicture, fmt::format("{}.portrait", kind).c_str(), i);
    Fill(rec._cardPicture, fmt::format("{}.card", kind).c_str(), i);
}

}  // namespace

// Lists are read one after another and the first problem ends the load, so the caller gets either
// a complete roster or nothing. The error text is written only on failure.
std::optional<DefaultGameDataSO> DefaultGameDataSO::FromJson(const Json& root, const std::string& source,
                                                             std::string* error) {
    try {
        if (!root.is_object()) throw RosterError{fmt::format("{}: the roster is not an object", source)};
        DefaultGameDataSO so;
        ReadList(root, "Boxers", "Boxer", source, so.Boxers,
                 [](const Json& e, const Json& in, BoxerSO& w, auto i) {
                     ReadPerson(in, w.Boxer, "boxer", i);
                     // Read from the outer entry, because this value stands next to the "Boxer"
                     // object and not inside it.
                     Get(e, "PromoterToOwn", w.PromoterToOwn);
                 });
        ReadList(root, "Promoters", "Promoter", source, so.Promoters,
                 [](const Json&, const Json& in, PromoterSO& w, auto i) {
                     from_json(in, w.Promoter);
                     w.Promoter.ID = static_cast<std::int32_t>(i);
                     Fill(w.Promoter.ProfilePicture, "promoter.portrait", i);
                     Fill(w.Promoter.cardPicture, "promoter.card", i);
                 });
        ReadList(
            root, "Coaches", "Coach", source, so.Coaches,
            [](const Json&, const Json& in, CoachSO& w, auto i) { ReadPerson(in, w.Coach, "coach", i); });
        // JSON keys are case-sensitive, and the list key and the record key differ here:
        // "PrManager" holds entries with a "PRManager" object. The physio and matchmaker lists
        // differ in the same way.
        ReadList(root, "PrManager", "PRManager", source, so.PrManager,
                 [](const Json&, const Json& in, PRManagerSO& w, auto i) {
                     ReadPerson(in, w.PRManager, "prmanager", i);
                 });
        ReadList(
            root, "Physio", "physio", source, so.Physio,
            [](const Json&, const Json& in, PhysioSO& w, auto i) { ReadPerson(in, w.physio, "physio", i); });
        ReadList(root, "MatchMaker", "matchMaker", source, so.MatchMaker,
                 [](const Json&, const Json& in, MatchMakerSO& w, auto i) {
                     ReadPerson(in, w.matchMaker, "matchmaker", i);
                 });
        ReadList(root, "Equipments", "Equipment", source, so.Equipments,
                 [](const Json&, const Json& in, EquipmentSO& w, auto i) {
                     from_json(in, w.Equipment);
                     w.Equipment.ID = static_cast<std::int32_t>(i);
                     Fill(w.Equipment.InventoryPicture, "equipment.inventory", i);
                     Fill(w.Equipment._cardPicture, "equipment.card", i);
                 });
        // "Kind" lies beside the record and must be read first, because it decides which objective
        // object is created to take the fields.
        ReadList(root, "Objectives", "Objective", source, so.Objectives,
                 [&](const Json& e, const Json& in, ObjectiveSO& w, auto i) {
                     auto kind = e.find("Kind");
                     if (kind == e.end() || !kind->is_string())
                         throw RosterError{fmt::format("{}: Objectives[{}] has no \"Kind\" text", source, i)};
                     w.Kind = kind->get<std::string>();
                     // A kind the game does not know stays a plain objective; the build logs it.
                     auto objective = MakeObjective(w.Kind);
                     // The fallback keeps the entry in the list, so later objectives keep their
                     // positions and IDs. The text from the roster remains in w.Kind.
                     if (!objective) objective = std::make_shared<ringcraft::Objective>();
                     objective->FromJson(in);
                     // Comes after FromJson for the same reason as in ReadPerson: the position has
                     // the last word.
                     objective->ID = static_cast<std::int32_t>(i);
                     w.SetObjective(std::move(objective));
                 });
        ReadList(root, "Sponsors", "Sponsor", source, so.Sponsors,
                 [](const Json&, const Json& in, SponsorSO& w, auto i) {
                     from_json(in, w.Sponsor);
                     w.Sponsor.ID = static_cast<std::int32_t>(i);
                     Fill(w.Sponsor.ProfilePicture, "sponsor.logo", i);
                 });
        // This value is read outside ReadList, so it needs its own conversion. The outer handler
        // catches RosterError only, and a library exception would otherwise leave the function.
        try {
            Get(root, "StartingCash", so.StartingCash);
        } catch (const nlohmann::json::exception& e) {
            throw RosterError{fmt::format("{}: StartingCash: {}", source, e.what())};
        }
        return so;
    } catch (const RosterError& e) {
        // Callers that do not want the text may pass null.
        if (error) *error = e.message;
        return std::nullopt;
    }
}

std::optional<DefaultGameDataSO> DefaultGameDataSO::LoadFromFile(const std::string& path,
                                                                 std::string* error) {
    // On failure the same error pointer has already been handed to the reader, so nothing is added
    // here.
    auto root = ReadContentJson(path, error);
    if (!root) return std::nullopt;
    // The path doubles as the source name at the head of each roster message.
    return FromJson(*root, path, error);
}

}  // namespace ringcraft
