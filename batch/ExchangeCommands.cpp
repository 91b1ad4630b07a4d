/*
 * Carries out the exchange commands: exporting a segment's rules as FCL, a fuzzy inference system
 * or C, importing FCL or FIS into a new segment file, and drawing a surface. Segment names go
 * through a lookup the caller supplies, empty for imports, where no segments are loaded. Each
 * command reports on err_ with the "tvrsim:" prefix and returns a BatchRun status, BAD_USAGE for
 * bad names and FAILED for files. Imports and the C export stage their output and commit it only
 * after every check has passed.
 */
#include "batch/ExchangeCommands.h"

#include <filesystem>
#include <cctype>
#include <cstdint>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/SurfacePlot.h"
#include "batch/SurfaceSampler.h"
#include "core/Clock.h"
#include "core/InputFile.h"
#include "core/MessageSink.h"
#include "core/OutputFile.h"
#include "exchange/CExporter.h"
#include "exchange/FclParser.h"
#include "exchange/FclSegmentBuilder.h"
#include "exchange/FclWriter.h"
#include "exchange/FisParser.h"
#include "exchange/FisWriter.h"
#include "exchange/NumberText.h"
#include "language/NameText.h"
#include "language/Segment.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "ui/raster/FontSearchPath.h"
#include "ui/raster/FontSet.h"

