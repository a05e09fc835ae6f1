// The committed content is what its generator writes, and docs/balance.md holds the figures the built-in
// player gives with it today.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestGame.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string kRoot = std::string(RINGCRAFT_CONTENT_DIR) + "/..";

// Runs `command` through the shell; its exit status and what it printed.
std::pair<int, std::string> Shell(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

Json Load(const std::string& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

TEST(GeneratedContent, TheCommittedContentIsWhatTheGeneratorWrites) {
    // The generator also refuses a name with a letter three times running, so this fails on one as well.
    ringcraft::testing::TempDir out;
    const auto [status, output] =
        Shell("python3 '" + kRoot + "/tools/gen_content.py' --out '" + out.path() + "'");
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(Load(out.path() + "/roster.json"), Load(std::string(RINGCRAFT_CONTENT_DIR) + "/roster.json"))
        << "content/roster.json differs from tools/gen_content.py's: regenerate it";
    // The scene file may carry settings written by hand besides the generator's; those it writes must agree.
    const Json generated = Load(out.path() + "/scene.json");
    const Json committed = Load(std::string(RINGCRAFT_CONTENT_DIR) + "/scene.json");
    ASSERT_TRUE(generated.is_object() && committed.is_object());
    for (const auto& [key, value] : generated.items()) {
        ASSERT_TRUE(committed.contains(key)) << key;
        EXPECT_EQ(committed[key], value) << "scene.json " << key << " differs from the generator's";
    }
}

TEST(GeneratedContent, TheBalanceDocumentHoldsTodaysFiguresForSeedOne) {
    // One seed's month (a few seconds): its rows of the cash table must stand in the document as they come
    // out.
    const auto [status, output] =
        Shell("python3 '" + kRoot + "/tools/balance_report.py' '" + std::string(RINGCRAFT_CLI_PATH) +
              "' --seeds 1 --days 30 --check '" + kRoot + "/docs/balance.md'");
    EXPECT_EQ(status, 0)
        << output
        << "\nthe seeded results moved: replace the two tables under \"Second round\" / \"After\" "
           "in docs/balance.md with the output of tools/balance_report.py "
           "build/src/cli/ringcraft-cli --seeds 1,2,3,4,5,6,7,8,9,10 --days 45 --markdown, and "
           "the world-title days below them";
}

}  // namespace
