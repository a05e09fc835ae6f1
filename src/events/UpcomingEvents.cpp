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

// Going through unsigned types cuts off the high half without sign trouble: 0x100000005 and 5 both
// give ID 5. A time with bit 31 set gives a negative ID, so an ID below zero is valid.
std::int32_t EventIdFromTime(std::int64_t binaryTime) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(binaryTime)));
}

UpcomingEvents* FindEvent(std::vector<UpcomingEvents>& events, std::int32_t mainEventId,
                          const std::string& name) {
    UpcomingEvents* byId = nullptr;
    // Walking backwards makes the first full match the last one in the list. The result points
    // into the vector, so it must not be kept across an insertion or removal.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->_mainEventId != mainEventId) continue;
        if (it->_upEventsName == name) return &*it;
        // Set once only, so it keeps the last event with this ID while the walk goes on looking
        // for the name.
        if (!byId) byId = &*it;
    }
    return byId;
}

UpcomingEvents* FindEvent(std::vector<UpcomingEvents>& events, std::int32_t mainEventId,
                          std::int64_t mainFightTime) {
    // The order does not matter here as it does for the lookup by name, because ID and full time
    // are compared together.
    for (auto& e : events)
        if (e.Matches(mainEventId, mainFightTime)) return &e;
    return nullptr;
}

bool IsAmong(const std::vector<Fight>& fights, const Fight& fight) {
    return std::find(fights.begin(), fights.end(), fight) != fights.end();
}

// The time must be the main fight's current one. A skip moves that time but leaves the stored ID,
// so afterwards the ID can no longer be derived from the time.
bool UpcomingEvents::Matches(std::int32_t mainEventId, std::int64_t mainFightTime) const {
    return _mainEventId == mainEventId && _mainFight._timeToHappen == mainFightTime;
}

int UpcomingEvents::NotificationId() const {
    // The player's boxer of the main fight; the booking desk puts it first, but ask the owner to be sure.
    GameHandler* gh = GameHandler::Instance();
    // Boxer two is taken only when it is the player's and boxer one is not; if both or neither are
    // owned, boxer one stands. The ID is worked out afresh at each call, so a cancel reaches the
    // scheduled notification only while ownership gives the same answer.
    if (!gh->OwnsBoxer(_mainFight.BoxerOneID) && gh->OwnsBoxer(_mainFight.BoxerTwoID))
        return _mainFight.BoxerTwoID;
    return _mainFight.BoxerOneID;
}

void UpcomingEvents::CreateNotification(INotifications& notifications,
                                        const LanguageHandler& language) const {
    std::string name = _upEventsName;
    // std::toupper is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast to unsigned char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ScheduledNotification n;
    n.id = NotificationId();
    n.title = language.GetText("notification.eventtitle");
    n.body = FormatComposite(language.GetText("notification.eventbody"), {name});
    // Fixed at the moment of scheduling. When the main fight moves, the notification has to be
    // cancelled and created again after the new time is set, as SkipFightTime does.
    n.fireAtUtc = DateTime::FromBinary(_mainFight._timeToHappen).ToUniversalTime().Ticks();
    notifications.Schedule(n);
}

void UpcomingEvents::CancelNotification(INotifications& notifications) const {
    notifications.Cancel(NotificationId());
}

void UpcomingEvents::CreateNotification() const {
    GameHandler* gh = GameHandler::Instance();
    CreateNotification(gh->Notifications(), gh->Language());
}

void UpcomingEvents::CancelNotification() const {
    CancelNotification(GameHandler::Instance()->Notifications());
}

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kUpcomingEventsFields{
    JsonField{"_mainEventId", &UpcomingEvents::_mainEventId},
    JsonField{"_upEventsName", &UpcomingEvents::_upEventsName},
    JsonField{"_isPopUpShow", &UpcomingEvents::_isPopUpShow},
    JsonField{"_mainFight", &UpcomingEvents::_mainFight},
    JsonField{"_undercardsFight", &UpcomingEvents::_undercardsFight},
    JsonField{"_beforeEventPromoterFollowers", &UpcomingEvents::_beforeEventPromoterFollowers},
    JsonField{"_afterEventPromoterFollowers", &UpcomingEvents::_afterEventPromoterFollowers},
    JsonField{"_beforeEventPromoterLevel", &UpcomingEvents::_beforeEventPromoterLevel},
    JsonField{"_afterEventPromoterLevel", &UpcomingEvents::_afterEventPromoterLevel},
    JsonField{"_eventSumOfAllFighters", &UpcomingEvents::_eventSumOfAllFighters},
    JsonField{"_eventTicketSellVIP", &UpcomingEvents::_eventTicketSellVIP},
    JsonField{"_eventTicketSellGenerel", &UpcomingEvents::_eventTicketSellGenerel},
    JsonField{"_eventGrade", &UpcomingEvents::_eventGrade},
    JsonField{"_eventExpense", &UpcomingEvents::_eventExpense},
    JsonField{"_eventIncome", &UpcomingEvents::_eventIncome},
    JsonField{"_eventTVaudience", &UpcomingEvents::_eventTVaudience},
    JsonField{"_eventFollowers", &UpcomingEvents::_eventFollowers},
    JsonField{"_eventLevel", &UpcomingEvents::_eventLevel},
    JsonField{"_isFightTimeSkiped", &UpcomingEvents::_isFightTimeSkiped},
};
}  // namespace

void to_json(Json& j, const UpcomingEvents& e) {
    j = Json::object();
    WriteFields(j, e, kUpcomingEventsFields);
}

void from_json(const Json& j, UpcomingEvents& e) {
    // This is the JSON library's own error for a wrong type, so a caller that catches its
    // exceptions handles a bad record like any other failed conversion. It is thrown before any
    // field of the event is touched.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected an event object", &j);
    ReadFields(j, e, kUpcomingEventsFields);
}

}  // namespace ringcraft
