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
        "{}",
        "null",
        " null ",
        "[]",
        "0",
        "\"text\"",
        R"({"a":[1,2.5,-3,true,null,{"b":"c"}]})",
        R"({"a":1,"a":2})",
        R"( { "x" : [1, {"y": "}"}] , "\u0041b" : "v" , "x" : {} } )",
        "1e400",
        "123456789012345678901234567890",
        R"("\ud83e\udd4a")",
        "1" + std::string(200, '0'),
        "1" + std::string(199, '0') + "e99",
        "1" + std::string(330, '0'),
        "-" + std::string(1, '1') + std::string(320, '5'),
        // refused
        "",
        "{",
        "{\"a\":}",
        "[1,]",
        "nul",
        "{} {}",
        "// c\n{}",
        R"("\ud800")",
        "\"\xff\"",
        "{\"a\":1}x",
        R"({"a":"x\u0000y"})",
        R"({"k\u0000":1})",
        R"(["\u0000"])",
        Nested(64, "1"),
        Nested(65, "1"),
        Nested(64, "{}"),
        Nested(65, "{}"),
        Nested(66, "[]"),
        Nested(65, "\"\\u0000\""),
        Nested(70, "1") + "]",
    };
    for (const auto& text : cases) {
        Json parsed;
        BodyError full = ParseBody(text, parsed);
        bool isNull = false;
        EXPECT_EQ(CheckBody(text, &isNull), full) << text.substr(0, 80);
        if (full == BodyError::None) {
            EXPECT_EQ(isNull, parsed.is_null()) << text;
            // The members found on the way are those of the separate split.
            std::vector<std::pair<std::string, std::string_view>> members;
            CheckBody(text, nullptr, &members);
            EXPECT_EQ(members, SplitMembers(text)) << text;
        }
    }
    // The limit itself: 64 containers one inside the other are fine, 65 are too deep.
    EXPECT_EQ(CheckBody(Nested(64, "1"), nullptr), BodyError::None);
    EXPECT_EQ(CheckBody(Nested(63, "{}"), nullptr), BodyError::None);
    EXPECT_EQ(CheckBody(Nested(64, "{}"), nullptr), BodyError::TooDeep);
    EXPECT_EQ(CheckBody(Nested(65, "1"), nullptr), BodyError::TooDeep);
}

// Single-byte edits of a save-like document land on every branch of the quick pass and of the full check;
// both must answer as the parser does for each one.
TEST(CloudBodyCheck, MutatedSavesAgreeWithTheFullParse) {
    const std::string base =
        R"({"userEmail":"a.b@example.com","userData":{"cardData":{"AllUnlockedCards":[{"ID":0,"Level":-3,)"
        R"("Rate":1.5e-3,"Big":123456789012345678901,"When":9223372036854775808,"Name":"\u00e9t\u00e9 \ud83e\udd4a \"q\" \\ / \n",)"
        "\"Utf\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\xa5\x8a\"}]},\"packData\":{\"Packs\":[true,false,null,[],{}]}"
        "},"
        R"("referral":{"currentRedemCount":0,"E":2E+10,"Z":-0.0}})";
    const char interesting[] = {'"',    '\\',   '{',    '}',    '[',    ']',    ',',   ':',  '0',
                                '9',    '-',    '.',    'e',    'u',    'n',    ' ',   '\t', '\x01',
                                '\x7f', '\x80', '\xbf', '\xc0', '\xed', '\xf4', '\xff'};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    Json parsed;
    ASSERT_EQ(ParseBody(base, parsed), BodyError::None);
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string text = base;
        size_t at = next() % text.size();
        char c = interesting[next() % sizeof interesting];
        switch (next() % 3) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + static_cast<long>(at), c);
                break;
            default:
                text.erase(at, 1);
                break;
        }
        BodyError full = ParseBody(text, parsed);
        if (full != BodyError::None) ++refused;
        std::vector<std::pair<std::string, std::string_view>> members;
        ASSERT_EQ(CheckBody(text, nullptr, &members), full) << "edit " << i << ": " << text;
        if (full == BodyError::None) {
            ASSERT_EQ(members, SplitMembers(text)) << "edit " << i << ": " << text;
        }
    }
    EXPECT_GT(refused, 1000);  // the edits did reach the refusals
    EXPECT_LT(refused, 3900);  // and left many valid bodies
}

class CloudWholeNode : public CloudTest {};

// A full save is stored as sent; reading it back, removing it with null and the body errors still hold.
TEST_P(CloudWholeNode, FullSaveStoresReadsAndRemoves) {
    Start();
    Player p = SignUp("saver@example.com");
    const std::string node = "/v1/db/users/" + p.uid;
    const std::string save =
        R"({ "userEmail" : "saver@example.com", "userData" : {"playerData": {"_cash": 500}},
                                  "referral": {"currentRedemCount": 2, "gone": null} })";
    ASSERT_EQ(CallRaw("PUT", node, save, p.token).status, 200);
    Reply read = Call("GET", node + "/userData/playerData/_cash", nullptr, p.token);
    EXPECT_EQ(read.body["value"], 500);
    EXPECT_EQ(Call("GET", node + "/referral/gone", nullptr, p.token).body["exists"], false);
    // The redemption count is the service's: the one in the save is not taken.
    EXPECT_EQ(Call("GET", node + "/referral/currentRedemCount", nullptr, p.token).body["exists"], false);
    Reply increment = Call("POST", node + "/userData/playerData/_cash:increment", Json{{"by", 1}}, p.token);
    EXPECT_EQ(increment.body["value"], 501);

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
