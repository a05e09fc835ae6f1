// The event allowance timer: start step, per-frame reset check, countdown text and buying extra events.
#include "core/TimeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/DateTime.h"
#include "economy/BankHandler.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/Shell.h"

namespace ringcraft {

namespace {
constexpr const char* kRemainingEvents = "remainingEvents";
constexpr const char* kEventResetTime = "EventResetTime";
constexpr const char* kBuyCount = "BuyCount";

std::uint64_t LocalNowTicks() { return static_cast<std::uint64_t>(DateTime::Now().Ticks()); }

void CloseDialog() { Shell::Current().HideDialog(); }
}  // namespace

TimeController::TimeController(Scheduler& scheduler, Preferences& prefs, BankHandler& bank,
                               std::int32_t totalEvents)
    : totalEvent(totalEvents), scheduler_(scheduler), prefs_(prefs), bank_(bank) {
    Start();
    frameStep_ = scheduler_.AddFrameStep([this](double) { Update(); });
    Shell::Current().SetTimeCountdownText([this] { return countDownText; });
}

TimeController::~TimeController() {
    scheduler_.RemoveFrameStep(frameStep_);
    Shell::Current().SetTimeCountdownText(nullptr);
}

void TimeController::Start() {
    if (!prefs_.HasKey(kRemainingEvents)) prefs_.SetInt(kRemainingEvents, totalEvent);
    bool haveReset = false;
    if (prefs_.HasKey(kEventResetTime)) {
        const std::string text = prefs_.GetString(kEventResetTime);
        std::uint64_t ticks = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
        if (ec == std::errc{} && end == text.data() + text.size()) {
            nextReset_ = ticks;
            haveReset = true;
        } else {
            // A damaged entry is treated as missing rather than read as some arbitrary moment.
            Log::Error(fmt::format("EventResetTime is not a tick count: \"{}\"", text));
        }
    }
    if (!haveReset) {
        prefs_.SetInt(kRemainingEvents, totalEvent);
        BonusClick();
    }
    prefs_.Flush();
    // The screens read these before the first frame: never the placeholder 5 or an empty countdown.
    Mirror();
}

void TimeController::Mirror() {
    updateTimerText();
    EventCountLeft = prefs_.GetInt(kRemainingEvents, totalEvent);
}

void TimeController::BonusClick() {
    // The next 06:00 still to come. "Tomorrow at 06:00" from just after midnight lies more than 26 hours
    // ahead, which the due test reads as a clock set back: the reset would then run on every frame,
    // rewriting the preferences each time and never letting the allowance count down.
    const DateTime now = DateTime::Now();
    DateTime next = now.Date().AddHours(kResetHour);
    if (next.Ticks() <= now.Ticks()) next = now.Date().AddDays(1).AddHours(kResetHour);
    nextReset_ = static_cast<std::uint64_t>(next.Ticks());
    prefs_.DeleteKey(kBuyCount);
    WriteResetTime();
}

void TimeController::WriteResetTime() {
    prefs_.SetString(kEventResetTime, std::to_string(nextReset_));
    prefs_.Flush();
}

std::int64_t TimeController::SecondsLeft() const {
    // Unsigned on purpose: a moment that has passed wraps to a huge span, which the due test catches.
    const std::uint64_t diff = nextReset_ - LocalNowTicks();
    const std::uint64_t ms = diff / 10'000;
    return static_cast<std::int64_t>(ms / 1000);
}

bool TimeController::isBonusReady() const {
    const std::uint64_t now = LocalNowTicks();
    // Passed: the wrapped span is far beyond any 32-bit second count.
    if (now > nextReset_) return true;
    const std::int64_t s = SecondsLeft();
    const std::uint32_t shifted = static_cast<std::uint32_t>(s + 59);
    return s + 59 > std::numeric_limits<std::uint32_t>::max() || shifted > kSetBackLimitSeconds;
}

void TimeController::Update() {
    if (isBonusReady()) {
        prefs_.SetInt(kRemainingEvents, totalEvent);
        BonusClick();
    }
    Mirror();
}

void TimeController::updateTimerText() {
    const std::uint64_t diff = nextReset_ - LocalNowTicks();
    const double x = static_cast<double>(diff / 10'000) / 1000.0;
    const std::int64_t h = static_cast<std::int64_t>(x) / 3600;
    const double y = x - 3600.0 * static_cast<double>(h);
    const std::int64_t m = static_cast<std::int64_t>(y) / 60;
    // Whole seconds, cut rather than rounded, so the text never reads "60 s".
    const std::int64_t s = static_cast<std::int64_t>(std::fmod(y, 60.0));
    countDownText = fmt::format("{} h {:02} m {:02} s ", h, m, s);
}

std::int32_t TimeController::NextPrice() const {
    const std::int64_t count = prefs_.GetInt(kBuyCount, 0);
    if (count <= 0) return 0;
    const std::int64_t price = count == 1 ? count * 5000 : count * 25000;
    return static_cast<std::int32_t>(std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max()));
}

void TimeController::AddEventCount() {
    Shell& ui = Shell::Current();
    ui.GoToMainMenu();

    if (prefs_.GetInt(kBuyCount, 0) <= 0) {
        // The advertisement layer grants the events once the video has been watched.
        ui.ShowAd(0);
        return;
    }
    const std::int32_t price = NextPrice();
    if (bank_.CanAfford(price)) {
        // Spending, booked as the cost of staging more fights today: an incoming kind would list it as
        // income.
        bank_.Transaction(BankTransactionOutgoing::FightCosts, price);
        prefs_.SetInt(kRemainingEvents, 2);
        prefs_.SetInt(kBuyCount, prefs_.GetInt(kBuyCount, 0) + 1);
        prefs_.Flush();
        ui.ShowDialog("text.eventAdded", CloseDialog);
    } else {
        ui.ShowDialog("popup.cannotafford01", [] {
            CloseDialog();
            Shell::Current().OpenBankScreen();
        });
    }
}

}  // namespace ringcraft
