#pragma once

#include "shell/workbench/OptionMenu.h"

namespace tavrel {

class AdaptDriver;

// Option with the emulation and evaluation lines: the emulation segment,
// the evaluation segment and its result variable, the evaluation null band.
class AdaptOptionMenu final : public OptionMenu {
public:
    AdaptOptionMenu(ShellContext& shell, AdaptDriver& driver);

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;

private:
    void chooseEvaluationResult();

    AdaptDriver& driver_;
};

}  // namespace tavrel
