// Counts the network requests in flight and keeps the network indicator up until the last one ends.
#pragma once
#include <functional>

namespace ringcraft {

class LoadingUI;

class LoadingHandler {
  public:
    // `view` holds the indicator; the navigation controller owns both.
    explicit LoadingHandler(LoadingUI& view) : view_(view) {}
    LoadingHandler(const LoadingHandler&) = delete;
    LoadingHandler& operator=(const LoadingHandler&) = delete;

    int networkLoadingCount = 0;

    // Set by the tutorial controller: its start-up decision.
    std::function<void()> StartUpDecision;

    void StartNetworkLoading();
    void EndNetworkLoading();
    void StartFullScreenLoading();

  private:
    LoadingUI& view_;
};

}  // namespace ringcraft
