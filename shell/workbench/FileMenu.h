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
    // The name typed at the File Name prompt; when there is one, the message
    // box's lines are emptied for what the file's use reports.
    std::string askPathName();
};

}  // namespace tavrel
