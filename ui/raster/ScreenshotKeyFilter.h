#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "core/KeyCodes.h"

namespace tavrel {

// The key that saves the screen as a PNG from anywhere in the program.
inline constexpr KeyCode SCREENSHOT_KEY = KEY_CTRL_PRTSC;

// The next free screenshot name tvr0001.png ... tvr9999.png in the
// directory; empty when all are taken.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& directory);

// A key source that takes the screenshot key out of the key stream: each
// time it arrives the action runs, and the key is not passed on.
class ScreenshotKeyFilter final : public KeySource {
public:
    ScreenshotKeyFilter(KeySource& source, std::function<void()> onScreenshot);

    void setSource(KeySource& source) { source_ = &source; }
    bool keyPressed() override;
    KeyCode getKey() override;

private:
    KeySource* source_;
    std::function<void()> onScreenshot_;
    std::optional<KeyCode> pending_;  // taken from the source by keyPressed
};

// The keyboard as a key source, for when no key-file reader is installed.
class KeyboardKeySource final : public KeySource {
public:
    explicit KeyboardKeySource(Keyboard& keyboard) : keyboard_(keyboard) {}
    bool keyPressed() override { return keyboard_.keyWaiting(); }
    KeyCode getKey() override { return keyboard_.readKey(); }

private:
    Keyboard& keyboard_;
};

}  // namespace tavrel
