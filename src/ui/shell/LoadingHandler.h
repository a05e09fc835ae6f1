// Counts the network requests in flight and keeps the network indicator up until the last one ends.
#pragma once
#include <functional>

namespace ringcraft {

class LoadingUI;

class LoadingHandler {
  public:
    LoadingHandler();
    ~LoadingHandler();
    LoadingHandler(const LoadingHandler&) = delete;
    LoadingHandler& operator=(const LoadingHandler&) = delete;

    static LoadingHandler* Instance();

    int networkLoadingCount = 0;

    // Set by the tutorial controller: its start-up decision.
    std::function<void()> StartUpDecision;

    void StartNetworkLoading();
    void EndNetworkLoading();
    void StartFullScreenLoading();

  private:
    // The overlays of the current UIHandler, or null without one.
    static LoadingUI* View();
};

}  // namespace ringcraft
