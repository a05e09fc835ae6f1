// The bank screen's referral half: the code is claimed in the cloud (drawn again while taken) and shared.
#include "ui/screens/BankScreenUI.h"

#include <exception>

#include "core/Format.h"
#include "core/GameHandler.h"
#include "fight/FightRandom.h"
#include "persistence/CloudRecords.h"
#include "persistence/DatabaseHandler.h"
#include "persistence/FireBaseHandler.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Share.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

// Lets a signed-in player claim a referral code and share it. Show() reads the player's stored
// code: with none it drafts a candidate in referralCode and shows the get-code group, otherwise it
// shows the share group. Pressing the get-code button claims "RC" plus the candidate through the
// database handler, and the answer runs through FunctionToProcessCodeData to FunctionToStoreCode,
// which saves it locally and then updates the cloud. The claim's callbacks hold a weak reference
// to alive_ and must test it before touching the screen.
BankScreenUI::BankScreenUI(UIHandler& nav, FireBaseHandler& cloud, IShare* share)
    : UI(nav), cloud_(cloud), share_(share) {
    Sharebutton.AddListener([this] { ShareButtonOnClick(); });
    getCode.AddListener([this] { GetCodeButtonClick(); });
    guide.AddListener([this] { GuideUserAboutRefferalCode(); });
    back.AddListener([this] { Nav().GoBack(); });
    SetGroups(true);
    Nav().RegisterScreen(this);
}

BankScreenUI::~BankScreenUI() {}

std::vector<Control*> BankScreenUI::Controls() {
    std::vector<Control*> out;
    // The group that is not shown is left out of the list altogether, besides being marked
    // invisible by SetGroups.
    if (getCodeShown) out.push_back(&getCode);
    if (shareCodeShown) {
        out.push_back(&ShareCodeText);
        out.push_back(&Sharebutton);
    }
    out.push_back(&guide);
    out.push_back(&back);
    return out;
}

bool BankScreenUI::SignedIn() const { return cloud_.IsDeviceAuthentication; }

// Both groups are set from one flag, so exactly one of them is shown at a time.
void BankScreenUI::SetGroups(bool getCodeGroup) {
    getCodeShown = getCodeGroup;
    shareCodeShown = !getCodeGroup;
    getCode.visible = getCodeShown;
    ShareCodeText.visible = shareCodeShown;
    Sharebutton.visible = shareCodeShown;
}

void BankScreenUI::Show() {
    UI::Show();
    const std::string code = GameHandler::Instance()->PlayerData().ReferCode();
    if (code.empty()) {
        GenarateCode();
        SetGroups(true);
    } else {
        SetGroups(false);
    }
    // Labels are read at every showing, so a language change reaches them.
    Sharebutton.text = Text("button.share");
    getCode.text = Text("button.getcode");
    back.text = Text("button.back");
    const bool signedIn = SignedIn();
    // Signing in or out while the screen is open does not change these flags; they are refreshed
    // at the next Show().
    Sharebutton.interactable = signedIn;
    getCode.interactable = signedIn;
    ShareCodeText.text = FormatComposite(Text("string.InviteFriend"), {code});
}

// Replaces any earlier candidate. Four draws from 62 characters allow 62^4 = 14,776,336 different
// codes, so a clash is unlikely but possible, and the claim has to cope with it.
void BankScreenUI::GenarateCode() {
    const std::string alphabet = kAlphabet;
    Random& random = FightRandom();
    referralCode.clear();
    for (int i = 0; i < kCodeLength; ++i)
        referralCode +=
            alphabet[static_cast<std::size_t>(random.Range(0, static_cast<int>(alphabet.size())))];
    Log::Debug("----" + referralCode);
}

void BankScreenUI::GuideUserAboutRefferalCode() {
    UIHandler& ui = Nav();
    ui.ShowBankDialog("popup.earnbyreferring", [this] { Nav().HideDialog(); });
}

void BankScreenUI::ShareButtonOnClick() {
    const std::string text =
        FormatComposite(Text("popup.nativeshare"), {GameHandler::Instance()->PlayerData().ReferCode()});
    // Without a share service the press does nothing.
    if (share_) share_->ShareText(text);
}

void BankScreenUI::GetCodeButtonClick() {
    Log::Debug("Buttom Clicked");
    // Sign-in is tested again because it may have changed since Show() enabled the button.
    if (!SignedIn()) {
        getCode.interactable = false;
        return;
    }
    // A full-length candidate, such as the one Show() drafted, is kept; a new one is drawn only
    // when there is none of the right length.
    if (referralCode.size() != kCodeLength) GenarateCode();
    Nav().loading().StartNetworkLoading();
    // Codes are never listed: a candidate is claimed, and drawn again while the service says it is taken.
    // The answers come through the cloud gateway, which drops them once it is gone (a reload); the screen
    // goes before it, so they also check that the screen is still there.
    std::weak_ptr<int> alive = alive_;
    cloud_.databaseHandler->FunctionToCreateReferalCode(
        "RC" + referralCode,
        [this, alive] {
            // With the screen gone its members cannot be read, so the bare prefix is returned
            // without drawing a candidate.
            if (alive.expired()) return std::string("RC");
            GenarateCode();
            return "RC" + referralCode;
        },
        [this, alive](const std::string& stored) {
            if (!alive.expired()) FunctionToProcessCodeData(stored);
        });
}

void BankScreenUI::FunctionToProcessCodeData(const std::string& codeData) {
    // Either answer means no code was stored, so the player's data stays as it was.
    if (codeData.empty() || codeData == "Error") {
        Log::Debug("error");
        return;
    }
    FunctionToStoreCode(codeData);
}

void BankScreenUI::FunctionToStoreCode(const std::string& code) {
    try {
        Log::Debug("Proceed Further" + code);
        ReferralData record;
        record.referralCode = code;
        GameHandler* gh = GameHandler::Instance();
        // The whole referral record is replaced, not just its code, so its other fields go back to
        // their defaults.
        if (gh->_referralData) *gh->_referralData = record;
        gh->PlayerData().SetReferCode(code);
        // The update takes no code as an argument, so the local copies are set before it. If it
        // throws, the exception is logged and the code stays set locally.
        cloud_.UpdateReferalCodeData();
    } catch (const std::exception& e) {
        Log::Debug(std::string("-- ") + e.what());
    }
}

}  // namespace ringcraft
