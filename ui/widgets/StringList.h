#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The lines of a list window or menu, with the length of the longest line
// added or set since the last clear.
class StringList {
public:
    void clear();
    void add(std::string_view text);
    // Ignored when the index is outside the list.
    void replace(int index, std::string_view text);
    // count < 0: up to the first empty text (or the end of the texts).
    void set(std::span<const std::string_view> texts, int count = -1);
    void set(std::span<const std::string> texts, int count = -1);

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int maxLength() const { return maxLength_; }
    const std::string& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<std::string>& items() const { return items_; }

private:
    void noteLength(std::size_t length);

    std::vector<std::string> items_;
    int maxLength_ = 0;
};

}  // namespace tavrel
