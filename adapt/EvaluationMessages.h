#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "adapt/CandidateScorer.h"
#include "adapt/EvaluationWorker.h"

namespace tavrel {

// The messages between the process that breeds candidates and the
// processes that score them, in a compact binary form: fixed-width
// little-endian fields, each list after its length, a kind byte first.
// Decoding refuses (false with a reason) a message of another kind, one cut
// short, one longer than its fields, or a flag that is neither 0 nor 1; it
// never reads past the bytes nor allocates more than they can hold.
using MessageBytes = std::vector<uint8_t>;

// The system a worker loads and how it samples.
struct SetupMessage {
    EvaluationSetup setup;
    float minScore = 0.0f;
};

// A job numbered within its batch, and what the worker made of it.
struct JobMessage {
    uint32_t index = 0;
    BestItem genes;
    bool stopOnFailure = false;
};

struct ResultMessage {
    uint32_t index = 0;
    std::vector<float> results;
    std::string failure;
};

MessageBytes encodeSetup(const SetupMessage& message);
MessageBytes encodeJob(const JobMessage& message);
MessageBytes encodeResult(const ResultMessage& message);

bool decodeSetup(std::span<const uint8_t> bytes, SetupMessage& message, std::string& reason);
bool decodeJob(std::span<const uint8_t> bytes, JobMessage& message, std::string& reason);
bool decodeResult(std::span<const uint8_t> bytes, ResultMessage& message, std::string& reason);

}  // namespace tavrel
