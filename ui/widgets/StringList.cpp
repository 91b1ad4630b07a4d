/*
 * Keeps the list's lines as strings and tracks the longest length seen since the last clear. Every
 * way of adding text (add, replace and both set overloads) passes through noteLength, so maxLength
 * only grows until clear, even when a line is replaced by a shorter one.
 */
#include "ui/widgets/StringList.h"

#include <algorithm>

namespace tavrel {

namespace {

// A count of 0 or more is capped at the span's size. Otherwise the texts before the first empty
// one are used, e.g. {"a", "b", "", "c"} gives 2, and all of them when none is empty.
template <typename Text>
int usedCount(std::span<const Text> texts, int count) {
    const int size = static_cast<int>(texts.size());
    if (count >= 0) return std::min(count, size);
    const auto firstEmpty = std::find_if(texts.begin(), texts.end(), [](const Text& t) { return t.empty(); });
    return static_cast<int>(firstEmpty - texts.begin());
}

}  // namespace

void StringList::clear() {
    items_.clear();
    maxLength_ = 0;
}

void StringList::noteLength(std::size_t length) {
    // Lengths above INT16_MAX are recorded as INT16_MAX, so maxLength never exceeds 32767.
    maxLength_ = std::max(maxLength_, static_cast<int>(std::min<std::size_t>(length, INT16_MAX)));
}

void StringList::add(std::string_view text) {
    items_.emplace_back(text);
    noteLength(text.size());
}

void StringList::replace(int index, std::string_view text) {
    if (index < 0 || index >= count()) return;
    items_[static_cast<std::size_t>(index)].assign(text);
    noteLength(text.size());
}

void StringList::set(std::span<const std::string_view> texts, int count) {
    clear();
    const int n = usedCount(texts, count);
    for (int i = 0; i < n; ++i) add(texts[static_cast<std::size_t>(i)]);
}

void StringList::set(std::span<const std::string> texts, int count) {
    clear();
    const int n = usedCount(texts, count);
    for (int i = 0; i < n; ++i) add(texts[static_cast<std::size_t>(i)]);
}

}  // namespace tavrel
