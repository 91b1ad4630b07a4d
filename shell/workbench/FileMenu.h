#pragma once

#include <string>

#include "shell/workbench/PullDownMenu.h"

namespace tavrel {

// File: open a segment or system file, switch a segment off, replay a key
// file, quit. Adapt mode adds its report and log lines in a derived menu.
class FileMenu : public ItemMenu {
public:
    explicit FileMenu(ShellContext& shell);

protected:
    std::vector<std::string> lines() override;
    KeyCode choose(KeyCode letter) override;

    void openSegmentFile();
    void closeSegment();
    void openKeyFile();

private:
    std::string askFileToOpen();
};

}  // namespace tavrel
