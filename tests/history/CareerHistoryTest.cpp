// The career history: a seeded run leaves its news and its days in a file of their own, the charts draw from
// it and from the ledger, a restart reads it back, and a damaged or missing file costs only the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli/Autoplay.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "core/PlayerData.h"
#include "economy/BankHandler.h"
#include "history/CareerHistory.h"
#include "scenario/StartUpFixture.h"
#include "shell/LanguageHandler.h"
#include "ui/widgets/Charts.h"
#include "ui/widgets/NewsLines.h"

namespace ringcraft {
namespace {

using testing::StartUpGame;

class CareerHistoryTest : public StartUpGame {
  protected:
    CareerHistory& History() {
        CareerHistory* h = game().history();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    void Play(int days) {
        AutoplayOptions options;
        options.days = days;
        Autoplayer(host(), options).Run();
    }
    static const NewsItem* FirstOf(const CareerHistory& h, std::initializer_list<const char*> kinds) {
        for (const NewsItem& n : h.News())
            for (const char* k : kinds)
                if (n.kind == k) return &n;
        return nullptr;
    }
    static std::vector<double> Values(const Json& chart, const std::string& id) {
        for (const Json& s : chart["series"])
            if (s["id"] == id) return s["values"].get<std::vector<double>>();
        return {};
    }
};

TEST_F(CareerHistoryTest, ASeededRunTellsItsTitlesAndInjuriesAndTheChartsDrawIt) {
    Play(6);
    CareerHistory& h = History();
    const PlayerData& p = GameHandler::Instance()->PlayerData();

    // The news holds this run's title change and injury, in order, in words.
    const NewsItem* title = FirstOf(h, {"titleWon", "titleLost", "title"});
    const NewsItem* injury = FirstOf(h, {"injury"});
    ASSERT_NE(title, nullptr);
    ASSERT_NE(injury, nullptr);
    EXPECT_NE(NewsLine(*title).find(title->args["champion"].get<std::string>()), std::string::npos)
        << NewsLine(*title);
    EXPECT_NE(NewsLine(*injury).find(injury->args["boxer"].get<std::string>()), std::string::npos);
    for (std::size_t i = 1; i < h.News().size(); ++i) EXPECT_LT(h.News()[i - 1].seq, h.News()[i].seq);
    // Every result of the run is a piece of news.
    std::size_t results = 0;
    for (const NewsItem& n : h.News()) results += n.kind == "result";
    EXPECT_EQ(results, p.PastFights().size());

    // One sample a day, the last one today's state.
    ASSERT_GE(h.Days().size(), 6u);
    EXPECT_EQ(h.Days().back().cash, p.Cash());

    // Cash per ledger day ends at today's cash; money in and out sit beside it.
    const Json finance = FinanceChart(BankHandler::Current().FilterBankData(), p.Cash());
    const auto cash = Values(finance, "cash");
    ASSERT_GE(cash.size(), 6u);
    EXPECT_EQ(cash.back(), p.Cash());
    EXPECT_EQ(Values(finance, "in").size(), cash.size());
    const auto in = Values(finance, "in");
    EXPECT_GT(*std::max_element(in.begin(), in.end()), 0.0);

    // A boxer whose tier changed has the change marked where it happened.
    const NewsItem* tier = FirstOf(h, {"tier"});
    ASSERT_NE(tier, nullptr);
    const Boxer* moved = nullptr;
    for (const Boxer& b : p.Boxers())
        if (b.FirstName + " " + b.LastName == tier->args["boxer"]) moved = &b;
    ASSERT_NE(moved, nullptr);
    const Json boxer = BoxerChart(&h, moved->ID);
    EXPECT_EQ(Values(boxer, "followers").back(), moved->followers);
    ASSERT_FALSE(boxer["marks"].empty());
    EXPECT_GT(boxer["marks"][0]["at"].get<int>(), 0);

    // The promoter's followers per day beside every rival of the league.
    const Json league = PromoterChart(&h);
    EXPECT_EQ(Values(league, "player").back(), p.OwnPromoter().followers);
    EXPECT_EQ(league["series"].size(), GameHandler::Instance()->DefaultGameDataSo().Promoters.size());

    // A restart reads it all back; what was not opened is still news.
    const std::size_t news = h.News().size(), days = h.Days().size();
    Restart();
    EXPECT_EQ(History().News().size(), news);
    EXPECT_EQ(History().Days().size(), days);
    EXPECT_EQ(History().Unseen().size(), news);
}

TEST_F(CareerHistoryTest, AReturningPlayerIsToldWhatHappenedAndTheNewsListsItInOrder) {
    Play(6);
    const std::size_t news = History().News().size();
    Restart();
    PressStart();
    while (!Dialogs().empty()) MustPress(Dialogs().back()["controls"].back()["id"]);
    ASSERT_TRUE(On("mainMenu"));
    // The start of the session says how much happened since the last visit.
    Json banner, button;
    const Json menu = Look();
    for (const Json& c : menu["controls"]) {
        if (c["id"] == "mainMenu.newsBanner") banner = c;
        if (c["id"] == "mainMenu.news") button = c;
    }
    ASSERT_EQ(banner["visible"], true) << banner.dump();
    EXPECT_NE(banner["text"].get<std::string>().find(std::to_string(History().UnseenFromBefore())),
              std::string::npos);
    EXPECT_NE(button["text"].get<std::string>().find("("), std::string::npos) << button.dump();

    MustPress("mainMenu.newsBanner");
    ASSERT_TRUE(On("news"));
    std::vector<Json> rows;
    const Json page = Look();
    for (const Json& c : page["controls"])
        if (c["id"].get<std::string>().rfind("news.row.", 0) == 0) rows.push_back(c);
    ASSERT_GE(rows.size(), news);
    // The title change and the injury of the run are there, as new, in the order they happened.
    const NewsItem* title = FirstOf(History(), {"titleWon", "titleLost", "title"});
    const NewsItem* injury = FirstOf(History(), {"injury"});
    ASSERT_TRUE(title && injury);
    std::size_t titleAt = rows.size(), injuryAt = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]["text"] == NewsLine(*title)) titleAt = i;
        if (rows[i]["text"] == NewsLine(*injury)) injuryAt = i;
        EXPECT_EQ(rows[i]["value"]["new"], true);
    }
    ASSERT_LT(titleAt, rows.size());
    ASSERT_LT(injuryAt, rows.size());
    EXPECT_EQ(titleAt < injuryAt, title->seq < injury->seq);
    EXPECT_EQ(rows[titleAt]["value"]["kind"], title->kind);
    // A reached objective is named in its line by the name kept with it: once reached, an objective can be
    // gone from the game's list (here an id the list never had), and its line must not fall back to a number.
    const NewsItem* objective = FirstOf(History(), {"objective"});
    ASSERT_TRUE(objective);
    NewsItem gone = *objective;
    gone.args["id"] = 987654;
    const std::string objectiveLine = NewsLine(gone);
    EXPECT_NE(objectiveLine.find(Text(objective->args["name"].get<std::string>())), std::string::npos)
        << objectiveLine;
    EXPECT_EQ(objectiveLine.find("987654"), std::string::npos) << objectiveLine;

