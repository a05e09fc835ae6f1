// Stored key-value preferences (int, float, string), kept in memory and written as one JSON file on Flush.
// The file is one object sorted by key. The JSON type is the type tag: an int is a JSON integer, a float is
// always written with a fraction or exponent (0.0f as 0.0, so it reads back as a float), a string a string.
// JSON has no NaN or infinity: such a float is stored as 0.0.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace ringcraft {

class FileStore;

class Preferences {
  public:
    // With no file store (or an empty path) the preferences live only in memory.
    Preferences(FileStore* store = nullptr, std::string filePath = {});

    // How the last Load went.
    enum class LoadResult {
        Read,        // read as stored (or no file: a first run)
        Damaged,     // not JSON, not an object, a value of a type not held: set aside, starting empty
        Unreadable,  // the system refused the read (permission, I/O): left as it is, starting empty, and
                     // kept in memory only so the file is never written over
    };

    // Reads the file; a missing file means no preferences. A damaged file (not JSON, not an object, or a
    // value that is not an int32, a number or a string) is set aside as "<file>.corrupt-<stamp>", the
    // error log names it, and the preferences start empty. A file that cannot be read at all is left in
    // place and never written. Returns false in both cases.
    bool Load();
    LoadResult LastLoad() const { return lastLoad_; }
    // The reason the file could not be used (empty after a good read).
    const std::string& LoadProblem() const { return loadProblem_; }
    // The bytes of a damaged file, for salvaging what still reads.
    const std::string& DamagedBytes() const { return damagedBytes_; }

    bool HasKey(const std::string& key) const;
    // Reading a key stored with another type gives the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file atomically when anything changed since the last flush. A failed write is logged and
    // tried again at the next flush; it never throws.
    void Flush();

    // Every preference as a JSON object (ints as integers, floats as numbers with a fraction, strings).
    nlohmann::ordered_json ToJson() const;

    using Value = std::variant<int, float, std::string>;

  private:
    FileStore* store_;
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool memoryOnly_ = false;
    LoadResult lastLoad_ = LoadResult::Read;
    std::string loadProblem_;
    std::string damagedBytes_;
};

}  // namespace ringcraft
