/*
 * Checks the binary job, result and setup messages sent to evaluation workers. Each kind must
 * decode to exactly what was encoded, with floats compared bit for bit. The result message must be
 * laid out little-endian, one field after another. Any prefix of a message, a wrong kind byte, a
 * bad flag, extra bytes or a count larger than the bytes left must be refused, with a fixed reason
 * text and no change to the output.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "adapt/EvaluationMessages.h"

namespace tavrel {
namespace {

// Edge values chosen on purpose: a negative generation, set values at 0, 32768 and 65535, rule
// bytes 0 and 255, a negative zero and the smallest denormal gain. Errors of sign, width or byte
// order then show up in the round trip.
BestItem sampleGenes() {
    BestItem genes;
    genes.generation = -3;
    genes.sets = {0, 1, 65535, 32768, 12345, 7};
    genes.ruleTable = {0, 255, 3, 1, 2, 4};
    genes.gains = {1.5f, -0.0f, std::numeric_limits<float>::denorm_min()};
    genes.cycleTime = 0.06f;
    genes.enabledFlags = {1, 0};
    genes.score = 0.5278f;
    return genes;
}

// The raw bits are compared because == treats -0.0f as equal to 0.0f and NaN as unequal to itself.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void expectSameGenes(const BestItem& a, const BestItem& b) {
    EXPECT_EQ(a.generation, b.generation);
    EXPECT_EQ(a.sets, b.sets);
    EXPECT_EQ(a.ruleTable, b.ruleTable);
    ASSERT_EQ(a.gains.size(), b.gains.size());
    for (std::size_t k = 0; k < a.gains.size(); ++k) EXPECT_TRUE(sameBits(a.gains[k], b.gains[k])) << k;
    EXPECT_TRUE(sameBits(a.cycleTime, b.cycleTime));
    EXPECT_EQ(a.enabledFlags, b.enabledFlags);
    EXPECT_TRUE(sameBits(a.score, b.score));
}

TEST(EvaluationMessagesTest, AJobComesBackAsItWasSentToTheBit) {
    // A default BestItem has empty vectors, which checks that zero counts round trip.
    const BestItem empty;
    const struct {
        const char* name;
        JobMessage job;
    } cases[] = {
        {"sample", {7, sampleGenes(), true}},
        {"nothing in it", {0, empty, false}},
        {"last index", {std::numeric_limits<uint32_t>::max(), sampleGenes(), false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobMessage decoded;
        std::string reason;
        ASSERT_TRUE(decodeJob(encodeJob(c.job), decoded, reason)) << reason;
        EXPECT_EQ(decoded.index, c.job.index);
        EXPECT_EQ(decoded.stopOnFailure, c.job.stopOnFailure);
        expectSameGenes(decoded.genes, c.job.genes);
    }
}

TEST(EvaluationMessagesTest, ResultsAndSetupComeBackAsTheyWereSent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN result and the failure text must both come back unchanged.
    const ResultMessage result{3, {0.25f, nan, -1.0f}, "its rules do not compile"};
    ResultMessage decodedResult;
    std::string reason;
    ASSERT_TRUE(decodeResult(encodeResult(result), decodedResult, reason)) << reason;
    EXPECT_EQ(decodedResult.index, 3u);
    ASSERT_EQ(decodedResult.results.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(sameBits(decodedResult.results[k], result.results[k])) << k;
    EXPECT_EQ(decodedResult.failure, result.failure);

    SetupMessage setup;
    // A path with a space, an empty name and UTF-8 bytes must come back byte for byte.
    setup.setup.files = {"/data/a b/heating.sys", "", "/data/r\xc3\xa4ume.cfg"};
    setup.setup.adaptIndex = 1;
    setup.setup.evaluationIndex = 2;
    // A negative index must keep its sign.
    setup.setup.evaluationResultIndex = -1;
    setup.setup.simulationOnly = true;
    setup.setup.feedback = false;
    setup.setup.testTime = 15.0f;
    setup.setup.evalSamples = 20;
    setup.minScore = 0.6f;
    SetupMessage decodedSetup;
    ASSERT_TRUE(decodeSetup(encodeSetup(setup), decodedSetup, reason)) << reason;
    EXPECT_EQ(decodedSetup.setup.files, setup.setup.files);
    EXPECT_EQ(decodedSetup.setup.adaptIndex, 1);
    EXPECT_EQ(decodedSetup.setup.evaluationIndex, 2);
    EXPECT_EQ(decodedSetup.setup.evaluationResultIndex, -1);
    EXPECT_TRUE(decodedSetup.setup.simulationOnly);
    EXPECT_FALSE(decodedSetup.setup.feedback);
    EXPECT_EQ(decodedSetup.setup.testTime, 15.0f);
    EXPECT_EQ(decodedSetup.setup.evalSamples, 20);
    EXPECT_EQ(decodedSetup.minScore, 0.6f);
}

// The layout written out by hand: kind, index, then the results after their
// count (1.0f is 0x3f800000), then the failure text after its length.
TEST(EvaluationMessagesTest, AResultIsLaidOutLittleEndianFieldByField) {
    // The failure text follows its four-byte length and has no terminating zero.
    const MessageBytes expected{'R', 0x02, 0x01, 0x00, 0x00,  // index 258
                                0x01, 0x00, 0x00, 0x00,       // one result
                                0x00, 0x00, 0x80, 0x3f,       // 1.0
                                0x02, 0x00, 0x00, 0x00, 'n', 'o'};
    EXPECT_EQ(encodeResult({258, {1.0f}, "no"}), expected);
}

TEST(EvaluationMessagesTest, AMessageCutShortAnywhereIsRefused) {
    const MessageBytes job = encodeJob({5, sampleGenes(), true});
    const MessageBytes result = encodeResult({5, {0.5f, 0.25f}, "why"});
    SetupMessage setupMessage;
    setupMessage.setup.files = {"a.sys", "b.cfg"};
    const MessageBytes setup = encodeSetup(setupMessage);
    // Every shorter length, from empty up to one byte short, must be refused.
    for (std::size_t length = 0; length < job.size(); ++length) {
        JobMessage decoded;
        // The index is preset to 99 so that a decoder writing part of the message before refusing
        // it would be caught.
        decoded.index = 99;
        std::string reason;
        EXPECT_FALSE(decodeJob(std::span(job).first(length), decoded, reason)) << length;
        EXPECT_EQ(decoded.index, 99u) << "a refused message changes nothing";
        EXPECT_FALSE(reason.empty());
    }
    for (std::size_t length = 0; length < result.size(); ++length) {
        ResultMessage decoded;
        std::string reason;
        EXPECT_FALSE(decodeResult(std::span(result).first(length), decoded, reason)) << length;
    }
    for (std::size_t length = 0; length < setup.size(); ++length) {
        SetupMessage decoded;
        std::string reason;
        EXPECT_FALSE(decodeSetup(std::span(setup).first(length), decoded, reason)) << length;
    }
    JobMessage decoded;
    std::string reason;
    // Dropping only the last byte is enough to produce the "cut short" reason.
    decodeJob(std::span(job).first(job.size() - 1), decoded, reason);
    EXPECT_EQ(reason, "the job message is cut short");
}

TEST(EvaluationMessagesTest, ACorruptMessageIsRefusedWithItsReason) {
    const MessageBytes job = encodeJob({5, sampleGenes(), true});
    // Each call copies the valid job and overwrites one byte.
    auto changed = [&](std::size_t at, uint8_t value) {
        MessageBytes bytes = job;
        bytes[at] = value;
        return bytes;
    };
    MessageBytes longer = job;
    longer.push_back(0);
    // The count of set values sits after kind (1), index (4), flag (1) and generation (2).
    constexpr std::size_t SETS_COUNT = 8;
    MessageBytes huge = job;
    // A count of 0xffffffff, far more than the message holds, must be refused as cut short.
    for (std::size_t k = 0; k < 4; ++k) huge[SETS_COUNT + k] = 0xff;
    const struct {
        const char* name;
        MessageBytes bytes;
        const char* reason;
    } cases[] = {
        {"another kind", encodeResult({5, {}, ""}), "the job message is not a message of this kind"},
        {"unknown kind", changed(0, 'X'), "the job message is not a message of this kind"},
        {"flag of 2", changed(5, 2), "the job message holds a flag that is neither 0 nor 1"},
        {"a byte too many", longer, "the job message has bytes after its last field"},
        {"a count beyond the message", huge, "the job message is cut short"},
        {"a count one too high", changed(SETS_COUNT, 7), "the job message is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobMessage decoded;
        std::string reason;
        EXPECT_FALSE(decodeJob(c.bytes, decoded, reason));
        EXPECT_EQ(reason, c.reason);
    }
    // A setup that claims more files than it has bytes for.
    MessageBytes setup = encodeSetup({});
    // The four bytes after the kind byte are set to 0xff, so the setup claims far more files than
    // the message holds.
    for (std::size_t k = 1; k < 5; ++k) setup[k] = 0xff;
    SetupMessage decoded;
    std::string reason;
    EXPECT_FALSE(decodeSetup(setup, decoded, reason));
    EXPECT_EQ(reason, "the setup message is cut short");
}

}  // namespace
}  // namespace tavrel
