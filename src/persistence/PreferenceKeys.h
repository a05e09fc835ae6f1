// Every stored preference key the game uses, with its type and the default a first read gives.
#pragma once

namespace ringcraft::PrefKeys {

// int, default 0: the tutorial step reached; 13 means the tutorial is complete and the save files are read.
inline constexpr const char* TutorialStep = "Tutorial_Step";
inline constexpr int MaxTutorialStep = 13;
// string, written as "en" by the first localisation load: "en", "es", "pt", "fr", "de" or "ru".
inline constexpr const char* Language = "language";
// float, default 0 (full volume): mixer levels in decibels, -80 to 0.
inline constexpr const char* VolumeMaster = "VolumeMaster";
inline constexpr const char* VolumeMusic = "VolumeMusic";
inline constexpr const char* VolumeSFX = "VolumeSFX";
// string, the local date and time the current objective set started; written with ObjectiveSet = 1 when
// missing.
inline constexpr const char* PlayDate = "PlayDate";
// int 1..3, default 1: the active objective set.
inline constexpr const char* ObjectiveSet = "ObjectiveSet";
// int, default the scene's totalEvent (30): events that may still be created before the next reset.
inline constexpr const char* RemainingEvents = "remainingEvents";
// string, decimal ticks of the next 06:00 reset; written when missing.
inline constexpr const char* EventResetTime = "EventResetTime";
// int, default 0: extra events obtained since the last reset; deleted at every reset.
inline constexpr const char* BuyCount = "BuyCount";
// int, default 0: finished main fights.
inline constexpr const char* TotalFightCount = "TotalFightCount";
// int, absent until the first main fight is finished (then 1).
inline constexpr const char* IsFirstFight = "isFirstFight";
// int, default 0: the boxer upgrade chosen in the upgrade dialog.
inline constexpr const char* RequiredCash = "requiredCash";
inline constexpr const char* RewardFollowers = "RewardFollowers";
inline constexpr const char* RewardStat = "RewardStat";
// int, default 0: stars chosen in the rating dialog.
inline constexpr const char* StarCount = "StarCount";
// int, default 0 (created with AppRatingCount = 0 on the first main-menu visit): 1 once the player chose to
// rate.
inline constexpr const char* AppRating = "AppRating";
inline constexpr const char* AppRatingCount = "AppRatingCount";
// int, default 0, created on the first main-menu visit while signed in.
inline constexpr const char* AutoSaveCount = "AutoSaveCount";
// string, default "": the address typed in the forgot-password dialog.
inline constexpr const char* ForgotEmail = "ForgotEmail";
// string, absent until the pack system wrote its file ("Pack Save").
inline constexpr const char* PackData = "PackData";
// string, absent until the card collection was saved: the collection's JSON.
inline constexpr const char* AllUnlockCard = "AllUnlockCard";

}  // namespace ringcraft::PrefKeys
