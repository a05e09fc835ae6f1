// Sound: one sound per named channel, the crowd cutting itself off, punches and hits overlapping, button
// clicks, and the stored levels and music at start.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/SoundHandler.h"
#include "support/TestGame.h"
#include "ui/screens/MainMenuUI.h"
#include "ui/shell/UIHandler.h"

namespace ringcraft {
namespace {

// Plays sounds through the game's SoundHandler and reads what reached the recording audio device.
// The handler's player maps a channel name such as "Crowd" to a device channel, and the device
// keeps each channel's clip, group and state. Reusing a name is what makes one sound cut off
// another, while different names overlap. Levels are tested through stored preferences and a
// Restart.
class SoundTest : public testing::TestGame {
  protected:
    SoundHandler& sound() { return game().sound(); }
    RecordingAudioDevice& device() { return static_cast<RecordingAudioDevice&>(*game().platform().audio); }
    // Two lookups: name to device channel, then channel to its state. Both use at(), so asking for
    // a name that was never played throws and fails the test.
    const RecordingAudioDevice::ChannelState& Channel(const std::string& key) {
        return device().channels.at(sound().Player().sounds.at(key));
    }
    static bool StartsWith(const std::string& s, const std::string& prefix) {
        // Searching backwards from position 0 can match only at the start of the string.
        return s.rfind(prefix, 0) == 0;
    }
};

TEST_F(SoundTest, CrowdSharesOneChannelWhilePunchAndHitOverlap) {
    sound().PlayCrowdBeforeSound();
    const auto crowd = sound().Player().sounds.at("Crowd");
    sound().PlayCrowdDuringSounds();
    // The same channel as before, so the new crowd sound replaced the old one. Only the clip's
    // prefix is compared, as the list may supply any of its clips.
    EXPECT_EQ(sound().Player().sounds.at("Crowd"), crowd);
    EXPECT_TRUE(StartsWith(Channel("Crowd").clip, "CrowdDuringSounds."));
    sound().PlayCrowdAfterSounds();
    EXPECT_TRUE(StartsWith(Channel("Crowd").clip, "CrowdAfterSounds."));
    EXPECT_EQ(Channel("Crowd").group, MixerGroup::SFX);

    sound().PlayPunchSound();
    sound().PlayHitSound();
    EXPECT_NE(sound().Player().sounds.at("Punch"), sound().Player().sounds.at("Hit"));
    EXPECT_TRUE(Channel("Punch").playing);
    EXPECT_TRUE(Channel("Hit").playing);
    EXPECT_TRUE(StartsWith(Channel("Punch").clip, "PunchSounds."));
    EXPECT_TRUE(StartsWith(Channel("Hit").clip, "HitSounds."));
}

TEST_F(SoundTest, ListsDrawEveryClipAndOnlyTheirOwn) {
    const auto files = SoundClipFiles(SoundClip::PunchSounds);
    std::set<std::string> heard;
    // Enough draws to hear a short list completely: with five clips drawn evenly, the chance of
    // one staying unheard is below 1 in 100,000.
    for (int i = 0; i < 60; ++i) {
        sound().PlayPunchSound();
        heard.insert(Channel("Punch").clip);
    }
    // Equality of the sets checks both sides: no clip left out and none from another list.
    EXPECT_EQ(heard, std::set<std::string>(files.begin(), files.end()));
}

TEST_F(SoundTest, ScreenButtonsClickOnOneChannel) {
    auto* menu = static_cast<MainMenuUI*>(game().ui().Screen("mainMenu"));
    ASSERT_NE(menu, nullptr);
    // Sounds played before this point, such as those at start, are not counted as clicks.
    const std::size_t before = device().plays.size();
    ASSERT_EQ(menu->Settings.Press(), ControlResult::Done);
    EXPECT_TRUE(game().ui().Screen("settings")->IsShown());
    game().ui().GoToMainMenu();
    ASSERT_EQ(menu->Rankings.Press(), ControlResult::Done);
    int clicks = 0;
    for (std::size_t i = before; i < device().plays.size(); ++i)
        clicks += device().plays[i].clip == "ButtonClick";
    EXPECT_EQ(clicks, 2);
    // Both clicks went to the same channel: the second restarted it.
    EXPECT_EQ(Channel("ButtonClick").clip, "ButtonClick");
    int clickChannels = 0;
    for (const auto& [key, ch] : sound().Player().sounds) clickChannels += key == "ButtonClick";
    EXPECT_EQ(clickChannels, 1);
}

TEST_F(SoundTest, StartSetsStoredLevelsAndLoopsTheMusic) {
    // No stored levels: full volume.
    for (MixerGroup g : {MixerGroup::Master, MixerGroup::Music, MixerGroup::SFX})
        EXPECT_EQ(device().GroupLevel(g), 0.0f) << MixerGroupName(g);
    EXPECT_TRUE(Channel("MainMusic").loop);
    EXPECT_TRUE(Channel("MainMusic").playing);
    EXPECT_EQ(Channel("MainMusic").group, MixerGroup::Music);

    game().prefs().SetFloat("VolumeMusic", -30.0f);
    game().prefs().SetFloat("VolumeSFX", -200.0f);  // beyond the mixer's range
    Restart();
    EXPECT_EQ(device().GroupLevel(MixerGroup::Music), -30.0f);
    // A stored -200 is limited to -80, the lowest level of the mixer.
    EXPECT_EQ(device().GroupLevel(MixerGroup::SFX), -80.0f);
    EXPECT_EQ(device().GroupLevel(MixerGroup::Master), 0.0f);
}

TEST_F(SoundTest, AChannelTheDeviceLetGoIsMadeAgain) {
    sound().Play("BoneBreak", SoundClip::BoneBreak);
    const auto first = sound().Player().sounds.at("BoneBreak");
    // The device drops the channel while the player's map still holds its old value, so the next
    // Play has to notice and make a new one.
    device().DestroyChannel(first);
    sound().Play("BoneBreak", SoundClip::BoneBreak);
    const auto second = sound().Player().sounds.at("BoneBreak");
    EXPECT_NE(second, first);
    EXPECT_TRUE(device().IsPlaying(second));
    EXPECT_EQ(device().channels.at(second).clip, "BoneBreak");
}

}  // namespace
}  // namespace ringcraft
