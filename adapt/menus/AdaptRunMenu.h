#pragma once

#include "shell/workbench/RunMenu.h"

namespace tavrel {

class AdaptDriver;

// Run with "A: adapt mode"; the simulation first puts the loaded adapt
// segment back in the place a candidate held, unless a best-list member
// was chosen to run there.
class AdaptRunMenu final : public RunMenu {
public:
    AdaptRunMenu(ShellContext& shell, AdaptDriver& driver);

protected:
    std::vector<std::string> lines() override;
    bool runMode(KeyCode letter) override;

private:
    AdaptDriver& driver_;
};

}  // namespace tavrel
