// The automation driver: one JSON command per line in, one JSON reply per line out.
#pragma once
#include <string>

#include "persistence/Json.h"

namespace ringcraft {

class Game;
class GameHost;

class CliDriver {
  public:
    explicit CliDriver(GameHost& host) : host_(host) {}

    // Handles one input line and returns the reply (one JSON object, compact). A line that is not valid
    // JSON or names an unknown command or control is answered with an error and changes nothing.
    std::string HandleLine(const std::string& line);
    bool QuitRequested() const { return quit_; }

  private:
    Json Handle(const Json& command);
    Json Look();
    Json Press(const Json& command);
    Json Type(const Json& command);
    Json Set(const Json& command);
    Json Advance(const Json& command);
    Json Record(const Json& command);
    Json Prefs();
    Json Quit();
    Json WithSaveState(Json reply);

    Game& game() const;
    GameHost& host_;
    bool quit_ = false;
};

Json CliError(const std::string& message);

}  // namespace ringcraft
