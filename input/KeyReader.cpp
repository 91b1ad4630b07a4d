/*
 * Takes each key either from the keyboard or from a key-file player. The player is created on the
 * first file and kept, with its status callback, for later files. A waiting keyboard key always
 * comes before the file.
 */
#include "input/KeyReader.h"

namespace tavrel {

KeyReader::KeyReader(Keyboard& keyboard, Clock& clock) : keyboard_(keyboard), clock_(clock) {}

KeyReader::~KeyReader() = default;

bool KeyReader::setKeyFile(KeyMode mode, std::string_view fileName) {
    mode_ = mode;
    // Without a name only the mode changes, and an existing player keeps its place in its file.
    if (fileName.empty()) return true;
    if (!player_) {
        player_ = std::make_unique<KeyFilePlayer>(keyboard_, clock_);
        player_->setStatusCallback(statusCallback_);
    }
    if (player_->start(fileName)) return true;
    // The player is kept, so keyFileEnded and keyFileError still describe the refused file.
    mode_ = KeyMode::Keyboard;
    return false;
}

void KeyReader::setStatusCallback(KeyStatusCallback callback) {
    statusCallback_ = std::move(callback);
    if (player_) player_->setStatusCallback(statusCallback_);
}

KeyCode KeyReader::readKey() { return keyboard_.readKey(); }

bool KeyReader::keyPressed() {
    if (keyboard_.keyWaiting()) return true;
    return playing() && player_->checkKey();
}

KeyCode KeyReader::getKey() {
    // A player that returns no key, as after %LOOP, falls through to a blocking keyboard read.
    if (playing() && !keyboard_.keyWaiting()) {
        if (const std::optional<KeyCode> key = player_->takeKey()) return *key;
    }
    return readKey();
}

bool KeyReader::keyFileEnded() const { return player_ && player_->ended(); }

std::string KeyReader::keyFileError() const { return player_ ? player_->fileError() : std::string(); }

}  // namespace tavrel
