// The network request count behind the loading indicator.
#include "ui/shell/LoadingHandler.h"

#include "platform/Log.h"
#include "ui/screens/LoadingUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {
LoadingHandler* g_instance = nullptr;
}

LoadingHandler::LoadingHandler() { g_instance = this; }

LoadingHandler::~LoadingHandler() {
    if (g_instance == this) g_instance = nullptr;
}

LoadingHandler* LoadingHandler::Instance() { return g_instance; }

LoadingUI* LoadingHandler::View() {
    UIHandler* ui = UIHandler::Instance();
    return ui ? &ui->Loading : nullptr;
}

void LoadingHandler::StartNetworkLoading() {
    ++networkLoadingCount;
    if (LoadingUI* view = View()) view->NetworkLoadingScreen.visible = true;
}

void LoadingHandler::EndNetworkLoading() {
    --networkLoadingCount;
    if (networkLoadingCount <= 0) {
        networkLoadingCount = 0;
        if (LoadingUI* view = View()) view->NetworkLoadingScreen.visible = false;
        Log::Debug("Hide");
    }
}

void LoadingHandler::StartFullScreenLoading() {
    if (StartUpDecision) {
        auto decide = StartUpDecision;
        decide();
    }
}

}  // namespace ringcraft
