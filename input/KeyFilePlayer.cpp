#include "input/KeyFilePlayer.h"

#include <algorithm>

#include "core/Clock.h"
#include "language/SourceReader.h"

namespace tavrel {

namespace {

constexpr std::string_view KEY_FILE_DELIMITERS = "=;,()";
constexpr char KEY_FILE_COMMENT = '!';
// Items are looked up in the key tables, not through the reader's list.
constexpr const char* NO_KEYWORDS[] = {""};

}  // namespace

KeyFilePlayer::KeyFilePlayer(Keyboard& keyboard, Clock& clock)
    : keyboard_(keyboard), clock_(clock) {}

KeyFilePlayer::~KeyFilePlayer() = default;

bool KeyFilePlayer::start(std::string_view fileName) {
    reader_ = std::make_unique<SourceReader>(fileName, NO_KEYWORDS, 0, false);
    reader_->Configure(false, KEY_FILE_DELIMITERS, KEY_FILE_COMMENT, false);
    waitCount_ = 0;
    repeatCount_ = 0;
    itemKind_ = KeyItemKind::Keystring;
    keyIndex_ = 0;
    text_.clear();
    textPos_ = -1;
    rescan_ = false;
    // A reader is at its end before its first read only when it has no file.
    return !reader_->At_end();
}

bool KeyFilePlayer::checkKey() {
    if (waitCount_ > 0) --waitCount_;
    bool answer = false;
    if (ended() || waitCount_ == PAUSED) {
        answer = keyboard_.keyWaiting();
    } else if (waitCount_ == 0) {
        answer = lookAhead();
    }
    sendStatus();
    if (checkDelay_ > 0) clock_.sleepSeconds(static_cast<unsigned>(checkDelay_));
    return answer;
}

std::optional<KeyCode> KeyFilePlayer::takeKey() {
    const std::optional<KeyCode> key = nextKeyTaken();
    if (keyDelay_ > 0) clock_.sleepSeconds(static_cast<unsigned>(keyDelay_));
    return key;
}

// The character of text_ due next: the rest of the text, then the text again
// while repetitions remain.
std::optional<KeyCode> KeyFilePlayer::pendingChar(bool take) {
    const int textLen = static_cast<int>(text_.size());
    if (textPos_ < 0) {
        if (repeatCount_ < 1 || textLen == 0) return std::nullopt;
        if (take) {
            --repeatCount_;
            if (textLen > 1) textPos_ = 1;
        }
        return static_cast<KeyCode>(text_[0]);
    }
    const auto key = static_cast<KeyCode>(text_[static_cast<size_t>(textPos_)]);
    if (take && ++textPos_ >= textLen) textPos_ = -1;
    return key;
}

std::optional<KeyCode> KeyFilePlayer::nextKeyTaken() {
    for (;;) {
        if (ended()) return keyboard_.readKey();
        if (const std::optional<KeyCode> key = pendingChar(true)) {
            sendStatus();
            return key;
        }
        if (waitCount_ == PAUSED) {
            keyboard_.readKey();  // the user's go-ahead, not passed on
            waitCount_ = 0;
            continue;
        }
        const Step step = readItem(true);
        switch (step.outcome) {
            case Outcome::Key: return step.key;
            case Outcome::NoKey: return std::nullopt;
            case Outcome::Ended: return keyboard_.readKey();
            case Outcome::ReadOn: break;
        }
    }
}

bool KeyFilePlayer::lookAhead() {
    for (;;) {
        if (pendingChar(false)) return true;
        const Step step = readItem(false);
        switch (step.outcome) {
            case Outcome::Key: return true;
            case Outcome::NoKey: return false;
            case Outcome::Ended: return keyboard_.keyWaiting();
            case Outcome::ReadOn: break;
        }
    }
}

// Reads one item. A looked-at key stays pending for the next take.
KeyFilePlayer::Step KeyFilePlayer::readItem(bool take) {
    if (reader_->At_end() && !rescan_) return endOfFile();
    waitCount_ = 0;
    if (!reader_->Get_token(0, advance())) return endOfFile();

    std::string pieceText;
    bool cut = false;
    const std::string token = wholeToken(pieceText, cut);
    Step step;
    if (cut) {
        itemKind_ = KeyItemKind::Keystring;
        text_ = pieceText;
        step = typeText(take);
    } else if (const std::optional<KeyItemKind> command = findKeyCommand(token)) {
        step = readCommand(*command, take);
    } else if (const std::optional<int> index = findKeyName(token)) {
        itemKind_ = KeyItemKind::Keystroke;
        keyIndex_ = *index;
        step = {Outcome::Key, keyNames()[static_cast<size_t>(*index)].code};
        if (!take) {
            text_.assign(1, static_cast<char>(step.key));
            textPos_ = 0;
        }
    } else {
        itemKind_ = KeyItemKind::Keystring;
        text_.clear();
        if (rescan_)
            text_ = pieceText;
        else
            reader_->Get_string(text_, 0, false);
        step = typeText(take);
    }
    sendStatus();
    return step;
}

// Whether the next read moves on, or takes the token the reader already stands on.
bool KeyFilePlayer::advance() {
    const bool moveOn = !rescan_;
    rescan_ = false;
    return moveOn;
}

// A line longer than one read is continued by the next read; whether the
// current token ran into such a split.
bool KeyFilePlayer::endsAtLineSplit() const {
    const std::string_view line = reader_->rawLine();
    return line.size() >= static_cast<std::size_t>(SourceReader::MAX_READ) && line.back() != '\n' &&
           static_cast<std::size_t>(reader_->tokenStart() + reader_->tokenLength()) >= line.size();
}

// The folded token, joined with the rest of it when a line split cut it and
// the whole is a key name or a command: those are never split. Whenever the
// reader had to look at the next token, it is kept for the next read and the
// token's text (case kept) is in pieceText. A cut word that is no name is
// typed piece by piece (cut is set), which types the same characters.
std::string KeyFilePlayer::wholeToken(std::string& pieceText, bool& cut) {
    std::string token(reader_->foldedToken());
    if (!endsAtLineSplit()) return token;
    reader_->Get_string(pieceText, 0, false);
    const int64_t line = reader_->lineNumber();
    if (!reader_->Get_token()) return token;  // the file ends with the token
    rescan_ = true;
    if (reader_->lineNumber() != line || reader_->tokenStart() != 0) return token;  // the token was whole
    std::string joined = token + std::string(reader_->foldedToken());
    if (!findKeyCommand(joined) && !findKeyName(joined)) {
        cut = true;
        return token;
    }
    rescan_ = false;
    return joined;
}

KeyFilePlayer::Step KeyFilePlayer::readCommand(KeyItemKind command, bool take) {
    itemKind_ = command;
    switch (command) {
        case KeyItemKind::KeyDelay:
            keyDelay_ = readInteger();
            return {Outcome::ReadOn};
        case KeyItemKind::CheckDelay:
            checkDelay_ = readInteger();
            return {Outcome::ReadOn};
        case KeyItemKind::Wait:
            // A negative count would hold the file back for good.
            waitCount_ = std::max<int16_t>(readInteger(), 0);
            return {take ? Outcome::ReadOn : Outcome::NoKey};
        case KeyItemKind::Pause:
            waitCount_ = PAUSED;
            return {take ? Outcome::ReadOn : Outcome::NoKey};
        case KeyItemKind::Repeat:
            repeatCount_ = readInteger();
            text_.clear();
            reader_->Get_string(text_, 0, advance());
            return typeText(take);
        default:  // loop
            return {Outcome::NoKey};
    }
}

// The first character of text_ is the key; the rest (or, when only looking,
// all of it) is left pending.
KeyFilePlayer::Step KeyFilePlayer::typeText(bool take) {
    if (text_.empty()) {
        repeatCount_ = 0;
        textPos_ = -1;
        return {Outcome::ReadOn};
    }
    if (!take) {
        textPos_ = 0;
    } else {
        textPos_ = text_.size() > 1 ? 1 : -1;
    }
    return {Outcome::Key, static_cast<KeyCode>(text_[0])};
}

KeyFilePlayer::Step KeyFilePlayer::endOfFile() {
    itemKind_ = KeyItemKind::EndOfFile;
    sendStatus();
    return {Outcome::Ended};
}

// A missing or non-numeric argument reads as 0.
int16_t KeyFilePlayer::readInteger() {
    int16_t value = 0;
    reader_->Get_int(value, 0, 0, advance());
    return value;
}

std::string KeyFilePlayer::statusText() const {
    switch (itemKind_) {
        case KeyItemKind::Wait:
        case KeyItemKind::Pause:
            return std::string(keyCommandNames()[static_cast<size_t>(itemKind_)]) + ": " +
                   std::to_string(waitCount_);
        case KeyItemKind::Repeat:
            return "%REPEAT " + std::to_string(repeatCount_) + ": " + text_;
        case KeyItemKind::EndOfFile:
            return fileError().empty() ? "End of Key File" : fileError();
        case KeyItemKind::Keystroke:
            return "KEYSTROKE: " + std::string(keyNames()[static_cast<size_t>(keyIndex_)].name);
        case KeyItemKind::Keystring:
            return "KEYSTRING: " + text_;
        default:
            return {};
    }
}

std::string KeyFilePlayer::fileError() const { return reader_ ? reader_->fileError() : std::string(); }

void KeyFilePlayer::sendStatus() const {
    if (statusCallback_) statusCallback_(statusText());
}

}  // namespace tavrel
