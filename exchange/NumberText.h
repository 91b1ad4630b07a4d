#pragma once

#include <string>

namespace tavrel {

// The shortest decimal text that reads back as the same float ("-16", "0.25", "1e-05").
std::string shortestText(float x);

// True when text is a name other programs can use: a letter or "_", then
// letters, digits and "_".
bool isPlainIdentifier(const std::string& text);

}  // namespace tavrel
