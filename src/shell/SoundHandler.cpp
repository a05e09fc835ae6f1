// The sound controller over the platform audio device, and the keyed player it plays through.
#include "shell/SoundHandler.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace ringcraft {

namespace {
// How many clips each authored list holds.
int ListSize(SoundClip clip) {
    // Zero marks a single clip, which SoundClipFiles then names without an index. A clip that
    // becomes a list needs its count here, or only its bare name is ever asked for.
    switch (clip) {
        case SoundClip::PunchSounds:
        case SoundClip::HitSounds:
            return 3;
        case SoundClip::KOSounds:
        case SoundClip::CrowdDuringSounds:
        case SoundClip::CrowdAfterSounds:
            return 2;
        default:
            return 0;
    }
}

// Exact, case-sensitive match. The empty result is what lets SetFloat ignore an unknown parameter
// and GetFloat answer 0 for it.
std::optional<MixerGroup> GroupOf(const std::string& parameter) {
    if (parameter == SoundHandler::kVolumeMaster) return MixerGroup::Master;
    if (parameter == SoundHandler::kVolumeMusic) return MixerGroup::Music;
    if (parameter == SoundHandler::kVolumeSFX) return MixerGroup::SFX;
    return std::nullopt;
}
}  // namespace

// These names are also the stems of the device clip names, so changing one changes what the device
// is asked to play. With no default case, a compiler can warn about an enumerator that has no
// name.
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
    // Reached only by a value cast from outside the enum.
    return "";
}

// The result is never empty, which PlayClip relies on when it takes the front or draws an index.
// KOSounds has a count of 2 and gives "KOSounds.0" and "KOSounds.1"; MainMusic has 0 and gives
// just "MainMusic".
std::vector<std::string> SoundClipFiles(SoundClip clip) {
    const int n = ListSize(clip);
    if (n == 0) return {SoundClipName(clip)};
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) files.push_back(fmt::format("{}.{}", SoundClipName(clip), i));
    return files;
}

std::vector<std::string> AllSoundClipFiles() {
    std::vector<std::string> all;
    // Walks the enum by number, so ripPackOpens has to stay the last enumerator and the values
    // have to run from 0 without gaps. The 14 single clips and five lists (3 + 3 + 2 + 2 + 2) give
    // 26 names.
    for (int c = 0; c <= static_cast<int>(SoundClip::ripPackOpens); ++c)
        for (std::string& f : SoundClipFiles(static_cast<SoundClip>(c))) all.push_back(std::move(f));
    return all;
}

// CISound -----------------------------------------------------------------------------------------------

void CISound::Play(const std::string& key, const std::string& sound, bool loop,
                   std::optional<MixerGroup> mixer) {
    auto it = sounds.find(key);
    // A source the device let go of is forgotten and made anew.
    if (it != sounds.end() && !device_.ChannelExists(it->second)) {
        // The dead entry has to go before the emplace below, which would otherwise keep it and
        // leave the key on a channel that no longer exists.
        sounds.erase(it);
        it = sounds.end();
    }
    if (it == sounds.end()) it = sounds.emplace(key, device_.CreateChannel()).first;
    device_.Play(it->second, sound, loop, mixer.value_or(MixerGroup::Master));
}

// SoundHandler ------------------------------------------------------------------------------------------

SoundHandler::SoundHandler(IAudioDevice* device)
    : ownDevice_(device ? nullptr : std::make_unique<RecordingAudioDevice>()),
      device_(device ? device : ownDevice_.get()),
      player_(*device_) {}

// Members are destroyed in reverse order, so player_, which refers to the device, goes before
// ownDevice_. A device passed in by the caller is not deleted here and has to outlive this object.
SoundHandler::~SoundHandler() = default;

void SoundHandler::Start(const Preferences& prefs) {
    // Levels come first so that the music does not begin at whatever level the device had before.
    ApplyStoredLevels(prefs);
    StartBackgroundMusic();
}

void SoundHandler::SetFloat(const std::string& parameter, float value) {
    if (auto group = GroupOf(parameter)) device_->SetGroupLevel(*group, value);
}

float SoundHandler::GetFloat(const std::string& parameter) const {
    auto group = GroupOf(parameter);
    // An unknown parameter reads the same as a known group set to 0 dB.
    return group ? device_->GroupLevel(*group) : 0.0f;
}

