// Review figures of a past event, the two bookings of its box office and the promoter's rise.
#include "events/EventReview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/BankHandler.h"
#include "fight/FightRandom.h"
#include "objectives/ObjectiveHandler.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "rankings/RankHandler.h"

namespace ringcraft {

namespace {

// Marks a figure of the event as not worked out yet. The getters return any other stored value at
// once, so zero counts as a finished figure, for example no VIP tickets.
constexpr std::int32_t kUnset = -1;

// Clamps while still in 64 bits, so 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a
// negative amount.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Nearest whole number, halves to even, held to the int64 range.
std::int64_t Round(double v) {
    // A NaN would pass through the clamp, and converting it to an integer is undefined, so it
    // becomes 0.
    if (std::isnan(v)) return 0;
    // 2.5 gives 2 and 3.5 gives 4. The limits lie just inside the int64 range, which keeps the
    // conversion defined.
    return static_cast<std::int64_t>(std::clamp(std::nearbyint(v), -9.0e18, 9.0e18));
}

std::int32_t RoundClamp(double v, std::int64_t lo, std::int64_t hi) {
    return Saturate(std::clamp(Round(v), lo, hi));
}

bool IsWin(FightResult r) { return r == FightResult::Win || r == FightResult::WinKO; }

// A fight may lack a boxer; the missing one adds no followers, and Rank likewise gives 0 for it.
std::int64_t Followers(const Boxer* b) { return b ? b->followers : 0; }

std::int64_t FightersFollowers(const Fight& f) {
    return Followers(f.PlayerBoxer()) + Followers(f.OtherBoxer());
}

std::int32_t Rank(const Boxer* b) { return b ? RankHandler::GetRankFromBoxer(*b) : 0; }

PlayerData* Player() { return &GameHandler::Instance()->PlayerData(); }

// Ticket and audience total the followers and the level are priced on.
std::int64_t Attendance(Fight& mainFight, UpcomingEvents& event) {
    // Asking for the three figures also stores them in the event, so this call fixes ticket sales
    // and audience for everything worked out later.
    return static_cast<std::int64_t>(EventReview::GetTicketSaleGenrl(mainFight, event)) +
           EventReview::GetTicketSaleVIP(mainFight, event) + EventReview::GetTVaudience(mainFight, event);
}

}  // namespace

// The top bound is exclusive and the others inclusive: 111 is an A, 110 and 95 are a B, 94 is a C,
// 50 is a D. Negative grades end up as E.
std::string EventReview::GradeLetter(std::int32_t g) {
    if (g > 110) return "A";
    if (g >= 95) return "B";
    if (g >= 75) return "C";
    if (g >= 50) return "D";
    return "E";
}

std::int32_t EventReview::GradeNumber(const std::string& letter) {
    if (letter == "A") return 1;
    if (letter == "B") return 2;
    if (letter == "C") return 3;
    // D and E share 0, which GetGrade reads as nothing to report to the objectives.
    return 0;
}

std::int32_t EventReview::GetSumAllFightersFollowers(Fight& mainFight, UpcomingEvents& event) {
    if (event._eventSumOfAllFighters != kUnset) return event._eventSumOfAllFighters;
    std::int64_t sum = FightersFollowers(mainFight);
    for (const Fight& f : event.UndercardsFight()) sum += FightersFollowers(f);
    event._eventSumOfAllFighters = Saturate(sum);
    return event._eventSumOfAllFighters;
}

std::int32_t EventReview::GetTicketSaleGenrl(Fight& mainFight, UpcomingEvents& event) {
    if (event._eventTicketSellGenerel != kUnset) return event._eventTicketSellGenerel;
    // The first call fixes the figure, so what counts is the follower number the event holds at
    // that moment. When Settle first arrives here through GetEventFollowers, that field is still 0
    // and the fighters' followers alone make up the base.
    const std::int64_t base = static_cast<std::int64_t>(event._afterEventPromoterFollowers) +
                              GetSumAllFightersFollowers(mainFight, event);
    // Three percent of the base within fixed limits: 200,000 followers sell 6,000 tickets, while
    // 1,000 would give 30 and are raised to 100.
    event._eventTicketSellGenerel = RoundClamp(0.03 * static_cast<double>(base), 100, 5'000'000);
    return event._eventTicketSellGenerel;
}

std::int32_t EventReview::GetTicketSaleVIP(Fight& mainFight, UpcomingEvents& event) {
    if (event._eventTicketSellVIP != kUnset) return event._eventTicketSellVIP;
    const std::int64_t playerFollowers = Followers(mainFight.PlayerBoxer());
    // Worked out before the follower test, so the general sales are stored even when no VIP
    // tickets are sold.
    const std::int32_t general = GetTicketSaleGenrl(mainFight, event);
    // VIP seats need a player's boxer with at least 75,001 followers; the opponent's do not count.
    // General sales of 6,000 then give 120.
    event._eventTicketSellVIP =
        playerFollowers < 75'001 ? 0 : Saturate(Round(0.02 * static_cast<double>(general)));
    return event._eventTicketSellVIP;
}

std::int32_t EventReview::GetTVaudience(Fight& mainFight, UpcomingEvents& event) {
    if (event._eventTVaudience != kUnset) return event._eventTVaudience;
    std::int64_t prFollowers = 0;
    // Every owned PR manager adds followers, not just the currently selected one.
    for (const PRManager& r : GameHandler::Instance()->AllOwnedPRManager())
        prFollowers += r.promoterFollowers;
    const std::int64_t base =
        static_cast<std::int64_t>(GetSumAllFightersFollowers(mainFight, event)) + prFollowers;
    // With a hype of 2 and a base of 200,000 the audience is 20,000.
    event._eventTVaudience =
        Saturate(Round(static_cast<double>(mainFight.Hype()) * static_cast<double>(base) / 20.0));
    return event._eventTVaudience;
}

std::int32_t EventReview::GetTVIncome(Fight& mainFight, UpcomingEvents& event) {
    // Whole-number division drops the remainder: an audience of 20,000 earns 1,000, and one of 19
    // earns nothing.
    return GetTVaudience(mainFight, event) / 20;
}

std::string EventReview::GetGrade(Fight& mainFight, UpcomingEvents& event, std::int32_t* tempGrade) {
    // A stored grade returns its letter alone: `tempGrade` stays untouched and the objectives are
    // not told again, so showing the review repeatedly does not count the event twice.
    if (event._eventGrade != kUnset) return GradeLetter(event._eventGrade);

    // The main fight weighs most, with 50 points for either kind of win and 12 otherwise. The
    // undercard adds at most 12 a fight, and nothing for a knockout loss or a fight still waiting.
    std::int64_t points = IsWin(mainFight.Result) ? 50 : 12;
    for (const Fight& f : event.UndercardsFight()) {
        switch (f.Result) {
            case FightResult::Win:
                points += 10;
                break;
            case FightResult::WinKO:
                points += 12;
                break;
            case FightResult::Lose:
                points += 5;
                break;
            case FightResult::LoseKO:
            case FightResult::Waiting:
                break;
        }
    }
    // Ranks as they stand now, after the fights.
    std::int64_t mine = Rank(mainFight.PlayerBoxer());
    // Rank numbers are summed per side over the whole card, and the difference goes into the
    // points. With a hype of 1, a lost main fight alone, own rank 20 and opponent rank 11 give (12
    // + 11 - 20) * 10 = 30, an E.
    std::int64_t theirs = Rank(mainFight.OtherBoxer());
    for (const Fight& f : event.UndercardsFight()) {
        mine += Rank(f.PlayerBoxer());
        theirs += Rank(f.OtherBoxer());
    }
    const double value =
        static_cast<double>(mainFight.Hype()) * static_cast<double>(points + theirs - mine) * 10.0;
    // Stored before the objectives are told, so a call for the grade during their checks returns
    // the stored letter instead of rating the event again.
    event._eventGrade = Saturate(Round(value));

    const std::string letter = GradeLetter(event._eventGrade);
    if (const std::int32_t number = GradeNumber(letter); number != 0) {
        if (tempGrade) *tempGrade = number;
        objectives_.RateEvent(number);
        objectives_.CheckAllObjectives();
    }
    return letter;
}

std::int32_t EventReview::GetEventFollowers(Fight& mainFight, UpcomingEvents& event,
                                            std::int32_t* tempGrade) {
    if (event._eventFollowers != kUnset) return event._eventFollowers;
    const double t = static_cast<double>(Attendance(mainFight, event));
    const std::string letter = GetGrade(mainFight, event, tempGrade);
    // The factor left for an E, the one grade that shrinks the attendance figure.
    double factor = 0.99;
    if (letter == "A")
        factor = 1.08;
    else if (letter == "B")
        factor = 1.06;
    else if (letter == "C")
        factor = 1.04;
    else if (letter == "D")
        factor = 1.03;
    // Rounded first, then doubled, then limited: an attendance of 1,000 with a B gives 1,060 * 2 =
    // 2,120 followers. Even a poor event wins 100.
    event._eventFollowers = Saturate(std::clamp<std::int64_t>(Round(t * factor) * 2, 100, 500'000));
    return event._eventFollowers;
}

// The stored level leaves out the random part, which is drawn afresh on each call. Two calls for
// the same event can therefore differ, and Settle adds the result to the promoter just once.
float EventReview::GetEventLevel(Fight& mainFight, UpcomingEvents& event, std::int32_t* tempGrade) {
    if (event._eventLevel == static_cast<float>(kUnset)) {
        const double t = static_cast<double>(Attendance(mainFight, event));
        const std::string letter = GetGrade(mainFight, event, tempGrade);
        // An E keeps this flat value. For the other letters the grade picks the band and
        // attendance only the place within it: a B with 6,000 gives 6,240, while 20,000 is held at
        // 7,000.
        std::int64_t level = 1000;
        if (letter == "A")
            level = std::clamp<std::int64_t>(Round(t * 1.05), 7000, 10000);
        else if (letter == "B")
            level = std::clamp<std::int64_t>(Round(t * 1.04), 5000, 7000);
        else if (letter == "C")
            level = std::clamp<std::int64_t>(Round(t * 1.03), 3000, 5000);
        else if (letter == "D")
            level = std::clamp<std::int64_t>(Round(t * 1.01), 1000, 3000);
        event._eventLevel = static_cast<float>(level);
    }
    const int k = FightRandom().Range(1, 10);
    // A stored level of 6,240 and a draw of 3 give 6.24 + 0.3 = 6.54.
    return event._eventLevel / 1000.0f + static_cast<float>(k) / 10.0f;
}

// Reads the stored sales directly, so both ticket getters must have run before; an unset -1 would
// enter the sum. Sales of 6,000 and 120 cost 60,000 + 2,400 = 62,400.
std::int32_t EventReview::VenueCosts(const UpcomingEvents& event) {
    return Saturate(10 * static_cast<std::int64_t>(event._eventTicketSellGenerel) +
                    20 * static_cast<std::int64_t>(event._eventTicketSellVIP));
}

std::int32_t EventReview::TicketIncome(const UpcomingEvents& event) {
    // The same stored sales bring in 180,000 + 18,000 = 198,000 here, with the same need for both
    // getters to have run.
    return Saturate(30 * static_cast<std::int64_t>(event._eventTicketSellGenerel) +
                    150 * static_cast<std::int64_t>(event._eventTicketSellVIP));
}

std::int32_t EventReview::GetExpense(Fight& mainFight, UpcomingEvents& event) {
    // This early return also guards the money: the venue is booked only on the pass that first
    // works out the figure.
    if (event._eventExpense != kUnset) return event._eventExpense;
    // Called for the values they store, which VenueCosts reads below.
    GetTicketSaleGenrl(mainFight, event);
    GetTicketSaleVIP(mainFight, event);
    std::int64_t costs = mainFight.Cost();
    for (const Fight& f : event.UndercardsFight()) costs += f.Cost();
    const std::int32_t venue = VenueCosts(event);
    // Stored before booking: the booking writes the player file, which then holds the figure with the cash.
    event._eventExpense = Saturate(costs + venue);
    // Only the venue is booked here; the fights' own costs are part of the returned figure but not
    // of this transaction.
    bank_.Transaction(BankTransactionOutgoing::FightCosts, venue);
    return event._eventExpense;
}

std::int32_t EventReview::GetIncome(Fight& mainFight, UpcomingEvents& event) {
    if (event._eventIncome != kUnset) return event._eventIncome;
    std::int64_t sponsors = 0;
    GameHandler* gh = GameHandler::Instance();
    const std::int32_t sponsorLevel = gh->PlayerData().SponsorLevel();
    // The sponsor level multiplies the payout only from 10 upwards: a payout of 500 counts as 500
    // at level 9 and as 5,000 at level 10.
    for (const Sponsor& s : gh->CurrentSponsors())
        sponsors += static_cast<std::int64_t>(s.fightPayout) * (sponsorLevel > 9 ? sponsorLevel : 1);
    // Television pays only above a promoter level of 10, read from the event's after-level. Settle
    // fills that field before asking for the income; while it is still 0, no TV income would be
    // counted.
    const std::int64_t tv = event._afterEventPromoterLevel > 10.0f ? GetTVIncome(mainFight, event) : 0;
    std::int64_t purses = IsWin(mainFight.Result) ? mainFight.Purse() : mainFight.LosingPurse();
    for (Fight& f : event.UndercardsFight()) purses += IsWin(f.Result) ? f.Purse() : f.LosingPurse();
    GetTicketSaleGenrl(mainFight, event);
    GetTicketSaleVIP(mainFight, event);
    const std::int64_t tickets = TicketIncome(event);

    // Stored before the booking for the same reason as the expense: the player file written by the
    // booking then already holds it.
    event._eventIncome = Saturate(tv + purses + tickets + sponsors);
    // The purses were paid as each fight ended and the sponsors after the main fight: only the box office
    // is booked here.
    bank_.Transaction(BankTransactionIncoming::PrizeMoney, Saturate(tv + tickets));
    return event._eventIncome;
}

// The first pass raises the promoter and books the money; later passes find the stored figures and
// only fill the result. The steps depend on their order: followers, then level, then expense and
// income.
EventReviewFigures EventReview::Settle(UpcomingEvents& event, std::int32_t* tempGrade) {
    EventReviewFigures out;
    PlayerData* pd = Player();

    Fight& mainFight = event.mainFight();
    bool changed = false;

    // Zero marks the after-values as not settled, unlike the -1 of the other figures. An event
    // wins at least 100 followers, so a promoter starting from zero or more leaves this branch
    // closed next time.
    if (event._afterEventPromoterFollowers == 0) {
        Promoter& promoter = pd->OwnPromoter();
        const std::int32_t won = GetEventFollowers(mainFight, event, tempGrade);
        promoter.SetFollowers(Saturate(static_cast<std::int64_t>(promoter.Followers()) + won));
        event._afterEventPromoterFollowers = promoter.Followers();
        changed = true;
    }
    if (event._afterEventPromoterLevel == 0.0f) {
        Promoter& promoter = pd->OwnPromoter();
        promoter.SetPromoterLevel(promoter.PromoterLevel() + GetEventLevel(mainFight, event, tempGrade));
        event._afterEventPromoterLevel = promoter.PromoterLevel();
        changed = true;
        // Saved first, so the sponsor's own save holds the promoter's new standing too.
        pd->Save();
        const float level = promoter.PromoterLevel();
        // The bar rises by 20 with each sponsor level: level 0 needs a promoter level of 20, and
        // level 2 needs 60.
        if (level > 0.0f && level >= 20.0f * static_cast<float>(pd->SponsorLevel()) + 20.0f) {
            GameHandler::Instance()->NextSponsorReached();
        }
    }

    // Has to be noted before the two calls below, since they fill these very fields. A fully
    // settled event leaves it false and is shown without another save.
    changed = changed || event._eventExpense == kUnset || event._eventIncome == kUnset;
    out.expense = GetExpense(mainFight, event);
    out.income = GetIncome(mainFight, event);
    if (changed) pd->Save();

    out.general = GetTicketSaleGenrl(mainFight, event);
    out.vip = GetTicketSaleVIP(mainFight, event);
    out.tvAudience = GetTVaudience(mainFight, event);
    out.venueCosts = VenueCosts(event);
    out.ticketIncome = TicketIncome(event);
    // `tempGrade` is written only on the pass that works out the grade, and then only for A, B or
    // C, so the caller should give it a starting value.
    out.grade = GetGrade(mainFight, event, tempGrade);
    out.followersBefore = event._beforeEventPromoterFollowers;
    out.followersAfter = event._afterEventPromoterFollowers;
    out.levelBefore = event._beforeEventPromoterLevel;
    out.levelAfter = event._afterEventPromoterLevel;
    return out;
}

}  // namespace ringcraft
