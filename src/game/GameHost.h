// The owner of the running game: the front ends run it through here, and a reload the game asks for replaces
// it with a new Game on the same platform between frames.
#pragma once
#include <memory>

#include "game/Game.h"

namespace ringcraft {

class GameHost {
  public:
    GameHost() = default;
    explicit GameHost(Platform platform, GameStart start = GameStart::StartScreen)
        : current(std::make_unique<Game>(std::move(platform), start)) {}

    // The game of this moment; a reload makes a new one, so hold the host rather than the game.
    Game& game() { return *current; }

    // Runs frames as Game::Advance does, then takes a reload that was asked for meanwhile.
    void Advance(double seconds, double maxFrameDt = 0.05) {
        current->Advance(seconds, maxFrameDt);
        ReloadIfRequested();
    }

    // True when the game asked for a reload and has been rebuilt.
    bool ReloadIfRequested() {
        if (!current->ReloadRequested()) return false;
        current = Game::Rebuild(std::move(current));
        return true;
    }

    // The game of this moment (a test fixture builds, restarts and drops it here directly).
    std::unique_ptr<Game> current;
};

}  // namespace ringcraft
