// The automation driver: parses one JSON command, runs it against the game, answers one JSON object.
#include "cli/CliDriver.h"

#include <fmt/format.h>

#include <cmath>

#include "cli/Options.h"
#include "core/DateTime.h"
#include "core/GameData.h"
#include "core/GameHandler.h"
#include "economy/AllUnlockedCards.h"
#include "economy/BankData.h"
#include "economy/BankHandler.h"
#include "economy/PackSystemManager.h"
#include "economy/PacksDetail.h"
#include "economy/UnloackCardList.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "objectives/Objective.h"
#include "platform/FileStore.h"
#include "rankings/RankData.h"
#include "rankings/RankHandler.h"
#include "ui/screens/DialogBoxUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {

namespace {

// Longest single advance: a year of game time is plenty for one command.
constexpr double kMaxAdvanceSeconds = 366.0 * 24 * 3600;

// Gives null both for an absent key and for a value that is not a string, so {"id":5} is refused
// with the same words as a command with no id. The pointer reaches into the command's own JSON and
// holds only while that object lives unchanged.
const std::string* StringField(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return nullptr;
    return &it->get_ref<const std::string&>();
}

// The unqualified call picks the to_json overload by the record's type, so a new record needs only
// its own to_json to work here.
template <typename T>
Json ToJsonValue(const T& record) {
    Json j;
    to_json(j, record);
    return j;
}

}  // namespace

// WithSaveState looks at "ok" to tell a refused command from a done one, so every error reply must
// keep it false.
Json CliError(const std::string& message) {
    Json j = Json::object();
    j["ok"] = false;
    j["error"] = message;
    return j;
}

Game& CliDriver::game() const { return host_.game(); }

std::string CliDriver::HandleLine(const std::string& line) {
    std::string error;
    // A NUL would end the text early for some readers: the whole line is refused, not its front obeyed.
    if (line.find('\0') != std::string::npos) return DumpCompact(CliError("the line holds a NUL byte"));
    auto parsed = ParseJson(line, &error);
    Json reply;
    if (!parsed) {
        reply = CliError("not valid JSON: " + error);
    } else if (!parsed->is_object()) {
        reply = CliError("a command is a JSON object such as {\"cmd\":\"look\"}");
    } else {
        // An exception becomes an error reply, so one failing command does not end the input loop
        // in main. Nothing is rolled back here: what the command changed before it threw stays
        // changed, and the save check in WithSaveState is skipped.
        try {
            reply = Handle(*parsed);
        } catch (const std::exception& e) {
            Log::ErrorF("CLI command failed: {}", e.what());
            reply = CliError(std::string("the command failed: ") + e.what());
        }
    }
    return DumpCompact(reply);
}

Json CliDriver::Handle(const Json& command) {
    const std::string* cmd = StringField(command, "cmd");
    if (!cmd) return CliError("missing \"cmd\"");
    // look, record and prefs return their replies directly, with no batch and no save check,
    // unlike the commands that act on the game.
    if (*cmd == "look") return Look();
    // One command is one player action: the files it changes are written once, together.
    if (*cmd == "press" || *cmd == "type" || *cmd == "set") {
        // The reply is declared outside the inner braces because the batch has to end before
        // WithSaveState runs. With that call inside them, the question whether the files landed
        // would be asked while the batch is still open.
        Json reply;
        {
            FileBatch batch(game().files());
            if (*cmd == "press")
                reply = Press(command);
            else if (*cmd == "type")
                reply = Type(command);
            else
                reply = Set(command);
        }
        return WithSaveState(std::move(reply));
    }
    if (*cmd == "advance") return WithSaveState(Advance(command));
    if (*cmd == "record") return Record(command);
    if (*cmd == "prefs") return Prefs();
    if (*cmd == "quit") return WithSaveState(Quit());
    return CliError("unknown command \"" + *cmd + "\"");
}

