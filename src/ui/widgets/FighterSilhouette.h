// One boxer's silhouette on the fight screen: a picture per pose, one shown at a time, with 0.5 s fades.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Scheduler.h"

namespace ringcraft {

enum class SilhouettePosition : std::int32_t {
    initialGreeting = 0,
    boxingStance = 1,
    coverDown = 2,
    coverUp = 3,
    jab = 4,
    jabToLeft = 5,
    jabToRight = 6,
    leanBack = 7,
    leftHookToBody = 8,
    rightHookToBody = 9,
    overhand = 10,
    straight = 11,
    uppercut = 12,
    victory = 13,
    loose = 14,
    knockedDown = 15
};
inline constexpr std::size_t kSilhouettePositionCount = 16;
// "initialGreeting", ...; "" outside the enumeration.
const char* ToString(SilhouettePosition p);

class FighterSilhouette {
  public:
    static constexpr double kFadeSeconds = 0.5;

    // `name` is the authored pair member ("playerWelter"); fades run on the scheduler in game time.
    FighterSilhouette(Scheduler& scheduler, std::string name);
    ~FighterSilhouette();
    FighterSilhouette(const FighterSilhouette&) = delete;
    FighterSilhouette& operator=(const FighterSilhouette&) = delete;

    const std::string& Name() const { return name_; }
    // Only the chosen pair of the screen is visible.
    bool visible = false;

    // Fades every other visible picture out and this one in (unless already fully shown).
    void ShowPosition(SilhouettePosition p);
    float Opacity(SilhouettePosition p) const { return opacity_[Index(p)]; }
    // The pose last asked for (the one fading in or shown).
    SilhouettePosition CurrentPosition() const { return current_; }
    // Stops the fades and hides every picture.
    void Reset();

  private:
    static std::size_t Index(SilhouettePosition p) { return static_cast<std::size_t>(p); }
    void StartFade(std::size_t index, float target);
    Routine Fade(std::size_t index, float target);

    Scheduler& scheduler_;
    std::string name_;
    SilhouettePosition current_ = SilhouettePosition::initialGreeting;
    std::array<float, kSilhouettePositionCount> opacity_{};
    std::array<Scheduler::Id, kSilhouettePositionCount> fades_{};
};

}  // namespace ringcraft
