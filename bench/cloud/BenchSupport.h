// What the cloud benchmarks share: a player node shaped like the game's save, timed samples, clients running
// one operation each for a phase, HTTP clients, callers' addresses and registered accounts.
#pragma once
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "persistence/Json.h"

namespace ringcraft::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A player node shaped like the game's: e-mail, a card collection, packs, the player state and the referral.
// Variants differ all through: SQLite skips pages whose bytes are unchanged, so writing the same text again
// would measure next to nothing.
inline std::string MakePayload(size_t bytes, int variant) {
    Json node = Json::object();
    node["userEmail"] = "bench@example.com";
    Json cards = Json::array();
    Json player = Json::object();
    player["_cash"] = 1250000 + variant;
    player["_promoterName"] = "Bench Promotions";
    Json fights = Json::array();
    Json user = Json::object();
    user["cardData"] = Json::object();
    user["packData"] = Json::object({{"Packs", Json::array()}});
    for (int i = 0;; ++i) {
        cards.push_back(
            Json::object({{"ID", i},
                          {"Kind", i % 3},
                          {"Level", i % 5},
                          {"Count", i % 7},
                          {"Unlocked", i % 2 == 0},
                          {"Name", "Card " + std::to_string(variant) + " number " + std::to_string(i)}}));
        if (i % 4 == 0) {
            fights.push_back(Json::object({{"_boxerId", i},
                                           {"_opponentId", i + 1},
                                           {"_timeToHappen", 5250000000000000000LL + i},
                                           {"IsMainEvent", i % 8 == 0},
                                           {"Purse", 15000 + i}}));
        }
        if (i % 64 != 63) continue;
        user["cardData"]["AllUnlockedCards"] = cards;
        player["_upcomingFights"] = fights;
        user["playerData"] = player;
        node["userData"] = user;
        node["referral"] = Json::object({{"referralCode", "RCAB12"}, {"alreadyRedemed", false}});
        if (node.dump().size() >= bytes) break;
    }
    return node.dump();
}

// One player's uploads over `nights` fight nights in a row, shaped like the game's save: the card collection
// and the pack record (unchanged from one night to the next), and the player state, whose history of events
// and fights only grows (one event and two fights a night), whose two fighters' records, the cash and the
// promoter's followers change. Night 0 is about `bytes` long. A player's next upload is the next night.
inline std::vector<std::string> MakeCareer(size_t bytes, int nights) {
    Json cards = Json::array();
    for (int i = 0; i < 160; ++i) {
        cards.push_back(Json::object({{"ID", i},
                                      {"Kind", i % 3},
                                      {"Level", i % 5},
                                      {"Count", i % 7},
                                      {"Unlocked", i % 2 == 0},
                                      {"Name", "Card number " + std::to_string(i)}}));
    }
    Json packs = Json::array();
    for (int i = 0; i < 40; ++i)
        packs.push_back(Json::object({{"ID", i}, {"Opened", i % 4}, {"Left", 40 - i}}));
    auto boxer = [](int id, int fights) {
        return Json::object({{"ID", id},
                             {"FirstName", "Boxer"},
                             {"LastName", "Number " + std::to_string(id)},
                             {"NickName", "The Bench"},
                             {"followers", 17000 + fights * 31},
                             {"age", 22},
                             {"RankPoints", fights * 3},
                             {"Fights", fights},
                             {"Wins", fights * 2 / 3},
                             {"KOs", fights / 2},
                             {"Losts", fights - fights * 2 / 3},
                             {"WinStreak", fights % 5},
                             {"form", std::string("WWLWL").substr(static_cast<size_t>(fights % 5))},
                             {"_chin", 200.0 + fights},
                             {"_power", 260.0 + fights},
                             {"_speed", 210.0 + fights},
                             {"_technique", 220.0 + fights},
                             {"_defense", 214.0 + fights},
                             {"_stamina", 221.0 + fights},
                             {"overallStat", 1357.0 + 6 * fights},
                             {"Equipments", Json::array({0})}});
    };
    auto fight = [](int n) {
        return Json::object({{"isMainFight", n % 2 == 0},
                             {"BoxerOneID", 700 + n % 6},
                             {"BoxerTwoID", 200 + n},
                             {"Result", n % 3},
                             {"_timeToHappen", -8583999545044775808LL + 86400LL * 10000000 * n},
                             {"_purse", 20000 + 37 * n},
                             {"_losingPurse", 10000 + 18 * n},
                             {"_startPopularity", 1.0},
                             {"_startFollowers", 33017.0 + n},
                             {"_hype", 0.5 + (n % 50) / 100.0}});
    };
    auto event = [&](int n) {
        return Json::object({{"_mainEventId", 1000 + n},
                             {"_upEventsName", "Fight Night " + std::to_string(n)},
                             {"_mainFight", fight(2 * n)},
                             {"_undercardsFight", Json::array({fight(2 * n + 1)})},
                             {"_beforeEventPromoterFollowers", 500000 + 150 * n},
                             {"_afterEventPromoterFollowers", 500150 + 150 * n},
                             {"_eventTicketSellGenerel", 2000 + n},
                             {"_eventGrade", 400 + n % 100},
                             {"_eventExpense", 80000 + 11 * n},
                             {"_eventIncome", 140000 + 13 * n},
                             {"_eventTVaudience", 3900 + n},
                             {"_eventFollowers", 14000 + n}});
    };
    // The history at night 0: as many nights as make the save about `bytes` long.
    auto upload = [&](int played) {
        Json player = Json::object();
        player["_playerName"] = "Bench Promotions";
        player["_cash"] = 1250000 + 4321 * played;
        Json boxers = Json::array();
        for (int b = 0; b < 6; ++b) boxers.push_back(boxer(700 + b, played / 3 + (b == played % 6 ? 1 : 0)));
        player["_boxers"] = boxers;
        Json events = Json::array(), fights = Json::array();
        for (int n = 0; n < played; ++n) {
            events.push_back(event(n));
            fights.push_back(fight(2 * n));
            fights.push_back(fight(2 * n + 1));
        }
        player["_pastEvents"] = events;
        player["_pastFights"] = fights;
        player["ownPromoter"] = Json::object({{"ID", 0}, {"followers", 500150 + 150 * played}, {"rank", 7}});
        Json user = Json::object();
        user["cardData"] = Json::object({{"AllUnlockedCards", cards}});
        user["packData"] = Json::object({{"Packs", packs}});
        user["playerData"] = player;
        Json node = Json::object();
        node["userEmail"] = "bench@example.com";
        node["userData"] = user;
        node["referral"] = Json::object({{"referralCode", "RCAB12"}, {"alreadyRedemed", false}});
        return node.dump();
    };
    int first = 1;
    while (upload(first).size() < bytes) first += 8;
    std::vector<std::string> out;
    for (int k = 0; k < nights; ++k) out.push_back(upload(first + k));
    return out;
}