// An action whose files did not land is not done: the reply says so, although the game (and its screens)
// went on with it in memory and tries the files again with the next action and at quit.
Json CliDriver::WithSaveState(Json reply) {
    // A command that was refused keeps its own error: no save is tried for it and the message is
    // not replaced by one about files. A reply without "ok" counts as refused too.
    if (!reply.value("ok", false)) return reply;
    if (game().SaveUnsaved()) return reply;
    const auto& failure = game().files().Failure();
    reply["ok"] = false;
    // The failure record can be empty even when files are still unsaved, hence the general text as
    // a fallback.
    reply["error"] = "not saved: " + (failure ? failure->message : std::string("the files did not land"));
    reply["saved"] = false;
    Json files = Json::array();
    for (const auto& f : game().files().UnsavedFiles()) files.push_back(f);
    reply["unsaved"] = std::move(files);
    return reply;
}

// The controls the player can reach now: the top dialog's when a dialog is up, else the shown screens'.
namespace {
// The pointers are borrowed from the screens or the dialog box. Press, Type and Set ask for a new
// list each time, since an earlier action may have changed what is shown; do not keep one between
// commands.
std::vector<Control*> ReachableControls(Game& game) {
    DialogBoxUI& box = game.ui().DialogBox;
    if (box.Top()) return box.Controls();
    std::vector<Control*> all;
    for (UI* screen : game.ui().ShownScreens()) {
        auto c = screen->Controls();
        all.insert(all.end(), c.begin(), c.end());
    }
    return all;
}
}  // namespace

// The "controls" list covers the shown screens even while a dialog is up. Press, type and set then
// search the dialog alone, so an id listed here can still be answered with "no control".
Json CliDriver::Look() {
    Json j = Json::object();
    j["ok"] = true;
    auto shown = game().ui().ShownScreens();
    // "screen" is the first of the shown screens and "screens" names them all; with nothing shown
    // it is an empty string and both lists are empty.
    j["screen"] = shown.empty() ? "" : shown.front()->Name();
    Json screens = Json::array();
    Json controls = Json::array();
    for (UI* s : shown) {
        screens.push_back(s->Name());
        for (const auto& c : ControlsToJson(s->Controls())) controls.push_back(c);
    }
    j["screens"] = std::move(screens);
    j["controls"] = std::move(controls);
    j["dialogs"] = game().ui().DialogBox.DescribeDialogs();
    return j;
}

// Nothing is touched until the id has been found among the reachable controls. Any result but Done
// becomes an error that carries the control's own reason, and the preferences are then not
// flushed.
Json CliDriver::Press(const Json& command) {
    const std::string* id = StringField(command, "id");
    if (!id) return CliError("press needs an \"id\"");
    Control* c = FindControlIn(ReachableControls(game()), *id);
    if (!c) return CliError("no control \"" + *id + "\" on screen");
    ControlResult r = c->Press();
    if (r != ControlResult::Done)
        return CliError(fmt::format("cannot press \"{}\": {}", *id, ControlResultText(r)));
    game().prefs().Flush();
    return Json{{"ok", true}};
}

// An empty text is a valid value, as only a missing or non-string field gives null. Unlike Press
// and Set, this does not flush the preferences.
Json CliDriver::Type(const Json& command) {
    const std::string* id = StringField(command, "id");
    const std::string* text = StringField(command, "text");
    if (!id || !text) return CliError("type needs an \"id\" and a \"text\"");
    Control* c = FindControlIn(ReachableControls(game()), *id);
    if (!c) return CliError("no control \"" + *id + "\" on screen");
    ControlResult r = c->Type(*text);
    if (r != ControlResult::Done)
        return CliError(fmt::format("cannot type into \"{}\": {}", *id, ControlResultText(r)));
    return Json{{"ok", true}};
}

Json CliDriver::Set(const Json& command) {
    const std::string* id = StringField(command, "id");
    auto v = command.find("value");
    // The end test must come before is_number, which reads through the iterator. A number in
    // quotes, such as "3", is refused.
    if (!id || v == command.end() || !v->is_number())
        return CliError("set needs an \"id\" and a numeric \"value\"");
    double value = v->get<double>();
    if (!std::isfinite(value)) return CliError("the value must be a finite number");
    Control* c = FindControlIn(ReachableControls(game()), *id);
    if (!c) return CliError("no control \"" + *id + "\" on screen");
    ControlResult r = c->Set(static_cast<float>(value));
    if (r != ControlResult::Done)
        return CliError(fmt::format("cannot set \"{}\": {}", *id, ControlResultText(r)));
    game().prefs().Flush();
    return Json{{"ok", true}};
}

