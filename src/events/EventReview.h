// The settling of a past event: its review figures (each computed once and kept in the event record), the
// ticket income and venue costs booked in the bank, the grade told to the objectives and the promoter raised.
#pragma once
#include <cstdint>
#include <string>

#include "core/Fight.h"
#include "events/UpcomingEvents.h"

namespace ringcraft {

class BankHandler;
class ObjectiveHandler;

// What the review page shows of one settled event.
struct EventReviewFigures {
    std::int32_t general = 0;
    std::int32_t vip = 0;
    std::int32_t tvAudience = 0;
    std::int32_t expense = 0;
    std::int32_t venueCosts = 0;
    std::int32_t income = 0;
    std::int32_t ticketIncome = 0;
    std::string grade;
    std::int32_t followersBefore = 0;
    std::int32_t followersAfter = 0;
    float levelBefore = 0.0f;
    float levelAfter = 0.0f;
};

// Every figure takes the event's main fight and the event record. A figure still at -1 in the record is
// computed now and stored; otherwise the stored value is used, so an event is priced once whatever later
// changes (followers, ranks, staff). Callers save the player state afterwards (Settle does). The figures
// that book or grade go to the bank and the objective rules the review is made on.
class EventReview {
  public:
    EventReview(BankHandler& bank, ObjectiveHandler& objectives) : bank_(bank), objectives_(objectives) {}

    // Grade thresholds on the stored grade value.
    static std::string GradeLetter(std::int32_t gradeValue);
    // 1 for A, 2 for B, 3 for C; 0 for D and E, which never reach the objectives.
    static std::int32_t GradeNumber(const std::string& letter);

    // Followers of both boxers of the main fight and of every undercard.
    static std::int32_t GetSumAllFightersFollowers(Fight& mainFight, UpcomingEvents& event);
    // 3% of (promoter followers after the event + fighters' followers), 100 .. 5 000 000.
    static std::int32_t GetTicketSaleGenrl(Fight& mainFight, UpcomingEvents& event);
    // 2% of the general tickets once the player's main-fight boxer has more than 75 000 followers.
    static std::int32_t GetTicketSaleVIP(Fight& mainFight, UpcomingEvents& event);
    static std::int32_t GetTVaudience(Fight& mainFight, UpcomingEvents& event);
    static std::int32_t GetTVIncome(Fight& mainFight, UpcomingEvents& event);
    // The letter of the stored grade value. When the value is computed in this call and the letter is A, B or
    // C, `tempGrade` (when given) takes its number and the objectives are told.
    std::string GetGrade(Fight& mainFight, UpcomingEvents& event, std::int32_t* tempGrade = nullptr);
    // Followers the promoter wins, 100 .. 500 000.
    std::int32_t GetEventFollowers(Fight& mainFight, UpcomingEvents& event,
                                   std::int32_t* tempGrade = nullptr);
    // Stored level / 1000 plus a fresh random tenth (0.1 .. 0.9) at every call.
    float GetEventLevel(Fight& mainFight, UpcomingEvents& event, std::int32_t* tempGrade = nullptr);
    // Fight costs plus venue costs; the first computation books the venue costs (FightCosts).
    std::int32_t GetExpense(Fight& mainFight, UpcomingEvents& event);
    // Television income (promoter level above 10), purses, tickets and sponsor payouts; the first computation
    // books television and ticket income (PrizeMoney).
    std::int32_t GetIncome(Fight& mainFight, UpcomingEvents& event);

    // 10 per general and 20 per VIP ticket, and 30 and 150 per ticket sold, from the stored ticket figures.
    static std::int32_t VenueCosts(const UpcomingEvents& event);
    static std::int32_t TicketIncome(const UpcomingEvents& event);

    // The whole review of an event in its fixed order: the promoter's followers (fixing tickets, audience and
    // grade), the promoter's level (and the next sponsor when its threshold is reached), expense and income.
    // Only what is not yet settled is computed and booked; the player state is saved when anything changed.
    EventReviewFigures Settle(UpcomingEvents& event, std::int32_t* tempGrade = nullptr);

  private:
    BankHandler& bank_;
    ObjectiveHandler& objectives_;
};

}  // namespace ringcraft
