// Preferences held in a sorted map and kept in one JSON object file through the file store.
#include "platform/Preferences.h"

#include <fmt/format.h>

#include <cerrno>
#include <limits>

#include "core/DateTime.h"
#include "persistence/Json.h"
#include "platform/FileStore.h"
#include "platform/Log.h"

namespace ringcraft {

// Keeps typed settings in memory and mirrors them to one JSON file. Load replaces the whole map,
// so it belongs before any setter whose value should last. Setters and deletions only mark the map
// dirty, and Flush then writes all of it. With no store or an empty path the same calls work
// purely in memory.
Preferences::Preferences(FileStore* store, std::string filePath)
    : store_(store), path_(std::move(filePath)) {}

namespace {

// The values of a preferences file, or nothing (with the reason) when it is not one.
std::optional<std::map<std::string, Preferences::Value>> Decode(const std::string& bytes, std::string& why) {
    auto json = ParseJson(bytes, &why);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Filled apart from the live map, so a single bad entry rejects the file without leaving half
    // of its values loaded.
    std::map<std::string, Preferences::Value> out;
    for (const auto& [key, v] : json->items()) {
        // The unsigned case is compared as 64-bit unsigned, because a huge value converted to
        // signed first could turn negative and pass. So 2147483647 is accepted, 2147483648 is
        // refused, and -2147483648 is still accepted through the signed branch.
        if (v.is_number_integer()) {
            // Both signed and unsigned integers land here; anything outside int32 is not ours.
            if (v.is_number_unsigned()
                    ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                       v.get<std::int64_t>() > std::numeric_limits<int>::max())) {
                why = fmt::format("\"{}\" is not a 32-bit integer", key);
                return std::nullopt;
            }
            out[key] = static_cast<int>(v.get<std::int64_t>());
        } else if (v.is_number_float()) {
            out[key] = JsonToFloat(v);
        } else if (v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            why = fmt::format("\"{}\" is not an integer, a number or a string", key);
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

// Returns true for a file that was read, for a missing one and when there is no store; false means
// unreadable or damaged, with the details in lastLoad_ and loadProblem_. In both failures the map
// stays empty, so getters give their defaults.
bool Preferences::Load() {
    values_.clear();
    dirty_ = false;
    memoryOnly_ = false;
    lastLoad_ = LoadResult::Read;
    loadProblem_.clear();
    damagedBytes_.clear();
    if (!store_ || path_.empty()) return true;
    std::string why;
    int err = 0;
    auto bytes = store_->ReadFile(path_, &why, &err);
    // A directory at the path is not a first run: it goes on to the failure cases below.
    if (!bytes && !store_->FileExists(path_) && !store_->DirectoryExists(path_)) return true;  // first run
    if (!bytes && err != 0 && err != ENOENT) {
        // Not the content's fault: the file may be whole. Never rename it or write over it.
        lastLoad_ = LoadResult::Unreadable;
        loadProblem_ = why;
        // Makes Flush discard changes instead of writing, until another Load resets it.
        memoryOnly_ = true;
        Log::ErrorF("Preferences file {} cannot be read ({}); it is left as it is and not written this run",
                    path_, why);
        return false;
    }
    std::optional<std::map<std::string, Value>> values;
    if (bytes) values = Decode(*bytes, why);
    if (values) {
        values_ = std::move(*values);
        return true;
    }
    // Reached when the content does not decode, and also when the read failed with no error code
    // or with ENOENT although something exists at the path.
    lastLoad_ = LoadResult::Damaged;
    // A parse error quotes what it read, which may be the whole file: the player and the log get its head.
    if (why.size() > 160) why = why.substr(0, 157) + "...";
    loadProblem_ = why;
    // Holds the full content, while the reason above is cut to 160 characters: 157 plus three
    // dots.
    if (bytes) damagedBytes_ = *bytes;
    std::string aside = store_->MoveAside(path_, DateTime::UtcNow().ToString("yyyyMMdd-HHmmss"));
    if (aside.empty())
        Log::ErrorF("Preferences file {} is damaged ({}) and could not be set aside; starting empty", path_,
                    why);
    else
        Log::ErrorF("Preferences file {} is damaged ({}); set aside as {}; starting empty", path_, why,
                    aside);
    return false;
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

namespace {
template <typename T>
T GetAs(const std::map<std::string, Preferences::Value>& values, const std::string& key, const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // The stored type must match exactly and nothing is converted: a key set with SetInt to 3
    // gives GetFloat its default, not 3.0.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}
}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    return GetAs(values_, key, defaultValue);
}
float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    return GetAs(values_, key, defaultValue);
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return GetAs(values_, key, defaultValue);
}

void Preferences::SetInt(const std::string& key, int value) {
    // Replaces the earlier value whatever its type was, so a key holds one type at a time.
    values_[key] = value;
    dirty_ = true;
}

void Preferences::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

void Preferences::DeleteKey(const std::string& key) {
    // Erasing an absent key returns 0 and leaves the map clean, which spares a needless write.
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
    // Checked before the clear, since afterwards the map would always look empty.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

void Preferences::Flush() {
    if (!dirty_) return;
    if (!store_ || path_.empty() || memoryOnly_) {
        // Nothing can be written in this mode, so the changes count as handled; the values
        // themselves remain readable.
        dirty_ = false;
        return;
    }
    try {
        store_->WriteFile(path_, DumpCompact(ToJson()));
        // Cleared only after the write returns. If serialising or writing throws, the flag stays
        // set and the next Flush tries again.
        dirty_ = false;
    } catch (const IoError& e) {
        // The store has logged it; the next flush tries again.
        Log::DebugF("Preferences not saved: {}", e.what());
    } catch (const std::exception& e) {
        Log::ErrorF("Preferences not saved: {}", e.what());
    }
}

nlohmann::ordered_json Preferences::ToJson() const {
    Json j = Json::object();
    for (const auto& [key, value] : values_) {
        // The type is tested so that each value goes out in its own JSON form; what is neither int
        // nor float must be a string, which is why the last branch needs no test.
        if (const int* i = std::get_if<int>(&value))
            j[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            j[key] = FloatToJson(*f);
        else
            j[key] = std::get<std::string>(value);
    }
    return j;
}

}  // namespace ringcraft
