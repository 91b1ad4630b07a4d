#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tavrel {

// A stack for walks over trees of any depth: the first N entries live inside
// the object, deeper ones on the heap, so a walk over a tree of ordinary depth
// allocates nothing.
template <class T, std::size_t N>
class InlineStack {
public:
    bool empty() const { return size_ == 0; }
    void push(const T& item) {
        if (size_ < N) {
            inline_[size_] = item;
        } else {
            spilled_.push_back(item);
        }
        ++size_;
    }
    // The reference holds until the next push or pop.
    T& top() { return size_ <= N ? inline_[size_ - 1] : spilled_.back(); }
    void pop() {
        if (size_ > N) spilled_.pop_back();
        --size_;
    }

private:
    std::array<T, N> inline_;  // only entries below size_ are ever read
    std::vector<T> spilled_;
    std::size_t size_ = 0;
};

}  // namespace tavrel
