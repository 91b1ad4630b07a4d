// Writes the 49-rule reference controller as a segment and exports it to
// standalone C (CTRL49.h and CTRL49.c in the directory given), for the
// benchmark of the exported cycle.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/ReferenceControllers.h"
#include "exchange/CExporter.h"
#include "exchange/NumberText.h"
#include "language/Segment.h"
#include "language/SourceReader.h"

namespace {

using tavrel::reference::ControllerLayout;

// The four trapezoid points in the order below, low, high, above, each in its shortest text form
// and separated by commas.
std::string points(const tavrel::reference::TrapezoidPoints& p) {
    return tavrel::shortestText(p.below) + ", " + tavrel::shortestText(p.low) + ", " + tavrel::shortestText(p.high) +
           ", " + tavrel::shortestText(p.above);
}

// Builds segment source text in this order: the name, inputs A and B and output Y with their
// ranges, then setsPerInput tiled symbols S0.. for each input, outputSets symbols C0.. on Y, one
// IF line per rule, and END.
std::string segmentText(const ControllerLayout& layout) {
    const char* inputs[] = {"A", "B"};
    std::string text = "CTRL49\n";
    for (const char* input : inputs) {
        text += std::string("IN ") + input + " (" + tavrel::shortestText(layout.inputMinimum) + ", " +
                tavrel::shortestText(layout.inputMaximum) + ")\n";
    }
    text += "OUT Y (" + tavrel::shortestText(layout.outputMinimum) + ", " + tavrel::shortestText(layout.outputMaximum) + ")\n";
    for (const char* input : inputs) {
        for (int set = 0; set < layout.setsPerInput; ++set) {
            text += "SYMBOL S" + std::to_string(set) + " OF " + input + " (" +
                    points(tavrel::reference::tilingSet(layout.inputMinimum, layout.inputMaximum, layout.setsPerInput, set)) +
                    ")\n";
        }
    }
    for (int set = 0; set < layout.outputSets; ++set) {
        // Each output symbol carries two values after its trapezoid: 1 and the set's centre from
        // outputCenter.
        text += "SYMBOL C" + std::to_string(set) + " OF Y (" +
                points(tavrel::reference::tilingSet(layout.outputMinimum, layout.outputMaximum, layout.outputSets, set)) +
                ", 1, " + tavrel::shortestText(tavrel::reference::outputCenter(layout, set)) + ")\n";
    }
    for (int rule = 0; rule < layout.ruleCount(); ++rule) {
        const std::vector<int> sets = layout.antecedentsOf(rule);
        // Only the first two antecedents are used, one per input. A rule with antecedents {2, 5}
        // and consequent 3 becomes "IF A IS S2 AND B IS S5 THEN Y IS C3".
        text += "IF A IS S" + std::to_string(sets[0]) + " AND B IS S" + std::to_string(sets[1]) + " THEN Y IS C" +
                std::to_string(layout.consequentOf(rule)) + "\n";
    }
    return text + "END CTRL49\n";
}

bool writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
    // flush returns the stream, which tests false if opening or any write failed.
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    // The exit status is 2 for wrong usage, 1 for any write, load or export failure, and 0 once
    // both C files are written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    const std::string segmentFile = directory + "/CTRL49.seg";
    // The text is written to disk and then read back through SourceReader and Segment::load, so
    // the exporter gets a segment built the way a file on disk is loaded.
    if (!writeFile(segmentFile, segmentText(tavrel::reference::LAYOUT_49_RULES))) return 1;
    static const char* const NONE[] = {""};
    tavrel::SourceReader reader(segmentFile, tavrel::KeywordList(NONE), 0, false);
    tavrel::Segment segment(0);
    if (!segment.load(reader)) {
        std::fprintf(stderr, "%s does not load\n", segmentFile.c_str());
        return 1;
    }
    tavrel::CExporter exporter(segment);
    std::string header;
    std::string source;
    if (!exporter.write(header, source)) {
        std::fprintf(stderr, "%s\n", exporter.error().c_str());
        return 1;
    }
    // The header is written first. If that fails, && keeps the source file from being written.
    return writeFile(directory + "/CTRL49.h", header) && writeFile(directory + "/CTRL49.c", source) ? 0 : 1;
}
