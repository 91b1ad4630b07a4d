/*
 * Checks the banner and farewell texts, catching output through CapturedFile. A farewell line is
 * drawn at random, so each test runs a second RandomGenerator with the same seed to predict which
 * line the code picks.
 */
#include "core/ProgramTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/RandomGenerator.h"
#include "tests/support/CapturedFile.h"

namespace tavrel {
namespace {

using testing::CapturedFile;

TEST(ProgramTextsTest, BannerIsAnEmptyLineThenTitleAndTagLine) {
    CapturedFile out;
    printBanner(out.file());
    EXPECT_EQ(out.text(), "\n Tavrel 1.0\n Fuzzy controller workbench with genetic adaptation\n");
}

TEST(ProgramTextsTest, FarewellTableKeepsItsLinesInPlace) {
    EXPECT_EQ(FAREWELL_LINES[0], "Thank you for using Tavrel.");
    EXPECT_EQ(FAREWELL_LINES[4], "Have a nice fuzzy day!");
    EXPECT_EQ(FAREWELL_LINES[8], "Have TVR crashed recently?");
    EXPECT_EQ(FAREWELL_LINES[23], "There is an undocumented command argument /KEY=key_file.");
    EXPECT_EQ(FAREWELL_LINES[26], "Soft Computing Only!");
    EXPECT_EQ(FAREWELL_LINES[30], "Genetic algorithm mimics the evolution of the nature.");
    // Every entry must be non-empty and contain no '%'; the stream prints the failing line.
    for (std::string_view line : FAREWELL_LINES) {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find('%'), std::string_view::npos) << line;
    }
}

TEST(ProgramTextsTest, FarewellIsTheDrawnNumberModuloTheTableSize) {
    RandomGenerator random(2024);
    RandomGenerator replay(2024);
    for (int i = 0; i < 200; ++i) {
        const std::string_view line = farewellLine(random);
        EXPECT_EQ(line, FAREWELL_LINES[replay.next() % 31]);
    }
}

TEST(ProgramTextsTest, FarewellIsPrintedAsPlainTextWithANewline) {
    RandomGenerator random(5);
    RandomGenerator replay(5);
    CapturedFile out;
    printFarewell(out.file(), random);
    // printFarewell used the first draw of random, and farewellLine(replay) uses the same first
    // draw, so both pick the same line.
    EXPECT_EQ(out.text(), std::string(farewellLine(replay)) + "\n");
}

}  // namespace
}  // namespace tavrel
