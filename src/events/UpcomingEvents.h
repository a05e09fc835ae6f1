// The event record: one main fight, its undercards, the promoter's standing around it and its review figures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Fight.h"
#include "persistence/Json.h"

namespace ringcraft {

class INotifications;
class LanguageHandler;

class UpcomingEvents {
  public:
    UpcomingEvents() = default;

    // Persisted, in this order. -1 in a review figure means "not computed yet".
    std::int32_t _mainEventId = 0;
    std::string _upEventsName;
    bool _isPopUpShow = false;
    Fight _mainFight;
    std::vector<Fight> _undercardsFight;
    std::int32_t _beforeEventPromoterFollowers = 0;
    std::int32_t _afterEventPromoterFollowers = 0;
    float _beforeEventPromoterLevel = 0;
    float _afterEventPromoterLevel = 0;
    std::int32_t _eventSumOfAllFighters = -1;
    std::int32_t _eventTicketSellVIP = -1;
    std::int32_t _eventTicketSellGenerel = -1;
    std::int32_t _eventGrade = -1;
    std::int32_t _eventExpense = -1;
    std::int32_t _eventIncome = -1;
    std::int32_t _eventTVaudience = -1;
    std::int32_t _eventFollowers = -1;
    float _eventLevel = -1;
    bool _isFightTimeSkiped = false;

    // Properties.
    std::int32_t MainEventId() const { return _mainEventId; }
    void SetMainEventId(std::int32_t v) { _mainEventId = v; }
    const std::string& upEventsName() const { return _upEventsName; }
    void SetUpEventsName(std::string v) { _upEventsName = std::move(v); }
    bool IsPopUpShow() const { return _isPopUpShow; }
    void SetIsPopUpShow(bool v) { _isPopUpShow = v; }
    Fight& mainFight() { return _mainFight; }
    const Fight& mainFight() const { return _mainFight; }
    void SetMainFight(Fight v) { _mainFight = std::move(v); }
    std::vector<Fight>& UndercardsFight() { return _undercardsFight; }
    const std::vector<Fight>& UndercardsFight() const { return _undercardsFight; }
    void SetUndercardsFight(std::vector<Fight> v) { _undercardsFight = std::move(v); }
    std::int32_t BeforeEventPromoterfollowers() const { return _beforeEventPromoterFollowers; }
    void SetBeforeEventPromoterfollowers(std::int32_t v) { _beforeEventPromoterFollowers = v; }
    std::int32_t AfterEventPromoterFollowers() const { return _afterEventPromoterFollowers; }
    void SetAfterEventPromoterFollowers(std::int32_t v) { _afterEventPromoterFollowers = v; }
    float BeforeEventPromoterLevel() const { return _beforeEventPromoterLevel; }
    void SetBeforeEventPromoterLevel(float v) { _beforeEventPromoterLevel = v; }
    float AfterEventPromoterLevel() const { return _afterEventPromoterLevel; }
    void SetAfterEventPromoterLevel(float v) { _afterEventPromoterLevel = v; }
    std::int32_t EventSumOfAllFighters() const { return _eventSumOfAllFighters; }
    void SetEventSumOfAllFighters(std::int32_t v) { _eventSumOfAllFighters = v; }
    std::int32_t EventTicketSellVIP() const { return _eventTicketSellVIP; }
    void SetEventTicketSellVIP(std::int32_t v) { _eventTicketSellVIP = v; }
    std::int32_t EventTicketSellGenerel() const { return _eventTicketSellGenerel; }
    void SetEventTicketSellGenerel(std::int32_t v) { _eventTicketSellGenerel = v; }
    std::int32_t EventGrade() const { return _eventGrade; }
    void SetEventGrade(std::int32_t v) { _eventGrade = v; }
    std::int32_t EventExpense() const { return _eventExpense; }
    void SetEventExpense(std::int32_t v) { _eventExpense = v; }
    std::int32_t EventIncome() const { return _eventIncome; }
    void SetEventIncome(std::int32_t v) { _eventIncome = v; }
    std::int32_t EventTVaudience() const { return _eventTVaudience; }
    void SetEventTVaudience(std::int32_t v) { _eventTVaudience = v; }
    std::int32_t EventFollowers() const { return _eventFollowers; }
    void SetEventFollowers(std::int32_t v) { _eventFollowers = v; }
    float EventLevel() const { return _eventLevel; }
    void SetEventLevel(float v) { _eventLevel = v; }
    bool IsFightTimeSkiped() const { return _isFightTimeSkiped; }
    void SetIsFightTimeSkiped(bool v) { _isFightTimeSkiped = v; }

    // The stored ID is only the low 32 bits of the main fight's time, so two events can share it; this asks
    // for the ID and the main fight's full time together.
    bool Matches(std::int32_t mainEventId, std::int64_t mainFightTime) const;

    // The event's local notification, keyed by the player's boxer in the main fight, in `language`. The
    // forms without an argument use the game controller's notifications and language.
    int NotificationId() const;
    void CreateNotification(INotifications& notifications, const LanguageHandler& language) const;
    void CancelNotification(INotifications& notifications) const;
    void CreateNotification() const;
    void CancelNotification() const;
};

// The low 32 bits of a stored time: an event's ID from its main fight's time.
std::int32_t EventIdFromTime(std::int64_t binaryTime);

// The event a screen was handed by name and ID: since IDs can be shared, the last event with this ID and
// name, else the last with this ID; null when none.
UpcomingEvents* FindEvent(std::vector<UpcomingEvents>& events, std::int32_t mainEventId,
                          const std::string& name);
// The event with this ID whose main fight is at this stored time (exact even when IDs are shared).
UpcomingEvents* FindEvent(std::vector<UpcomingEvents>& events, std::int32_t mainEventId,
                          std::int64_t mainFightTime);
// The fight is still among these upcoming fights (fight equality).
bool IsAmong(const std::vector<Fight>& fights, const Fight& fight);

void to_json(Json& j, const UpcomingEvents& e);
void from_json(const Json& j, UpcomingEvents& e);

}  // namespace ringcraft