namespace tavrel {

namespace {

// Rule files are capped at 4 MiB, with the usual line limit.
constexpr std::uint64_t MAX_RULES_FILE_SIZE = 4 * 1024 * 1024;

// Keeps the message lines in memory, so a trial load stays silent unless it fails.
class CollectedMessages final : public MessageSink {
public:
    void postMessage(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// An FCL or fuzzy inference system file is held to a smaller size than other inputs.
bool readWholeFile(const std::string& name, std::string& text, std::string& error) {
    InputFile in(InputFile::Limits{MAX_RULES_FILE_SIZE, InputFile::MAX_LINES});
    if (in.open(name) && in.readAll(text)) return true;
    // A file that never opened gets "cannot open NAME"; a failure while reading gives InputFile's
    // own reason.
    error = in.unopened() ? "cannot open " + name : in.error();
    return false;
}

// Loads a written segment file the way the tool loads any file.
bool segmentFileLoads(const std::string& file, std::vector<std::string>& messages) {
    // A fresh system with default settings and no console; it loads only if the file loads and
    // yields exactly one segment.
    CollectedMessages sink;
    Settings settings;
    SettingsReader settingsReader(settings, nullptr, &sink, nullptr, nullptr);
    SystemClock clock;
    ConfiguredSystem system(clock, sink, settingsReader);
    system.setConsole(nullptr);
    const bool loaded = system.loadFile(file) && system.segmentCount() == 1;
    messages = sink.lines;
    return loaded;
}

}  // namespace

void ExchangeCommands::error(const std::string& message) const { std::fprintf(err_, "tvrsim: %s\n", message.c_str()); }

void ExchangeCommands::warning(const std::string& message) const {
    std::fprintf(err_, "tvrsim: warning: %s\n", message.c_str());
}

bool ExchangeCommands::writeFile(const std::string& file, const std::string& text) {
    OutputFile out(files_);
    if (out.open(file, OutputFile::Mode::REPLACE) && out.write(text) && out.finish()) return true;
    error(out.error());
    return false;
}

// With no lookup (imports) every name is reported unknown.
Segment* ExchangeCommands::segment(const std::string& name) {
    Segment* found = lookup_ ? lookup_(name) : nullptr;
    if (found == nullptr) error("unknown segment '" + name + "'");
    return found;
}

// Writer must build from a Segment and offer write, error and omissions; omission warnings come
// only after the file was written.
template <class Writer>
int ExchangeCommands::exportRules(const std::string& segmentName, const std::string& file, const char* format) {
    Segment* source = segment(segmentName);
    if (source == nullptr) return BatchRun::BAD_USAGE;
    Writer writer(*source);
    std::string text;
    if (!writer.write(text)) {
        error("cannot export " + source->name() + " as " + format + ": " + writer.error());
        return BatchRun::FAILED;
    }
    if (!writeFile(file, text)) return BatchRun::FAILED;
    for (const std::string& line : writer.omissions()) warning(source->name() + ": left out of " + file + ": " + line);
    return BatchRun::SUCCESS;
}

int ExchangeCommands::exportFcl(const std::string& segmentName, const std::string& file) {
    return exportRules<FclWriter>(segmentName, file, "FCL");
}

int ExchangeCommands::exportFis(const std::string& segmentName, const std::string& file) {
    return exportRules<FisWriter>(segmentName, file, "a fuzzy inference system");
}

bool ExchangeCommands::readSource(const std::string& file, std::string& text) const {
    std::string problem;
    if (readWholeFile(file, text, problem)) return true;
    error(problem);
    return false;
}

void ExchangeCommands::report(const std::string& file, const std::vector<FclNote>& notes, bool warnings) const {
    for (const FclNote& note : notes) {
        // Each note reads "FILE:LINE: TEXT", as a warning or an error.
        const std::string line = file + ":" + std::to_string(note.line) + ": " + note.text;
        warnings ? warning(line) : error(line);
    }
}

int ExchangeCommands::importFcl(const std::string& fclFile, const std::string& segmentFile, const std::string& blockName) {
    std::string text;
    if (!readSource(fclFile, text)) return BatchRun::FAILED;
    FclParser parser;
    FclFunctionBlock block;
    // blockName (--block) picks which function block is read.
    if (!parser.parse(text, block, blockName)) {
        report(fclFile, parser.errors(), false);
        return BatchRun::FAILED;
    }
    return writeImported(block, fclFile, segmentFile);
}

int ExchangeCommands::importFis(const std::string& fisFile, const std::string& segmentFile) {
    std::string text;
    if (!readSource(fisFile, text)) return BatchRun::FAILED;
    FisParser parser;
    FclFunctionBlock block;
    if (!parser.parse(text, block)) {
        report(fisFile, parser.errors(), false);
        return BatchRun::FAILED;
    }
    return writeImported(block, fisFile, segmentFile);
}

int ExchangeCommands::writeImported(const FclFunctionBlock& block, const std::string& source, const std::string& segmentFile) {
    FclSegmentBuilder builder;
    std::string segmentText;
    const bool built = builder.build(block, source, segmentText);
    // Builder warnings are reported even when the build fails, before its errors.
    report(source, builder.warnings(), true);
    if (!built) {
        report(source, builder.errors(), false);
        return BatchRun::FAILED;
    }
    // The new file counts only once it loads. A device or a pipe, written in
    // place, cannot be read back first.
    OutputFile out(files_);
    // stage holds the text back from segmentFile until commit.
    if (!out.open(segmentFile, OutputFile::Mode::REPLACE) || !out.write(segmentText) || !out.stage()) {
        error(out.error());
        return BatchRun::FAILED;
    }
    std::vector<std::string> messages;
    // The trial load reads the staged temporary; on failure abandon drops it and the collected
    // load messages follow the error.
    if (!out.temporaryPath().empty() && !segmentFileLoads(out.temporaryPath(), messages)) {
        out.abandon();
        error("the segment made from " + source + " does not load; nothing written:");
        for (const std::string& line : messages) std::fprintf(err_, "%s\n", line.c_str());
        return BatchRun::FAILED;
    }
    if (!out.commit()) {
        error(out.error());
        return BatchRun::FAILED;
    }
    return BatchRun::SUCCESS;
}

bool ExchangeCommands::variable(const std::string& reference, Segment*& owner, int16_t& index) {
    const std::size_t dot = reference.find('.');
    // A dot first or last is refused; the split is at the first dot, so "A.B.C" names variable
    // "B.C" in segment A.
    if (dot == std::string::npos || dot == 0 || dot + 1 == reference.size()) {
        error("'" + reference + "' is not SEG.VAR");
        return false;
    }
    owner = segment(reference.substr(0, dot));
    if (owner == nullptr) return false;
    std::string name = reference.substr(dot + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    index = owner->findVariable(name + " ");
    if (index < 0) error("segment " + owner->name() + " has no variable '" + reference.substr(dot + 1) + "'");
    return index >= 0;
}

int ExchangeCommands::surface(const std::string& spec, const std::string& file, int grid) {
    const std::size_t colon = spec.find(':');
    // The comma is searched from the colon on: "H.OUT:H.A,H.B" gives "H.OUT", "H.A" and "H.B"; a
    // comma before the colon is ignored.
    const std::size_t comma = spec.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) {
        error("--surface takes SEG.OUT:SEG.IN1,SEG.IN2, not '" + spec + "'");
        return BatchRun::BAD_USAGE;
    }
    Segment* owners[3] = {};
    int16_t variables[3] = {};
    const std::string references[3] = {spec.substr(0, colon), spec.substr(colon + 1, comma - colon - 1), spec.substr(comma + 1)};
    for (int k = 0; k < 3; ++k) {
        if (!variable(references[k], owners[k], variables[k])) return BatchRun::BAD_USAGE;
    }
    Segment& segment = *owners[0];
    // Owners are compared by pointer, so all three names must resolve to the same segment.
    if (owners[1] != &segment || owners[2] != &segment) {
        error("--surface needs the output and both inputs in one segment");
        return BatchRun::BAD_USAGE;
    }
    const VariableRecord& output = segment.variable(variables[0]);
    const VariableRecord& across = segment.variable(variables[1]);
    const VariableRecord& up = segment.variable(variables[2]);
    // The output must be a rule output with a rule base; the two inputs must be inputs and not the
    // same variable.
    if (output.outputIndex < 0 || segment.ruleBase(output.outputIndex) == nullptr) {
        error(references[0] + " is not an output of rules");
        return BatchRun::BAD_USAGE;
    }
    if (across.inputIndex < 0 || up.inputIndex < 0 || variables[1] == variables[2]) {
        error("--surface needs two different inputs of " + segment.name());
        return BatchRun::BAD_USAGE;
    }
    std::string problem;
    // Fonts are loaded only after every name has been checked, so usage errors come first.
    const std::unique_ptr<FontSet> fonts = FontSet::load(FontSearchPath::fromEnvironment(), problem);
    if (!fonts) {
        error("cannot draw the surface: " + problem);
        return BatchRun::FAILED;
    }
    // The sampler takes output and input indexes, not variable indexes, with grid samples per
    // axis.
    const SurfaceSamples samples = SurfaceSampler(segment, output.outputIndex, across.inputIndex, up.inputIndex).sample(grid);
    SurfaceLabels labels;
    labels.output = qualifiedName(segment.name(), segment.variableNameAt(variables[0]));
    labels.across = withoutBlank(segment.variableNameAt(variables[1]));
    labels.up = withoutBlank(segment.variableNameAt(variables[2]));
    labels.title = labels.output + " over " + labels.across + " and " + labels.up + ", " + std::to_string(grid) + " x " +
                   std::to_string(grid) + " samples";
    // The axes span the full ranges of the two inputs.
    labels.acrossMinimum = across.value->minimum();
    labels.acrossMaximum = across.value->maximum();
    labels.upMinimum = up.value->minimum();
    labels.upMaximum = up.value->maximum();
    if (!SurfacePlot(*fonts).write(file, samples, labels, problem, files_)) {
        error("cannot write the surface: " + problem);
        return BatchRun::FAILED;
    }
    return BatchRun::SUCCESS;
}

int ExchangeCommands::exportC(const std::string& segmentName, const std::string& directory) {
    Segment* source = segment(segmentName);
    if (source == nullptr) return BatchRun::BAD_USAGE;
    CExporter exporter(*source);
    std::string header;
    std::string code;
    if (!exporter.write(header, code)) {
        error("cannot export " + source->name() + " as C: " + exporter.error());
        return BatchRun::FAILED;
    }
    std::error_code failure;
    // An existing directory is no error; only a failure to make it stops the export.
    std::filesystem::create_directories(directory, failure);
    if (failure) {
        error("cannot make the directory " + directory + ": " + failure.message());
        return BatchRun::FAILED;
    }
    // Both files are named after the segment in that directory, for example "out/HEAT.h" and
    // "out/HEAT.c".
    const std::string stem = (std::filesystem::path(directory) / source->name()).string();
    const auto staged = [this](OutputFile& file, const std::string& name, const std::string& text) {
        if (file.open(name, OutputFile::Mode::REPLACE) && file.write(text) && file.stage()) return true;
        error(file.error());
        return false;
    };
    OutputFile headerFile(files_);
    OutputFile codeFile(files_);
    if (!staged(headerFile, stem + ".h", header) || !staged(codeFile, stem + ".c", code)) return BatchRun::FAILED;
    OutputFile* const pair[] = {&headerFile, &codeFile};
    std::string problem;
    // The header and the code are committed together only after both were staged.
    if (!OutputFile::commitTogether(pair, problem)) {
        error(problem);
        return BatchRun::FAILED;
    }
    return BatchRun::SUCCESS;
}

}  // namespace tavrel
