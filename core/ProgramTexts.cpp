/*
 * Holds the program's fixed texts and writes them out: the start banner, the usage summary, a
 * farewell line drawn from a table by the random generator, and a window title built from the
 * names of the loaded files. Each printing function writes only to the stream it is given.
 */
#include "core/ProgramTexts.h"

#include <cstdint>

#include "core/RandomGenerator.h"

namespace tavrel {

// The size 31 must match the number of lines; with fewer lines the unfilled slots would be empty
// views that farewellLine could pick, and with more the code does not compile.
const std::array<std::string_view, 31> FAREWELL_LINES{
    "Thank you for using Tavrel.",
    "Hope you had a joyride with TVR.",
    "May your rules always fire in time.",
    "Every crisp answer started out fuzzy.",
    "Have a nice fuzzy day!",
    "Somewhere between 0 and 1 lies the truth.",
    "Your controller has been left in good hands.",
    "Survival of the fittest rule base!",
    "Have TVR crashed recently?",
    "Have you checked whether there's new version of TVR?",
    "Have you wondered why the world is so fuzzy?",
    "Am I genetically better than my computer?",
    "Oops! here goes my poor genetically challenged 286 laptop!",
    "Ha! you have to suffer another nonsense line like this one!",
    "64 is a nice number, because it only needs 6 bits.",
    "Well, I guess you had enough of TVR!",
    "Hope I'll see you again.",
    "See you tomorrow???",
    "Bye!",
    "Bought a new 486, but it was already out of dated!",
    "Use /key=file_name to automate simulation test.",
    "Use /dir=directory to specify default directory.",
    "Use /cfg=file_name to specify configuration file.",
    "There is an undocumented command argument /KEY=key_file.",
    "Hope it's going to rain tomorrow.",
    "Mutation is just evolution in a hurry.",
    "Soft Computing Only!",
    "Fuzzy Thinking Only!",
    "The real world is not black and white.",
    "Fuzzy logic mimics human's imprecise reasoning.",
    "Genetic algorithm mimics the evolution of the nature.",
};

void printBanner(std::FILE* output) {
    // A blank line, then title and version on one line and the tagline on the next, each indented
    // by one space.
    std::fprintf(output, "\n %s %s\n %s\n", PRODUCT_TITLE, PRODUCT_VERSION, PRODUCT_TAGLINE);
}

void printUsage(std::FILE* output) {
    std::fputs("Command syntax: TVR [options] [segment file names]\n", output);
    std::fputs("Available options:\n", output);
    std::fputs("  /H or /?        print this help info (also --help or -h)\n", output);
    std::fputs("  /DIR=dir_path   specify default directory\n", output);
    std::fputs("  /CFG=file_name  specify configure file name\n", output);
    std::fputs("  /SEED=number    repeat the random choices of an earlier run\n", output);
    std::fputs("  /KEY=file_name  replay a key file as if typed\n", output);
    std::fputs("  --version       print the version and end\n", output);
    std::fputs("The window needs a display; TAVREL_BACKEND=headless runs without one\n", output);
    std::fputs("(keys only from /KEY=; the program ends cleanly when its key file ends).\n", output);
}

std::string_view farewellLine(RandomGenerator& random) {
    const auto count = static_cast<int16_t>(FAREWELL_LINES.size());
    // The remainder gives an index from 0 to 30; for example, a draw of 100 gives 100 % 31 = 7,
    // the eighth line. Each call takes one value from the generator, so the line also depends on
    // how many values were drawn before.
    const auto index = static_cast<int16_t>(random.next() % count);
    return FAREWELL_LINES[static_cast<std::size_t>(index)];
}

std::string windowTitle(std::span<const std::string> loadedFiles) {
    std::string title = PRODUCT_TITLE;
    const char* separator = " - ";
    for (const std::string& file : loadedFiles) {
        // Only the part after the last '/' is shown; a name with no slash is shown whole. For
        // example, {"/data/a.seg", "b.seg"} gives the title followed by " - a.seg, b.seg", and an
        // empty list gives the title alone.
        const std::size_t slash = file.rfind('/');
        title += separator;
        title += slash == std::string::npos ? file : file.substr(slash + 1);
        separator = ", ";
    }
    return title;
}

void printFarewell(std::FILE* output, RandomGenerator& random) {
    const std::string_view line = farewellLine(random);
    // The precision bounds the output to the view's length, since a string_view need not end in a
    // null byte.
    std::fprintf(output, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace tavrel
