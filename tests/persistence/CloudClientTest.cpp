// The cloud client against the in-memory service: accounts, the cloud copy, restores and referral payments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "CloudTestSupport.h"
#include "cli/Options.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "economy/PackSystemManager.h"
#include "economy/UnloackCardList.h"
#include "objectives/ObjectiveHandler.h"
#include "persistence/CloudApi.h"
#include "persistence/DatabaseHandler.h"
#include "persistence/SerializationHandler.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/SettingsUI.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {
namespace {

namespace fs = std::filesystem;
// Drives the cloud client through whole games on separate device folders, against a service held
// in memory. StartOn starts a game on one device, a call on cloud() begins a request, and Frames
// runs the frame loop that delivers its completion, so outcomes are checked after Frames. The
// tests then compare the service's tree, the files on the device, the notices and popups shown to
// the player, and the loading count, which has to return to zero after success and failure alike.
constexpr const char* kNetwork = "CloudException: A network error has occurred.";

// Adds a record of notices to the shared cloud fixture. It stays empty until a test calls Listen,
// so notices raised by earlier steps can be left out by listening later.
class CloudClientTest : public CloudGameTest {
  protected:
    // Every notice raised, in order: "success" or "fail: <text>".
    void Listen() {
        FireBaseHandler::OnSuccess.Add("test", [this] { notices_.push_back("success"); });
        FireBaseHandler::OnFail.Add("test",
                                    [this](const std::string& e) { notices_.push_back("fail: " + e); });
    }
    // Local state worth carrying: cash, and card and pack files written by their own owners.
    void MakeLocalProgress(int cash) {
        // Cash is raised through a bank transaction, not set directly, so the bank's own files are
        // written too and its totals agree with the cash.
        BankHandler::Current().Transaction(BankTransactionIncoming::Investments, cash);
        GameHandler::Instance()->Cards().SaveCardsData();
        game_->packs().SavePlayerData();
    }
    int Cash() { return GameHandler::Instance()->PlayerData().Cash(); }
    // Requests still in progress: two calls without a frame between them give 2, and a value left
    // above 0 means a completion forgot to count down.
    int Loading() { return game_->loading().networkLoadingCount; }
    std::vector<std::string> notices_;
};

TEST_F(CloudClientTest, WithoutAServiceEveryRequestFailsOnTheNextFrame) {
    StartOn(0, /*offline=*/true);
    Listen();
    cloud().LoginFunction("a@b.test", "secret1");
    cloud().SendForgotPasswordMail("a@b.test");
    // Even a request that cannot succeed must not complete inside the call, so callers can rely on
    // notices coming later.
    EXPECT_TRUE(notices_.empty()) << "completions wait for the frame loop";
    EXPECT_EQ(Loading(), 2);
    Frames();
    EXPECT_EQ(notices_,
              (std::vector<std::string>{std::string("fail: ") + kNetwork, std::string("fail: ") + kNetwork}));
    EXPECT_EQ(Loading(), 0);
    EXPECT_FALSE(cloud().IsDeviceAuthentication);
}

TEST_F(CloudClientTest, RegisteringSignsInAndTheFullSaveUploadsTheThreeFiles) {
    StartOn(0);
    // The cash is earned before there is an account, so the upload has to carry progress made
    // while signed out.
    MakeLocalProgress(7777);
    Listen();
    Register("ann@ring.test");
    EXPECT_EQ(cloud().UserID, "uid1");
    EXPECT_EQ(cloud().UserEmail, "ann@ring.test");
    EXPECT_EQ(service_.accounts["ann@ring.test"].displayName, "Player");
    cloud().OnDatabaseSaveDataFunction();
    Frames();

    const Json* node = service_.Node("users/uid1");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ((*node)["userEmail"], "ann@ring.test");
    const Json& saved = (*node)["userData"];
    // Both sides are compared as parsed JSON, so spacing in the file does not matter, only its
    // content.
    EXPECT_EQ(saved["playerData"], *ParseJson(FileOn(0, "/PlayerData/PlayerData.json")));
    EXPECT_EQ(saved["cardData"], *ParseJson(FileOn(0, "/CardData/CardData.json")));
    EXPECT_EQ(saved["packData"], *ParseJson(FileOn(0, "/PackData/PackData.json")));
    EXPECT_EQ(saved["playerData"]["_cash"], 7777);
    EXPECT_TRUE((*node)["referral"].contains("referralCode"));
    EXPECT_TRUE(LogContains("Save database successfully."));
    // Listening began before registering, so earlier notices are in the list as well and only the
    // last one belongs to the save.
    EXPECT_EQ(notices_.back(), "success");
}

TEST_F(CloudClientTest, TheSessionLivesOnlyInAnOwnerOnlyFileAndNeverInTheLog) {
    StartOn(0);
    Register("ann@ring.test");
    cloud().OnDatabaseSaveDataFunction();
    Frames();
    const std::string tokenFile = device(0) + "/CloudSession";
    struct stat st {};
    ASSERT_EQ(::stat(tokenFile.c_str(), &st), 0);
    // The mask keeps just the permission bits; 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string token = ReadFile(tokenFile);
    // The whole file content is used as the lookup key, so the file must hold the bare token,
    // without even a line break after it.
    ASSERT_EQ(service_.sessions.count(token), 1u);
    game_->Quit();  // preferences and logs flushed
    for (const auto& line : log_) EXPECT_EQ(line.find(token), std::string::npos) << line;
    // Searches the whole device folder, skipping only the token file, so a new file that leaks the
    // token fails here without being listed.
    for (const auto& entry : fs::recursive_directory_iterator(device(0))) {
        if (!entry.is_regular_file() || entry.path() == tokenFile) continue;
        EXPECT_EQ(ReadFile(entry.path().string()).find(token), std::string::npos) << entry.path();
    }
    // The kept sign-in is checked at the next start and counts once the service confirms it.
    StartOn(0);
    EXPECT_FALSE(cloud().IsDeviceAuthentication);
    Frames();
    EXPECT_TRUE(cloud().IsDeviceAuthentication);
    EXPECT_EQ(cloud().UserID, "uid1");
    // Signing out forgets it on both sides.
    cloud().SignOutFunction();
    Frames();
    EXPECT_FALSE(fs::exists(tokenFile));
    // The old token is looked up in the service itself: deleting only the local file would leave a
    // session that still works.
    EXPECT_EQ(service_.sessions.count(token), 0u);
    EXPECT_TRUE(cloud().UserID.empty());
}

TEST_F(CloudClientTest, AKeptSessionThatEndedElsewhereSignsTheDeviceOut) {
    StartOn(0);
    Register("ann@ring.test");
    // The device still holds its token, but the service no longer knows it. The client can learn
    // this only from the next request it makes, which is the update below.
    service_.sessions.clear();  // e.g. the password was changed on another device
    cloud().OnDatabaseUpdateUserDataFunction();
    Frames();
    EXPECT_FALSE(cloud().IsDeviceAuthentication);
    EXPECT_FALSE(fs::exists(device(0) + "/CloudSession"));
    // A second start shows that the sign-out lasts and that no leftover token is tried again.
    StartOn(0);
    Frames();
    EXPECT_FALSE(cloud().IsDeviceAuthentication);
}

TEST_F(CloudClientTest, SigningInOnASecondDeviceRestoresPlayerCardsAndPacksOnly) {
    StartOn(0);
    MakeLocalProgress(4242);
    Register("ann@ring.test");
    cloud().OnDatabaseSaveDataFunction();
    Frames();
    // Taken as a copy, so later writes to the service's tree cannot change what the restored files
    // are compared with.
    const Json uploaded = *service_.Node("users/uid1/userData");

    StartOn(1);
    // Device 1 gets 15 where the cloud has 4242, so a restore that did nothing cannot pass
    // unnoticed.
    MakeLocalProgress(15);  // bank files
    RankHandler::Data();    // loaded, then written
    RankHandler::Save();
    game_->objectives().WinFight();
    GameData::Instance()->SetOpponentBoxerData(GameData::Instance()->OpponentBoxerData());
    std::map<std::string, std::string> before;
    for (const char* folder : {"/BankData", "/RankData", "/ObjectiveData", "/OpponentBoxers"}) {
        // The size before each folder is kept so that the check after the loop proves this folder
        // added at least one file. An empty folder would make the later comparison pass without
        // testing anything.
        std::size_t files = before.size();
        ASSERT_TRUE(fs::exists(device(1) + folder)) << folder;
        for (const auto& e : fs::recursive_directory_iterator(device(1) + folder))
            if (e.is_regular_file()) before[e.path().string()] = ReadFile(e.path().string());
        ASSERT_GT(before.size(), files) << folder;
    }

    // Read before the restore, because the backup has to equal these files as they were and not
    // the ones that replace them.
    const std::string localPlayer = FileOn(1, "/PlayerData/PlayerData.json");
    const std::string localCards = FileOn(1, "/CardData/CardData.json");
    Listen();
    cloud().LoginFunction("ann@ring.test", "secret1");
    Frames();
    // Signing in alone raises one success and restores nothing; the fetch is a request of its own.
    ASSERT_EQ(notices_, std::vector<std::string>{"success"});
    cloud().OnDatabaseRecieveDataFunction();
    Frames();

    // The replaced files were kept first.
    std::vector<fs::path> backups;
    for (const auto& e : fs::directory_iterator(device(1) + "/Backups")) backups.push_back(e.path());
    ASSERT_EQ(backups.size(), 1u);
    // A search from the end limited to position 0 finds only a match at the start, so this tests
    // the prefix and leaves the rest of the folder name free.
    EXPECT_EQ(backups[0].filename().string().rfind("before-cloud-", 0), 0u) << backups[0];
    EXPECT_EQ(ReadFile((backups[0] / "PlayerData.json").string()), localPlayer);
    EXPECT_EQ(ReadFile((backups[0] / "CardData.json").string()), localCards);
    EXPECT_NE(localPlayer, FileOn(1, "/PlayerData/PlayerData.json"));

    // The game started again from the restored files.
    EXPECT_EQ(Cash(), 4242);
    EXPECT_EQ(*ParseJson(FileOn(1, "/PlayerData/PlayerData.json")), uploaded["playerData"]);
    EXPECT_EQ(*ParseJson(FileOn(1, "/CardData/CardData.json")), uploaded["cardData"]);
    EXPECT_EQ(*ParseJson(FileOn(1, "/PackData/PackData.json")), uploaded["packData"]);
    // The bank is not in the cloud copy: its bookings stay, and the start books the restored cash's
    // difference so that the cash equals the bank's totals.
    for (const auto& [path, content] : before)
        if (path.find("/BankData/") == std::string::npos) {
            EXPECT_EQ(ReadFile(path), content) << path;
        }
    // With 15 booked here and 4242 restored, the start has to book the difference of 4227 for the
    // two sides to agree.
    EXPECT_EQ(BankHandler::Current().BankData().Net(), Cash());
    EXPECT_EQ(Loading(), 0);
    // After the restart the kept session again needs frames before the service's confirmation
    // arrives and the sign-in counts.
    Frames();
    EXPECT_TRUE(cloud().IsDeviceAuthentication) << "the restarted game keeps the sign-in";
}

TEST_F(CloudClientTest, AnAccountWithoutASavedGameLeavesTheLocalOne) {
    StartOn(0);
    MakeLocalProgress(300);
    Register("ann@ring.test");
    cloud().OnDatabaseRecieveDataFunction();
    Frames();
    EXPECT_EQ(Cash(), 300);
    // No restart may be asked for when there is nothing to restore; the player simply goes on with
    // the 300.
    EXPECT_FALSE(game_->ReloadRequested());
    EXPECT_EQ(Loading(), 0);
}

TEST_F(CloudClientTest, ACloudCopyThatWouldLoseProgressIsRefusedAndTheLocalGameKept) {
    StartOn(0);
    MakeLocalProgress(4242);
    Register("ann@ring.test");
    cloud().OnDatabaseSaveDataFunction();
    Frames();
    // A copy of the whole user node, put back before each case so that the damage of one case does
    // not reach the next.
    const Json saved = *service_.Node("users/uid1");
    // Two near misses of a valid state: one lacks a single field, the other has text where the
    // cash number belongs. Both must be refused as a whole, not loaded with defaults.
    Json partial = saved["userData"]["playerData"];
    partial.erase("_boxers");
    Json wrongKind = saved["userData"]["playerData"];
    wrongKind["_cash"] = "lots";

    struct Case {
        const char* what;
        std::function<void()> damage;  // done to the service before the fetch
        const char* key;               // what the player is told
    };
    const std::vector<Case> cases = {
        {"empty player state", [&] { service_.Put("users/uid1/userData/playerData", Json::object()); },
         "popup.cloudincomplete"},
        {"a field missing", [&] { service_.Put("users/uid1/userData/playerData", partial); },
         "popup.cloudincomplete"},
        {"a field of another kind", [&] { service_.Put("users/uid1/userData/playerData", wrongKind); },
         "popup.cloudincomplete"},
        {"no player state",
         [&] {
             // Put replaces all of userData, so the cards remain without a player state. That
             // counts as no save, whereas an empty player state counts as an incomplete one.
             service_.Put("users/uid1/userData", {{"cardData", saved["userData"]["cardData"]}});
         },
         "popup.cloudnosave"},
        {"never saved", [&] { service_.tree["users"].erase("uid1"); }, "popup.cloudnosave"},
        {"unreachable", [&] { service_.unreachable = true; }, "popup.cloudoffline"},
    };
    StartOn(1);
    MakeLocalProgress(15);
    cloud().LoginFunction("ann@ring.test", "secret1");
    Frames();
    ASSERT_TRUE(cloud().IsDeviceAuthentication);
    // File and cash are both recorded, since a refused copy may change neither the disk nor the
    // running game.
    const std::string local = FileOn(1, "/PlayerData/PlayerData.json");
    const int cash = Cash();
    for (const auto& c : cases) {
        service_.unreachable = false;
        // The order matters: the service is made reachable and whole first, then damaged. The
        // other way round the reset would undo the damage.
        service_.Put("users/uid1", saved);
        c.damage();
        // Old popups are cleared so that Top can only return one raised by this case, and a case
        // that tells the player nothing is caught by the null check.
        game_->ui().DialogBox.createdPopups.clear();
        cloud().OnDatabaseRecieveDataFunction();
        Frames();
        EXPECT_FALSE(game_->ReloadRequested()) << c.what;
        EXPECT_EQ(Cash(), cash) << c.what;
        EXPECT_EQ(FileOn(1, "/PlayerData/PlayerData.json"), local) << c.what;
        DialogPopup* told = game_->ui().DialogBox.Top();
        ASSERT_NE(told, nullptr) << c.what;
        EXPECT_EQ(told->Message.text, LanguageHandler::Current().GetText(c.key)) << c.what;
        EXPECT_EQ(Loading(), 0) << c.what;
    }
    EXPECT_FALSE(fs::exists(device(1) + "/Backups")) << "nothing was replaced, so nothing needed keeping";
}

TEST_F(CloudClientTest, WhenTheLocalGameCannotBeKeptTheCloudCopyDoesNotReplaceIt) {
    StartOn(0);
    MakeLocalProgress(4242);
    Register("ann@ring.test");
    cloud().OnDatabaseSaveDataFunction();
    Frames();
    StartOn(1);
    MakeLocalProgress(15);
    const std::string local = FileOn(1, "/PlayerData/PlayerData.json");
    const int cash = Cash();
    cloud().LoginFunction("ann@ring.test", "secret1");
    Frames();
    // Returning true makes a write fail. Only paths under Backups are hit, so the player file
    // itself could still be written; what protects it is that the backup comes first and its
    // failure stops the restore.
    game_->files().SetFaultInjector([](WriteStage, const std::string& path) {
        return path.find("/Backups/") != std::string::npos;  // e.g. the disk refuses the copy
    });
    cloud().OnDatabaseRecieveDataFunction();
    Frames();
    game_->files().SetFaultInjector(nullptr);
    EXPECT_EQ(FileOn(1, "/PlayerData/PlayerData.json"), local);
    EXPECT_EQ(Cash(), cash);
    EXPECT_TRUE(LogContains("the local game could not be kept"));
}

TEST_F(CloudClientTest, AnAccountAnswerWithoutAUsableSessionIsAnErrorNeverASignIn) {
    // These bodies arrive with status 200, so the client has to judge the content itself. The
    // token with a line break is a proper JSON string, yet it would split a header line that
    // carried it.
    const std::vector<std::pair<const char*, std::string>> answers = {
        {"empty object", "{}"},
        {"empty user id", R"({"uid":"","email":"ann@ring.test","token":"tok-1"})"},
        {"no token", R"({"uid":"uid9","email":"ann@ring.test"})"},
        {"a number for the id", R"({"uid":9,"token":"tok-1"})"},
        {"a line break in the token", "{\"uid\":\"uid9\",\"token\":\"tok\\r\\nX-Other: 1\"}"},
        {"not JSON", "<html>welcome</html>"},
        {"a list", "[1,2]"},
    };
    StartOn(0);
    Listen();
    for (const auto& [what, body] : answers) {
        for (const char* path : {"/v1/sessions", "/v1/accounts"}) {
            // Only the address under test gets the prepared body; other requests still reach the
            // in-memory service. The path is captured by value because the responder outlives the
            // loop variable.
            http_->responder = [&, path](const HttpRequest& r) {
                if (r.url == std::string(FakeCloudService::kBase) + path) return HttpResponse{200, body, ""};
                return service_.Handle(r);
            };
            notices_.clear();
            if (std::string(path) == "/v1/sessions")
                cloud().LoginFunction("ann@ring.test", "secret1");
            else
                cloud().RegistrationFunction("ann@ring.test", "secret1");
            Frames();
            ASSERT_EQ(notices_.size(), 1u) << what << " " << path;
            EXPECT_EQ(notices_[0],
                      "fail: CloudException: " + LanguageHandler::Current().GetText("popup.cloudbadanswer"))
                << what << " " << path;
            // A refused answer must leave no half sign-in behind, so the flag, the user id, the
            // token in memory and the session file are each checked.
            EXPECT_FALSE(cloud().IsDeviceAuthentication) << what;
            EXPECT_TRUE(cloud().UserID.empty()) << what;
            EXPECT_FALSE(cloud().Api().HasToken()) << what;
            EXPECT_FALSE(fs::exists(device(0) + "/CloudSession")) << what;
            EXPECT_EQ(Loading(), 0) << what;
        }
    }
}

TEST_F(CloudClientTest, APasswordChangeRaisesSuccessOncePerStep) {
    struct Case {
        const char* oldPwd;
        const char* newPwd;
        std::vector<std::string> notices;
    };
    // The old password is checked first and the new one set second, with a notice for each step.
    // With "abc", 3 characters against the required 6, the first step succeeds and the second
    // fails; with a wrong old password the second step never starts, so there is one notice.
    const std::vector<Case> cases = {
        {"secret1", "better22", {"success", "success"}},
        {"secret1",
         "abc",
         {"success", "fail: CloudException: The password must be 6 characters long or more."}},
        {"nope000",
         "better22",
         {"fail: CloudException: The password is invalid or the user does not have a password."}},
    };
    StartOn(0);
    Register("ann@ring.test");
    Listen();
    for (const auto& c : cases) {
        // The first case really changes the password to better22, so it is put back for the next
        // case to begin from secret1.
        service_.accounts["ann@ring.test"].password = "secret1";
        notices_.clear();
        cloud().ChangePassword(c.oldPwd, c.newPwd);
        Frames();
        EXPECT_EQ(notices_, c.notices) << c.oldPwd << " -> " << c.newPwd;
        EXPECT_EQ(cloud().UserID, "uid1") << "a failed step keeps the device's account";
        EXPECT_EQ(Loading(), 0);
    }
    // The fresh token after a change keeps this device signed in.
    cloud().OnDatabaseUpdateUserDataFunction();
    Frames();
    EXPECT_TRUE(cloud().IsDeviceAuthentication);
}

TEST_F(CloudClientTest, AFullSaveKeepsTheRedemptionCountsOthersRaisedEvenWhenSignedOutAtOnce) {
    StartOn(0);
    Register("ann@ring.test");
    // Counts as others raised them on the service; this device has not seen them. The save must
    // update the node around them, since writing back its own idea of the referral would lose
    // them.
    service_.Put("users/uid1/referral",
                 {{"referralCode", "RCab12"}, {"previousRedemCount", 1}, {"currentRedemCount", 3}});
    GameHandler::Instance()->PlayerData().SetReferCode("RCab12");
    cloud().OnDatabaseSaveDataFunction();
    // No frame runs between the two calls, so the save is still pending when the sign-out is asked
    // for and must finish with the session it began with.
    cloud().SignOutFunction();  // a new game: saved, then signed out at once
    Frames();
    EXPECT_TRUE(LogContains("Save database successfully."));
    EXPECT_EQ((*service_.Node("users/uid1/referral/currentRedemCount")), 3);
    EXPECT_EQ((*service_.Node("users/uid1/referral/previousRedemCount")), 1);
    EXPECT_EQ((*service_.Node("users/uid1/referral/referralCode")), "RCab12");
}

TEST_F(CloudClientTest, TheOwnerIsPaidForAllRedemptionsOnceAtTheNextStart) {
    struct Case {
        Json referral;
        int paid;
    };
    // Pay is 100000 for each redemption in the current count, given when that count is above the
    // previous one. So 4 after 3 pays 400000, not 100000, while 3 after 3 pays nothing. A missing
    // previous count is taken as 0.
    const std::vector<Case> cases = {
        {{{"currentRedemCount", 4}, {"previousRedemCount", 3}}, 400000},
        {{{"currentRedemCount", 3}, {"previousRedemCount", 3}}, 0},
        {{{"currentRedemCount", "2"}}, 200000},  // counts are read through their text; none paid yet
        {Json::object(), 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string email = "owner" + std::to_string(n++) + "@ring.test";
        // Each case gets a new device folder, so cash, session and pay from the case before cannot
        // leak in.
        devices_.push_back(std::make_unique<TempDir>());
        const int dev = static_cast<int>(devices_.size()) - 1;
        StartOn(dev);
        Register(email);
        const std::string uid = cloud().UserID;
        service_.Put("users/" + uid + "/referral", c.referral);
        const int cash = Cash();
        // Payment happens at a start, once the kept session is confirmed, so the cash is read
        // before this restart and compared after its frames.
        StartOn(dev);
        Frames();
        EXPECT_EQ(Cash() - cash, c.paid) << email;
        EXPECT_EQ(GameHandler::Instance()->PlayerData().ReferAmount(), c.paid) << email;
        EXPECT_EQ(game_->ui().DialogBox.createdPopups.size(), c.paid ? 1u : 0u) << email;
        if (c.paid) {
            // Paying raises the previous count to the current one, here 400000 / 100000 = 4. That
            // equality is what makes the next start pay nothing.
            EXPECT_EQ(*service_.Node("users/" + uid + "/referral/previousRedemCount"), c.paid / 100000);
        }
        StartOn(dev);
        Frames();
        EXPECT_EQ(Cash() - cash, c.paid) << email << ": paid once only";
    }
}

TEST_F(CloudClientTest, RedeemingPaysTheRedeemerAndCountsForTheOwner) {
    StartOn(0);
    Register("owner@ring.test");
    // The service maps a code to its owner's user id, and the count to raise lies under that user.
    // The owner registered first on a new service, hence uid1.
    service_.Put("ReferralCodes/RCxY12", {{"uid", "uid1"}});
    service_.Put("users/uid1/referral/currentRedemCount", 3);
    StartOn(1);
    Register("friend@ring.test");
    Listen();
    const int cash = Cash();
    cloud().OnReferralCodeCheckForReward("RCxY12");
    EXPECT_EQ(Loading(), 1);
    Frames();
    // The redeemer gets 10000 at once; the owner only has the count raised from 3 to 4 and is paid
    // at a later start.
    EXPECT_EQ(Cash() - cash, 10000);
    EXPECT_TRUE(GameHandler::Instance()->PlayerData().HasBeenRefered());
    EXPECT_EQ(*service_.Node("users/uid1/referral/currentRedemCount"), 4);
    EXPECT_EQ(game_->ui().DialogBox.createdPopups.size(), 1u);
    EXPECT_EQ(Loading(), 0);
    // A successful redemption is reported by a popup alone; only refusals come through the
    // notices.
    EXPECT_TRUE(notices_.empty());

    struct Case {
        const char* code;
        const char* key;  // the text the failure carries
    };
    // The first code has no entry on the service; the second is the one this player has just
    // redeemed. Neither may change the cash or the owner's count.
    const std::vector<Case> refusals = {{"RCnone", "popup.reward02"}, {"RCxY12", "popup.reward05"}};
    for (const auto& c : refusals) {
        notices_.clear();
        cloud().OnReferralCodeCheckForReward(c.code);
        Frames();
        EXPECT_EQ(notices_, std::vector<std::string>{"fail: " + LanguageHandler::Current().GetText(c.key)})
            << c.code;
        EXPECT_EQ(Cash() - cash, 10000) << c.code;
        EXPECT_EQ(Loading(), 0);
    }
    EXPECT_EQ(*service_.Node("users/uid1/referral/currentRedemCount"), 4);
}

TEST_F(CloudClientTest, ARedemptionThatCannotBeMadeAlwaysTellsThePlayerWhy) {
    StartOn(0);
    Register("owner@ring.test");
    service_.Put("ReferralCodes/RCxY12", {{"uid", "uid1"}});
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* key;
    };
    // Each case starts on a new device without a session, so the first one needs no setup to be
    // signed out. The others register first, then break the service, because registering needs it
    // to work.
    const std::vector<Case> cases = {
        {"signed out", [] {}, "popup.signinfirst"},
        {"the session ended elsewhere",
         [&] {
             Register("friend@ring.test");
             service_.sessions.clear();
         },
         "popup.signinfirst"},
        {"unreachable",
         [&] {
             Register("friend@ring.test");
             service_.unreachable = true;
         },
         "popup.cloudoffline"},
        {"too many tries",
         [&] {
             Register("friend@ring.test");
             http_->responder = [](const HttpRequest&) {
                 return HttpResponse{429, R"({"error":"too-many-requests"})", ""};
             };
         },
         "popup.cloudbusy"},
        {"an answer without the owner",
         [&] {
             Register("friend@ring.test");
             http_->responder = [](const HttpRequest&) { return HttpResponse{200, R"({"ok":1})", ""}; };
         },
         "popup.clouderror"},
    };
    for (const auto& c : cases) {
        devices_.push_back(std::make_unique<TempDir>());
        StartOn(static_cast<int>(devices_.size()) - 1);
        service_.unreachable = false;
        // Earlier cases replace the responder or erase nothing they made, so the normal one is put
        // back and the friend's account removed before setUp registers the same address again.
        http_->responder = service_.Responder();
        service_.accounts.erase("friend@ring.test");
        c.setUp();
        const int cash = Cash();
        // As the player does it: the code typed on the settings screen and applied.
        SettingsUI& settings = *game_->ui().ScreenAs<SettingsUI>("settings");
        settings.Show();
        settings.ReferralCodeInput.text = "RCxY12";
        settings.ApplyReferralCodeButton();
        Frames();
        DialogPopup* told = game_->ui().DialogBox.Top();
        ASSERT_NE(told, nullptr) << c.what;
        EXPECT_EQ(told->Message.text, LanguageHandler::Current().GetText(c.key)) << c.what;
        EXPECT_EQ(Cash(), cash) << c.what;
        EXPECT_FALSE(GameHandler::Instance()->PlayerData().HasBeenRefered())
            << c.what << ": it may be tried again";
        EXPECT_EQ(Loading(), 0) << c.what;
    }
    // This test never stores a count, so a null node means that no case created one.
    EXPECT_EQ(service_.Node("users/uid1/referral/currentRedemCount"), nullptr) << "no redemption was counted";
}

TEST_F(CloudClientTest, AReferralCodeThatCannotBeStoredTellsThePlayer) {
    StartOn(0);
    Register("owner@ring.test");
    http_->responder = [](const HttpRequest&) { return HttpResponse{503, R"({"error":"unavailable"})", ""}; };
    std::string stored;
    // The last argument receives the outcome. On failure it gets the word "Error" in place of a
    // code, so callers have to compare before they keep the string.
    cloud().databaseHandler->FunctionToCreateReferalCode(
        "RCab12", [] { return std::string("RCcd34"); }, [&stored](const std::string& s) { stored = s; });
    Frames();
    EXPECT_EQ(stored, "Error");
    DialogPopup* told = game_->ui().DialogBox.Top();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->Message.text, LanguageHandler::Current().GetText("popup.clouderror"));
}

