// Silhouette poses: one picture per pose, cross-faded linearly over half a second of game time.
#include "ui/widgets/FighterSilhouette.h"

#include <algorithm>

namespace ringcraft {

// Keeps one opacity per pose and moves it with scheduler routines. ShowPosition chooses which
// pictures must change, StartFade replaces a picture's running fade, and Fade writes the opacity
// frame by frame. The id in fades_ is what lets a newer request stop an older one, so at most one
// routine works on a picture; 0 means none is running.
const char* ToString(SilhouettePosition p) {
    switch (p) {
        case SilhouettePosition::initialGreeting:
            return "initialGreeting";
        case SilhouettePosition::boxingStance:
            return "boxingStance";
        case SilhouettePosition::coverDown:
            return "coverDown";
        case SilhouettePosition::coverUp:
            return "coverUp";
        case SilhouettePosition::jab:
            return "jab";
        case SilhouettePosition::jabToLeft:
            return "jabToLeft";
        case SilhouettePosition::jabToRight:
            return "jabToRight";
        case SilhouettePosition::leanBack:
            return "leanBack";
        case SilhouettePosition::leftHookToBody:
            return "leftHookToBody";
        case SilhouettePosition::rightHookToBody:
            return "rightHookToBody";
        case SilhouettePosition::overhand:
            return "overhand";
        case SilhouettePosition::straight:
            return "straight";
        case SilhouettePosition::uppercut:
            return "uppercut";
        case SilhouettePosition::victory:
            return "victory";
        case SilhouettePosition::loose:
            return "loose";
        case SilhouettePosition::knockedDown:
            return "knockedDown";
    }
    return "";
}

FighterSilhouette::FighterSilhouette(Scheduler& scheduler, std::string name)
    : scheduler_(scheduler), name_(std::move(name)) {}

FighterSilhouette::~FighterSilhouette() {
    // A fade uses this object's arrays after each wait, so none may outlive it.
    for (Scheduler::Id id : fades_) scheduler_.Stop(id);
}

void FighterSilhouette::Reset() {
    for (std::size_t i = 0; i < kSilhouettePositionCount; ++i) {
        // Stopped before the opacity is cleared; a fade left running would go on changing the
        // picture in later frames.
        scheduler_.Stop(fades_[i]);
        fades_[i] = 0;
        opacity_[i] = 0.0f;
    }
    current_ = SilhouettePosition::initialGreeting;
}

void FighterSilhouette::ShowPosition(SilhouettePosition p) {
    const std::size_t target = Index(p);
    // A negative pose becomes a huge unsigned index, so this one test rejects both ends and leaves
    // the current pose alone.
    if (target >= kSilhouettePositionCount) return;
    current_ = p;
    for (std::size_t i = 0; i < kSilhouettePositionCount; ++i)
        if (i != target && opacity_[i] != 0.0f) StartFade(i, 0.0f);
    // A fade-out of this very pose, begun moments ago, must not win over the pose asked for now.
    scheduler_.Stop(fades_[target]);
    fades_[target] = 0;
    if (opacity_[target] != 1.0f) StartFade(target, 1.0f);
}

void FighterSilhouette::StartFade(std::size_t index, float target) {
    scheduler_.Stop(fades_[index]);
    // ShowPosition starts a fade only when the opacity differs from the target, so the routine
    // reaches its first wait before it can finish and clear this id.
    fades_[index] = scheduler_.Start(Fade(index, target));
}

Routine FighterSilhouette::Fade(std::size_t index, float target) {
    // Linear at the rate of a full fade per 0.5 s, from wherever the picture is.
    const float rate = static_cast<float>(1.0 / kFadeSeconds);
    double last = scheduler_.GameTime();
    while (opacity_[index] != target) {
        co_await NextFrame{};
        const double now = scheduler_.GameTime();
        const float step = static_cast<float>(now - last) * rate;
        last = now;
        // The rate is 2 per second, so a frame of 0.1 s moves the opacity by 0.2. Fading in from
        // 0.9, min turns 1.1 into exactly 1, which the loop's exact comparison needs in order to
        // end.
        opacity_[index] = target > opacity_[index] ? std::min(target, opacity_[index] + step)
                                                   : std::max(target, opacity_[index] - step);
    }
    // Forgets the finished routine, so later calls do not try to stop it by a stale id.
    fades_[index] = 0;
}

}  // namespace ringcraft
