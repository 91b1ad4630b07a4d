/*
 * Parses tvrsim's command line into BatchOptions and builds its usage text. parseBatchOptions
 * walks the arguments and looks each option up by its short or long name in OPTION_TABLE. It takes
 * the value from the same argument or the next one, plus a second value for the exchange options,
 * and hands it to applyOption, which converts and range-checks it into a field. Any other argument
 * becomes a file. After the walk it checks combinations of options; every failure writes a message
 * into error and returns false, keeping the fields already set.
 */
#include "batch/BatchOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "settings/Settings.h"

namespace tavrel {

namespace {

// applyOption switches on these, so a new option needs an id here, a row in OPTION_TABLE and a
// case there.
enum class OptionId {
    STEPS, INCREMENT, CONFIG, SEED, PRESET, SET, CSV, PLOT, CHECK, HELP, VERSION,
    EXPORT_FCL, IMPORT_FCL, EXPORT_FIS, IMPORT_FIS, EXPORT_C, SURFACE, GRID, ADAPT, BEST_OUT, BLOCK, STALL,
    TIME_BUDGET, BATCH, JOBS, MPI
};

struct OptionSpec {
    OptionId id;
    char shortName;  // 0 when the option has only a long form
    std::string_view longName;
    bool takesValue;
    // Read only when takesValue is set; it marks the options that take two arguments.
    bool takesSecondValue = false;
};

// Searched in order and the first match wins, so every short and long name has to be unique.
constexpr OptionSpec OPTION_TABLE[] = {
    {OptionId::STEPS, 'n', "steps", true},       {OptionId::INCREMENT, 'i', "increment", true},
    {OptionId::CONFIG, 'c', "config", true},     {OptionId::SEED, 0, "seed", true},
    {OptionId::PRESET, 'p', "preset", true},     {OptionId::SET, 's', "set", true},
    {OptionId::CSV, 'o', "csv", true},           {OptionId::PLOT, 0, "plot", true},
    {OptionId::CHECK, 0, "check", false},        {OptionId::HELP, 'h', "help", false},
    {OptionId::VERSION, 0, "version", false},
    {OptionId::EXPORT_FCL, 0, "export-fcl", true, true},
    {OptionId::IMPORT_FCL, 0, "import-fcl", true, true},
    {OptionId::EXPORT_FIS, 0, "export-fis", true, true},
    {OptionId::IMPORT_FIS, 0, "import-fis", true, true},
    {OptionId::EXPORT_C, 0, "export-c", true, true},
    {OptionId::SURFACE, 0, "surface", true, true},
    {OptionId::GRID, 0, "grid", true},           {OptionId::BLOCK, 0, "block", true},
    {OptionId::ADAPT, 0, "adapt", true},         {OptionId::BEST_OUT, 0, "best-out", true},
    {OptionId::STALL, 0, "stall", true},         {OptionId::TIME_BUDGET, 0, "time-budget", true},
    {OptionId::BATCH, 0, "batch", true},         {OptionId::JOBS, 'j', "jobs", true},
    {OptionId::MPI, 0, "mpi", false},
};

// EXPORT_FCL is the fallback for any other id, so the result is right only for the six exchange
// ids, which are the only ones applyOption passes in.
ExchangeRequest::Kind exchangeKind(OptionId id) {
    if (id == OptionId::IMPORT_FCL) return ExchangeRequest::IMPORT_FCL;
    if (id == OptionId::EXPORT_FIS) return ExchangeRequest::EXPORT_FIS;
    if (id == OptionId::IMPORT_FIS) return ExchangeRequest::IMPORT_FIS;
    if (id == OptionId::EXPORT_C) return ExchangeRequest::EXPORT_C;
    if (id == OptionId::SURFACE) return ExchangeRequest::SURFACE;
    return ExchangeRequest::EXPORT_FCL;
}

const OptionSpec* findShort(char name) {
    for (const OptionSpec& spec : OPTION_TABLE) {
        if (spec.shortName == name) return &spec;
    }
    return nullptr;
}

const OptionSpec* findLong(std::string_view name) {
    for (const OptionSpec& spec : OPTION_TABLE) {
        if (spec.longName == name) return &spec;
    }
    return nullptr;
}

// Whole-text conversions: trailing characters, overflow and empty text fail.
bool toInteger(const std::string& text, long long minimum, long long maximum, long long& out) {
    // strtoll would read empty text as 0 with end already at the terminator, so without this check
    // "" would pass as 0.
    if (text.empty()) return false;
    // Cleared because strtoll only sets errno (to ERANGE on overflow) and never resets it.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // e.g. "12x" stops at x and fails, and "-5" with a minimum of 0 fails on the range; strtoll
    // does accept leading blanks and a '+'.
    if (errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

bool toReal(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan", which isfinite rejects; an overflowing value sets ERANGE.
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// SEG.VAR=VALUE; SEG may itself hold no dot, VAR no "=".
bool toVariableSetting(const std::string& text, VariableSetting& out) {
    // Uses the first '=' and the first '.'; e.g. "HEAT.T=2.5" gives segment HEAT, variable T and
    // value 2.5, and "HEAT.A.B=1" gives variable "A.B".
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return false;
    const size_t dot = text.find('.');
    // Rejects an empty segment (dot at 0), an empty variable, and a dot that only appears in the
    // value, as in "X=1.5".
    if (dot == std::string::npos || dot == 0 || dot + 1 >= equals) return false;
    out.segment = text.substr(0, dot);
    out.variable = text.substr(dot + 1, equals - dot - 1);
    return toReal(text.substr(equals + 1), out.value);
}

std::string describe(const OptionSpec& spec) {
    std::string name = "--" + std::string(spec.longName);
    // e.g. "-n/--steps", or just "--seed" when there is no short form.
    if (spec.shortName != 0) name = std::string("-") + spec.shortName + "/" + name;
    return name;
}

bool applyOption(const OptionSpec& spec, const std::string& value, const std::string& second,
                 BatchOptions& options, std::string& error) {
    long long integer = 0;
    double real = 0.0;
    // Stays true for the flags, which take no value and cannot fail.
    bool ok = true;
    switch (spec.id) {
        case OptionId::STEPS:
            ok = toInteger(value, 0, std::numeric_limits<int32_t>::max(), integer);
            if (ok) options.steps = static_cast<int32_t>(integer);
            break;
        case OptionId::INCREMENT:
            // The system keeps the increment as a float: it must stay above 0 there.
            ok = toReal(value, real) && static_cast<float>(real) > 0.0f && real <= 86400.0;
            if (ok) options.increment = real;
            break;
        case OptionId::CONFIG:
            ok = !value.empty();
            if (ok) options.configFile = value;
            break;
        case OptionId::SEED:
            ok = toInteger(value, 0, std::numeric_limits<uint32_t>::max(), integer);
            if (ok) options.seed = static_cast<uint32_t>(integer);
            break;
        case OptionId::PRESET:
            ok = toInteger(value, 0, std::numeric_limits<int16_t>::max(), integer);
            if (ok) options.preset = static_cast<int16_t>(integer);
            break;
        case OptionId::SET: {
            VariableSetting setting;
            ok = toVariableSetting(value, setting);
            if (ok) options.settings.push_back(setting);
            break;
        }
        case OptionId::CSV:
            ok = !value.empty();
            if (ok) options.csvFile = value;
            break;
        case OptionId::PLOT:
            ok = !value.empty();
            if (ok) options.plotFile = value;
            break;
        case OptionId::CHECK:
            options.checkOnly = true;
            break;
        case OptionId::HELP:
            options.helpRequested = true;
            break;
        case OptionId::VERSION:
            options.versionRequested = true;
            break;
        case OptionId::GRID:
            // --grid takes 2 to 1000 samples per axis.
            ok = toInteger(value, 2, 1000, integer);
            if (ok) options.grid = static_cast<int32_t>(integer);
            break;
        case OptionId::EXPORT_FCL:
        case OptionId::IMPORT_FCL:
        case OptionId::EXPORT_FIS:
        case OptionId::IMPORT_FIS:
        case OptionId::EXPORT_C:
        case OptionId::SURFACE:
            // A second exchange option fails with its own message and returns at once, so the
            // generic message at the end never overwrites it.
            if (options.exchange) {
                error = "only one of --export-fcl, --import-fcl, --export-fis, --import-fis, --export-c and --surface at a time";
                return false;
            }
            // Both values must be present; the next case values reach the generic message only
            // through the break, so this case sets its own.
            ok = !value.empty() && !second.empty();
            if (ok) options.exchange = ExchangeRequest{exchangeKind(spec.id), value, second};
            if (!ok) error = "invalid values for " + describe(spec);
            return ok;
        case OptionId::ADAPT:
            // Capped at the int16_t maximum because the adapt run keeps the iteration count as an
            // int16_t.
            ok = toInteger(value, 1, std::numeric_limits<int16_t>::max(), integer);
            if (ok) options.adaptIterations = static_cast<int32_t>(integer);
            break;
        case OptionId::BEST_OUT:
            ok = !value.empty();
            if (ok) options.bestOut = value;
            break;
        case OptionId::STALL:
            ok = toInteger(value, 1, std::numeric_limits<int32_t>::max(), integer);
            if (ok) options.stallLimit = static_cast<int32_t>(integer);
            break;
        case OptionId::TIME_BUDGET:
            // The driver measures seconds as a float.
            ok = toReal(value, real) && real > 0.0 && real <= std::numeric_limits<float>::max();
            if (ok) options.timeBudget = real;
            break;
        case OptionId::BLOCK:
            ok = !value.empty();
            if (ok) options.functionBlock = value;
            break;
        case OptionId::BATCH:
            ok = toInteger(value, 1, Settings::MAX_ADAPT_BATCH, integer);
            if (ok) options.adaptBatch = static_cast<int16_t>(integer);
            break;
        case OptionId::JOBS:
            ok = toInteger(value, 1, Settings::MAX_ADAPT_JOBS, integer);
            if (ok) options.adaptJobs = static_cast<int16_t>(integer);
            break;
        case OptionId::MPI:
            options.mpi = true;
            break;
    }
    // The generic message for a value that failed conversion or its range check.
    if (!ok) error = "invalid value '" + value + "' for " + describe(spec);
    return ok;
}

}  // namespace

bool parseBatchOptions(std::span<const std::string> arguments, BatchOptions& options,
                       std::string& error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Anything shorter than two characters or not starting with '-' is a file, so a lone "-"
        // is a file name; after "--" every argument is one.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* spec = nullptr;
        std::optional<std::string> attached;  // value written in the same argument
        if (argument[1] == '-') {
            // Long form: the name runs up to '=' and the value follows it, e.g. "--steps=50";
            // "--steps=" attaches an empty value, which the conversion then rejects.
            const size_t equals = argument.find('=');
            spec = findLong(std::string_view(argument).substr(2, equals == std::string::npos
                                                                     ? std::string::npos
                                                                     : equals - 2));
            if (equals != std::string::npos) attached = argument.substr(equals + 1);
        } else {
            spec = findShort(argument[1]);
            // Short form: the rest of the argument is the value, e.g. "-n50"; "-hx" attaches "x"
            // and fails below because --help takes no value.
            if (argument.size() > 2) attached = argument.substr(2);
        }
        if (spec == nullptr) {
            error = "unknown option '" + argument + "'";
            return false;
        }
        if (!spec->takesValue) {
            if (attached) {
                error = "option " + describe(*spec) + " takes no value";
                return false;
            }
            // The return value is ignored because the options without a value always succeed.
            applyOption(*spec, "", "", options, error);
            continue;
        }
        if (!attached) {
            if (i + 1 >= arguments.size()) {
                error = "option " + describe(*spec) + " needs a value";
                return false;
            }
            // The next argument is taken as the value even when it starts with '-', e.g. "-i -1"
            // reads -1, which the range check then rejects.
            attached = arguments[++i];
        }
        std::string second;
        if (spec->takesSecondValue) {
            // Unlike the first value, the second may not look like an option ('-' followed by
            // more), though a lone "-" is accepted.
            if (i + 1 >= arguments.size() || (arguments[i + 1].size() > 1 && arguments[i + 1][0] == '-')) {
                error = "option " + describe(*spec) + " needs two values";
                return false;
            }
            // The first value may still be attached, e.g. "--export-c=SEG DIR".
            second = arguments[++i];
        }
        if (!applyOption(*spec, *attached, second, options, error)) return false;
    }
    // These checks come after the walk, so the order of options on the command line does not
    // matter.
    if (!options.functionBlock.empty() &&
        (!options.exchange || options.exchange->kind != ExchangeRequest::IMPORT_FCL)) {
        error = "--block goes with --import-fcl";
        return false;
    }
    // Only the two imports read their own input, so they alone may run without FILE arguments;
    // help and version need none either.
    const bool needsFiles = !options.exchange || (options.exchange->kind != ExchangeRequest::IMPORT_FCL &&
                                                  options.exchange->kind != ExchangeRequest::IMPORT_FIS);
    if (options.files.empty() && !options.helpRequested && !options.versionRequested && needsFiles) {
        error = "no file given";
        return false;
    }
    // With --mpi the cluster scores the candidates of adapt mode, so it needs --adapt and cannot
    // be combined with --jobs.
    if (options.mpi && !options.adaptIterations) {
        error = "--mpi works with --adapt";
        return false;
    }
    if (options.mpi && options.adaptJobs) {
        error = "--mpi and --jobs exclude each other: with --mpi the other processes score";
        return false;
    }
    return true;
}

std::string batchUsage(std::string_view programName) {
    const std::string name(programName);
    // The program name goes into the usage line and into every example.
    return "Usage: " + name +
           " [options] FILE...\n"
           "Loads each FILE as the workbench does (segment files and system configuration\n"
           "files), runs the whole system over simulated time and writes a trace.\n"
           "\n"
           "Options:\n"
           "  -n, --steps N          steps to run (default 100)\n"
           "  -i, --increment SEC    seconds of simulated time per step, above 0 and up\n"
           "                         to 86400 (default: the settings' SIM_SCHEDULE_RATE,\n"
           "                         0.06 unless changed)\n"
           "  -c, --config FILE      settings file (default: tvr.cfg in the current\n"
           "                         directory, then in the program's directory)\n"
           "      --seed N           seed of the random generator (adapt mode; a trace\n"
           "                         draws no random numbers)\n"
           "      --adapt N          run N iterations of adapt mode instead of a trace:\n"
           "                         the adapt log and plot data as the settings switch\n"
           "                         them, then the report of every best-list member and\n"
           "                         the statistics report, appended to the files the\n"
           "                         settings name; one progress line per iteration goes\n"
           "                         to standard error, with the iterations per second\n"
           "                         and the best score so far\n"
           "      --stall N          with --adapt, stop once N iterations in a row have\n"
           "                         not raised the best score\n"
           "      --time-budget SEC  with --adapt, stop after the iteration during which\n"
           "                         SEC seconds of wall time have passed\n"
           "      --best-out FILE    after --adapt, write the best member of the best\n"
           "                         list as a segment file\n"
           "      --batch B          with --adapt, breed B candidates from the best list\n"
           "                         as it stands, score them together, insert them in\n"
           "                         breeding order (default: the settings' ADAPT_BATCH, 1)\n"
           "  -j, --jobs N           with --adapt, threads that score candidates (default:\n"
           "                         the settings' ADAPT_JOBS, else one per core); the\n"
           "                         files of a run do not depend on N\n"
           "                         (with --adapt, --plot draws the plot data of this\n"
           "                         run: best, last and worst score over its iterations)\n"
           "      --mpi              with --adapt under mpirun, the processes other than\n"
           "                         the first score the candidates of each batch (in\n"
           "                         place of --jobs); the first breeds them and writes\n"
           "                         every file, which are those of --jobs 1\n"
           "  -p, --preset N         run preset N (counting from 0) of every segment\n"
           "  -s, --set SEG.VAR=VALUE\n"
           "                         set a variable before the first step; SEG is a\n"
           "                         segment name or index; repeatable. An input fed\n"
           "                         from the clock or another segment's output takes\n"
           "                         that value at the first step (a warning says so)\n"
           "  -o, --csv FILE         write the trace to FILE (default: standard output, -)\n"
           "      --plot FILE.png    draw the trace as strip charts into a PNG file\n"
           "      --check            only load the files\n"
           "      --export-fcl SEG FILE.fcl\n"
           "                         write the rules of segment SEG as an FCL function block\n"
           "      --import-fcl FILE.fcl OUT.seg\n"
           "                         write a segment file from an FCL function block (no\n"
           "                         FILE... needed)\n"
           "      --block NAME       the function block --import-fcl reads from a file of\n"
           "                         several\n"
           "      --export-fis SEG FILE.fis\n"
           "                         write the rules of segment SEG as a fuzzy inference\n"
           "                         system (MATLAB .fis)\n"
           "      --import-fis FILE.fis OUT.seg\n"
           "                         write a segment file from a fuzzy inference system (no\n"
           "                         FILE... needed)\n"
           "      --export-c SEG DIR\n"
           "                         write SEG.h and SEG.c into DIR: the segment as\n"
           "                         standalone C that computes the same 16-bit codes\n"
           "      --surface SEG.OUT:SEG.IN1,SEG.IN2 FILE.png\n"
           "                         draw what the rules make of OUT over the ranges of IN1\n"
           "                         (across) and IN2 (up), other inputs at their values\n"
           "                         after presets and -s\n"
           "      --grid N           samples per axis of --surface (default 101)\n"
           "  -h, --help             show this help\n"
           "      --version          show the version\n"
           "\n"
           "Before the first step every segment runs its INITIALIZATION section, then the\n"
           "preset, then the --set values in the order given. The trace has a header\n"
           "step,time,SEG.VAR,... (an INOUT variable also gets SEG.VAR.out) and one row\n"
           "per step with the values after the step; time is the simulated time elapsed\n"
           "since the start, in seconds (segments read the time of day from their CLOCK,\n"
           "TIME and DATE inputs, which are traced like any other variable).\n"
           "\n"
           "Examples:\n"
           "  " + name + " --export-fcl HEATCTL heatctl.fcl examples/heating/heating.sys\n"
           "  " + name + " --import-fcl heatctl.fcl heatctl.seg\n"
           "  " + name + " --export-fis HEATCTL heatctl.fis examples/heating/heating.sys\n"
           "  " + name + " --import-fis heatctl.fis heatctl.seg\n"
           "  " + name + " --export-c HEATCTL out examples/heating/heating.sys\n"
           "  " + name + " --surface HEATCTL.CHANGE:HEATCTL.ERROR,HEATCTL.TREND surface.png \\\n"
           "      examples/heating/heating.sys\n"
           "  " + name + " -c examples/heating/adapt.cfg --adapt 200 --seed 1 --best-out tuned.sys \\\n"
           "      examples/heating/detuned.sys\n"
           "\n"
           "Exit status: 0 success, 1 a file failed to load, 2 bad options.\n";
}

}  // namespace tavrel
