// A key file replayed through the key reader with an idle keyboard and a
// clock that only counts its sleeps, until the file ends or a bounded number
// of keys has been taken (a %LOOP file never ends by itself).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Clock.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/IdleKeyboard.h"
#include "input/KeyReader.h"

namespace {

constexpr int MAX_KEYS_TAKEN = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tavrel::fuzz::FuzzInputFile input;

    tavrel::fuzz::IdleKeyboard keyboard;
    tavrel::ManualClock clock;
    tavrel::KeyReader reader(keyboard, clock);
    std::size_t statusCharacters = 0;
    reader.setStatusCallback([&statusCharacters](std::string_view text) { statusCharacters += text.size(); });
    if (!reader.setKeyFile(tavrel::KeyMode::KeyFile, input.write(data, size))) return 0;
    for (int taken = 0; taken < MAX_KEYS_TAKEN && !reader.keyFileEnded(); ++taken) {
        reader.keyPressed();
        reader.getKey();
    }
    return 0;
}
