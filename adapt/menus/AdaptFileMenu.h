#pragma once

#include "shell/workbench/FileMenu.h"

namespace tavrel {

class AdaptDriver;

// File with adapt mode's items: the best-list report (one member or all),
// the statistics report, the adapt segment as a segment file, the log
// switches and the four file names.
class AdaptFileMenu final : public FileMenu {
public:
    static constexpr int FILE_NAME_LIMIT = 12;

    AdaptFileMenu(ShellContext& shell, AdaptDriver& driver);

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;

private:
    void reportSelectedMember();
    void writeAdaptSegment();
    void askFileName(std::string& name);

    AdaptDriver& driver_;
};

}  // namespace tavrel
