#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Keyboard.h"

namespace tavrel {

class DialogServices;

// The lines of the system information box: the product, the fixed limits of
// the workbench and the free memory in thousands of bytes.
std::vector<std::string> systemInfoLines(uint64_t freeMemoryBytes);

// Shows the system information box (F2) and waits for a key.
KeyCode showSystemInfo(DialogServices& dialogs);

}  // namespace tavrel
