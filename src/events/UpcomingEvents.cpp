// The event record: lookups by ID, name and time, its local notification, and its JSON.
#include "events/UpcomingEvents.h"

#include <algorithm>
#include <cctype>

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/GameHandler.h"
#include "platform/Notifications.h"
#include "shell/LanguageHandler.h"

namespace ringcraft {

std::int32_t EventIdFromTime(std::int64_t binaryTime) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(binaryTime)));
}

UpcomingEvents* FindEvent(std::vector<UpcomingEvents>& events, std::int32_t mainEventId,
                          const std::string& name) {
    UpcomingEvents* byId = nullptr;
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->_mainEventId != mainEventId) continue;
        if (it->_upEventsName == name) return &*it;
        if (!byId) byId = &*it;
    }
    return byId;
}

UpcomingEvents* FindEvent(std::vector<UpcomingEvents>& events, std::int32_t mainEventId,
                          std::int64_t mainFightTime) {
    for (auto& e : events)
        if (e.Matches(mainEventId, mainFightTime)) return &e;
    return nullptr;
}

bool IsAmong(const std::vector<Fight>& fights, const Fight& fight) {
    return std::find(fights.begin(), fights.end(), fight) != fights.end();
}

bool UpcomingEvents::Matches(std::int32_t mainEventId, std::int64_t mainFightTime) const {
    return _mainEventId == mainEventId && _mainFight._timeToHappen == mainFightTime;
}

int UpcomingEvents::NotificationId() const {
    // The player's boxer of the main fight; the booking desk puts it first, but ask the owner to be sure.
    GameHandler* gh = GameHandler::Instance();
    if (gh && !gh->OwnsBoxer(_mainFight.BoxerOneID) && gh->OwnsBoxer(_mainFight.BoxerTwoID))
        return _mainFight.BoxerTwoID;
    return _mainFight.BoxerOneID;
}

void UpcomingEvents::CreateNotification(INotifications& notifications) const {
    std::string name = _upEventsName;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ScheduledNotification n;
    n.id = NotificationId();
    const LanguageHandler* lang = LanguageHandler::Instance();
    n.title = lang ? lang->GetText("notification.eventtitle") : "And The Fight Begin!";
    n.body =
        lang ? FormatComposite(lang->GetText("notification.eventbody"), {name}) : name + " is about to start";
    n.fireAtUtc = DateTime::FromBinary(_mainFight._timeToHappen).ToUniversalTime().Ticks();
    notifications.Schedule(n);
}

void UpcomingEvents::CancelNotification(INotifications& notifications) const {
    notifications.Cancel(NotificationId());
}

void UpcomingEvents::CreateNotification() const {
    if (GameHandler* gh = GameHandler::Instance()) CreateNotification(gh->Notifications());
}

void UpcomingEvents::CancelNotification() const {
    if (GameHandler* gh = GameHandler::Instance()) CancelNotification(gh->Notifications());
}

void to_json(Json& j, const UpcomingEvents& e) {
    j = Json::object();
    Put(j, "_mainEventId", e._mainEventId);
    Put(j, "_upEventsName", e._upEventsName);
    Put(j, "_isPopUpShow", e._isPopUpShow);
    Put(j, "_mainFight", e._mainFight);
    Put(j, "_undercardsFight", e._undercardsFight);
    Put(j, "_beforeEventPromoterFollowers", e._beforeEventPromoterFollowers);
    Put(j, "_afterEventPromoterFollowers", e._afterEventPromoterFollowers);
    Put(j, "_beforeEventPromoterLevel", e._beforeEventPromoterLevel);
    Put(j, "_afterEventPromoterLevel", e._afterEventPromoterLevel);
    Put(j, "_eventSumOfAllFighters", e._eventSumOfAllFighters);
    Put(j, "_eventTicketSellVIP", e._eventTicketSellVIP);
    Put(j, "_eventTicketSellGenerel", e._eventTicketSellGenerel);
    Put(j, "_eventGrade", e._eventGrade);
    Put(j, "_eventExpense", e._eventExpense);
    Put(j, "_eventIncome", e._eventIncome);
    Put(j, "_eventTVaudience", e._eventTVaudience);
    Put(j, "_eventFollowers", e._eventFollowers);
    Put(j, "_eventLevel", e._eventLevel);
    Put(j, "_isFightTimeSkiped", e._isFightTimeSkiped);
}

void from_json(const Json& j, UpcomingEvents& e) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an event object", &j);
    Get(j, "_mainEventId", e._mainEventId);
    Get(j, "_upEventsName", e._upEventsName);
    Get(j, "_isPopUpShow", e._isPopUpShow);
    Get(j, "_mainFight", e._mainFight);
    Get(j, "_undercardsFight", e._undercardsFight);
    Get(j, "_beforeEventPromoterFollowers", e._beforeEventPromoterFollowers);
    Get(j, "_afterEventPromoterFollowers", e._afterEventPromoterFollowers);
    Get(j, "_beforeEventPromoterLevel", e._beforeEventPromoterLevel);
    Get(j, "_afterEventPromoterLevel", e._afterEventPromoterLevel);
    Get(j, "_eventSumOfAllFighters", e._eventSumOfAllFighters);
    Get(j, "_eventTicketSellVIP", e._eventTicketSellVIP);
    Get(j, "_eventTicketSellGenerel", e._eventTicketSellGenerel);
    Get(j, "_eventGrade", e._eventGrade);
    Get(j, "_eventExpense", e._eventExpense);
    Get(j, "_eventIncome", e._eventIncome);
    Get(j, "_eventTVaudience", e._eventTVaudience);
    Get(j, "_eventFollowers", e._eventFollowers);
    Get(j, "_eventLevel", e._eventLevel);
    Get(j, "_isFightTimeSkiped", e._isFightTimeSkiped);
}

}  // namespace ringcraft
