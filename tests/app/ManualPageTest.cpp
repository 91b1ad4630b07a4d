/*
 * Checks the manual page tvr.1 against the command line. Every slash option the page mentions must
 * be known to matchOption. Every slash option that printUsage prints must appear in the page. The
 * page's GNU long options must equal those of the usage text, which must be exactly --help and
 * --version. Text comes from the page under TAVREL_MANUALS and from usage output captured through
 * CapturedFile. Two regex scanners then reduce it to sets of option words, so order and repeats do
 * not matter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "core/ProgramTexts.h"
#include "tests/support/CapturedFile.h"

namespace tavrel {
namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string rather
// than an error, and the first test turns that into its not-found assertion.
std::string fileText(const std::string& name) {
    std::ifstream in(name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every option word in the text, with its '=' when it takes a value.
std::set<std::string> optionWords(const std::string& text) {
    std::set<std::string> words;
    // Matches a slash followed by three or four capitals and captures the word with an optional
    // '='. For example, "/ABCD=5" yields "ABCD=" and "/AB" yields nothing.
    const std::regex option(R"(/([A-Z]{3,4}=?))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
        words.insert((*it)[1].str());
    }
    return words;
}

// Every GNU long option in the text; in a man page a '-' is written "\-".
std::set<std::string> longOptions(std::string text) {
    // Each "\-" must become "-" first, so that "\-\-help" in the page matches the same pattern as
    // "--help" in the usage text.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> words;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) words.insert(it->str());
    return words;
}

TEST(ManualPageTest, DocumentsOnlyOptionsTheCommandLineKnows) {
    const std::set<std::string> documented = optionWords(fileText(std::string(TAVREL_MANUALS) + "/tvr.1"));
    // An empty set means the page is missing or has no option words. Stopping here keeps the loop
    // from passing with nothing checked.
    ASSERT_FALSE(documented.empty()) << "tvr.1 not found";
    for (const std::string& word : documented) {
        SCOPED_TRACE(word);
        // A word ending in '=' gets the sample value "x" appended, so the option is matched in its
        // full form with a value. Any word mapped to CommandOption::None is documented but
        // unknown.
        EXPECT_NE(matchOption(word.back() == '=' ? word + "x" : word), CommandOption::None);
    }
}

TEST(ManualPageTest, DocumentsEveryOptionOfTheUsageText) {
    testing::CapturedFile usage;
    printUsage(usage.file());
    const std::set<std::string> documented = optionWords(fileText(std::string(TAVREL_MANUALS) + "/tvr.1"));
    for (const std::string& word : optionWords(usage.text())) {
        EXPECT_TRUE(documented.count(word)) << "/" << word << " is not in tvr.1";
    }
}

TEST(ManualPageTest, DocumentsTheGnuOptionsOfTheUsageText) {
    testing::CapturedFile usage;
    printUsage(usage.file());
    const std::set<std::string> documented = longOptions(fileText(std::string(TAVREL_MANUALS) + "/tvr.1"));
    const std::set<std::string> listed = longOptions(usage.text());
    // Pins the usage text to exactly these two long options before comparing it with the page, so
    // a new long option in either place fails the test.
    EXPECT_EQ(listed, (std::set<std::string>{"--help", "--version"}));
    EXPECT_EQ(documented, listed);
}

}  // namespace
}  // namespace tavrel
