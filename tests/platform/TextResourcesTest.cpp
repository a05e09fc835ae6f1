// Resource paths onto content files, and the paths that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/TextResources.h"

namespace ringcraft {
namespace {

namespace fs = std::filesystem;

TEST(TextResourcesTest, MapsPathsIntoTheContentFolder) {
    fs::path dir = fs::temp_directory_path() / "ringcraft-text-test";
    // The folder name is fixed, so leftovers of an interrupted run are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir / "languages");
    // Binary mode stops the stream from translating line ends, so the loads below can compare
    // exact bytes.
    std::ofstream(dir / "languages" / "lang_en.txt", std::ios::binary) << "a=b\r\nc=d\n";
    // A real file just above the languages folder: if "Languages/../Secret" were resolved, Load
    // would return its text instead of nullopt.
    std::ofstream(dir / "Secret.txt") << "outside";

    ContentTextResources text(dir.string());
    EXPECT_EQ(text.Load("Languages/lang_en"), std::optional<std::string>("a=b\r\nc=d\n"));
    EXPECT_EQ(text.Load("languages/lang_en"), std::optional<std::string>("a=b\r\nc=d\n"));
    EXPECT_EQ(text.Load("Languages/LANG_EN"), std::nullopt);  // only the folder is case-folded
    EXPECT_EQ(text.Load("Languages/lang_xx"), std::nullopt);
    EXPECT_EQ(text.Load("Languages"), std::nullopt);  // a folder is no resource
    // lang_ru was never written, so this shows that FileFor maps a path without needing the file
    // to exist.
    EXPECT_EQ(text.FileFor("Languages/lang_ru"),
              std::optional<std::string>((dir / "languages/lang_ru.txt").string()));

    for (const char* bad : {"", "/etc/passwd", "Languages/../Secret", "..", "Languages\\lang_en",
                            "Languages/", "Languages/..hidden"}) {
        // FileFor is asked as well because Load also gives nullopt for a file that is merely
        // missing.
        EXPECT_EQ(text.FileFor(bad), std::nullopt) << bad;
        EXPECT_EQ(text.Load(bad), std::nullopt) << bad;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ringcraft
