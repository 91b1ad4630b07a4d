#pragma once

#include <cstdint>
#include <vector>

#include "ui/backends/Backend.h"

namespace tavrel {

class Framebuffer;

// The browser page's canvas: the framebuffer is drawn into it pixel for
// pixel (the page scales it), keys and clicks come from the page's event
// queue (Module.tavrelInput, filled by the page's listeners). While a key is
// awaited, and now and then while keys are only polled, the program yields
// to the browser (Asyncify), so the page stays live and the canvas shows.
// The page reads Module.tavrelWaiting: true while a key is awaited and none
// is queued.
class CanvasBackend final : public Backend {
public:
    explicit CanvasBackend(const Framebuffer& screen);

    void present() override;
    bool keyWaiting() override;
    KeyCode readKey() override;
    void setTitle(const std::string& title) override;

private:
    void takeEvents();
    void yieldToBrowser(int milliseconds);

    const Framebuffer& screen_;
    std::vector<uint8_t> rgba_;
    uint64_t shownChange_ = 0;
    bool shownOnce_ = false;
    double lastYield_ = 0;
};

}  // namespace tavrel
