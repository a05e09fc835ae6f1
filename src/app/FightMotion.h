// The fight on the desktop in motion: what the renderer remembers between frames of the two boxers, the card
// and the knock-down, all on the frame clock. It reads what the fight screen shows and writes nothing back:
// the screen model, the engine and the saves never see it.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/FightArt.h"
#include "core/Enums.h"
#include "ui/widgets/FighterSilhouette.h"

namespace ringcraft {

// What the fight screen shows this frame, [0] of the player's boxer and [1] of the opponent.
struct FightView {
    std::array<SilhouettePosition, 2> pose{SilhouettePosition::boxingStance,
                                           SilhouettePosition::boxingStance};
    std::size_t shownRounds = 0;
    // The last round shown: who won it and the punch that won it (the engine's own record).
    bool lastByPlayer = false;
    BoxerPunch lastPunch = BoxerPunch::Jab;
    bool knockdown = false;
    int countFrom = 1;  // the first number of the referee's count that the knock-down's words give
    std::array<float, 2> momentum{};
    std::array<bool, 2> hurt{};
};

class FightMotion {
  public:
    static constexpr float kTweenSeconds = 0.24f;    // from one pose into the next
    static constexpr float kPunchSeconds = 0.12f;    // a punch goes out faster; it lands when it is out
    static constexpr float kHoldSeconds = 0.55f;     // the punch stays out, then the guard comes back
    static constexpr float kGuardSeconds = 0.35f;    // back into the guard
    static constexpr float kFallSeconds = 0.5f;      // the knocked-down boxer on his way to the canvas
    static constexpr float kFlashSeconds = 0.45f;    // the knock-down's white flash
    static constexpr float kCountDelay = 0.35f;      // the first number of the count
    static constexpr float kCountSeconds = 0.25f;    // from one number to the next, about as fast as read
    static constexpr float kFillSeconds = 0.35f;     // a round's box on the card filling
    static constexpr float kBarSeconds = 0.5f;       // a momentum bar moving to its new length
    static constexpr float kBaseExcitement = 0.55f;  // a fight night's crowd, camera flashes and all

    // Takes in this frame's view at `time` (seconds of the frame clock). The first view, and the first of a
    // new fight (fewer rounds shown than before), is taken as it stands: nothing moves into it.
    void Observe(const FightView& view, float time);

    // The pose the boxer of `side` is drawn in at `time`, with its breathing, sway and the hit it takes.
    Pose PoseOf(int side, float time) const;
    // How far the boxer has stepped towards the other one, in figure heights (negative: away).
    float StepOf(int side, float time) const;
    // How hard the boxer of `side` is rocked by the punch that hit him, 0..1, and the burst where it landed
    // (1 as it lands, gone a quarter of a second later), and whether it was to the body.
    float Impact(int side, float time) const;
    float Burst(int side, float time) const;
    bool HitToBody(int side) const { return hit_[Index(side)].body; }

    // The crowd (0..1), the white flash of the knock-down (1..0) and the referee's count (0 before
    // it, then from the view's countFrom to 10, in step with the words under the ring).
    float Excitement(float time) const;
    float Flash(float time) const;
    int Count(float time) const;
    bool Knockdown() const { return knockdown_; }

    // The round `i` (0 the first) on the card: 0 not decided, rising to 1 as its box fills.
    float RoundFill(std::size_t i, float time) const;
    std::size_t RoundsShown() const { return roundStart_.size(); }
    // A momentum bar's length now, on its way to the screen's value.
    float Momentum(int side, float time) const;
    bool Hurt(int side) const { return hurt_[Index(side)]; }

  private:
    struct Track {
        Pose from{};
        SilhouettePosition fromPose = SilhouettePosition::boxingStance;
        SilhouettePosition to = SilhouettePosition::boxingStance;
        float start = -1e9f;
        float seconds = kTweenSeconds;
        bool exchange = false;  // a punch or its answer: the guard comes back after the hold
    };
    struct Hit {
        float start = -1e9f;  // when it lands
        float strength = 0;
        bool body = false;
    };
    struct Bar {
        float from = 0, to = 0, start = -1e9f;
    };
    static std::size_t Index(int side) { return side == 0 ? 0 : 1; }
    // The pose without the breathing and the hits: where the tween and the guard have it.
    Pose BasePose(std::size_t s, float time) const;
    void Move(std::size_t s, SilhouettePosition to, float time, bool exchange);
    void Reset(const FightView& view);
    float Lunge(std::size_t s, float time) const;

    bool seen_ = false;
    std::array<Track, 2> track_{};
    std::array<float, 2> attack_{-1e9f, -1e9f};  // when each boxer last threw the punch of a round
    std::array<float, 2> lungeFrom_{};           // how far in he was stepping then
    std::array<Hit, 2> hit_{};                   // the punch each boxer last took
    std::array<Hit, 2> before_{};                // the one before, still fading when a new one lands
    std::array<Bar, 2> bar_{};
    std::array<bool, 2> hurt_{};
    std::vector<float> roundStart_;  // when each shown round's box started to fill
    std::size_t shown_ = 0;
    bool knockdown_ = false;
    float knockdownStart_ = -1e9f;
    int countFrom_ = 1;
};

// Where the knock-down's words start the count they end on ten ("... 6, 7, 8, 9, 10!" gives 6): the badge
// counts the same numbers. 1 when the words count nothing.
int CountFromWords(const std::string& words);

// How hard a punch that won a round lands (0..1) and whether it is to the body: the cover and the lean back
// take most of it.
float PunchStrength(BoxerPunch punch);
bool PunchToBody(BoxerPunch punch);

}  // namespace ringcraft
