// A key file replayed through the key reader with an idle keyboard and a
// clock that only counts its sleeps, until the file ends or a bounded number
// of keys has been taken (a %LOOP file never ends by itself).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Clock.h"
#include "core/Keyboard.h"
#include "fuzz/FuzzInputFile.h"
#include "input/KeyReader.h"

namespace {

constexpr int MAX_KEYS_TAKEN = 2000;

// No key is ever pressed; a read that would wait returns 0 instead.
class IdleKeyboard final : public tavrel::Keyboard {
public:
    bool keyWaiting() override { return false; }
    tavrel::KeyCode readKey() override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tavrel::fuzz::FuzzInputFile input;

    IdleKeyboard keyboard;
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
