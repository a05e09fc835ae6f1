// The bank screen: makes the player's referral code (claimed in the cloud) and shares it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/shell/UI.h"

namespace ringcraft {

class IShare;

class FireBaseHandler;

class BankScreenUI : public UI {
  public:
    // Digits, then each capital followed by its small letter: 62 characters.
    static constexpr const char* kAlphabet = "0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";
    static constexpr int kCodeLength = 4;

    // The referral code is shared through `share` (not at all without one).
    BankScreenUI(UIHandler& nav, FireBaseHandler& cloud, IShare* share);
    ~BankScreenUI() override;
    BankScreenUI(const BankScreenUI&) = delete;
    BankScreenUI& operator=(const BankScreenUI&) = delete;

    std::string Name() const override { return "bank"; }
    std::vector<Control*> Controls() override;
    void Show() override;

    // Four characters drawn from the alphabet become the candidate.
    void GenarateCode();
    void GuideUserAboutRefferalCode();
    void ShareButtonOnClick();
    void GetCodeButtonClick();
    // The code the cloud stored for the player, or "Error" (or nothing) when none was.
    void FunctionToProcessCodeData(const std::string& codeData);
    void FunctionToStoreCode(const std::string& code);

    Control ShareCodeText{"bank.shareText", ControlKind::Text};
    Control Sharebutton{"bank.share", ControlKind::Button, "Share"};
    // The get-code group and its button; the share-code group holds the share text and button.
    Control getCode{"bank.getCode", ControlKind::Button, "Get code"};
    Control guide{"bank.guide", ControlKind::Button, "?"};
    Control back{"bank.back", ControlKind::Button, "Back"};
    bool getCodeShown = false;
    bool shareCodeShown = false;
    std::string referralCode;  // the current candidate, without "RC"

  private:
    void SetGroups(bool getCodeGroup);
    bool SignedIn() const;
    FireBaseHandler& cloud_;
    IShare* share_;
    // Held by the cloud's answers to a claim: one that comes back after the screen went finds it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ringcraft
