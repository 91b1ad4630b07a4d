// A help file opened by the help viewer, which then shows every topic of its
// index and follows every line of each as if it had been chosen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/DiscardingMessageSink.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/IdleKeyboard.h"
#include "shell/dialogs/HelpViewer.h"
#include "ui/raster/Framebuffer.h"
#include "ui/raster/Graphics.h"
#include "ui/widgets/WindowSystem.h"

namespace {

constexpr int MAX_TOPICS_SHOWN = 50;

// The screen the viewer draws on, set up once: loading the fonts is slow.
struct Screen {
    Screen() {
        if (!graphics.initGraphics()) throw std::runtime_error("graphics did not start");
    }
    tavrel::Framebuffer framebuffer;
    tavrel::fuzz::IdleKeyboard keyboard;
    tavrel::fuzz::DiscardingMessageSink console;
    tavrel::Graphics graphics{framebuffer, keyboard, console};
    tavrel::WindowSystem windows{graphics, console};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tavrel::fuzz::FuzzInputFile input;
    static Screen screen;

    tavrel::HelpViewer viewer(screen.windows, input.write(data, size));
    if (!viewer.fileOpen()) return 0;
    viewer.loadTopic("TOPICS");
    const int topics = std::min(viewer.topics().count(), MAX_TOPICS_SHOWN);
    for (int t = 0; t < topics; ++t) {
        if (!viewer.loadTopic(viewer.topics()[t])) continue;
        for (int line = 0; line < viewer.lineCount(); ++line) {
            viewer.loadTopic(tavrel::HelpViewer::followedTopic(viewer.lines()[line], false));
            if (!viewer.loadTopic(viewer.topics()[t])) break;
        }
    }
    return 0;
}
