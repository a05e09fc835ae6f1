// The language file reader on arbitrary bytes.
#include "FuzzGame.h"
#include "game/Game.h"
#include "shell/LanguageHandler.h"

using namespace ringcraft;

// Feeds the bytes to the language reader, emptying the string store first so that no entry from an
// earlier input lingers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LanguageHandler& language = FuzzGame().language();
    language.stringStringStore.dictionary.Clear();
    language.ReadLines(FuzzBytes(data, size), "fuzz");
    (void)language.GetText("text.victory");
    return 0;
}
