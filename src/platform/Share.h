// The share sheet: hands a text to whatever the device offers for passing it on.
#pragma once
#include <string>
#include <vector>

namespace ringcraft {

class IShare {
  public:
    virtual ~IShare() = default;
    virtual void ShareText(const std::string& text) = 0;
};

// Keeps what was shared; the desktop front end puts in the clipboard and a notice instead.
class RecordingShare final : public IShare {
  public:
    void ShareText(const std::string& text) override { shared.push_back(text); }
    std::vector<std::string> shared;
};

}  // namespace ringcraft
