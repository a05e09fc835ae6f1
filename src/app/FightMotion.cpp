// The boxers' motion between the poses the fight screen asks for, the hits they take, the crowd and the count
// of a knock-down, and the card and bars easing to their new values.
#include "app/FightMotion.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace ringcraft {

namespace {

using P = SilhouettePosition;

constexpr float kTwoPi = 6.2831853f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float EaseOut(float u) { return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u); }
float Smooth(float u) { return u * u * (3.0f - 2.0f * u); }
// Falling gathers speed, then the body settles on the canvas with a small bounce.
float Fall(float u) {
    if (u < 0.75f) return (u / 0.75f) * (u / 0.75f);
    return 1.0f + 0.06f * std::sin((u - 0.75f) / 0.25f * 3.14159265f);
}

// The poses of an exchange, which give way to the guard once the punch has landed.
bool Exchange(P p) {
    switch (p) {
        case P::coverDown:
        case P::coverUp:
        case P::jab:
        case P::jabToLeft:
        case P::jabToRight:
        case P::leanBack:
        case P::leftHookToBody:
        case P::rightHookToBody:
        case P::overhand:
        case P::straight:
        case P::uppercut:
            return true;
        default:
            return false;
    }
}

// Still fighting: on the toes and moving. Before the first bell and after the last the boxers stand.
bool Fighting(P p) {
    return p != P::initialGreeting && p != P::victory && p != P::loose && p != P::knockedDown;
}

// How far the upper body dips with each breath, in heights.
float Breath(P p) {
    switch (p) {
        case P::victory:
            return 0.026f;  // arms up, bouncing
        case P::knockedDown:
            return 0.0f;
        case P::initialGreeting:
        case P::loose:
            return 0.006f;
        default:
            return 0.012f;
    }
}

// A landed punch's push: a fast rise, then it dies away.
float Envelope(float since, float rise, float fade) {
    if (since < 0) return 0;
    return std::min(1.0f, since / rise) * std::exp(-since / fade);
}

}  // namespace

float PunchStrength(BoxerPunch punch) {
    switch (punch) {
        case BoxerPunch::Jab:
            return 0.45f;
        case BoxerPunch::JabToLeft:
        case BoxerPunch::JabToRight:
            return 0.55f;
        case BoxerPunch::Straight:
            return 0.75f;
        case BoxerPunch::Left_Hook:
        case BoxerPunch::Right_Hook:
            return 0.85f;
        case BoxerPunch::Uppercut:
        case BoxerPunch::Overhand:
            return 1.0f;
        case BoxerPunch::coverUp:
            return 0.3f;
        case BoxerPunch::coverDown:
            return 0.35f;
        case BoxerPunch::leanBack:
            return 0.25f;
    }
    return 0.5f;
}

bool PunchToBody(BoxerPunch punch) {
    switch (punch) {
        case BoxerPunch::JabToLeft:
        case BoxerPunch::JabToRight:
        case BoxerPunch::Left_Hook:
        case BoxerPunch::Right_Hook:
        case BoxerPunch::coverDown:
            return true;
        default:
            return false;
    }
}

void FightMotion::Reset(const FightView& view) {
    seen_ = true;
    shown_ = view.shownRounds;
    roundStart_.assign(shown_, -1e9f);
    for (std::size_t s = 0; s < 2; ++s) {
        track_[s] = Track{};
        track_[s].from = PoseTable()[static_cast<std::size_t>(view.pose[s])];
        track_[s].fromPose = track_[s].to = view.pose[s];
        attack_[s] = -1e9f;
        lungeFrom_[s] = 0;
        hit_[s] = before_[s] = Hit{};
        bar_[s] = Bar{view.momentum[s], view.momentum[s], -1e9f};
    }
    hurt_ = view.hurt;
    knockdown_ = view.knockdown;
    knockdownStart_ = -1e9f;
    countFrom_ = std::clamp(view.countFrom, 1, 10);
}

void FightMotion::Move(std::size_t s, SilhouettePosition to, float time, bool exchange) {
    Track& k = track_[s];
    k.from = BasePose(s, time);
    k.fromPose = k.to;
    k.to = to;
    k.start = time;
    k.exchange = exchange;
    k.seconds = to == P::knockedDown ? kFallSeconds : exchange ? kPunchSeconds : kTweenSeconds;
}

