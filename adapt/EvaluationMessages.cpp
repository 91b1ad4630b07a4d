/*
 * Turns the setup, job and result messages into byte vectors and parses them back. MessageWriter
 * appends a kind byte and then each field little-endian, with each list after its 32-bit count.
 * MessageReader consumes fields in the same order and latches the first problem, after which every
 * read yields zero or empty. Each decoder fills a local message and moves it out only when finish
 * reports that every field was read and no bytes are left, so the caller's message is untouched on
 * failure. The encoder and decoder of a kind must list the same fields in the same order.
 */
#include "adapt/EvaluationMessages.h"

#include "core/BitCopy.h"

namespace tavrel {

namespace {

// The first byte of every message; a reader expecting another kind refuses the message at once.
constexpr uint8_t SETUP_KIND = 'S';
constexpr uint8_t JOB_KIND = 'J';
constexpr uint8_t RESULT_KIND = 'R';

class MessageWriter {
public:
    explicit MessageWriter(uint8_t kind) { bytes_.push_back(kind); }

    void put8(uint8_t value) { bytes_.push_back(value); }
    // Low byte first: 0x1234 is written as 0x34, 0x12.
    void put16(uint16_t value) {
        put8(static_cast<uint8_t>(value));
        put8(static_cast<uint8_t>(value >> 8));
    }
    // Low half first, so 0x11223344 is written as 44 33 22 11.
    void put32(uint32_t value) {
        put16(static_cast<uint16_t>(value));
        put16(static_cast<uint16_t>(value >> 16));
    }
    void putFlag(bool value) { put8(value ? 1 : 0); }
    void putInt16(int16_t value) { put16(static_cast<uint16_t>(value)); }
    // The float's bit pattern is sent unchanged, so the decoded value is bit for bit the same, NaN
    // and infinities included.
    void putFloat(float value) { put32(bitCopy<uint32_t>(value)); }
    void putCount(std::size_t count) { put32(static_cast<uint32_t>(count)); }
    void putBytes(std::span<const uint8_t> values) {
        putCount(values.size());
        bytes_.insert(bytes_.end(), values.begin(), values.end());
    }
    void putText(const std::string& text) {
        putCount(text.size());
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    void putWords(const std::vector<uint16_t>& values) {
        putCount(values.size());
        for (const uint16_t v : values) put16(v);
    }
    void putFloats(const std::vector<float>& values) {
        putCount(values.size());
        for (const float v : values) putFloat(v);
    }
    MessageBytes take() { return std::move(bytes_); }

private:
    MessageBytes bytes_;
};

// Reads fields in order; the first that does not fit stops the reading and
// is the reason.
class MessageReader {
public:
    // A missing or wrong kind byte fails the reader before any field is read; otherwise reading
    // starts just after the kind byte.
    MessageReader(std::span<const uint8_t> bytes, uint8_t kind, const char* name) : bytes_(bytes), name_(name) {
        if (bytes_.empty() || bytes_[0] != kind) {
            fail("is not a message of this kind");
        } else {
            position_ = 1;
        }
    }

