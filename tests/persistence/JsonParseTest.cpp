// Reading JSON text: the same documents, key order and errors as the JSON library's own parser gives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "persistence/Json.h"

namespace ringcraft {
namespace {

// The library's reading of the text, or its error message.
std::string Reference(const std::string& text) {
    try {
        return Json::parse(text).dump();
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

std::string Ours(const std::string& text) {
    std::string error;
    auto j = ParseJson(text, &error);
    return j ? j->dump() : "error: " + error;
}

TEST(JsonParseTest, ReadsWhatTheLibraryReadsAndFailsWhereItFails) {
    const char* cases[] = {
        R"({"b":1,"a":[1,2.5,-3,true,false,null,"x"],"c":{"z":{},"y":[],"x":[[]]}})",
        // A repeated key keeps its first place and takes the last value, in small and in large objects.
        R"({"a":1,"b":2,"a":{"n":3}})",
        R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k3":[30],"k10":10,"k1":{}})",
        R"([{"a":1,"a":2},{"a":3}])",
        "18446744073709551615",
        "-9223372036854775808",
        "1e300",
        R"("caf\u00e9 \ud83e\udd4a")",
        "  {\"x\" : [ 1 , 2 ] }  ",
        "[]",
        "{}",
        // Errors: the message names what went wrong where.
        "",
        "{",
        R"({"a":1,})",
        R"({"a" 1})",
        "[1,2",
        "{} {}",
        "1e999",
        "\"bad \xff utf-8\"",
        "nul",
    };
    for (const char* text : cases) EXPECT_EQ(Ours(text), Reference(text)) << text;
}

TEST(JsonParseTest, TheRosterReadsTheSame) {
    std::ifstream in(std::string(RINGCRAFT_CONTENT_DIR) + "/roster.json", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    auto ours = ParseJson(text.str());
    ASSERT_TRUE(ours);
    EXPECT_EQ(*ours, Json::parse(text.str()));
    EXPECT_EQ(ours->dump(), Json::parse(text.str()).dump());
}

}  // namespace
}  // namespace ringcraft
