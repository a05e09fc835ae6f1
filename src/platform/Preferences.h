// Stored key-value preferences (int, float, string), kept in memory and written as one JSON file on Flush.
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

    // Reads the file; a damaged file is set aside and the preferences start empty. Returns false then.
    bool Load();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file atomically when anything changed since the last flush.
    void Flush();

    // Every preference as a JSON object (ints as integers, floats as numbers with a fraction, strings).
    nlohmann::ordered_json ToJson() const;

    using Value = std::variant<int, float, std::string>;

private:
    FileStore* store_;
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace ringcraft
