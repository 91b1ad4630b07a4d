/*
 * Splits a fuzz input into command-line words at each newline or NUL byte.
 */
#include "fuzz/ArgumentWords.h"

namespace tavrel::fuzz {

std::vector<std::string> argumentWords(const uint8_t* data, std::size_t size) {
    std::vector<std::string> words;
    std::string word;
    // pending keeps a last word that has no terminator. "a\n\nb" gives "a", "" and "b", and a
    // final terminator adds no empty word.
    bool pending = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n' || c == '\0') {
            words.push_back(std::move(word));
            word.clear();
            pending = false;
        } else {
            word += c;
            pending = true;
        }
    }
    if (pending) words.push_back(std::move(word));
    return words;
}

}  // namespace tavrel::fuzz
