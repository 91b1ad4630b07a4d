#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Keyboard.h"
#include "input/KeyNames.h"

namespace tavrel {

class Clock;
class SourceReader;

// Receives the text that announces each key-file item and each key check.
using KeyStatusCallback = std::function<void(std::string_view)>;

// Replays a key file: key names, literal texts and pacing commands, read one
// item at a time. When the file has ended every key comes from the keyboard.
class KeyFilePlayer {
public:
    KeyFilePlayer(Keyboard& keyboard, Clock& clock);
    ~KeyFilePlayer();
    KeyFilePlayer(const KeyFilePlayer&) = delete;
    KeyFilePlayer& operator=(const KeyFilePlayer&) = delete;

    // Starts the file from its first item with nothing pending, no wait and
    // no repetition; delays and the status callback are kept. False when the
    // file cannot be opened (the player then stands at the end of a file).
    bool start(std::string_view fileName);

    void setStatusCallback(KeyStatusCallback callback) { statusCallback_ = std::move(callback); }

    // Whether the file (or, once it has ended or while it is paused, the
    // keyboard) has a key for the next take. Counts down a wait; sleeps the
    // check delay.
    bool checkKey();

    // The next key of the file, or none after a loop command; reads the
    // keyboard once the file has ended. Sleeps the key delay.
    std::optional<KeyCode> takeKey();

    bool ended() const { return itemKind_ == KeyItemKind::EndOfFile; }
    // Why the file was refused or ended before its end (see
    // SourceReader::fileError); empty when it was read as it is.
    std::string fileError() const;

private:
    enum class Outcome { Key, NoKey, ReadOn, Ended };
    struct Step {
        Outcome outcome = Outcome::ReadOn;
        KeyCode key = 0;
    };

    std::optional<KeyCode> pendingChar(bool take);
    std::optional<KeyCode> nextKeyTaken();
    bool lookAhead();
    Step readItem(bool take);
    std::string wholeToken(std::string& pieceText, bool& cut);
    bool endsAtLineSplit() const;
    bool advance();
    Step readCommand(KeyItemKind command, bool take);
    Step typeText(bool take);
    Step endOfFile();
    int16_t readInteger();
    std::string statusText() const;
    void sendStatus() const;

    Keyboard& keyboard_;
    Clock& clock_;
    std::unique_ptr<SourceReader> reader_;
    KeyStatusCallback statusCallback_;

    static constexpr int16_t PAUSED = -1;
    int16_t waitCount_ = 0;    // key checks still to report no key, or PAUSED
    int16_t repeatCount_ = 0;  // repetitions of text_ still to come
    KeyItemKind itemKind_ = KeyItemKind::Keystring;
    int keyIndex_ = 0;         // of the last key name read
    std::string text_;         // last repeat or literal text, or a looked-at key
    int textPos_ = -1;         // next pending character of text_, or -1
    int16_t checkDelay_ = 0;   // seconds
    int16_t keyDelay_ = 0;     // seconds
    bool rescan_ = false;      // the reader stands on a token looked at but not used
};

}  // namespace tavrel
