// Portraits drawn from a person's record: the same person looks the same every time, and what the record
// says (age, fights, knockouts) shows in the face without changing the rest of it.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "app/PictureArt.h"

namespace ringcraft {
namespace {

std::size_t Differing(const Canvas& a, const Canvas& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
    return n;
}

PortraitLook Rookie(std::uint32_t seed) {
    PortraitLook look;
    look.seed = seed;
    look.nationality = 3;
    look.build = 2;
    look.age = 24;
    return look;
}

TEST(Portrait, ThePictureFollowsTheRecordAndNothingElse) {
    const PortraitLook rookie = Rookie(PictureSeed("boxer:12"));
    const Canvas first = DrawPortrait(rookie, 128);
    EXPECT_EQ(Differing(first, DrawPortrait(rookie, 128)), 0u) << "the same record drew two faces";
    EXPECT_FALSE(first.Uniform());

    struct Change {
        const char* what;
        void (*apply)(PortraitLook&);
    };
    const Change changes[] = {
        {"scars of twenty fights", [](PortraitLook& l) { l.fights = 25; }},
        {"a broken nose", [](PortraitLook& l) { l.knockedOut = 4; }},
        {"fifty years", [](PortraitLook& l) { l.age = 52; }},
        {"a heavier build", [](PortraitLook& l) { l.build = 4; }},
    };
    for (const Change& c : changes) {
        PortraitLook changed = rookie;
        c.apply(changed);
        const std::size_t d = Differing(first, DrawPortrait(changed, 128));
        // Seen, yet the same person: the backdrop, the gloves and most of the face stay.
        EXPECT_GT(d, 20u) << c.what;
        EXPECT_LT(d, first.px.size() / 3) << c.what;
    }
    // Staff carry no gloves and no boxer's scars.
    PortraitLook coach = rookie;
    coach.boxer = false;
    coach.fights = 40;
    PortraitLook plainCoach = coach;
    plainCoach.fights = 0;
    EXPECT_EQ(Differing(DrawPortrait(coach, 128), DrawPortrait(plainCoach, 128)), 0u);
}

TEST(Portrait, PeopleOfOneNationStillLookApart) {
    // Forty boxers of one nation, age and build: nearly every one a face of its own.
    std::set<std::vector<Rgba>> faces;
    for (int id = 0; id < 40; ++id)
        faces.insert(DrawPortrait(Rookie(PictureSeed("boxer:" + std::to_string(id))), 64).px);
    EXPECT_GE(faces.size(), 38u);
}

}  // namespace
}  // namespace ringcraft
