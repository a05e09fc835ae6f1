// A promoter: the computer promoters who own boxers, and the record that represents the player.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Boxer.h"

namespace ringcraft {

// Holds a promoter as plain public data, with accessors that store or return a value without range
// checks or saving. Identity rests on ID alone: equality and the hash both ignore the other
// fields, so a promoter stays the same key after its rank or followers change.
class Promoter {
  public:
    std::int32_t ID = 0;
    std::string FirstName;
    std::string LastName;
    Picture ProfilePicture;
    Picture cardPicture;
    // Held by value, so copying a promoter copies its boxers too, and changes to the copy do not
    // reach the original.
    std::vector<Boxer> OwnedBoxers;
    PromoterPersonality Personality = PromoterPersonality::OldSchool;
    PromoterOpinion Opinion = PromoterOpinion::Despise;
    std::int32_t noOfJourneymanBoxer = 0;
    std::int32_t noOfProspectBoxer = 0;
    std::int32_t noOfHallOfFamermanBoxer = 0;
    std::int32_t noOfChampionBoxer = 0;
    Gender gender = Gender::Male;
    Nationality nationality = Nationality::American;
    std::int32_t rank = 0;
    std::int32_t promoterValue = 0;
    std::int32_t followers = 0;
    float _promoterLevel = 0.0f;

    std::int32_t Rank() const { return rank; }
    void SetRank(std::int32_t v) { rank = v; }
    std::int32_t PromoterValue() const { return promoterValue; }
    void SetPromoterValue(std::int32_t v) { promoterValue = v; }
    std::int32_t Followers() const { return followers; }
    void SetFollowers(std::int32_t v) { followers = v; }
    float PromoterLevel() const { return _promoterLevel; }
    void SetPromoterLevel(float v) { _promoterLevel = v; }

    // "ID: {0} - {1} {2}"
    std::string ToString() const;
    // Two records with the same ID are equal even if their names differ.
    bool operator==(const Promoter& o) const { return ID == o.ID; }
};

void to_json(Json& j, const Promoter& p);
void from_json(const Json& j, Promoter& p);

}  // namespace ringcraft

template <>
struct std::hash<ringcraft::Promoter> {
    // Must use the same field as operator==, because unordered containers need equal keys to have
    // equal hashes.
    std::size_t operator()(const ringcraft::Promoter& p) const noexcept {
        return std::hash<std::int32_t>{}(p.ID);
    }
};
