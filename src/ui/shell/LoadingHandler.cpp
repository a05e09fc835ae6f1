// The network request count behind the loading indicator.
#include "ui/shell/LoadingHandler.h"

#include "platform/Log.h"
#include "ui/screens/LoadingUI.h"

namespace ringcraft {

void LoadingHandler::StartNetworkLoading() {
    ++networkLoadingCount;
    view_.NetworkLoadingScreen.visible = true;
}

void LoadingHandler::EndNetworkLoading() {
    --networkLoadingCount;
    // Without the reset, a surplus end would leave -1, and of two later requests the first to
    // finish would already hide the indicator.
    if (networkLoadingCount <= 0) {
        networkLoadingCount = 0;
        view_.NetworkLoadingScreen.visible = false;
        Log::Debug("Hide");
    }
}

void LoadingHandler::StartFullScreenLoading() {
    if (StartUpDecision) {
        // The copy stays alive even if the hook is replaced while it runs.
        auto decide = StartUpDecision;
        decide();
    }
}

}  // namespace ringcraft
