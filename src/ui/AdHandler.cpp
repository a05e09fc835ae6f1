// The rewarded-advertisement interface: records the requests until the advertising layer fills it in.
#include "ui/AdHandler.h"

#include "platform/Log.h"

namespace ringcraft {

namespace {
AdHandler* g_instance = nullptr;
}

AdHandler::AdHandler() { g_instance = this; }

AdHandler::~AdHandler() {
    if (g_instance == this) g_instance = nullptr;
}

AdHandler* AdHandler::Instance() { return g_instance; }

void AdHandler::ShowAd(std::int32_t reward) {
    // No network yet: nothing is shown and nothing is paid.
    requests_.push_back(reward);
    Log::Debug("ShowAd requested");
}

}  // namespace ringcraft
