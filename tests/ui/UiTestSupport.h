#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Keyboard.h"
#include "ui/raster/FontSearchPath.h"
#include "ui/raster/FontSet.h"
#include "ui/raster/Framebuffer.h"

namespace tavrel::testing {

// Keys handed out in order; Esc once they run out.
class ScriptedKeys final : public Keyboard, public KeySource {
public:
    ScriptedKeys(std::initializer_list<int> keys = {}) { add(keys); }
    void add(std::initializer_list<int> keys) {
        for (int key : keys) keys_.push_back(static_cast<KeyCode>(key));
    }
    bool keyWaiting() override { return !keys_.empty(); }
    KeyCode readKey() override { return next(); }
    bool keyPressed() override { return !keys_.empty(); }
    KeyCode getKey() override { return next(); }
    std::size_t left() const { return keys_.size(); }

private:
    KeyCode next() {
        if (keys_.empty()) return 27;
        KeyCode key = keys_.front();
        keys_.pop_front();
        return key;
    }
    std::deque<KeyCode> keys_;
};

// The system fonts, loaded once for all tests.
inline const FontSet& systemFonts() {
    static std::unique_ptr<FontSet> fonts = [] {
        std::string error;
        auto loaded = FontSet::load(FontSearchPath(), error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded;
    }();
    return *fonts;
}

// Pixels of the given colour inside the rectangle (inclusive, screen pixels).
inline int countColor(const Framebuffer& screen, int color, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) count += screen.pixel(x, y) == color;
    return count;
}

}  // namespace tavrel::testing
