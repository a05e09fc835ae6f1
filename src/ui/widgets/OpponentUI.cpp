// The opponent row: nickname, rank, style, picture, overall statistic, followers, last name, book control.
#include "ui/widgets/OpponentUI.h"

#include <algorithm>

#include "core/Boxer.h"
#include "core/Enums.h"
#include "core/Format.h"
#include "rankings/RankHandler.h"
#include "shell/LanguageHandler.h"
#include "ui/screens/BookFightMenuUI.h"
#include "ui/shell/EnumText.h"

namespace ringcraft {

namespace {

// Fills the controls of one opponent row from a boxer's data and turns a press on its book control
// into an offer. Setup stores both boxers' ids and binds the event context into the button's
// listener; OnAddOpponentClick later joins the two and passes them to the desk, first recording
// the way back, then showing the offer. Style names are the enum's text with underscores turned
// into hyphens, so A_B reads A-B.
std::string StyleName(BoxingStyle s) {
    std::string name = EnumText(s);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

}  // namespace

void OpponentUI::Setup(const Boxer& oppo, const Boxer& playerBoxer, bool isMainEvent,
                       const std::string& eventName, int eventId) {
    opponentId_ = oppo.ID;
    playerId_ = playerBoxer.ID;
    const std::string prefix = "bookFight.opponent." + std::to_string(oppo.ID);
    nickName = Control(prefix + ".nickname", ControlKind::Text, Quoted(oppo.NickName));
    rank = Control(prefix + ".rank", ControlKind::Text, std::to_string(RankHandler::GetRankFromBoxer(oppo)));
    style = Control(prefix + ".style", ControlKind::Text, StyleName(oppo.Style));
    picture = Control(prefix + ".picture", ControlKind::Image);
    picture.value = oppo.ProfilePicture().id;
    if (oppo.Buyable) picture.textColor = "grey";
    stat = Control(prefix + ".stat", ControlKind::Text,
                   FormatComposite(Text("opponent.stat"), {oppo.overallStat}));
    followers = Control(prefix + ".followers", ControlKind::Text, NumberText(oppo.followers));
    lastName = Control(prefix + ".lastName", ControlKind::Text, oppo.LastName);
    bookButton = Control(prefix, ControlKind::Button, Text("button.book"));
    // The listener captures this, so the row must stay at the same address while its button can be
    // pressed. The event name is captured by value because the caller's string may be gone by
    // then.
    bookButton.AddListener(
        [this, isMainEvent, eventName, eventId] { OnAddOpponentClick(isMainEvent, eventName, eventId); });
}

void OpponentUI::OnAddOpponentClick(bool isMainEvent, const std::string& eventName, int eventId) {
    // Copies: opening the offer pane destroys this row.
    const std::int32_t opponent = opponentId_;
    const std::int32_t player = playerId_;
    // The desk is bound to a local as well, so the second call does not reach for desk_ through
    // the row.
    BookFightMenuUI& desk = desk_;
    desk.RecordOfferBack(opponent, player, isMainEvent, eventName, eventId);
    desk.ShowOfferScreen(opponent, player, isMainEvent, eventName, eventId);
}

std::vector<Control*> OpponentUI::Controls() {
    return {&picture, &nickName, &rank, &style, &stat, &followers, &lastName, &bookButton};
}

}  // namespace ringcraft