void SoundHandler::ApplyStoredLevels(const Preferences& prefs) {
    // Each parameter name doubles as its preference key; a missing one gives 0 dB, the top of the
    // range.
    for (const char* p : {kVolumeMaster, kVolumeMusic, kVolumeSFX}) SetFloat(p, prefs.GetFloat(p, 0.0f));
}

// Every play operation ends here: pick the clip file, play it, then record it. `operation` is only
// a label for the history and has no effect on the sound.
void SoundHandler::PlayClip(const char* operation, const std::string& channel, SoundClip clip, bool loop,
                            MixerGroup group) {
    // Kept as a named local because `file` below refers into it. A single clip skips the draw, so
    // clipRandom_ advances only for lists.
    const std::vector<std::string> files = SoundClipFiles(clip);
    // A list plays one of its clips, drawn uniformly.
    const std::string& file =
        files.size() == 1
            ? files.front()
            : files[static_cast<std::size_t>(clipRandom_.Range(0, static_cast<int>(files.size())))];
    player_.Play(channel, file, loop, group);
    // At 4096 entries the oldest 2048 are dropped in one go, and the new call makes 2049. Dropping
    // half at a time avoids shifting the whole vector on each call once it is full.
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
    calls_.push_back({operation, channel, clip, loop, group, file});
    // Keeps the authored clip, not the drawn file, and the entry stays after the sound has ended
    // or ClearCalls has run.
    channels_[channel] = clip;
}

void SoundHandler::Play(const std::string& channel, SoundClip clip, bool loop, MixerGroup group) {
    PlayClip("Play", channel, clip, loop, group);
}

void SoundHandler::StartBackgroundMusic() {
    PlayClip("StartBackgroundMusic", "MainMusic", SoundClip::MainMusic, true, MixerGroup::Music);
}
void SoundHandler::PlayButtonClick() {
    PlayClip("PlayButtonClick", "ButtonClick", SoundClip::ButtonClick, false, MixerGroup::SFX);
}
void SoundHandler::PlayAddPersion() {
    PlayClip("PlayAddPersion", "AddPerson", SoundClip::AddPerson, false, MixerGroup::SFX);
}
void SoundHandler::PlayPurchaseSound() {
    PlayClip("PlayPurchaseSound", "Purchase", SoundClip::PurchaseSound, false, MixerGroup::SFX);
}
// Punches and hits have separate channels, so a hit does not cut off the punch before it.
void SoundHandler::PlayPunchSound() {
    PlayClip("PlayPunchSound", "Punch", SoundClip::PunchSounds, false, MixerGroup::SFX);
}
void SoundHandler::PlayHitSound() {
    PlayClip("PlayHitSound", "Hit", SoundClip::HitSounds, false, MixerGroup::SFX);
}
// The three crowd operations share the "Crowd" channel, so each phase of the fight replaces the
// crowd sound of the one before.
void SoundHandler::PlayCrowdBeforeSound() {
    PlayClip("PlayCrowdBeforeSound", "Crowd", SoundClip::CrowdBeforeSound, false, MixerGroup::SFX);
}
void SoundHandler::PlayCrowdDuringSounds() {
    PlayClip("PlayCrowdDuringSounds", "Crowd", SoundClip::CrowdDuringSounds, false, MixerGroup::SFX);
}
void SoundHandler::PlayCrowdAfterSounds() {
    PlayClip("PlayCrowdAfterSounds", "Crowd", SoundClip::CrowdAfterSounds, false, MixerGroup::SFX);
}
void SoundHandler::PlayCoinsPackOpened() {
    PlayClip("PlayCoinsPackOpened", "CoinPackOpened", SoundClip::coinsPackOpened, false, MixerGroup::SFX);
}
void SoundHandler::PlayRipPackOpens() {
    PlayClip("PlayRipPackOpens", "RipPack", SoundClip::ripPackOpens, false, MixerGroup::SFX);
}

// Returns copies, which stay valid when later plays trim the history, unlike references taken from
// Calls.
std::vector<std::string> SoundHandler::CallNames() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const auto& c : calls_) names.push_back(c.operation);
    return names;
}

}  // namespace ringcraft
