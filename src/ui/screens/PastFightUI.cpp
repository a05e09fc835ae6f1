// The past-fight view: the card and the punches of a fight fought before, as the fight cards' file kept them.
#include "ui/screens/PastFightUI.h"

#include "core/Boxer.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "history/FightCards.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Gives the text key for how the fight ended. Waiting has no wording of its own and drops to the
// same key as a plain loss; Setup leaves the text empty for a waiting fight before it would ask.
const char* MannerKey(FightResult r) {
    switch (r) {
        case FightResult::Win:
            return "string.winner01";
        case FightResult::WinKO:
            return "string.winner02";
        case FightResult::Lose:
            return "string.lose01";
        case FightResult::LoseKO:
            return "string.lose02";
        case FightResult::Waiting:
            break;
    }
    return "string.lose01";
}

}  // namespace

PastFightUI::PastFightUI(UIHandler& nav, const FightCards* cards) : UI(nav), cards_(cards) {
    // Each id ends in what follows the last dot of the class key: a key "a.b.jab" would give
    // "pastFight.punches.jab". In a key without a dot rfind returns npos, adding 1 wraps it to 0,
    // and the whole key is used.
    for (std::size_t c = 0; c < punches_.size(); ++c) {
        const std::string key = FightSequenceUI::PunchClassKey(static_cast<FightSequenceUI::PunchClass>(c));
        punches_[c] = Control("pastFight.punches." + key.substr(key.rfind('.') + 1), ControlKind::Text);
    }
    back_.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

PastFightUI::~PastFightUI() {}

void PastFightUI::Show() {
    UI::Show();
    Setup();
}

// Refills the controls at each showing, in the language of that moment. With no fight set, the
// names, result and date come out empty and only the fixed labels have text.
void PastFightUI::Setup() {
    title_.text = Text("header.pastfight");
    back_.text = Text("button.back");
    missing_.text = Text("pastFight.missing");
    const Fight* f = fight_ ? &*fight_ : nullptr;
    const KeptFight* kept = nullptr;
    if (f)
        if (cards_) kept = cards_->Find(*f);
    // Controls reads this flag to choose between the card and the missing text, so it has to be
    // set again for each fight.
    kept_ = kept != nullptr;
    // The names as the card kept them; the records' when there is no card (or the card has none).
    const Boxer* P = f ? f->PlayerBoxer() : nullptr;
    const Boxer* O = f ? f->OtherBoxer() : nullptr;
    const std::string playerName = kept && !kept->player.empty() ? kept->player : P ? P->NickName : "";
    const std::string opponentName = kept && !kept->opponent.empty() ? kept->opponent : O ? O->NickName : "";
    player_.text = playerName.empty() ? "" : Quoted(playerName);
    opponent_.text = opponentName.empty() ? "" : Quoted(opponentName);
    // A null value means there is no boxer record to take a picture from, and Controls then hides
    // the image.
    playerPicture_.value = P ? Json(P->ProfilePicture().id) : Json();
    opponentPicture_.value = O ? Json(O->ProfilePicture().id) : Json();
    const FightResult result = f ? f->Result : FightResult::Waiting;
    result_.text = f && result != FightResult::Waiting ? Text(MannerKey(result)) : "";
    result_.value = Json{{"won", result == FightResult::Win || result == FightResult::WinKO}};
    date_.text = f ? f->TimeToHappen().ToString(DateFormat("format.date", "dd/MM/yyyy")) : "";
    if (kept) {
        FightSequenceUI::FillCard(kept->rounds, kept->result, card_, plan_, punchTitle_, punches_,
                                  Nav().language());
    } else {
        // The same controls serve one fight after another, so the last card's text and values are
        // wiped when this fight has none.
        for (Control* c : {&card_, &plan_, &punchTitle_}) {
            c->text.clear();
            c->value = Json();
        }
        for (Control& c : punches_) {
            c.text.clear();
            c.value = Json();
        }
    }
}

std::vector<Control*> PastFightUI::Controls() {
    std::vector<Control*> out;
    // Visibility is decided anew at every call, and the order of the add calls is the order of the
    // list.
    auto add = [&out](Control& c, bool visible) {
        c.visible = visible;
        out.push_back(&c);
    };
    const bool any = fight_.has_value();
    add(title_, true);
    add(player_, any);
    add(playerPicture_, any && !playerPicture_.value.is_null());
    add(opponent_, any);
    add(opponentPicture_, any && !opponentPicture_.value.is_null());
    add(result_, any && !result_.text.empty());
    add(date_, any);
    add(missing_, !kept_);
    add(card_, kept_);
    add(plan_, kept_);
    add(punchTitle_, kept_);
    for (Control& c : punches_) add(c, kept_);
    add(back_, true);
    return out;
}

}  // namespace ringcraft
