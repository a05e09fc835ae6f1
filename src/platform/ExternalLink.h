// Opening a link outside the game (the store page, a mail draft). The desktop hands it to SDL_OpenURL; tests
// and the CLI record it.
#pragma once
#include <string>
#include <vector>

namespace ringcraft {

class IExternalLink {
  public:
    virtual ~IExternalLink() = default;
    // False when the system could not open it.
    virtual bool OpenURL(const std::string& url) = 0;
};

class RecordingExternalLink final : public IExternalLink {
  public:
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;  // oldest first
};

// Percent-escapes everything but letters, digits and "-_.~" (UTF-8 bytes one by one, upper-case hex); a
// space becomes "%20", so the text is safe in any part of a URL, a mailto query included.
std::string EscapeURL(const std::string& text);

}  // namespace ringcraft
