#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tavrel {

struct GeneContext;
class WeightVector;

// A short string of bytes with a score, changed by generic genetic operators
// that never look inside the bytes. Subclasses supply validation, evaluation,
// mates and methods of their own through the virtual operations.
class GeneString {
public:
    enum Method : uint8_t { MUTATE = 0, CROSSOVER = 1, USER_METHOD = 2, CLONE = 3 };
    enum Mutation : int16_t { TWO_POINT_SWAP, ONE_POINT_MUTATE, SHIFT_VALUE, TWO_POINT_REORDER };
    enum Crossover : int16_t { TWO_POINT_CROSSOVER, UNIFORM_CROSSOVER, ORDER_CROSSOVER };
    // breed gives up and returns a copy at this call for one child.
    static constexpr int16_t MAX_BREED_CALLS = 10;

    // The bytes are copied; the generic weight vectors of the context are used.
    GeneString(GeneContext& context, std::span<const uint8_t> bytes);
    GeneString& operator=(const GeneString&) = delete;
    virtual ~GeneString() = default;

    virtual bool validate() { return true; }
    // Stores and returns the score.
    virtual float evaluate() { return 0.0f; }
    virtual std::unique_ptr<GeneString> clone() const;
    // Not owned by the caller; null when there is none.
    virtual GeneString* chooseMate() { return nullptr; }
    virtual std::unique_ptr<GeneString> userMethod(int16_t& breedCounter);
    virtual std::string methodName() const;
    // A child that was not accepted; it is destroyed unless kept for reuse.
    virtual void discard(std::unique_ptr<GeneString> /*child*/) {}

    // A valid, evaluated child that differs from this parent, made by a
    // method drawn by weight; after nine failed attempts a plain copy named
    // CLONE. breedCounter starts at 0 for each child.
    std::unique_ptr<GeneString> breed(int16_t& breedCounter);
    // Changes this fresh copy in place by a drawn mutation variant.
    void mutate();
    // A copy of this parent with bytes of the mate; null when either string
    // is empty.
    std::unique_ptr<GeneString> crossover(GeneString& mate);

    int16_t length() const { return static_cast<int16_t>(data_.size()); }
    std::span<uint8_t> bytes() { return data_; }
    std::span<const uint8_t> bytes() const { return data_; }
    bool sameBytes(const GeneString& other) const { return data_ == other.data_; }
    float score() const { return score_; }
    void setScore(float score) { score_ = score; }
    bool evaluated() const { return evaluated_; }
    void setEvaluated(bool evaluated) { evaluated_ = evaluated; }
    int16_t generation() const { return generation_; }
    void setGeneration(int16_t generation) { generation_ = generation; }
    int16_t pos1() const { return pos1_; }
    int16_t pos2() const { return pos2_; }
    uint8_t method() const { return method_; }
    void setMethod(uint8_t method) { method_ = method; }
    int16_t sub() const { return sub_; }
    void setSub(int16_t sub) { sub_ = sub; }
    void setMethodWeights(const WeightVector* weights) { methodWeights_ = weights; }

    // The name of a mutation or crossover variant.
    static const char* mutationName(int16_t sub);
    static const char* crossoverName(int16_t sub);

protected:
    // A copy: bytes, score, method, sub and weights; generation + 1,
    // positions -1, not evaluated.
    GeneString(const GeneString& source);
    // What the copy constructor makes of source, in this gene string.
    void becomeCopyOf(const GeneString& source);

    void replaceBytes(std::span<const uint8_t> bytes) { data_.assign(bytes.begin(), bytes.end()); }
    std::vector<uint8_t>& data() { return data_; }
    void setPositions(int16_t pos1, int16_t pos2) {
        pos1_ = pos1;
        pos2_ = pos2;
    }
    GeneContext& context() const { return *context_; }

private:
    // One attempt of breed; null when it failed.
    std::unique_ptr<GeneString> attempt(int16_t& breedCounter);
    // The child when it is valid and different from this parent, then
    // evaluated; otherwise null, the child discarded.
    std::unique_ptr<GeneString> accepted(std::unique_ptr<GeneString> child);

    GeneContext* context_ = nullptr;
    std::vector<uint8_t> data_;
    float score_ = 0.0f;
    bool evaluated_ = false;
    int16_t generation_ = 0;
    int16_t pos1_ = -1;
    int16_t pos2_ = -1;
    uint8_t method_ = CLONE;
    int16_t sub_ = 0;
    const WeightVector* methodWeights_ = nullptr;
    const WeightVector* mutationWeights_ = nullptr;
    const WeightVector* crossoverWeights_ = nullptr;
};

}  // namespace tavrel
