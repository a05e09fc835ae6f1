// The sound controller and its keyed player: the authored clips, the three mixer levels, one channel per name
// that plays one sound at a time, and the game's sound operations. It also keeps a short history of what it
// was asked to play, which tests and tools read.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Random.h"

namespace ringcraft {

class Preferences;

// The authored clips and clip lists; a list clip stands for one clip drawn from that list.
enum class SoundClip {
    MainMusic,
    ButtonClick,
    AddPerson,
    ThreeBells,
    SingleBell,
    BoneBreak,
    FightConfirmed,
    CellVibrate,
    ObjectiveComplete,
    PurchaseSound,
    PunchSounds,
    KOSounds,
    HitSounds,
    CrowdBeforeSound,
    CrowdDuringSounds,
    CrowdAfterSounds,
    backgroundPackOpened,
    coinsPackOpened,
    ripPackOpens,
};
const char* SoundClipName(SoundClip clip);
// The device clip names behind an authored clip: one for a single clip ("ButtonClick"), "<list>.<n>" for
// each clip of a list ("PunchSounds.0", "PunchSounds.1", ...).
std::vector<std::string> SoundClipFiles(SoundClip clip);
// Every device clip name the game can play, for a device that synthesises or loads them up front.
std::vector<std::string> AllSoundClipFiles();

struct SoundCall {
    std::string operation;  // "PlayButtonClick", or "Play" for a direct channel call
    std::string channel;    // "ButtonClick", "Crowd", ...
    SoundClip clip = SoundClip::ButtonClick;
    bool loop = false;
    MixerGroup group = MixerGroup::SFX;
    std::string clipFile;  // the clip played, after any draw from a list
};

// The keyed player: channel key -> the device channel ("audio source") made for it on first use. The sound
// controller owns the one the game plays through.
class CISound {
  public:
    explicit CISound(IAudioDevice& device) : device_(device) {}
    CISound(const CISound&) = delete;
    CISound& operator=(const CISound&) = delete;

    // Plays `sound` on channel `key`; without a group the master group is used. The channel's previous sound
    // stops.
    void Play(const std::string& key, const std::string& sound, bool loop,
              std::optional<MixerGroup> mixer = std::nullopt);

    std::map<std::string, IAudioDevice::Channel> sounds;

  private:
    IAudioDevice& device_;
};

class SoundHandler {
  public:
    // Mixer level parameters, in decibels (-80 to 0).
    static constexpr const char* kVolumeMaster = "VolumeMaster";
    static constexpr const char* kVolumeMusic = "VolumeMusic";
    static constexpr const char* kVolumeSFX = "VolumeSFX";

    // Plays through `device`; without one it plays through a recording device of its own.
    explicit SoundHandler(IAudioDevice* device = nullptr);
    ~SoundHandler();
    SoundHandler(const SoundHandler&) = delete;
    SoundHandler& operator=(const SoundHandler&) = delete;

    IAudioDevice& Device() { return *device_; }
    // The keyed player every clip goes through.
    CISound& Player() { return player_; }

    // The start of the game: the levels from the stored preferences, then the music.
    void Start(const Preferences& prefs);

    // "VolumeMaster", "VolumeMusic", "VolumeSFX"; an unknown parameter is ignored (reads 0).
    void SetFloat(const std::string& parameter, float value);
    float GetFloat(const std::string& parameter) const;
    // Sets the three levels from the stored preferences (default 0 each).
    void ApplyStoredLevels(const Preferences& prefs);

    void StartBackgroundMusic();
    void PlayButtonClick();
    void PlayAddPersion();
    void PlayPurchaseSound();
    void PlayPunchSound();
    void PlayHitSound();
    void PlayCrowdBeforeSound();
    void PlayCrowdDuringSounds();
    void PlayCrowdAfterSounds();
    void PlayCoinsPackOpened();
    void PlayRipPackOpens();

    // Plays a clip on a named channel; a channel plays one sound at a time, so this cuts off what it played.
    // Used for the channels other code owns ("ObjectiveComplete", "BookFight", "BoneBreak", "TheeBells",
    // "SingleBell", "CellMessage").
    void Play(const std::string& channel, SoundClip clip, bool loop = false,
              MixerGroup group = MixerGroup::SFX);

    // What was asked for, oldest first (the last kMaxCalls).
    static constexpr std::size_t kMaxCalls = 4096;
    const std::vector<SoundCall>& Calls() const { return calls_; }
    std::vector<std::string> CallNames() const;
    // The clip each channel was last given.
    const std::map<std::string, SoundClip>& Channels() const { return channels_; }
    void ClearCalls() { calls_.clear(); }

  private:
    void PlayClip(const char* operation, const std::string& channel, SoundClip clip, bool loop,
                  MixerGroup group);

    std::unique_ptr<IAudioDevice> ownDevice_;
    IAudioDevice* device_;
    CISound player_;
    std::vector<SoundCall> calls_;
    std::map<std::string, SoundClip> channels_;
    // Clip draws have a stream of their own: which punch sound plays never moves the game's random sequence
    // (fights replay the same with or without their presentation).
    Random clipRandom_{0xC11Fu};
};

}  // namespace ringcraft
