/*
 * Breeds a child gene string from a parent by mutation, by crossover with a mate or by a user
 * method, each chosen by weight from the context's random sequence. breed retries attempt until a
 * child is accepted or the counter reaches MAX_BREED_CALLS, and then falls back to a plain clone.
 * A child is accepted only when it validates and its bytes differ from the parent's, and it is
 * then evaluated. Copies take the source's context, bytes, score and weight vectors, one
 * generation on and not yet evaluated.
 */
#include "adapt/GeneString.h"

#include <algorithm>

#include "adapt/GeneContext.h"
#include "adapt/GeneOperators.h"

namespace tavrel {

namespace {

constexpr const char* MUTATION_NAMES[] = {"TWO_POINT_SWAP", "ONE_POINT_MUTATE", "SHIFT_VALUE",
                                          "TWO_POINT_REORDER"};
constexpr const char* CROSSOVER_NAMES[] = {"TWO_POINT_CROSSOVER", "UNIFORM_CROSSOVER",
                                           "ORDER_CROSSOVER"};

}  // namespace

GeneString::GeneString(GeneContext& context, std::span<const uint8_t> bytes)
    : context_(&context),
      data_(bytes.begin(), bytes.end()),
      methodWeights_(&context.methodWeights),
      mutationWeights_(&context.mutationWeights),
      crossoverWeights_(&context.crossoverWeights) {}

GeneString::GeneString(const GeneString& source) { becomeCopyOf(source); }

// Positions go back to -1, while method and variant carry over until the child's own operator sets
// them.
void GeneString::becomeCopyOf(const GeneString& source) {
    context_ = source.context_;
    data_ = source.data_;
    score_ = source.score_;
    evaluated_ = false;
    generation_ = static_cast<int16_t>(source.generation_ + 1);
    pos1_ = -1;
    pos2_ = -1;
    method_ = source.method_;
    sub_ = source.sub_;
    methodWeights_ = source.methodWeights_;
    mutationWeights_ = source.mutationWeights_;
    crossoverWeights_ = source.crossoverWeights_;
}

std::unique_ptr<GeneString> GeneString::clone() const {
    return std::unique_ptr<GeneString>(new GeneString(*this));
}

// The base class has no user method and returns null, so breed tries again.
std::unique_ptr<GeneString> GeneString::userMethod(int16_t&) { return nullptr; }

const char* GeneString::mutationName(int16_t sub) {
    return sub >= 0 && sub < 4 ? MUTATION_NAMES[sub] : "";
}

const char* GeneString::crossoverName(int16_t sub) {
    return sub >= 0 && sub < 3 ? CROSSOVER_NAMES[sub] : "";
}

std::string GeneString::methodName() const {
    switch (method_) {
        case CLONE:
            return "CLONE";
        case MUTATE:
            return mutationName(sub_);
        case CROSSOVER:
            return crossoverName(sub_);
        default:
            return "";
    }
}

std::unique_ptr<GeneString> GeneString::breed(int16_t& breedCounter) {
    for (;;) {
        // The counter belongs to the caller and counts attempts across the whole breeding;
        // reaching the limit ends the loop with a clone, so breed always returns a child.
        if (++breedCounter >= MAX_BREED_CALLS) {
            context_->trace("Exceeded max iteration");
            method_ = CLONE;
            return clone();
        }
        if (auto child = attempt(breedCounter)) return child;
    }
}

std::unique_ptr<GeneString> GeneString::attempt(int16_t& breedCounter) {
    const std::optional<int> chosen = methodWeights_->choose(context_->random);
    // With no method weighted, every attempt fails, so the loop runs until the limit forces a
    // clone.
    if (!chosen) {
        context_->trace("No method has a weight");
        return nullptr;
    }
    method_ = static_cast<uint8_t>(*chosen);
    context_->trace(method_ == MUTATE ? "MUTATE" : "User_method");

    if (method_ == CROSSOVER) {
        GeneString* mate = chooseMate();
        if (mate == nullptr) return nullptr;
        std::unique_ptr<GeneString> child = crossover(*mate);
        if (child == nullptr) return nullptr;
        return accepted(std::move(child));
    }
    if (method_ == MUTATE) {
        std::unique_ptr<GeneString> child = clone();
        child->mutate();
        context_->trace("Validating");
        return accepted(std::move(child));
    }
    return userMethod(breedCounter);
}

std::unique_ptr<GeneString> GeneString::accepted(std::unique_ptr<GeneString> child) {
    // A child that fails validation or equals its parent goes to discard and counts as a failed
    // attempt.
    if (!child->validate() || child->data_ == data_) {
        discard(std::move(child));
        return nullptr;
    }
    child->evaluate();
    return child;
}

void GeneString::mutate() {
    if (data_.empty()) return;
    const int16_t n = length();
    // pos1 is drawn before the variant is chosen; changing this order changes every later draw
    // from the shared sequence.
    int16_t pos1 = context_->draw(n);
    int16_t pos2 = -1;
    // With no mutation weight set, TWO_POINT_SWAP is used.
    sub_ = static_cast<int16_t>(mutationWeights_->choose(context_->random).value_or(TWO_POINT_SWAP));
    switch (sub_) {
        case TWO_POINT_SWAP:
            pos2 = context_->draw(n);
            gene::twoPointSwap(data_, pos1, pos2);
            break;
        case ONE_POINT_MUTATE:
            data_[pos1] = static_cast<uint8_t>(context_->draw(256));
            break;
        case SHIFT_VALUE:
            gene::shiftValue(data_, pos1, context_->draw(2) == 1);
            break;
        case TWO_POINT_REORDER:
            pos2 = context_->draw(n);
            gene::twoPointReorder(data_, pos1, pos2);
            break;
        default:
            break;
    }
    // pos2 stays -1 for the variants that use one position.
    setPositions(pos1, pos2);
}

std::unique_ptr<GeneString> GeneString::crossover(GeneString& mate) {
    // Positions are drawn below the shorter length, so they are valid in both strings; an empty
    // string ends the crossover with null.
    const int16_t n = std::min(length(), mate.length());
    if (n <= 0) return nullptr;
    sub_ = static_cast<int16_t>(crossoverWeights_->choose(context_->random).value_or(TWO_POINT_CROSSOVER));
    mate.method_ = method_;
    mate.sub_ = sub_;
    std::unique_ptr<GeneString> child = clone();
    std::vector<uint8_t>& bytes = child->data_;
    const std::vector<uint8_t>& from = mate.data_;

    int16_t p1 = context_->draw(n);
    int16_t p2 = -1;
    switch (sub_) {
        case TWO_POINT_CROSSOVER:
            p2 = context_->draw(n);
            gene::twoPointCrossover(bytes, from, p1, p2);
            break;
        case UNIFORM_CROSSOVER:
            for (int16_t i = 0; i < n; ++i) {
                // Each of the first n bytes comes from the mate with even chance.
                if (context_->draw(2) == 1) bytes[i] = from[i];
            }
            break;
        case ORDER_CROSSOVER: {
            const uint8_t b = from[p1];
            // b is the mate's byte at p1 and c its byte at a second random place; in the child
            // they swap places when c comes first.
            gene::orderCrossover(bytes, n, b, from[context_->draw(n)]);
            break;
        }
        default:
            break;
    }
    child->setPositions(p1, p2);
    return child;
}

}  // namespace tavrel
