// The rating hand-off: the stars chosen in the rating dialog send the player to the store page or to a
// feedback mail draft.
#pragma once
#include <string>

namespace ringcraft {

class IExternalLink;
class UIHandler;

class RateusManagementScript {
  public:
    // Becomes `ui`'s rating handler until it goes.
    RateusManagementScript(UIHandler& ui, IExternalLink& links, std::string storePageUrl,
                           std::string supportEmail);
    ~RateusManagementScript();
    RateusManagementScript(const RateusManagementScript&) = delete;
    RateusManagementScript& operator=(const RateusManagementScript&) = delete;

    // Three stars or more open the store page; one or two the feedback mail. No stars chosen counts as the
    // five the dialog shows when it opens.
    void FunctionToCallRateusManegemet(int rateusCount);

    // "mailto:<address>?subject=<escaped subject>&body=<escaped body>".
    std::string FeedbackMailUrl() const;

  private:
    UIHandler& ui_;
    IExternalLink& links_;
    std::string storePageUrl_;
    std::string supportEmail_;
};

}  // namespace ringcraft
