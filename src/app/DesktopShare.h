// The desktop's share sheet: the text goes to the clipboard, and a desktop notice says so when it can.
#pragma once
#include <string>

#include "platform/Share.h"

namespace ringcraft {

class DesktopShare final : public IShare {
  public:
    void ShareText(const std::string& text) override;
};

}  // namespace ringcraft
