/*
 * Names screenshot files and takes the screenshot key out of a key stream. keyPressed and getKey
 * both run the callback for each screenshot key they read; a different key read by keyPressed
 * waits in pending_ for the next getKey.
 */
#include "ui/raster/ScreenshotKeyFilter.h"

#include <cstdio>
#include <system_error>

namespace tavrel {

std::filesystem::path nextScreenshotPath(const std::filesystem::path& directory) {
    for (int number = 1; number <= 9999; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "tvr%04d.png", number);
        std::filesystem::path candidate = directory / name;
        std::error_code error;
        // Free only when the check reports no file and no error; an error moves on to the next
        // number.
        if (!std::filesystem::exists(candidate, error) && !error) return candidate;
    }
    return {};
}

ScreenshotKeyFilter::ScreenshotKeyFilter(KeySource& source, std::function<void()> onScreenshot)
    : source_(&source), onScreenshot_(std::move(onScreenshot)) {}

bool ScreenshotKeyFilter::keyPressed() {
    if (pending_) return true;
    // All waiting screenshot keys are handled here; false means only those were waiting.
    while (source_->keyPressed()) {
        KeyCode key = source_->getKey();
        if (key != SCREENSHOT_KEY) {
            pending_ = key;
            return true;
        }
        onScreenshot_();
    }
    return false;
}

KeyCode ScreenshotKeyFilter::getKey() {
    if (pending_) {
        KeyCode key = *pending_;
        pending_.reset();
        return key;
    }
    // Blocks until a key other than the screenshot key arrives.
    for (;;) {
        KeyCode key = source_->getKey();
        if (key != SCREENSHOT_KEY) return key;
        onScreenshot_();
    }
}

}  // namespace tavrel
