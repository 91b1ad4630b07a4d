/*
 * Runs one call of the batch tool. runBatchTool parses the command line, answers help and version
 * requests, and with --mpi starts a cluster whose processes that do not lead only serve, while the
 * leader or a plain run goes through BatchRun::execute. execute does FCL and FIS imports before
 * any settings or segments are read, then loads settings, passes adapt mode to runAdaptBatch,
 * loads the segment files and either stops after a check, exports, or sets simulated time, applies
 * presets and --set values, and then draws a surface or steps the system into a CSV trace and
 * optional plot. Every path ends in SUCCESS, FAILED or BAD_USAGE.
 */
#include "batch/BatchRun.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "batch/AdaptBatchRun.h"
#include "batch/ConsoleReporting.h"
#include "batch/CsvTraceWriter.h"
#include "batch/ExchangeCommands.h"
#include "batch/TraceColumn.h"
#include "batch/TracePlot.h"
#include "batch/TraceRecorder.h"
#include "core/Clock.h"
#include "core/InputFile.h"
#include "core/OutputFile.h"
#include "core/ProgramVersion.h"
#include "engine/ScaledValue.h"
#include "language/Segment.h"
#include "run/ConfiguredSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsReader.h"
#include "ui/raster/FontSearchPath.h"
#include "ui/raster/FontSet.h"

