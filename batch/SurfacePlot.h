#pragma once

#include <filesystem>
#include <string>

#include "core/FileOperations.h"

namespace tavrel {

class FontSet;
class Framebuffer;
struct SurfaceSamples;

// What a surface plot names: the output, the two inputs and their ranges.
struct SurfaceLabels {
    std::string title;
    std::string output;
    std::string across;
    std::string up;
    double acrossMinimum = 0.0;
    double acrossMaximum = 1.0;
    double upMinimum = 0.0;
    double upMaximum = 1.0;
};

// A control surface as a colour map on the 640 x 480 screen: the output in
// bands between round values, each band a colour of the legend, and a
// contour line wherever neighbouring samples fall into different bands, so
// that flat, steep and discontinuous regions show at a glance. Where no rule
// fires (the output holds) the map is hatched gray, with its own legend entry.
class SurfacePlot {
public:
    static constexpr int MAX_BANDS = 12;

    // The fonts are not owned.
    explicit SurfacePlot(const FontSet& fonts) : fonts_(fonts) {}

    void render(Framebuffer& screen, const SurfaceSamples& samples, const SurfaceLabels& labels) const;
    // Renders and writes a PNG; false with the reason in error.
    bool write(const std::filesystem::path& file, const SurfaceSamples& samples, const SurfaceLabels& labels,
               std::string& error, FileOperations& files = systemFileOperations()) const;

private:
    const FontSet& fonts_;
};

}  // namespace tavrel