void FightMotion::Observe(const FightView& view, float time) {
    if (!seen_ || view.shownRounds < shown_ || (knockdown_ && !view.knockdown)) {
        Reset(view);
        return;
    }
    if (view.shownRounds > shown_) {
        // A round told: its winner throws the punch that won it and the other takes it as it lands.
        while (roundStart_.size() < view.shownRounds) roundStart_.push_back(time);
        shown_ = view.shownRounds;
        const std::size_t winner = view.lastByPlayer ? 0 : 1, loser = 1 - winner;
        lungeFrom_[winner] = Lunge(winner, time);
        attack_[winner] = time;
        before_[loser] = hit_[loser];
        hit_[loser] = Hit{time + kPunchSeconds, PunchStrength(view.lastPunch), PunchToBody(view.lastPunch)};
        Move(winner, view.pose[winner], time, true);
        Move(loser, view.pose[loser], time, true);
    } else {
        for (std::size_t s = 0; s < 2; ++s)
            if (view.pose[s] != track_[s].to) Move(s, view.pose[s], time, false);
    }
    if (view.knockdown && !knockdown_) knockdownStart_ = time;
    knockdown_ = view.knockdown;
    countFrom_ = std::clamp(view.countFrom, 1, 10);
    for (std::size_t s = 0; s < 2; ++s) {
        if (view.momentum[s] != bar_[s].to)
            bar_[s] = Bar{Momentum(static_cast<int>(s), time), view.momentum[s], time};
    }
    hurt_ = view.hurt;
}

Pose FightMotion::BasePose(std::size_t s, float time) const {
    const Track& k = track_[s];
    const float u = Clamp01((time - k.start) / k.seconds);
    const auto& table = PoseTable();
    Pose p = BlendPoses(k.from, table[static_cast<std::size_t>(k.to)],
                        k.to == P::knockedDown ? Fall(u) : EaseOut(u));
    if (k.exchange && Exchange(k.to)) {
        const float back = Clamp01((time - k.start - kHoldSeconds) / kGuardSeconds);
        if (back > 0) p = BlendPoses(p, table[static_cast<std::size_t>(P::boxingStance)], Smooth(back));
    }
    return p;
}

Pose FightMotion::PoseOf(int side, float time) const {
    const std::size_t s = Index(side);
    const Track& k = track_[s];
    Pose p = BasePose(s, time);
    const float u = Clamp01((time - k.start) / k.seconds);
    const float phase = s == 0 ? 0.0f : 1.9f;

    // Breathing on the toes: the upper body dips and the knees give.
    const float amplitude = Breath(k.fromPose) + (Breath(k.to) - Breath(k.fromPose)) * u;
    const float dip = amplitude * (0.5f + 0.5f * std::sin(kTwoPi * 1.7f * time + phase));
    for (ImVec2* j : {&p.head, &p.chest, &p.pelvis, &p.frontElbow, &p.frontGlove, &p.rearElbow, &p.rearGlove})
        j->y += dip;
    for (ImVec2* j : {&p.frontKnee, &p.rearKnee}) {
        j->y += dip * 0.5f;
        j->x += dip * 0.4f;
    }
    // A hurt boxer sways with his gloves lower.
    if (hurt_[s] && k.to != P::knockedDown) {
        const float sway = 0.018f * std::sin(time * 2.2f + phase);
        p.head.x += sway;
        p.chest.x += sway * 0.6f;
        p.frontGlove.y += 0.03f;
        p.rearGlove.y += 0.03f;
    }
    // The punches taken (the one before may still be fading): the head snaps back, or the body folds over a
    // shot to it.
    for (const Hit* h : {&hit_[s], &before_[s]}) {
        const float r = h->strength * Envelope(time - h->start, 0.04f, 0.18f);
        if (r <= 0) continue;
        if (h->body) {
            p.head.x += 0.012f * r;
            p.head.y += 0.04f * r;
            p.chest.y += 0.025f * r;
            p.chest.x -= 0.01f * r;
            p.pelvis.x -= 0.03f * r;
        } else {
            p.head.x -= 0.06f * r;
            p.head.y += 0.01f * r;
            p.chest.x -= 0.025f * r;
            p.frontGlove.x -= 0.03f * r;
            p.rearGlove.x -= 0.02f * r;
        }
    }
    return p;
}

