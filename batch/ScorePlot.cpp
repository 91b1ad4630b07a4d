/*
 * Reads the adapt-mode plot data from a byte offset and draws it as a PNG strip chart. readScores
 * parses the data at three scores per line, and any bad line fails the whole read. plotAdaptScores
 * then finds one range that covers all the scores and at least 0 to 1. It feeds each line through
 * three ScaledValue columns into a TraceRecorder at iterations 1, 2, 3 and so on, loads the fonts,
 * and hands the recording to TracePlot. Each failure stops at once and leaves its reason in
 * reason.
 */
#include "batch/ScorePlot.h"

#include <algorithm>
#include <array>
#include <string>
#include <memory>
#include <sstream>
#include <vector>

#include "batch/TraceColumn.h"
#include "batch/TracePlot.h"
#include "batch/TraceRecorder.h"
#include "core/InputFile.h"
#include "engine/ScaledValue.h"
#include "ui/raster/FontSearchPath.h"
#include "ui/raster/FontSet.h"

namespace tavrel {

namespace {

using ScoreLine = std::array<float, 3>;

bool readScores(const std::string& file, std::uintmax_t from, std::vector<ScoreLine>& scores,
                std::string& reason) {
    InputFile in;
    if (!in.open(file)) {
        reason = "cannot read the plot data " + in.error();
        return false;
    }
    // The earlier runs' lines are passed over, not held to the read limits.
    std::uint64_t lineNumber = in.skip(from);
    for (std::string line; in.readLine(line, std::string::npos); line.clear()) {
        ++lineNumber;
        std::istringstream fields(line);
        ScoreLine score{};
        // Fields after the third are ignored, but fewer than three, or text that does not read as
        // a float, rejects the file.
        if (!(fields >> score[0] >> score[1] >> score[2])) {
            reason = file + ":" + std::to_string(lineNumber) + ": not three scores";
            return false;
        }
        scores.push_back(score);
    }
    // The loop also ends on a read error, and failed() tells that apart from a clean end of file.
    if (in.failed()) {
        reason = "cannot read the plot data " + in.error();
        return false;
    }
    if (scores.empty()) {
        reason = "no scores in " + file + (from > 0 ? " after its first " + std::to_string(from) + " bytes" : "");
        return false;
    }
    return true;
}

}  // namespace

bool plotAdaptScores(const std::string& plotDataFile, std::uintmax_t from, const std::string& pngFile,
                     std::string& reason) {
    std::vector<ScoreLine> scores;
    if (!readScores(plotDataFile, from, scores, reason)) return false;
    // Starting from 0 and 1 keeps that span in view. Scores of 0.2 to 0.7 plot on 0 to 1, while a
    // single score of 1.4 raises high to 1.4.
    float low = 0.0f, high = 1.0f;
    for (const ScoreLine& line : scores) {
        low = std::min({low, line[0], line[1], line[2]});
        high = std::max({high, line[0], line[1], line[2]});
    }
    // All three columns share one scale, so their lines are drawn against the same axis.
    std::array<ScaledValue, 3> values{ScaledValue(low, high), ScaledValue(low, high), ScaledValue(low, high)};
    const TraceColumns columns{{"best", &values[0]}, {"last", &values[1]}, {"worst", &values[2]}};
    TraceRecorder recorder(columns);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        for (std::size_t c = 0; c < values.size(); ++c) values[c].assign(scores[i][c]);
        // The x value is the iteration number, counted from 1.
        recorder.record(static_cast<double>(i + 1));
    }
    std::unique_ptr<FontSet> fonts = FontSet::load(FontSearchPath::fromEnvironment(), reason);
    if (!fonts) return false;
    const std::string title = "Adapt scores of the best list - " + std::to_string(scores.size()) + " iterations";
    return TracePlot(*fonts).write(pngFile, recorder, title, reason);
}

}  // namespace tavrel