namespace tavrel {

namespace {

// Goes through unsigned char so bytes above 127 never reach toupper as negative values; used for
// variable names and for case-blind segment names.
std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares upper-cased copies, so "heater" equals "HEATER".
bool equalIgnoringCase(const std::string& a, const std::string& b) { return upperCase(a) == upperCase(b); }

// One or two decimal digits ("0" to "99") count as a segment index; "007" or "-1" are taken as
// names.
bool isIndex(const std::string& text) {
    if (text.empty() || text.size() > 2) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

// options is kept by reference, so the BatchOptions must outlive the run.
BatchRun::BatchRun(const BatchOptions& options, std::string programDirectory, std::FILE* out, std::FILE* err,
                   FileOperations& files, ScoringCluster* cluster)
    : options_(options),
      programDirectory_(std::move(programDirectory)),
      out_(out),
      err_(err),
      files_(files),
      cluster_(cluster) {}

void BatchRun::error(const std::string& message) const {
    std::fprintf(err_, "tvrsim: %s\n", message.c_str());
}

// Imports read an FCL or FIS file and write a segment file, so they run before settings and
// loading, and their ExchangeCommands gets no segment lookup.
int BatchRun::execute() {
    const ExchangeRequest* exchange = options_.exchange ? &*options_.exchange : nullptr;
    if (exchange != nullptr && exchange->kind == ExchangeRequest::IMPORT_FCL) {
        return ExchangeCommands(err_, nullptr, files_)
            .importFcl(exchange->subject, exchange->target, options_.functionBlock);
    }
    if (exchange != nullptr && exchange->kind == ExchangeRequest::IMPORT_FIS) {
        return ExchangeCommands(err_, nullptr, files_).importFis(exchange->subject, exchange->target);
    }
    // Both reporters write to err_ and are shared by the settings reader and the system, so
    // settings errors and load errors come out in the same form.
    StreamMessageSink messages(err_);
    ErrorLocationPrinter locations(err_);
    Settings settings;
    SettingsReader settingsReader(settings, nullptr, &messages, &locations, err_);
    if (!loadSettings(settingsReader)) return FAILED;
    // Adapt mode leaves after settings are read and before this function loads any segment.
    if (options_.adaptIterations) {
        return runAdaptBatch(options_, settings, settingsReader, messages, locations, err_, cluster_);
    }

    SystemClock clock;
    ConfiguredSystem system(clock, messages, settingsReader);
    system.setConsole(err_);
    system.setSimulationOnly(true);
    system.loadOptions().errorListener = &locations;
    if (!system.loadSegments(options_.files)) return FAILED;
    // A check-only run ends here, once every segment has loaded and before time or presets are set
    // up.
    if (options_.checkOnly) return SUCCESS;
    // Exports work on the segments just as loaded; a surface waits until after prepare so it
    // samples the segments with presets and --set values in place.
    if (exchange != nullptr && exchange->kind != ExchangeRequest::SURFACE) return runExchange(system, *exchange);

    // The step is --increment if given, else the settings' schedule rate when above 0, else
    // DEFAULT_INCREMENT: with rate 0 and no --increment, 100 steps cover 6 s.
    const float rate = settings.simScheduleRate > 0.0f ? settings.simScheduleRate
                                                       : static_cast<float>(BatchOptions::DEFAULT_INCREMENT);
    system.setSimulatedTime(true);
    system.setTimeIncrement(options_.increment ? static_cast<float>(*options_.increment) : rate);
    // prepare returns BAD_USAGE for an unknown preset, segment or variable.
    if (const int status = prepare(system); status != SUCCESS) return status;
    if (exchange != nullptr) return runExchange(system, *exchange);
    return runSteps(system);
}

bool BatchRun::loadSettings(SettingsReader& reader) {
    // With no settings file named, the reader gets no name and the default file beside the
    // program, and the run goes on whatever that finds.
    if (!options_.configFile) {
        reader.loadSettingsFile(std::nullopt, programDirectory_ + SettingsReader::DEFAULT_FILE_NAME);
        return true;
    }
    // A settings file named on purpose must be there; errors inside it are reported only.
    InputFile probe;
    if (!probe.open(*options_.configFile)) {
        error("cannot open settings file " + probe.error());
        return false;
    }
    reader.loadSettingsFile(options_.configFile, {});
    return true;
}

// Order matters: initialize, then presets, then --set values, so a set value overrides both the
// initial value and the preset.
int BatchRun::prepare(ConfiguredSystem& system) {
    system.initializeAll();
    if (options_.preset) {
        // Presets count from 0 and must be below the largest preset count of any segment; the
        // preset is then run on each segment.
        if (*options_.preset >= system.maxPresetCount()) {
            error("no segment has preset " + std::to_string(*options_.preset) + " (presets count from 0)");
            return BAD_USAGE;
        }
        for (int16_t i = 0; i < system.segmentCount(); ++i) system.segment(i)->runPreset(*options_.preset);
    }
    // Settings apply in command-line order, so a later -s for the same variable wins; the first
    // bad one stops the run with earlier ones already applied.
    for (const VariableSetting& setting : options_.settings) {
        if (!applySetting(system, setting)) return BAD_USAGE;
    }
    return SUCCESS;
}

// Order: an index, then an exact name, then a case-blind name, so an exact match wins over another
// segment that matches only ignoring case; a segment named only by one or two digits is never
// found by name.
Segment* BatchRun::findSegment(const ConfiguredSystem& system, const std::string& name) const {
    if (isIndex(name)) return system.segment(static_cast<int16_t>(std::stoi(name)));
    for (int16_t i = 0; i < system.segmentCount(); ++i) {
        if (system.segment(i)->name() == name) return system.segment(i);
    }
    for (int16_t i = 0; i < system.segmentCount(); ++i) {
        if (equalIgnoringCase(system.segment(i)->name(), name)) return system.segment(i);
    }
    return nullptr;
}

bool BatchRun::applySetting(ConfiguredSystem& system, const VariableSetting& setting) {
    Segment* segment = findSegment(system, setting.segment);
    if (segment == nullptr) {
        error("unknown segment '" + setting.segment + "' in --set");
        return false;
    }
    // Variables are looked up upper-cased with one trailing blank, the same form
    // ExchangeCommands::variable uses.
    const int16_t variable = segment->findVariable(upperCase(setting.variable) + " ");
    if (variable < 0) {
        error("segment " + segment->name() + " has no variable '" + setting.variable + "'");
        return false;
    }
    ScaledValue& value = *segment->variable(variable).value;
    // The value is compared as it will be stored: a bound written in full
    // (0.7 for a range to 0.7) is the bound itself.
    const float stored = static_cast<float>(setting.value);
    // Doubles too large for float turn into infinity here and are refused with NaN and values
    // outside the range.
    if (!std::isfinite(stored) || stored < value.minimum() || stored > value.maximum()) {
        // The 128-byte buffer holds only the numbers; the segment and variable names are appended
        // afterwards so they are never cut.
        char text[128];
        std::snprintf(text, sizeof text, "value %g is outside the range %g to %g of ", setting.value,
                      static_cast<double>(value.minimum()), static_cast<double>(value.maximum()));
        error(text + segment->name() + "." + setting.variable);
        return false;
    }
    // The checked value is stored in the variable's encoded form.
    value.set(value.encode(stored));
    warnIfFed(system, *segment, variable, setting);
    return true;
}

// An input fed from the clock or from an output takes that value at its
// segment's first run: the value set lasts until then only.
void BatchRun::warnIfFed(const ConfiguredSystem& system, const Segment& segment, int16_t variable,
                         const VariableSetting& setting) const {
    // The segment's position is found by pointer because run records are indexed by position; a
    // variable that is no input (inputIndex below 0) gets no warning.
    const int16_t input = segment.variable(variable).inputIndex;
    int16_t index = 0;
    while (index < system.segmentCount() && system.segment(index) != &segment) ++index;
    if (input < 0 || index >= system.segmentCount()) return;
    const RunRecord& record = system.runRecord(index);
    const int8_t source = record.source[static_cast<std::size_t>(input)];
    std::string feeder;
    // Only clock-fed inputs, and inputs fed by an existing segment's output while feedback is on,
    // warn; any other source returns silently.
    if (source == SOURCE_CLOCK) {
        feeder = "the system clock";
    } else if (source >= 0 && system.feedback() && system.segment(source) != nullptr) {
        feeder = "an output of segment " + system.segment(source)->name();
    } else {
        return;
    }
    std::fprintf(err_, "tvrsim: warning: %s.%s is fed from %s, which replaces the value set at the first step\n",
                 setting.segment.c_str(), setting.variable.c_str(), feeder.c_str());
}

// The lookup goes through findSegment, so exports and --surface accept the same indexes and names
// as --set.
int BatchRun::runExchange(ConfiguredSystem& system, const ExchangeRequest& request) {
    ExchangeCommands commands(
        err_, [this, &system](const std::string& name) { return findSegment(system, name); }, files_);
    switch (request.kind) {
        case ExchangeRequest::EXPORT_FCL:
            return commands.exportFcl(request.subject, request.target);
        case ExchangeRequest::EXPORT_FIS:
            return commands.exportFis(request.subject, request.target);
        case ExchangeRequest::IMPORT_FIS:
            return commands.importFis(request.subject, request.target);
        case ExchangeRequest::EXPORT_C:
            return commands.exportC(request.subject, request.target);
        case ExchangeRequest::SURFACE:
            return commands.surface(request.subject, request.target, options_.grid);
        // IMPORT_FCL leaves the switch for the import after it, so every kind has a command.
        case ExchangeRequest::IMPORT_FCL:
            break;
    }
    return commands.importFcl(request.subject, request.target, options_.functionBlock);
}

bool BatchRun::openTrace(OutputFile& csv) const {
    // "-" writes to out_ instead of opening a file; any other name replaces that file.
    if (options_.csvFile == "-") {
        csv.attach(out_, "standard output");
        return true;
    }
    if (csv.open(options_.csvFile, OutputFile::Mode::REPLACE)) return true;
    error("cannot write the trace: " + csv.error());
    return false;
}

int BatchRun::runSteps(ConfiguredSystem& system) {
    // Fonts load before the trace opens, so a missing font fails the run before any CSV is
    // written.
    std::unique_ptr<FontSet> fonts;
    if (options_.plotFile) {
        std::string reason;
        fonts = FontSet::load(FontSearchPath::fromEnvironment(), reason);
        if (!fonts) {
            error("cannot draw the plot: " + reason);
            return FAILED;
        }
    }
    OutputFile csv(files_);
    if (!openTrace(csv)) return FAILED;

    // The columns are collected once, after prepare; writer and recorder share them and read each
    // column's current value at every row.
    const TraceColumns columns = collectTraceColumns(system);
    CsvTraceWriter writer(csv, columns);
    TraceRecorder recorder(columns);
    bool written = writer.writeHeader();
    // The time is the simulated time since the start: unlike the system's
    // time of day it does not wrap at midnight.
    const double increment = system.timeIncrement();
    // Steps count from 1 and stop at the first failed write; with 0 steps only the header is
    // written.
    for (int64_t step = 1; written && step <= options_.steps; ++step) {
        system.step();
        // Derived from the step number rather than summed: at 0.06 s, step 3 gives 0.18.
        const double elapsed = static_cast<double>(step) * increment;
        written = writer.writeRow(step, elapsed);
        if (fonts) recorder.record(elapsed);
    }
    // finish is tried only when every row was written; either failure gives the same message with
    // the file's reason.
    if (!written || !csv.finish()) {
        error("cannot write the trace: " + csv.error());
        return FAILED;
    }
    // The plot comes after the trace is finished, so a plot failure returns FAILED with the CSV
    // already written.
    if (fonts) {
        std::string reason;
        if (!TracePlot(*fonts).write(*options_.plotFile, recorder, plotTitle(increment), reason, files_)) {
            error("cannot write the plot: " + reason);
            return FAILED;
        }
    }
    return SUCCESS;
}

// The title lists each file's base name and a blank, then for example "- 100 steps of 0.06 s, time
// in seconds"; with no '/', npos + 1 wraps to 0 and the whole name is kept.
std::string BatchRun::plotTitle(double increment) const {
    std::string files;
    for (const std::string& file : options_.files) {
        files += file.substr(file.find_last_of('/') + 1) + " ";
    }
    char text[96];
    std::snprintf(text, sizeof text, "- %ld steps of %g s, time in seconds", static_cast<long>(options_.steps),
                  increment);
    return files + text;
}

int runBatchTool(std::span<const std::string> arguments, std::string_view programName,
                 const std::string& programDirectory, std::FILE* out, std::FILE* err, FileOperations& files,
                 const ClusterStart& startCluster) {
    BatchOptions options;
    std::string problem;
    // A bad command line prints the reason and then the full usage on err.
    if (!parseBatchOptions(arguments, options, problem)) {
        std::fprintf(err, "tvrsim: %s\n%s", problem.c_str(), batchUsage(programName).c_str());
        return BatchRun::BAD_USAGE;
    }
    if (options.helpRequested) {
        std::fputs(batchUsage(programName).c_str(), out);
        return BatchRun::SUCCESS;
    }
    if (options.versionRequested) {
        std::fputs(versionLine(programName).c_str(), out);
        return BatchRun::SUCCESS;
    }
    // Without --mpi no cluster is started at all.
    if (!options.mpi) return BatchRun(options, programDirectory, out, err, files).execute();
    // An empty startCluster marks a build without MPI.
    if (!startCluster) {
        std::fprintf(err, "tvrsim: this tvrsim was built without MPI: --mpi is not available\n");
        return BatchRun::BAD_USAGE;
    }
    const std::unique_ptr<ScoringCluster> cluster = startCluster();
    // Every process of the cluster comes here; only the leader runs the batch, the others return
    // the status of serve. The cluster lives until runBatchTool returns.
    if (!cluster->leads()) return cluster->serve();
    return BatchRun(options, programDirectory, out, err, files, cluster.get()).execute();
}

}  // namespace tavrel
