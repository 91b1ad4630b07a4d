#pragma once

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

}  // namespace tavrel
