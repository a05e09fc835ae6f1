// The rewarded-advertisement interface the game calls. The advertising layer fills this in: for now it only
// records each request and grants nothing (no video is shown and no cash is paid).
#pragma once
#include <cstdint>
#include <vector>

namespace ringcraft {

class AdHandler {
  public:
    AdHandler();
    ~AdHandler();
    AdHandler(const AdHandler&) = delete;
    AdHandler& operator=(const AdHandler&) = delete;

    static AdHandler* Instance();

    // Asks for a rewarded video worth `reward` cash. Recorded only; the advertising layer fills this in.
    void ShowAd(std::int32_t reward);

    // The rewards asked for, oldest first.
    const std::vector<std::int32_t>& Requests() const { return requests_; }

  private:
    std::vector<std::int32_t> requests_;
};

}  // namespace ringcraft
