// Two players against the real ringcraft-cloud, through the automation driver: accounts from the settings
// screen, codes from the bank screen, one redemption each, and a sign-in on a fresh device that carries on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Crypto.h"
#include "Store.h"
#include "cli/CliDriver.h"
#include "core/GameHandler.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "persistence/FireBaseHandler.h"
#include "shell/LanguageHandler.h"
#include "support/TestGame.h"

namespace ringcraft::cloud::test {
namespace {

namespace fs = std::filesystem;

const char* PostgresUrl() {
    const char* pg = std::getenv("RINGCRAFT_TEST_PG");
    return pg && *pg ? pg : nullptr;
}

// The ringcraft-cloud program on a free loopback port, its log in a file (a pipe left unread would fill up).
class Service {
  public:
    Service(const fs::path& dir, const std::string& db) : log_(dir / "service.log") {
        pid_ = fork();
        if (pid_ == 0) {
            FILE* log = std::fopen(log_.c_str(), "w");
            if (log) dup2(fileno(log), STDERR_FILENO);
            const std::string key = (dir / "token.key").string(), outbox = (dir / "outbox").string();
            const char* argv[] = {RINGCRAFT_CLOUD_PATH, "--listen",         "127.0.0.1:0", "--db",
                                  db.c_str(),           "--token-key-file", key.c_str(),   "--mail-outbox",
                                  outbox.c_str(),       "--hash-slots",     "2",           nullptr};
            execv(RINGCRAFT_CLOUD_PATH, const_cast<char* const*>(argv));
            _exit(127);
        }
        for (int i = 0; i < 1000 && port_ == 0; ++i) {
            std::ifstream in(log_);
            std::string line;
            while (std::getline(in, line)) {
                size_t at = line.find("listening on ");
                if (at != std::string::npos) port_ = std::stoi(line.substr(line.rfind(':') + 1));
            }
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Service() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    fs::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// One device: a game on its own data folder, played through the driver. Only one runs at a time, as the
// game's controllers are single instances.
class Device {
  public:
    Device(const std::string& dataDir, const std::string& url) {
        Platform p = ::ringcraft::testing::MakeTestPlatform(dataDir);
        p.cloudUrl = url;
        p.prefs->SetInt("Tutorial_Step", 13);  // a finished tutorial: the game opens on the main menu
        game_ = std::make_unique<Game>(std::move(p), GameStart::Direct);
        driver_ = std::make_unique<CliDriver>(host_);
    }
    ~Device() {
        driver_.reset();
        game_->Quit();
        game_.reset();
        FireBaseHandler::OnSuccess.Clear();
        FireBaseHandler::OnFail.Clear();
    }
    bool ok() const { return game_->ok(); }

    Json Send(const Json& command) {
        auto reply = ParseJson(driver_->HandleLine(DumpCompact(command)));
        return reply ? *reply : Json::object();
    }
    bool Press(const std::string& id) { return Send({{"cmd", "press"}, {"id", id}})["ok"] == true; }
    bool Type(const std::string& id, const std::string& text) {
        return Send({{"cmd", "type"}, {"id", id}, {"text", text}})["ok"] == true;
    }
    Json Look() { return Send({{"cmd", "look"}}); }
    bool On(const std::string& screen) {
        const Json look = Look();  // kept: a range over a temporary's member would dangle
        for (const auto& s : look["screens"])
            if (s == screen) return true;
        return false;
    }
    // A dialog showing the text of `key`.
    bool Showing(const std::string& key) {
        const std::string text = LanguageHandler::Current().GetText(key);
        const Json look = Look();
        for (const auto& d : look["dialogs"])
            if (d["message"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    std::string DialogText() {
        std::string all;
        const Json look = Look();
        for (const auto& d : look["dialogs"]) all += d["message"].get<std::string>() + " | ";
        return all;
    }
    // Closes every dialog the way a player would, with its continue or close button.
    void CloseDialogs() {
        for (int i = 0; i < 10 && !Look()["dialogs"].empty(); ++i) {
            if (!Press("dialog.continue")) Press("dialog.close");
        }
    }
    // Plays on until `done` holds: the answers come from a real service, so real time must pass too.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            Send({{"cmd", "advance"}, {"seconds", 0.05}});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // A few frames in real time, for answers that may still be on their way.
    void Settle() {
        for (int i = 0; i < 40; ++i) {
            Send({{"cmd", "advance"}, {"seconds", 0.05}});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    FireBaseHandler& cloud() { return game_->cloud(); }
    PlayerData& player() { return GameHandler::Instance()->PlayerData(); }

  private:
    GameHost host_;
    std::unique_ptr<Game>& game_ = host_.current;
    std::unique_ptr<CliDriver> driver_;
};

class CloudGameEndToEnd : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "postgres" && !PostgresUrl()) GTEST_SKIP() << "RINGCRAFT_TEST_PG is not set";
        ASSERT_TRUE(InitCrypto());
        dir_ = fs::temp_directory_path() / ("rc-cloud-e2e-" + RandomId(12));
        fs::create_directories(dir_);
        std::string db;
        if (GetParam() == "postgres") {
            // A schema of its own, created here; the program finds it through the connection's search_path.
            schema_ = "rc_e2e_" + RandomId(12);
            // Lower case: the search_path option below is not quoted, so PostgreSQL folds it.
            for (char& c : schema_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            store_ = Store::Open(PostgresUrl(), 2, schema_);
            db = std::string(PostgresUrl()) + "?options=-csearch_path%3D" + schema_;
        } else {
            db = "sqlite:" + (dir_ / "cloud.db").string();
            store_ = Store::Open(db, 2);
        }
        service_ = std::make_unique<Service>(dir_, db);
        ASSERT_GT(service_->port(), 0) << service_->Log();
        suffix_ = RandomId(6);
        for (char& c : suffix_)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));  // as stored
    }
    void TearDown() override {
        service_.reset();
        if (store_ && !schema_.empty()) store_->Raw("DROP SCHEMA \"" + schema_ + "\" CASCADE");
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The node as the service stored it, or null.
    Json Stored(const std::string& key) {
        std::optional<std::string> text;
        store_->Read([&](StoreTx& tx) { text = tx.ReadNode(key); });
        return text ? Json::parse(*text) : Json(nullptr);
    }
    Json StoredAt(const std::string& key, std::initializer_list<const char*> path) {
        Json node = Stored(key);
        for (const char* step : path) {
            if (!node.is_object() || !node.contains(step)) return nullptr;
            node = Json(node[step]);
        }
        return node;
    }

    std::unique_ptr<Device> Start(const std::string& folder) {
        fs::create_directories(dir_ / folder);
        auto d = std::make_unique<Device>((dir_ / folder).string(), service_->Url());
        EXPECT_TRUE(d->ok());
        return d;
    }
    std::string Email(const char* who) const { return std::string(who) + "-" + suffix_ + "@example.com"; }

    // Creates the account from the settings screen; the game then saves to the cloud and offers the bank.
    void Register(Device& d, const std::string& email, const std::string& password) {
        ASSERT_TRUE(d.Press("mainMenu.settings"));
        ASSERT_TRUE(d.Press("settings.createAccount"));
        ASSERT_TRUE(d.Type("settings.register.email", email));
        ASSERT_TRUE(d.Type("settings.register.password", password));
        ASSERT_TRUE(d.Press("settings.register.submit"));
        ASSERT_TRUE(d.Until([&] { return d.Showing("popup.regestered"); }))
            << d.DialogText() << service_->Log();
        EXPECT_TRUE(d.cloud().IsDeviceAuthentication);
        const std::string uid = d.cloud().UserID;
        ASSERT_FALSE(uid.empty());
        // The registration's full save: the node carries this player's game and e-mail.
        ASSERT_TRUE(d.Until([&] { return !Stored("users/" + uid).is_null(); }));
        EXPECT_EQ(StoredAt("users/" + uid, {"userEmail"}), email);
        EXPECT_EQ(StoredAt("users/" + uid, {"userData", "playerData", "_cash"}), d.player().Cash());
        ASSERT_TRUE(d.Press("dialog.continue"));
        ASSERT_TRUE(d.Until([&] { return d.On("bank"); }));
        d.CloseDialogs();
    }

    // Claims a code on the bank screen; it is the player's from then on.
    std::string GetCode(Device& d) {
        EXPECT_TRUE(d.Press("bank.getCode"));
        EXPECT_TRUE(d.Until([&] { return !d.player().ReferCode().empty(); })) << d.DialogText();
        const std::string code = d.player().ReferCode();
        EXPECT_EQ(StoredAt("ReferralCodes/" + code, {"uid"}), d.cloud().UserID);
        d.CloseDialogs();
        return code;
    }

    // Enters a code on the settings screen's referral page (from the main menu).
    void Redeem(Device& d, const std::string& code) {
        ASSERT_TRUE(d.Press("mainMenu.settings"));
        ASSERT_TRUE(d.Press("settings.referral"));
        ASSERT_TRUE(d.Type("settings.referral.code", code));
        ASSERT_TRUE(d.Press("settings.referral.apply"));
    }

    void BackToMainMenu(Device& d) {
        d.CloseDialogs();
        for (int i = 0; i < 4 && !d.On("mainMenu"); ++i) {
            if (!d.Press("settings.back")) d.Press("bank.back");
        }
        ASSERT_TRUE(d.On("mainMenu")) << d.Look().dump();
    }

    // Visits the main menu until the game saves to the cloud on its own, and the saved cash is `cash`.
    void SaveThroughTheMenu(Device& d) {
        const std::string uid = d.cloud().UserID;
        const int cash = d.player().Cash();
        for (int visit = 0;
             visit < 12 && StoredAt("users/" + uid, {"userData", "playerData", "_cash"}) != cash; ++visit) {
            ASSERT_TRUE(d.Press("mainMenu.settings"));
            ASSERT_TRUE(d.Press("settings.back"));
            d.Settle();
        }
        EXPECT_EQ(StoredAt("users/" + uid, {"userData", "playerData", "_cash"}), cash);
    }

    fs::path dir_;
    std::string schema_, suffix_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Service> service_;
};

TEST_P(CloudGameEndToEnd, TwoPlayersRegisterRedeemEachOtherAndContinueOnAFreshDevice) {
    const std::string annMail = Email("ann"), bobMail = Email("bob");
    std::string annUid, annCode, bobCode;
    int annStartCash = 0;

    // Ann registers on her device and claims a code.
    {
        auto ann = Start("ann");
        annStartCash = ann->player().Cash();
        Register(*ann, annMail, "ann-secret");
        annUid = ann->cloud().UserID;
        annCode = GetCode(*ann);
        EXPECT_EQ(annCode.rfind("RC", 0), 0u) << annCode;
        EXPECT_EQ(annCode.size(), 6u) << annCode;
    }

    // Bob registers, claims his code and redeems Ann's: paid at once, counted for Ann; a second try is
    // refused without asking the service.
    {
        auto bob = Start("bob");
        Register(*bob, bobMail, "bob-secret");
        bobCode = GetCode(*bob);
        EXPECT_NE(bobCode, annCode);
        BackToMainMenu(*bob);
        const int cash = bob->player().Cash();
        Redeem(*bob, annCode);
        ASSERT_TRUE(bob->Until([&] { return bob->Showing("popup.reward01"); })) << bob->DialogText();
        EXPECT_EQ(bob->player().Cash() - cash, 10000);
        EXPECT_TRUE(bob->player().HasBeenRefered());
        EXPECT_EQ(StoredAt("users/" + annUid, {"referral", "currentRedemCount"}), 1);
        BackToMainMenu(*bob);
        Redeem(*bob, annCode);
        EXPECT_TRUE(bob->Showing("popup.reward05")) << bob->DialogText();
        EXPECT_EQ(bob->player().Cash() - cash, 10000);
        BackToMainMenu(*bob);
        SaveThroughTheMenu(*bob);
    }
    EXPECT_EQ(StoredAt("users/" + annUid, {"referral", "currentRedemCount"}), 1)
        << "Bob's save left Ann's count";

    // Ann comes back: still signed in, she is paid for Bob's redemption once, and redeems Bob's code.
    int annCash = 0;
    {
        auto ann = Start("ann");
        ASSERT_TRUE(ann->Until([&] { return ann->player().ReferAmount() != 0; })) << ann->DialogText();
        EXPECT_TRUE(ann->cloud().IsDeviceAuthentication);
        EXPECT_EQ(ann->cloud().UserID, annUid);
        EXPECT_EQ(ann->player().ReferAmount(), 100000);
        EXPECT_EQ(ann->player().Cash(), annStartCash + 100000);
        EXPECT_EQ(StoredAt("users/" + annUid, {"referral", "previousRedemCount"}), 1);
        BackToMainMenu(*ann);
        Redeem(*ann, bobCode);
        ASSERT_TRUE(ann->Until([&] { return ann->Showing("popup.reward01"); })) << ann->DialogText();
        EXPECT_EQ(ann->player().Cash(), annStartCash + 110000);
        BackToMainMenu(*ann);
        SaveThroughTheMenu(*ann);
        annCash = ann->player().Cash();
    }

    // On a fresh device Ann signs in: the game starts again from her cloud copy, is not paid twice, and a
    // second redemption is refused there too.
    {
        auto fresh = Start("ann-new-phone");
        EXPECT_FALSE(fresh->cloud().IsDeviceAuthentication);
        EXPECT_NE(fresh->player().Cash(), annCash);
        ASSERT_TRUE(fresh->Press("mainMenu.settings"));
        ASSERT_TRUE(fresh->Press("settings.login"));
        ASSERT_TRUE(fresh->Type("settings.login.email", annMail));
        ASSERT_TRUE(fresh->Type("settings.login.password", "ann-secret"));
        ASSERT_TRUE(fresh->Press("settings.login.submit"));
        ASSERT_TRUE(fresh->Until([&] { return fresh->player().Cash() == annCash; })) << fresh->DialogText();
        // The game started again from the restored files and keeps the sign-in.
        EXPECT_TRUE(fresh->Until([&] { return fresh->cloud().IsDeviceAuthentication; }));
        EXPECT_EQ(fresh->cloud().UserID, annUid);
        EXPECT_EQ(fresh->player().ReferCode(), annCode);
        fresh->Until([&] { return fresh->On("mainMenu") || fresh->On("settings"); });
        BackToMainMenu(*fresh);
        const int cash = fresh->player().Cash();
        Redeem(*fresh, bobCode);
        ASSERT_TRUE(fresh->Until([&] { return !fresh->Look()["dialogs"].empty(); }));
        fresh->Settle();
        // The restored game knows she has redeemed: refused on the device, without a request.
        EXPECT_TRUE(fresh->Showing("popup.reward05")) << fresh->DialogText();
        EXPECT_EQ(fresh->player().Cash(), cash);
        const std::string log = service_->Log(), redeem = "/v1/referral-codes/" + bobCode + "/redeem";
        const size_t first = log.find(redeem + " 200");  // Ann's from her first device
        EXPECT_NE(first, std::string::npos);
        EXPECT_EQ(log.find(redeem, first + 1), std::string::npos) << log;
    }
    EXPECT_EQ(StoredAt("users/" + annUid, {"referral", "previousRedemCount"}), 1);
    const Json bobUidNode = Stored("ReferralCodes/" + bobCode);
    ASSERT_TRUE(bobUidNode.is_object());
    EXPECT_EQ(StoredAt("users/" + bobUidNode["uid"].get<std::string>(), {"referral", "currentRedemCount"}),
              1);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudGameEndToEnd, ::testing::Values("sqlite", "postgres"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace ringcraft::cloud::test
