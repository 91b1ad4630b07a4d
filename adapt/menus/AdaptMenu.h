#pragma once

#include <limits>

#include "shell/workbench/PullDownMenu.h"

namespace tavrel {

class AdaptDriver;

// Adapt: pauses and delays, sampling, the best list's size and rank
// weights, iterations, test time, minimum score, the adapt segment, and the
// best member, the loaded segment or an empty list in its place, and the
// size of a batch.
class AdaptMenu final : public ItemMenu {
public:
    // Numbers typed for the two-character fields are held within them.
    static constexpr int16_t MAX_SMALL_FIELD = 99;
    static constexpr float NO_RULE_HEIGHT = 12, NO_RULE_WIDTH = 60;
    static constexpr float USE_BEST_HEIGHT = 12, USE_BEST_WIDTH = 70;

    AdaptMenu(ShellContext& shell, AdaptDriver& driver);

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;

private:
    // A number read for the chosen line, truncated toward zero and held within lowest..highest.
    int16_t readInt(int16_t lowest, int16_t highest);
    // A number read for the chosen line; current when it was none or lies
    // above highest.
    float readReal(float current, float highest = std::numeric_limits<float>::max());
    void chooseAdaptSegment();
    void useBestList();

    AdaptDriver& driver_;
};

}  // namespace tavrel
