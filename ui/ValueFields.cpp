/*
 * Formats numbers and text into fixed-width fields, either overwriting a field at a position
 * inside a line or appending one to its end. Every field is left-aligned: the value is cut to the
 * width or filled on the right.
 */
#include "ui/ValueFields.h"

#include <algorithm>
#include <cstdio>

namespace tavrel {

namespace {

std::string intText(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    return buffer;
}

std::string realText(double value, int width) {
    char buffer[64];
    // Precision is clamped to 1..17 significant digits, so width 5 turns 3.14159265 into "3.1416".
    std::snprintf(buffer, sizeof buffer, "%.*g", std::clamp(width, 1, 17), value);
    return buffer;
}

// The field as a value of its own: the text cut or filled to width.
std::string fieldText(std::string_view value, int width, char fill) {
    std::string field(static_cast<std::size_t>(std::max(width, 0)), fill);
    // Value "42" with width 5 and fill ' ' gives "42   "; a negative width gives an empty field.
    field.replace(0, std::min(value.size(), field.size()), value.substr(0, field.size()));
    return field;
}

}  // namespace

void formatTextField(std::string_view value, std::string& text, std::size_t field, int width, char fill) {
    const std::string written = fieldText(value, width, fill);
    // A line too short for the field is first extended with the fill character: text "ab" with
    // field 4 and width 3 grows to 7 characters.
    if (text.size() < field + written.size()) text.resize(field + written.size(), fill);
    text.replace(field, written.size(), written);
}

void formatIntField(int32_t value, std::string& text, std::size_t field, int width, char fill) {
    formatTextField(intText(value), text, field, width, fill);
}

void formatRealField(double value, std::string& text, std::size_t field, int width, char fill) {
    formatTextField(realText(value, width), text, field, width, fill);
}

void appendIntField(int32_t value, std::string& text, int width) {
    text += fieldText(intText(value), width, ' ');
}

void appendRealField(double value, std::string& text, int width) {
    // The digit count follows width, but the field is one narrower: width 6 gives a field of 5.
    text += fieldText(realText(value, width), width - 1, ' ');
}

std::string& toUpperText(std::string& text) {
    // Only ASCII a..z change, and the same string comes back so calls can be chained.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace tavrel