// Operation times in milliseconds, gathered from many threads.
struct Samples {
    std::mutex mutex;
    std::vector<double> ms;
    long failures = 0;
    void Add(const std::vector<double>& part, long failed) {
        std::lock_guard lock(mutex);
        ms.insert(ms.end(), part.begin(), part.end());
        failures += failed;
    }
    double Percentile(double p) {
        std::lock_guard lock(mutex);
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        size_t i = static_cast<size_t>(p * static_cast<double>(ms.size() - 1) + 0.5);
        return ms[std::min(i, ms.size() - 1)];
    }
};

// `n` threads, each running the operation `make(thread)` gives it until the phase ends (or `stop` is set),
// with `pauseMs` between two; each call is one timed operation (false: it failed). With a pause, the threads
// start spread over it, as players do not start in step.
inline void RunFor(int n, double seconds, const std::function<std::function<bool()>(int)>& make, Samples& out,
                   int pauseMs = 0, const std::atomic<bool>* stop = nullptr) {
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < n; ++t) {
        threads.emplace_back([&, t] {
            auto op = make(t);
            std::vector<double> ms;
            long failed = 0;
            if (pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs * t / std::max(1, n)));
            while (stop ? !stop->load() : Clock::now() < end) {
                auto start = Clock::now();
                if (!op()) ++failed;
                ms.push_back(Ms(Clock::now() - start));
                if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
            out.Add(ms, failed);
        });
    }
    for (auto& th : threads) th.join();
}

inline std::unique_ptr<httplib::Client> NewClient(const std::string& host, int port) {
    auto c = std::make_unique<httplib::Client>(host, port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_connection_timeout(10, 0);
    c->set_read_timeout(60, 0);
    c->set_write_timeout(60, 0);
    return c;
}

// A distinct caller address per use, as seen behind a proxy (X-Forwarded-For), so that the per-address limits
// see many players rather than one.
inline std::string Address(int a) {
    return "10." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) + "." +
           std::to_string(a & 255);
}

struct Account {
    std::string uid, email, token;
};

// `count` accounts "<prefix><n>@example.com" with the password "right-password", each from an address of its
// own; a refused registration ends the benchmark.
inline std::vector<Account> Register(const std::string& host, int port, const std::string& prefix, int count,
                                     std::atomic<int>& nextAddress) {
    std::vector<Account> accounts(static_cast<size_t>(count));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            auto c = NewClient(host, port);
            for (int i; !failed && (i = next++) < count;) {
                std::string email = prefix + std::to_string(i) + "@example.com";
                httplib::Headers h{{"X-Forwarded-For", Address(nextAddress++)}};
                auto r =
                    c->Post("/v1/accounts", h, Json{{"email", email}, {"password", "right-password"}}.dump(),
                            "application/json");
                if (!r || r->status != 201) {
                    std::fprintf(stderr, "registration failed: %d %s\n", r ? r->status : 0,
                                 r ? r->body.c_str() : "");
                    failed = true;
                    return;
                }
                Json j = Json::parse(r->body);
                accounts[static_cast<size_t>(i)] = Account{j["uid"], email, j["token"]};
            }
        });
    }
    for (auto& th : threads) th.join();
    if (failed) std::exit(1);
    return accounts;
}

}  // namespace ringcraft::bench