    uint8_t take8() {
        if (!room(1)) return 0;
        return bytes_[position_++];
    }
    uint16_t take16() {
        const uint16_t low = take8();
        // The low byte is taken into a local first because the order in which the operands of |
        // are evaluated is unspecified.
        return static_cast<uint16_t>(low | (take8() << 8));
    }
    uint32_t take32() {
        const uint32_t low = take16();
        return low | (static_cast<uint32_t>(take16()) << 16);
    }
    int16_t takeInt16() { return static_cast<int16_t>(take16()); }
    float takeFloat() { return bitCopy<float>(take32()); }
    bool takeFlag() {
        const uint8_t value = take8();
        // A byte above 1 fails the reading; the value returned is then false.
        if (value > 1) fail("holds a flag that is neither 0 nor 1");
        return value == 1;
    }
    std::vector<uint8_t> takeBytes() {
        // takeCount has already checked that count bytes remain, and on failure it returns 0 with
        // position_ at the end, so the range below never leaves the span.
        const std::size_t count = takeCount(1);
        std::vector<uint8_t> values(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
        position_ += count;
        return values;
    }
    std::string takeText() {
        const std::vector<uint8_t> values = takeBytes();
        return {values.begin(), values.end()};
    }
    std::vector<uint16_t> takeWords() {
        // The vector is sized only after takeCount found two bytes per element, so a length larger
        // than the message cannot cause a large allocation.
        std::vector<uint16_t> values(takeCount(2));
        for (uint16_t& v : values) v = take16();
        return values;
    }
    std::vector<float> takeFloats() {
        std::vector<float> values(takeCount(4));
        for (float& v : values) v = takeFloat();
        return values;
    }

    bool ok() const { return ok_; }
    // A length whose elements, of at least elementSize bytes each, all lie
    // within the message; 0 when they do not.
    std::size_t takeCount(std::size_t elementSize) {
        const uint32_t count = take32();
        // Checks only the minimum the elements need. For example, 3 floats need 12 bytes left, and
        // a count of 1000000 with 10 bytes left fails here and yields 0.
        if (!room(static_cast<std::size_t>(count) * elementSize)) return 0;
        return count;
    }

    // Whether every field fitted and nothing is left over.
    bool finish(std::string& reason) {
        // Trailing bytes count as an error only when all fields fitted, so the first problem stays
        // the one reported.
        if (ok_ && position_ != bytes_.size()) fail("has bytes after its last field");
        // The reason reads, for example, "the job message is cut short".
        if (!ok_) reason = std::string("the ") + name_ + " message " + problem_;
        return ok_;
    }

private:
    bool room(std::size_t size) {
        // Compares the remaining bytes with size instead of adding to position_, so the check
        // cannot overflow.
        if (ok_ && bytes_.size() - position_ < size) fail("is cut short");
        return ok_;
    }
    void fail(const char* problem) {
        // Only the first problem is kept; moving position_ to the end keeps any later range built
        // from it empty.
        if (!ok_) return;
        ok_ = false;
        problem_ = problem;
        position_ = bytes_.size();
    }

    std::span<const uint8_t> bytes_;
    const char* name_;
    std::size_t position_ = 0;
    bool ok_ = true;
    const char* problem_ = "";
};

}  // namespace

MessageBytes encodeSetup(const SetupMessage& message) {
    MessageWriter out(SETUP_KIND);
    const EvaluationSetup& setup = message.setup;
    out.putCount(setup.files.size());
    for (const std::string& file : setup.files) out.putText(file);
    out.putInt16(setup.adaptIndex);
    out.putInt16(setup.evaluationIndex);
    out.putInt16(setup.evaluationResultIndex);
    out.putFlag(setup.simulationOnly);
    out.putFlag(setup.feedback);
    out.putFloat(setup.testTime);
    out.putInt16(setup.evalSamples);
    out.putFloat(message.minScore);
    return out.take();
}

bool decodeSetup(std::span<const uint8_t> bytes, SetupMessage& message, std::string& reason) {
    MessageReader in(bytes, SETUP_KIND, "setup");
    SetupMessage decoded;
    EvaluationSetup& setup = decoded.setup;
    // Each file takes at least the four bytes of its length.
    const std::size_t files = in.takeCount(4);
    // The loop ends once the reader has failed, instead of pushing empty texts for the rest of the
    // count.
    for (std::size_t f = 0; f < files && in.ok(); ++f) setup.files.push_back(in.takeText());
    setup.adaptIndex = in.takeInt16();
    setup.evaluationIndex = in.takeInt16();
    setup.evaluationResultIndex = in.takeInt16();
    setup.simulationOnly = in.takeFlag();
    setup.feedback = in.takeFlag();
    setup.testTime = in.takeFloat();
    setup.evalSamples = in.takeInt16();
    decoded.minScore = in.takeFloat();
    if (!in.finish(reason)) return false;
    message = std::move(decoded);
    return true;
}

MessageBytes encodeJob(const JobMessage& message) {
    MessageWriter out(JOB_KIND);
    const BestItem& genes = message.genes;
    out.put32(message.index);
    out.putFlag(message.stopOnFailure);
    out.putInt16(genes.generation);
    // Every list goes with its length, so decoding needs no sizes from the adapt segment; the
    // worker checks shapes against its own segment afterwards.
    out.putWords(genes.sets);
    out.putBytes(genes.ruleTable);
    out.putFloats(genes.gains);
    out.putFloat(genes.cycleTime);
    out.putBytes(genes.enabledFlags);
    out.putFloat(genes.score);
    return out.take();
}

bool decodeJob(std::span<const uint8_t> bytes, JobMessage& message, std::string& reason) {
    MessageReader in(bytes, JOB_KIND, "job");
    JobMessage decoded;
    BestItem& genes = decoded.genes;
    decoded.index = in.take32();
    decoded.stopOnFailure = in.takeFlag();
    genes.generation = in.takeInt16();
    genes.sets = in.takeWords();
    genes.ruleTable = in.takeBytes();
    genes.gains = in.takeFloats();
    genes.cycleTime = in.takeFloat();
    genes.enabledFlags = in.takeBytes();
    genes.score = in.takeFloat();
    if (!in.finish(reason)) return false;
    message = std::move(decoded);
    return true;
}

MessageBytes encodeResult(const ResultMessage& message) {
    MessageWriter out(RESULT_KIND);
    out.put32(message.index);
    out.putFloats(message.results);
    out.putText(message.failure);
    return out.take();
}

bool decodeResult(std::span<const uint8_t> bytes, ResultMessage& message, std::string& reason) {
    MessageReader in(bytes, RESULT_KIND, "result");
    ResultMessage decoded;
    decoded.index = in.take32();
    decoded.results = in.takeFloats();
    decoded.failure = in.takeText();
    if (!in.finish(reason)) return false;
    message = std::move(decoded);
    return true;
}

}  // namespace tavrel
