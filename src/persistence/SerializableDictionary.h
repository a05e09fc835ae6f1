// The persisted form of a map: parallel `keys` and `values` lists filled around writing and reading.
#pragma once
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/Json.h"

namespace ringcraft {

// An insertion-ordered map, since the lists are written "in the map's enumeration order" and a stable order
// keeps save files identical from one write to the next.
template <typename K, typename V>
class OrderedMap {
  public:
    using value_type = std::pair<K, V>;
    bool Contains(const K& k) const { return index_.count(k) != 0; }
    V* Find(const K& k) {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const V* Find(const K& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    // Inserts or replaces; a replaced key keeps its place.
    void Set(const K& k, V v) {
        auto it = index_.find(k);
        if (it != index_.end()) {
            items_[it->second].second = std::move(v);
        } else {
            index_.emplace(k, items_.size());
            items_.emplace_back(k, std::move(v));
        }
    }
    V& operator[](const K& k) {
        auto it = index_.find(k);
        if (it != index_.end()) return items_[it->second].second;
        index_.emplace(k, items_.size());
        items_.emplace_back(k, V{});
        return items_.back().second;
    }
    bool Remove(const K& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        std::size_t pos = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [key, p] : index_)
            if (p > pos) --p;
        return true;
    }
    void Clear() {
        items_.clear();
        index_.clear();
    }
    void Reserve(std::size_t n) {
        items_.reserve(n);
        index_.reserve(n);
    }
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<value_type> items_;
    std::unordered_map<K, std::size_t> index_;
};

template <typename K, typename V>
class SerializableDictionary {
  public:
    std::vector<K> keys;          // persisted
    std::vector<V> values;        // persisted
    OrderedMap<K, V> dictionary;  // working map, not persisted

    template <typename T>
    static T New() {
        return T{};
    }

    void OnBeforeSerialize() {
        keys.assign(dictionary.Count(), K{});
        values.assign(dictionary.Count(), V{});
        std::size_t i = 0;
        for (const auto& [k, v] : dictionary) {
            keys[i] = k;
            values[i] = v;
            ++i;
        }
    }

    // A repeated key keeps the later value. Lists of unequal length map what pairs up.
    void OnAfterDeserialize() {
        dictionary = OrderedMap<K, V>{};
        dictionary.Reserve(keys.size());
        std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i) dictionary.Set(keys[i], values[i]);
        keys.clear();
        values.clear();
    }
};

using StringStringDictionary = SerializableDictionary<std::string, std::string>;

// The JSON writer runs the hooks around every write and read.
template <typename K, typename V>
void to_json(Json& j, const SerializableDictionary<K, V>& d) {
    auto copy = d;
    copy.OnBeforeSerialize();
    j = Json::object();
    j["keys"] = copy.keys;
    j["values"] = copy.values;
}

template <typename K, typename V>
void from_json(const Json& j, SerializableDictionary<K, V>& d) {
    d.keys.clear();
    d.values.clear();
    Get(j, "keys", d.keys);
    Get(j, "values", d.values);
    d.OnAfterDeserialize();
}

}  // namespace ringcraft
