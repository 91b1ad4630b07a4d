#pragma once

#include <string>

namespace tavrel {

// Draws the plot data of adapt mode (best, last and worst score per
// iteration) as strip charts over the iterations into a PNG file. False with
// the reason when the data cannot be read or the picture not written.
bool plotAdaptScores(const std::string& plotDataFile, const std::string& pngFile, std::string& reason);

}  // namespace tavrel
