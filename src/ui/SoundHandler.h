// The sound controller's interface. Until an audio device is attached it plays nothing: it records every call
// (operation, channel, clip, loop, group) so tests and the CLI can read what would have sounded.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace ringcraft {

class Preferences;

enum class MixerGroup { Master, Music, SFX };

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

struct SoundCall {
    std::string operation;  // "PlayButtonClick", or "Play" for a direct channel call
    std::string channel;    // "ButtonClick", "Crowd", ...
    SoundClip clip = SoundClip::ButtonClick;
    bool loop = false;
    MixerGroup group = MixerGroup::SFX;
};

class SoundHandler {
  public:
    SoundHandler();
    ~SoundHandler();
    SoundHandler(const SoundHandler&) = delete;
    SoundHandler& operator=(const SoundHandler&) = delete;

    static SoundHandler* Instance();

    // Mixer level parameters "VolumeMaster", "VolumeMusic", "VolumeSFX" in decibels (-80 to 0).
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

    // What was asked for, oldest first.
    const std::vector<SoundCall>& Calls() const { return calls_; }
    // The operation names of Calls(), for short assertions.
    std::vector<std::string> CallNames() const;
    // The clip each channel holds now (its last one).
    const std::map<std::string, SoundClip>& Channels() const { return channels_; }
    void ClearCalls() { calls_.clear(); }

  private:
    void Record(const char* operation, const std::string& channel, SoundClip clip, bool loop,
                MixerGroup group);

    std::vector<SoundCall> calls_;
    std::map<std::string, SoundClip> channels_;
    std::map<std::string, float> levels_;
};

}  // namespace ringcraft
