// Edits inside one stored node: replacing, removing with pruning, arrays, and paths through non-objects.
#include <gtest/gtest.h>

#include "JsonTree.h"

namespace ringcraft::cloud {
namespace {

// Each argument becomes one path segment as it stands, with no splitting or checking, so a case
// can hand over segments such as "01x" that name nothing.
std::vector<std::string> P(std::initializer_list<const char*> segs) { return {segs.begin(), segs.end()}; }

TEST(JsonTree, SetAtEditsAndPrunes) {
    struct Case {
        const char* doc;
        std::vector<std::string> path;
        const char* value;
        const char* expect;  // nullptr: refused
    };
    const Case cases[] = {
        {"null", P({"a", "b"}), "1", R"({"a":{"b":1}})"},
        {R"({"a":{"b":1,"c":2}})", P({"a", "b"}), "null", R"({"a":{"c":2}})"},
        {R"({"a":{"b":{"c":1}},"k":0})", P({"a", "b", "c"}), "null", R"({"k":0})"},  // emptied parents go
        {R"({"a":{"b":1}})", P({"a", "x"}), "null", R"({"a":{"b":1}})"},             // nothing to remove
        {R"({"a":{}})", P({"a", "b"}), "{}", R"({"a":{"b":{}}})"},                   // a written {} stays
        {R"({"a":"text"})", P({"a", "b"}), "2", R"({"a":{"b":2}})"},  // a value on the way is replaced
        {R"({"a":[1,2,3]})", P({"a", "1"}), "9", R"({"a":[1,9,3]})"},
        {R"({"a":[1,2,3]})", P({"a", "1"}), "null", R"({"a":[1,null,3]})"},  // array slots keep their place
        {R"({"a":[1,2,3]})", P({"a", "3"}), "9", nullptr},
        {R"({"a":[1,2,3]})", P({"a", "x"}), "9", nullptr},
        {R"({"a":1})", P({}), "null", "null"},
    };
    for (const auto& c : cases) {
        // Each case parses a fresh document, so no edit carries over into the next one.
        Json doc = Json::parse(c.doc);
        bool ok = SetAt(doc, c.path, 0, Json::parse(c.value));
        // A refusal must also leave the document as it was: writing slot 3 of [1,2,3] returns
        // false and the array still has three elements.
        if (!c.expect) {
            EXPECT_FALSE(ok) << c.doc;
            EXPECT_EQ(doc, Json::parse(c.doc)) << c.doc;
            continue;
        }
        ASSERT_TRUE(ok) << c.doc;
        // Both sides go through parse and dump, so the spacing of the expected literal does not
        // matter.
        EXPECT_EQ(doc.dump(), Json::parse(c.expect).dump()) << c.doc << " " << c.value;
    }
}

TEST(JsonTree, FindAtAndSplitPath) {
    Json doc = Json::parse(R"({"a":{"b":[10,{"c":null}]}})");
    EXPECT_EQ(*FindAt(doc, P({"a", "b", "0"})), 10);
    EXPECT_EQ(FindAt(doc, P({"a", "b", "1", "c"})), nullptr);  // null does not exist
    // The parent is an array here, and a segment that merely starts with digits must not be read
    // as slot 1.
    EXPECT_EQ(FindAt(doc, P({"a", "b", "01x"})), nullptr);
    EXPECT_EQ(FindAt(doc, P({"a", "b", "0", "deeper"})), nullptr);

    EXPECT_EQ(SplitPath("users/u1/referral"), P({"users", "u1", "referral"}));
    std::string sixteen = "a", seventeen;
    // The string starts with one segment and the loop adds fifteen, so the limit is tested from
    // both sides: 16 passes, 17 does not.
    for (int i = 1; i < 16; ++i) sixteen += "/a";
    seventeen = sixteen + "/a";
    EXPECT_TRUE(SplitPath(sixteen));
    EXPECT_FALSE(SplitPath(seventeen));
    // Leading, trailing and doubled slashes would give empty segments; dots, spaces, control bytes
    // and non-ASCII bytes are refused wherever they stand.
    for (const char* bad : {"", "/a", "a/", "a//b", ".", "..", "a/../b", "a.b", "a b", "a\x01", "\xc3\xa9"}) {
        EXPECT_FALSE(SplitPath(bad)) << bad;
    }
}

}  // namespace
}  // namespace ringcraft::cloud
