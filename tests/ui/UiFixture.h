// A dialog layer on its own: scheduler, in-memory preferences and texts, recording sound, captured log lines.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scheduler.h"
#include "platform/TextResources.h"
#include "shell/LanguageHandler.h"
#include "shell/SoundHandler.h"
#include "ui/shell/LoadingHandler.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft::testing {

// Builds a UIHandler on in-memory services so that dialogs can be tested without a whole game.
// Tests act on box(), move time with Advance, and then read the recorded sound calls or the
// collected log lines. The logger and the language handler are also installed as the current ones,
// for code that looks them up globally.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        logger.SetEchoToStderr(false);
        // Debug and error lines go to separate lists and other levels are dropped. The sink
        // captures this, so the logger must not be used once the fixture is gone.
        logger.AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Debug)
                debugLines.emplace_back(line);
            else if (level == LogLevel::Error)
                errorLines.emplace_back(line);
        });
        Logger::SetCurrent(&logger);
        // The texts are stored before LocalizedFunction runs below, so that they are there to be
        // read when the language is set up.
        text.Put("Languages/lang_en",
                 "message.hello,Hello there\nbutton.continue,Continue\nbutton.watchad,Watch ad\n"
                 "button.buy,Buy\ntext.watch,Watch to add\ntext.addevent,Buy to add\n"
                 "upgrade.reward,Followers: +{0} /n Stats (all): +{1}\n"
                 "popup.rateus,Enjoying the game? Rate it!\n");
        language = std::make_unique<LanguageHandler>(prefs, text);
        language->LocalizedFunction();
        LanguageHandler::Install(language.get());
        ui = std::make_unique<UIHandler>(scheduler, prefs, *language, sound, logger);
    }
    ~UiFixture() override {
        // The UI goes first, while the logger is still current; then the global pointer is cleared
        // before the logger member is destroyed.
        ui.reset();
        Logger::SetCurrent(nullptr);
    }

    // Runs frames of 1/60 s.
    void Advance(double seconds) { scheduler.RunFor(seconds, 1.0 / 60.0); }
    DialogBoxUI& box() { return ui->DialogBox; }
    // Counts from the start of the test, so compare against an earlier value to measure a single
    // press.
    int Clicks() const {
        auto names = sound.CallNames();
        return static_cast<int>(std::count(names.begin(), names.end(), "PlayButtonClick"));
    }
    bool Logged(const std::vector<std::string>& lines, const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // Members are destroyed in reverse order, so the services declared here outlive the language
    // handler and the UI that refer to them.
    Logger logger;
    std::vector<std::string> debugLines;
    std::vector<std::string> errorLines;
    Scheduler scheduler;
    Preferences prefs;
    MemoryTextResources text;
    SoundHandler sound;
    std::unique_ptr<LanguageHandler> language;
    std::unique_ptr<UIHandler> ui;
};

}  // namespace ringcraft::testing
