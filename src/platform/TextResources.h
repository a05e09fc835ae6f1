// Text resources by path ("Languages/lang_en"), served from the content folder or from memory in tests.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace ringcraft {

class ITextResources {
  public:
    virtual ~ITextResources() = default;
    // The resource's text, or nothing when there is none.
    virtual std::optional<std::string> Load(const std::string& resourcePath) const = 0;
};

// "Languages/lang_en" -> <contentDir>/languages/lang_en.txt (the first path segment in lower case).
// Paths with "..", a leading "/" or a backslash are refused, so nothing outside the folder is reachable.
class ContentTextResources final : public ITextResources {
  public:
    explicit ContentTextResources(std::string contentDir) : dir_(std::move(contentDir)) {}
    std::optional<std::string> Load(const std::string& resourcePath) const override;
    // The file a resource path maps to, or nothing when the path is refused.
    std::optional<std::string> FileFor(const std::string& resourcePath) const;

  private:
    std::string dir_;
};

class MemoryTextResources final : public ITextResources {
  public:
    void Put(const std::string& path, std::string text) { items_[path] = std::move(text); }
    std::optional<std::string> Load(const std::string& resourcePath) const override {
        auto it = items_.find(resourcePath);
        if (it == items_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::map<std::string, std::string> items_;
};

}  // namespace ringcraft