    // Once read, the news is old news: the banner goes, and the next visit shows it as read.
    MustPress("news.back");
    const Json menuAfter = Look();
    for (const Json& c : menuAfter["controls"])
        if (c["id"] == "mainMenu.newsBanner") {
            EXPECT_EQ(c["visible"], false);
        }
    EXPECT_TRUE(History().Unseen().empty());
    MustPress("mainMenu.news");
    const Json pageAgain = Look();
    for (const Json& c : pageAgain["controls"]) {
        if (c["id"] == "news.since") ADD_FAILURE() << "nothing is new";
        if (c["id"].get<std::string>().rfind("news.row.", 0) == 0) {
            EXPECT_EQ(c["value"]["new"], false);
        }
    }
}

TEST_F(CareerHistoryTest, ADamagedFileCostsOnlyTheHistory) {
    Play(2);
    const std::string path = History().Path();
    game().Quit();
    std::ofstream(path, std::ios::trunc) << "{\"days\": [tru";
    Restart();
    EXPECT_TRUE(History().Days().empty());
    PressStart();
    // No damaged-file dialog, the game as saved, an empty history that the next sample writes anew.
    for (const Json& d : Dialogs())
        EXPECT_EQ(d.value("message", std::string()).find(Text("popup.savedamaged")), std::string::npos);
    EXPECT_TRUE(History().News().empty());
    EXPECT_FALSE(GameHandler::Instance()->PlayerData().PastFights().empty());
    const Json boxer = BoxerChart(&History(), GameHandler::Instance()->PlayerData().Boxers()[0].ID);
    EXPECT_EQ(boxer["labels"].size(), 1u);  // today, from the live state
    Play(1);
    EXPECT_FALSE(History().Days().empty());
    EXPECT_TRUE(game().files().FileExists(path));
}

TEST_F(CareerHistoryTest, AnEmptyFolderDrawsEmptyChartsAndWritesNoHistory) {
    // Before the tutorial is over nothing is sampled and no file appears.
    Advance(10);
    EXPECT_FALSE(History().Sample());
    EXPECT_FALSE(game().files().FileExists(History().Path()));
    EXPECT_TRUE(History().Days().empty());

    const Json finance = FinanceChart(FilterBankData{}, 0);
    EXPECT_TRUE(finance["labels"].empty());
    EXPECT_FALSE(finance["empty"].get<std::string>().empty());
    EXPECT_TRUE(BoxerChart(&History(), 1)["labels"].empty());
    EXPECT_TRUE(BoxerChart(nullptr, 1)["labels"].empty());
    const Json league = PromoterChart(nullptr);
    EXPECT_TRUE(league["labels"].empty());
    EXPECT_TRUE(Values(league, "player").empty());
}

}  // namespace
}  // namespace ringcraft
