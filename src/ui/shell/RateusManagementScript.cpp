// The rating hand-off to the store page or the feedback mail.
#include "ui/shell/RateusManagementScript.h"

#include "platform/ExternalLink.h"
#include "platform/Log.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

RateusManagementScript::RateusManagementScript(UIHandler& ui, IExternalLink& links, std::string storePageUrl,
                                               std::string supportEmail)
    : ui_(ui), links_(links), storePageUrl_(std::move(storePageUrl)), supportEmail_(std::move(supportEmail)) {
    ui_.rateApp = [this](int stars) { FunctionToCallRateusManegemet(stars); };
}

// The navigation controller outlives the handler.
RateusManagementScript::~RateusManagementScript() { ui_.rateApp = nullptr; }

std::string RateusManagementScript::FeedbackMailUrl() const {
    return "mailto:" + supportEmail_ + "?subject=" + EscapeURL("user feedback") +
           "&body=" + EscapeURL("current pain points \nbugs:\nSuggested improvements:");
}

void RateusManagementScript::FunctionToCallRateusManegemet(int rateusCount) {
    // The dialog opens showing five stars without storing them: rating straight away means five.
    if (rateusCount <= 0) rateusCount = 5;
    const std::string url = rateusCount > 2 ? storePageUrl_ : FeedbackMailUrl();
    if (!links_.OpenURL(url)) Log::ErrorF("Could not open {}", url);
}

}  // namespace ringcraft
