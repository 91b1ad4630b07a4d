#pragma once

#include <string>
#include <vector>

#include "shell/workbench/PullDownMenu.h"

namespace tavrel {

// Segment: run control's own pull-down.
class SegmentPullDown final : public PullDownMenu {
public:
    explicit SegmentPullDown(ShellContext& shell) : shell_(shell) {}
    KeyCode open() override;

private:
    ShellContext& shell_;
};

// Help: the index of help topics.
class HelpPullDown final : public PullDownMenu {
public:
    explicit HelpPullDown(ShellContext& shell) : shell_(shell) {}
    KeyCode open() override;

private:
    ShellContext& shell_;
};

// A menu of a mode this version does not have yet: a box says so, and the
// keys that leave it move on as from any pull-down.
class UnavailableMenu final : public PullDownMenu {
public:
    UnavailableMenu(ShellContext& shell, int menuIndex) : shell_(shell), menuIndex_(menuIndex) {}
    KeyCode open() override;
    std::vector<std::string> lines() const;

private:
    ShellContext& shell_;
    int menuIndex_;
};

}  // namespace tavrel
