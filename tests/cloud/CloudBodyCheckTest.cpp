// The event-only body check behind whole-node saves must refuse and accept exactly what the full parse does.
#include "CloudFixture.h"

namespace ringcraft::cloud::test {
namespace {

std::string Nested(int containers, const std::string& inner) {
    std::string s;
    for (int i = 0; i < containers; ++i) s += i % 2 ? "[" : "{\"k\":";
    s += inner;
    for (int i = containers - 1; i >= 0; --i) s += i % 2 ? "]" : "}";
    return s;
}

TEST(CloudBodyCheck, AgreesWithTheFullParse) {
    const std::string cases[] = {
        "{}", "null", " null ", "[]", "0", "\"text\"", R"({"a":[1,2.5,-3,true,null,{"b":"c"}]})",
        R"({"a":1,"a":2})", "1e400", "123456789012345678901234567890", R"("\ud83e\udd4a")",
        // refused
        "", "{", "{\"a\":}", "[1,]", "nul", "{} {}", "// c\n{}", R"("\ud800")", "\"\xff\"", "{\"a\":1}x",
        R"({"a":"x\u0000y"})", R"({"k\u0000":1})", R"(["\u0000"])",
        Nested(64, "1"), Nested(65, "1"), Nested(64, "{}"), Nested(65, "{}"), Nested(66, "[]"),
        Nested(65, "\"\\u0000\""), Nested(70, "1") + "]",
    };
    for (const auto& text : cases) {
        Json parsed;
        BodyError full = ParseBody(text, parsed);
        bool isNull = false;
        EXPECT_EQ(CheckBody(text, &isNull), full) << text.substr(0, 80);
        if (full == BodyError::None) EXPECT_EQ(isNull, parsed.is_null()) << text;
    }
    // The limit itself: a value inside 64 containers is fine, inside 65 it is too deep.
    EXPECT_EQ(CheckBody(Nested(64, "1"), nullptr), BodyError::None);
    EXPECT_EQ(CheckBody(Nested(65, "1"), nullptr), BodyError::TooDeep);
}

class CloudWholeNode : public CloudTest {};

// A full save is stored as sent; reading it back, removing it with null and the body errors still hold.
TEST_P(CloudWholeNode, FullSaveStoresReadsAndRemoves) {
    Start();
    Player p = SignUp("saver@example.com");
    const std::string node = "/v1/db/users/" + p.uid;
    const std::string save = R"({ "userEmail" : "saver@example.com", "userData" : {"playerData": {"_cash": 500}},
                                  "referral": {"currentRedemCount": 2, "gone": null} })";
    ASSERT_EQ(CallRaw("PUT", node, save, p.token).status, 200);
    Reply read = Call("GET", node + "/userData/playerData/_cash", nullptr, p.token);
    EXPECT_EQ(read.body["value"], 500);
    EXPECT_EQ(Call("GET", node + "/referral/gone", nullptr, p.token).body["exists"], false);
    Reply increment = Call("POST", node + "/referral/currentRedemCount:increment", Json{{"by", 1}}, p.token);
    EXPECT_EQ(increment.body["value"], 3);

    EXPECT_EQ(CallRaw("PUT", node, "{\"a\":", p.token).body["error"], "malformed-json");
    EXPECT_EQ(CallRaw("PUT", node, Nested(66, "1"), p.token).body["error"], "too-deep");
    EXPECT_EQ(CallRaw("PUT", node, R"({"a":"\u0000"})", p.token).body["error"], "invalid-argument");
    EXPECT_EQ(Call("GET", node + "/userEmail", nullptr, p.token).body["value"], "saver@example.com");

    ASSERT_EQ(CallRaw("PUT", node, " null ", p.token).status, 200);
    EXPECT_EQ(Call("GET", node, nullptr, p.token).body["exists"], false);
    EXPECT_TRUE(Stored("users/" + p.uid).is_null());
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudWholeNode, ::testing::ValuesIn(Backends()), BackendName);

}  // namespace
}  // namespace ringcraft::cloud::test
