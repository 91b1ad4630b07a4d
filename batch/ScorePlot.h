#pragma once

#include <cstdint>
#include <string>

namespace tavrel {

// Draws the plot data of adapt mode (best, last and worst score per
// iteration) as strip charts over the iterations into a PNG file: the lines
// from byte `from` on, which is where a run began appending to a file that
// holds earlier runs too. False with the reason when the data cannot be
// read or the picture not written.
bool plotAdaptScores(const std::string& plotDataFile, std::uintmax_t from, const std::string& pngFile,
                     std::string& reason);

}  // namespace tavrel