float FightMotion::StepOf(int side, float time) const {
    const std::size_t s = Index(side);
    const Track& k = track_[s];
    const float u = Clamp01((time - k.start) / k.seconds);
    // Footwork, in and out, only while the fight is on; it eases in with the guard and out after the end.
    const float from = Fighting(k.fromPose) ? 1.0f : 0.0f, to = Fighting(k.to) && !knockdown_ ? 1.0f : 0.0f;
    float step = 0.022f * (from + (to - from) * u) * std::sin(time * 1.9f + (s == 0 ? 0.0f : 2.4f));
    step += 0.08f * Lunge(s, time);
    // Pushed back by the punches taken, the one before still fading out.
    for (const Hit* h : {&hit_[s], &before_[s]})
        step -= 0.055f * h->strength * Envelope(time - h->start, 0.08f, 0.5f);
    return step;
}

// The step in behind the punch of a round (from wherever the last one had him), and back out once the guard
// is up again: 0..1.
float FightMotion::Lunge(std::size_t s, float time) const {
    const float d = time - attack_[s];
    if (d < 0) return 0;
    const float from = lungeFrom_[s];
    if (d < kPunchSeconds) return from + (1.0f - from) * EaseOut(d / kPunchSeconds);
    if (d < kHoldSeconds) return 1.0f;
    return 1.0f - Smooth(Clamp01((d - kHoldSeconds) / kGuardSeconds));
}

float FightMotion::Impact(int side, float time) const {
    const std::size_t s = Index(side);
    auto of = [time](const Hit& h) { return h.strength * Envelope(time - h.start, 0.04f, 0.18f); };
    return std::max(of(hit_[s]), of(before_[s]));
}

float FightMotion::Burst(int side, float time) const {
    const Hit& h = hit_[Index(side)];
    const float d = time - h.start;
    if (d < 0 || d >= 0.25f) return 0;
    return h.strength * (1.0f - d / 0.25f);
}

float FightMotion::Excitement(float time) const {
    float e = kBaseExcitement;
    // A heavy punch lifts the crowd for a moment.
    for (const Hit& h : hit_) {
        const float d = time - h.start;
        if (d >= 0 && h.strength >= 0.85f) e += 0.3f * std::exp(-d / 0.6f);
    }
    // A knock-down brings it to its feet.
    if (knockdown_)
        e = std::max(e,
                     kBaseExcitement + (1.0f - kBaseExcitement) * Clamp01((time - knockdownStart_) / 0.15f));
    return std::min(e, 1.0f);
}

float FightMotion::Flash(float time) const {
    const float d = time - knockdownStart_;
    if (!knockdown_ || d < 0 || d >= kFlashSeconds) return 0;
    return 1.0f - d / kFlashSeconds;
}

int FightMotion::Count(float time) const {
    if (!knockdown_) return 0;
    const float d = time - knockdownStart_ - kCountDelay;
    if (d < 0) return 0;
    return countFrom_ + static_cast<int>(std::min(d / kCountSeconds, static_cast<float>(10 - countFrom_)));
}

int CountFromWords(const std::string& words) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < words.size();) {
        if (words[i] < '0' || words[i] > '9') {
            ++i;
            continue;
        }
        int n = 0;
        for (; i < words.size() && words[i] >= '0' && words[i] <= '9'; ++i)
            n = std::min(n * 10 + (words[i] - '0'), 1000);
        numbers.push_back(n);
    }
    // The last ten, and the run of numbers climbing to it.
    const auto ten = std::find(numbers.rbegin(), numbers.rend(), 10);
    if (ten == numbers.rend()) return 1;
    int from = 10;
    for (auto it = std::next(ten); it != numbers.rend() && *it == from - 1; ++it) --from;
    return from;
}

float FightMotion::RoundFill(std::size_t i, float time) const {
    if (i >= roundStart_.size()) return 0;
    return Smooth(Clamp01((time - roundStart_[i]) / kFillSeconds));
}

float FightMotion::Momentum(int side, float time) const {
    const Bar& b = bar_[Index(side)];
    return b.from + (b.to - b.from) * EaseOut(Clamp01((time - b.start) / kBarSeconds));
}

}  // namespace ringcraft
