#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Keyboard.h"
#include "input/KeyFilePlayer.h"

namespace tavrel {

class Clock;

enum class KeyMode : int8_t {
    Keyboard = 0,
    KeyFile = 2,
};

// The one source of keys: the keyboard, or a key file replayed with the
// keyboard taking priority and taking over for good when the file ends.
class KeyReader final : public KeySource {
public:
    // Delays of key files sleep on the clock.
    KeyReader(Keyboard& keyboard, Clock& clock);
    ~KeyReader() override;
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // Sets the mode; with a file name, starts that key file afresh. False
    // when the file cannot be opened: the reader then stays in keyboard mode.
    bool setKeyFile(KeyMode mode, std::string_view fileName = {});

    // Shows each key-file item and key check.
    void setStatusCallback(KeyStatusCallback callback);

    // Waits for a keyboard key.
    KeyCode readKey();

    // Whether a key is waiting: a keyboard key, or else the key file's answer.
    bool keyPressed() override;

    // A waiting keyboard key first, then the key file's next key; the
    // keyboard when the file has none.
    KeyCode getKey() override;

    KeyMode mode() const { return mode_; }
    // Whether a key file has run to its end and the keyboard has taken over.
    bool keyFileEnded() const;
    // Why the last key file was refused or ended early; empty when it was
    // read as it is.
    std::string keyFileError() const;

private:
    bool playing() const { return mode_ == KeyMode::KeyFile && player_; }

    Keyboard& keyboard_;
    Clock& clock_;
    KeyMode mode_ = KeyMode::Keyboard;
    std::unique_ptr<KeyFilePlayer> player_;
    KeyStatusCallback statusCallback_;
};

}  // namespace tavrel