TEST_F(CloudClientTest, TheMainMenuSavesToTheCloudEveryFewVisitsWhileSignedIn) {
    StartOn(0);
    Register("ann@ring.test");
    UIHandler& ui = game_->ui();
    ASSERT_GT(ui.MaxHomePageCountForAutoSave, 0);
    int saves = 0;
    // Counting from 0 to the maximum plus 1 makes two visits more than the maximum: with 3 that
    // would be five. Exactly one of them may save.
    for (int visit = 0; visit <= ui.MaxHomePageCountForAutoSave + 1; ++visit) {
        // The user nodes are erased before each visit, so finding userData afterwards proves that
        // this very visit saved it.
        service_.tree.erase("users");
        ui.GoToMainMenu();
        Frames();
        if (service_.Node("users/uid1/userData")) ++saves;
    }
    EXPECT_EQ(saves, 1);
    cloud().SignOutFunction();
    service_.tree.erase("users");
    for (int visit = 0; visit <= ui.MaxHomePageCountForAutoSave; ++visit) ui.GoToMainMenu();
    Frames();
    EXPECT_EQ(service_.Node("users/uid1"), nullptr) << "signed out, nothing is saved";
}

TEST(CloudOptions, PlainHttpIsTakenOnlyForThisMachine) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://cloud.example.test:8787", true},
        {"https://203.0.113.7/", true},
        {"http://127.0.0.1:8787", true},
        {"http://127.5.6.7", true},
        {"http://localhost:8787/", true},
        {"http://LOCALHOST", true},
        {"http://[::1]:8787", true},
        {"http://cloud.example.test:8787", false},
        {"http://203.0.113.7:8787", false},
        {"http://localhost.example.test", false},
        {"http://127.0.0.1.example.test", false},
        {"http://127.0.0.1@cloud.example.test", false},
        {"http://[::2]:8787", false},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1", false},
    };
    for (const auto& [url, accepted] : cases) {
        std::string error;
        auto o = ParseCliOptions({"--cloud", url}, &error);
        EXPECT_EQ(static_cast<bool>(o), accepted) << url << ": " << error;
        if (o) {
            // The address is kept as typed, with its trailing slash or capitals.
            EXPECT_EQ(o->platform.cloudUrl, url);
        } else {
            EXPECT_EQ(error.rfind("--cloud: ", 0), 0u) << error;
        }
    }
    std::string error;
    ASSERT_FALSE(ParseCliOptions({"--cloud", "http://cloud.example.test"}, &error));
    // The refusal names the https form of the same address, so the user can see what to type
    // instead.
    EXPECT_NE(error.find("https://cloud.example.test"), std::string::npos) << error;
    EXPECT_FALSE(ParseCliOptions({"--cloud"}, &error));
}

TEST_F(CloudClientTest, ASceneAddressInClearToAnotherMachineLeavesTheCloudOff) {
    Platform p = MakeTestPlatform(device(0));
    p.cloudUrl = "http://cloud.example.test:8787";  // as a scene's cloudUrl would give it; no transport made
    // The sink is added before the platform is moved into the game, so that lines logged while the
    // game starts are caught too.
    p.logger->AddSink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
    game_ = std::make_unique<Game>(std::move(p), GameStart::Direct);
    ASSERT_TRUE(game_->ok()) << game_->error();
    // A refused address does not stop the game from starting; it only leaves the cloud unavailable
    // and no transport made.
    EXPECT_NE(cloud().dependencyStatus, "Available");
    EXPECT_EQ(game_->platform().http, nullptr);
    EXPECT_TRUE(LogContains("is not used: plain http://"));
}

}  // namespace
}  // namespace ringcraft::testing
