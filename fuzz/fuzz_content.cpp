// The authored content readers (roster and scene settings) on arbitrary bytes.
#include "FuzzGame.h"
#include "core/GameData.h"
#include "core/SceneSettings.h"
#include "persistence/Json.h"

using namespace ringcraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto json = ParseJson(FuzzBytes(data, size));
    if (!json) return 0;
    std::string error;
    (void)DefaultGameDataSO::FromJson(*json, "fuzz", &error);
    (void)SceneSettings::FromJson(*json, "fuzz", &error);
    return 0;
}
