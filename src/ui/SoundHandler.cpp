// The recording sound controller: every call is kept; nothing is played until a device is attached.
#include "ui/SoundHandler.h"

#include "platform/Preferences.h"

namespace ringcraft {

namespace {
// Keeps a record of requested sounds together with a table of mixer levels. Play and the named
// methods all end in Record, which appends the call to calls_ and makes its clip the channel's
// current one in channels_. The levels sit apart in levels_: SetFloat and ApplyStoredLevels write
// them, and recording a call does not consult them. The constructor publishes the object through
// g_instance, which Instance() hands out, so Instance() is null before construction and after the
// published object is destroyed.
SoundHandler* g_instance = nullptr;
}

// The switch has no default, so a compiler that checks enum switches can point out a clip added
// without a name. A value outside the enum gets the empty string, never null.
const char* SoundClipName(SoundClip clip) {
    switch (clip) {
        case SoundClip::MainMusic:
            return "MainMusic";
        case SoundClip::ButtonClick:
            return "ButtonClick";
        case SoundClip::AddPerson:
            return "AddPerson";
        case SoundClip::ThreeBells:
            return "ThreeBells";
        case SoundClip::SingleBell:
            return "SingleBell";
        case SoundClip::BoneBreak:
            return "BoneBreak";
        case SoundClip::FightConfirmed:
            return "FightConfirmed";
        case SoundClip::CellVibrate:
            return "CellVibrate";
        case SoundClip::ObjectiveComplete:
            return "ObjectiveComplete";
        case SoundClip::PurchaseSound:
            return "PurchaseSound";
        case SoundClip::PunchSounds:
            return "PunchSounds";
        case SoundClip::KOSounds:
            return "KOSounds";
        case SoundClip::HitSounds:
            return "HitSounds";
        case SoundClip::CrowdBeforeSound:
            return "CrowdBeforeSound";
        case SoundClip::CrowdDuringSounds:
            return "CrowdDuringSounds";
        case SoundClip::CrowdAfterSounds:
            return "CrowdAfterSounds";
        case SoundClip::backgroundPackOpened:
            return "backgroundPackOpened";
        case SoundClip::coinsPackOpened:
            return "coinsPackOpened";
        case SoundClip::ripPackOpens:
            return "ripPackOpens";
    }
    return "";
}

SoundHandler::SoundHandler() {
    levels_ = {{"VolumeMaster", 0.0f}, {"VolumeMusic", 0.0f}, {"VolumeSFX", 0.0f}};
    // The handler built last becomes the shared one, even while an earlier one still lives.
    g_instance = this;
}

SoundHandler::~SoundHandler() {
    // Only the published handler clears the pointer. If A is built and then B, destroying A leaves
    // Instance() returning B.
    if (g_instance == this) g_instance = nullptr;
}

SoundHandler* SoundHandler::Instance() { return g_instance; }

// Values are stored as given, with no clamping, and an unknown parameter name creates a new entry.
void SoundHandler::SetFloat(const std::string& parameter, float value) { levels_[parameter] = value; }

float SoundHandler::GetFloat(const std::string& parameter) const {
    // Looking up with find keeps a read from adding entries. An unknown name gives 0.0, which
    // looks the same as a level set to 0.
    auto it = levels_.find(parameter);
    return it == levels_.end() ? 0.0f : it->second;
}

void SoundHandler::ApplyStoredLevels(const Preferences& prefs) {
    for (const char* p : {"VolumeMaster", "VolumeMusic", "VolumeSFX"}) SetFloat(p, prefs.GetFloat(p, 0.0f));
}

void SoundHandler::Record(const char* operation, const std::string& channel, SoundClip clip, bool loop,
                          MixerGroup group) {
    // The log grows with every request until ClearCalls() empties it; that leaves channels_
    // untouched.
    calls_.push_back({operation, channel, clip, loop, group});
    channels_[channel] = clip;
}

void SoundHandler::Play(const std::string& channel, SoundClip clip, bool loop, MixerGroup group) {
    Record("Play", channel, clip, loop, group);
}

void SoundHandler::StartBackgroundMusic() {
    // This is the one named operation that loops and goes to the Music group; the others play once
    // through SFX.
    Record("StartBackgroundMusic", "MainMusic", SoundClip::MainMusic, true, MixerGroup::Music);
}
void SoundHandler::PlayButtonClick() {
    Record("PlayButtonClick", "ButtonClick", SoundClip::ButtonClick, false, MixerGroup::SFX);
}
void SoundHandler::PlayAddPersion() {
    Record("PlayAddPersion", "AddPerson", SoundClip::AddPerson, false, MixerGroup::SFX);
}
void SoundHandler::PlayPurchaseSound() {
    Record("PlayPurchaseSound", "Purchase", SoundClip::PurchaseSound, false, MixerGroup::SFX);
}
void SoundHandler::PlayPunchSound() {
    Record("PlayPunchSound", "Punch", SoundClip::PunchSounds, false, MixerGroup::SFX);
}
void SoundHandler::PlayHitSound() {
    Record("PlayHitSound", "Hit", SoundClip::HitSounds, false, MixerGroup::SFX);
}
void SoundHandler::PlayCrowdBeforeSound() {
    // The three crowd operations share the "Crowd" channel, so before, during and after replace
    // one another there while calls_ keeps all three.
    Record("PlayCrowdBeforeSound", "Crowd", SoundClip::CrowdBeforeSound, false, MixerGroup::SFX);
}
void SoundHandler::PlayCrowdDuringSounds() {
    Record("PlayCrowdDuringSounds", "Crowd", SoundClip::CrowdDuringSounds, false, MixerGroup::SFX);
}
void SoundHandler::PlayCrowdAfterSounds() {
    Record("PlayCrowdAfterSounds", "Crowd", SoundClip::CrowdAfterSounds, false, MixerGroup::SFX);
}
void SoundHandler::PlayCoinsPackOpened() {
    Record("PlayCoinsPackOpened", "CoinPackOpened", SoundClip::coinsPackOpened, false, MixerGroup::SFX);
}
void SoundHandler::PlayRipPackOpens() {
    Record("PlayRipPackOpens", "RipPack", SoundClip::ripPackOpens, false, MixerGroup::SFX);
}

std::vector<std::string> SoundHandler::CallNames() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const auto& c : calls_) names.push_back(c.operation);
    return names;
}

}  // namespace ringcraft
