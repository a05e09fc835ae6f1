// A named list of listeners: the cloud gateway's success and failure notices, added and removed by key.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ringcraft {

template <class... Args>
class CloudEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Adding under a key that is already there replaces that listener (a screen re-adding itself).
    void Add(const std::string& key, Listener listener) {
        for (auto& entry : listeners_) {
            if (entry.first == key) {
                entry.second = std::move(listener);
                return;
            }
        }
        listeners_.emplace_back(key, std::move(listener));
    }
    void Remove(const std::string& key) {
        std::erase_if(listeners_, [&](const auto& entry) { return entry.first == key; });
    }
    bool Has(const std::string& key) const {
        for (const auto& entry : listeners_)
            if (entry.first == key) return true;
        return false;
    }
    // Listeners may remove themselves (or others) while being raised: raise over a copy.
    void Raise(Args... args) {
        auto copy = listeners_;
        for (auto& entry : copy) {
            if (Has(entry.first) && entry.second) entry.second(args...);
        }
    }
    void Clear() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }

  private:
    std::vector<std::pair<std::string, Listener>> listeners_;
};

}  // namespace ringcraft
