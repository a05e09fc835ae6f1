// A game controller alone, on empty authored content and a scheduler of its own: for tests of a widget or
// the navigation that read the player state through the controller but need no whole Game.
#pragma once
#include <memory>

#include "core/GameData.h"
#include "core/GameHandler.h"
#include "platform/Notifications.h"
#include "platform/Scheduler.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"

namespace ringcraft::testing {

class BareController {
  public:
    explicit BareController(LanguageHandler& language)
        : game(std::make_unique<DefaultGameDataSO>(), notifications, scheduler, sound, language) {}
    BareController(const BareController&) = delete;
    BareController& operator=(const BareController&) = delete;

    // Runs frames of 1/60 s on the controller's scheduler.
    void Advance(double seconds) { scheduler.RunFor(seconds, 1.0 / 60.0); }

    Scheduler scheduler;
    RecordingNotifications notifications;
    SoundHandler sound;
    GameHandler game;
};

}  // namespace ringcraft::testing
