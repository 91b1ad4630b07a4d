/*
 * Checks that the tvrsim manual page and the help text from batchUsage name exactly the same set
 * of long options. The page is read from the manuals directory, its escaped hyphens are turned
 * back into plain ones, and every "--word" found in either text is collected into a set before the
 * two sets are compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "batch/BatchOptions.h"

namespace tavrel {
namespace {

std::string manualPage() {
    std::ifstream in(std::string(TAVREL_MANUALS) + "/tvrsim.1");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every long option in the text; in a man page a '-' is written "\-".
std::set<std::string> longOptions(std::string text) {
    // Without this, an option written "\-\-grid" in the page would never match the pattern.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
        options.insert(it->str());
    }
    return options;
}

TEST(ManualPageTest, DocumentsExactlyTheOptionsOfTheHelpText) {
    const std::string page = manualPage();
    // A missing page reads as empty, which would otherwise compare as "no options".
    ASSERT_FALSE(page.empty()) << "tvrsim.1 not found";
    EXPECT_EQ(longOptions(page), longOptions(batchUsage("tvrsim")));
}

}  // namespace
}  // namespace tavrel