// All the checks come before host_.Advance, so a refused command leaves the clock where it was.
// Zero seconds is allowed.
Json CliDriver::Advance(const Json& command) {
    auto v = command.find("seconds");
    if (v == command.end() || !v->is_number()) return CliError("advance needs a number of \"seconds\"");
    double seconds = v->get<double>();
    // The finite test is needed because a NaN would pass both comparisons, and the upper bound,
    // 31,622,400 seconds, keeps the tick sum below within reach.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxAdvanceSeconds)
        return CliError(fmt::format("seconds must be between 0 and {}", kMaxAdvanceSeconds));
    if (!game().platform().manualClock())
        return CliError("advance needs a virtual clock: start with --clock");
    // The end is worked out in local time because kClockLatestTicks is a local time as well.
    // Landing exactly on that last second is allowed.
    const Ticks localEnd =
        DateTime::Now().Ticks() + static_cast<Ticks>(std::llround(seconds * kTicksPerSecond));
    if (localEnd > kClockLatestTicks)
        return CliError(
            fmt::format("advance would move the clock past {}, the last time it can show", kClockLatest));
    // The time in the reply is read after this call, so "now" is the moment reached, not the one
    // started from.
    host_.Advance(seconds);
    Json j = Json::object();
    j["ok"] = true;
    j["now"] = DateTime::Now().ToString("yyyy-MM-dd'T'HH:mm:ss");
    return j;
}

Json CliDriver::Record(const Json& command) {
    const std::string* name = StringField(command, "name");
    if (!name) return CliError("record needs a \"name\"");
    Json rec;
    if (*name == "PlayerData") {
        rec = ToJsonValue(GameHandler::Instance()->PlayerData());
    } else if (*name == "BankData") {
        rec = ToJsonValue(game().bank().BankData());
    } else if (*name == "FilterBankData") {
        rec = ToJsonValue(game().bank().FilterBankData());
    } else if (*name == "RankData") {
        rec = ToJsonValue(RankHandler::Data());
    } else if (*name == "OpponentBoxerData") {
        rec = ToJsonValue(GameData::Instance()->OpponentBoxerData());
    } else if (*name == "AllUnlockedCards") {
        rec = ToJsonValue(game().cards().ToRecord());
    } else if (*name == "PacksDetail") {
        rec = ToJsonValue(game().packs().ToRecord());
    } else if (name->rfind("Objective:", 0) == 0) {
        // The id stays -1 unless the whole tail is a number. "Objective:12" leaves "12", where 2
        // characters are used out of 12 - 10 = 2, giving 12; "Objective:12x" uses 2 of 3 and falls
        // back to -1. An empty tail or a number too large for int throws and ends the same way.
        int id = -1;
        try {
            std::size_t used = 0;
            id = std::stoi(name->substr(10), &used);
            if (used != name->size() - 10) id = -1;
        } catch (const std::exception&) {
            id = -1;
        }
        std::shared_ptr<Objective> found;
        // The loop skips null entries and does not stop at a match, so with duplicate ids the last
        // one is reported.
        for (const auto& o : GameData::Instance()->AllObjectives())
            if (o && o->ID == id) found = o;
        if (!found) return CliError("no objective \"" + name->substr(10) + "\" in today's set");
        rec = found->ToJson();
    } else {
        return CliError(
            "unknown record \"" + *name +
            "\" (PlayerData, BankData, FilterBankData, RankData, OpponentBoxerData, AllUnlockedCards, "
            "PacksDetail, Objective:N)");
    }
    Json j = Json::object();
    j["ok"] = true;
    j["name"] = *name;
    j["record"] = std::move(rec);
    return j;
}

Json CliDriver::Prefs() {
    Json j = Json::object();
    j["ok"] = true;
    j["prefs"] = game().prefs().ToJson();
    return j;
}

// The flag is set after Game::Quit returns, so a throw there leaves the driver running. Once set
// it stays, even if WithSaveState turns the reply into a "not saved" error, and main stops reading
// after that reply.
Json CliDriver::Quit() {
    game().Quit();
    quit_ = true;
    return Json{{"ok", true}};
}

}  // namespace ringcraft
