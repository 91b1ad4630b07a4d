#include "ui/widgets/ValueFields.h"

#include <algorithm>
#include <cstdio>

namespace tavrel {

namespace {

// A value that cannot be shown in its field is marked by stars, never cut
// into a different number.
std::string markedTooWide(int width) { return std::string(static_cast<std::size_t>(std::max(width, 0)), '*'); }

std::string intText(int32_t value, int width) {
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    return length <= width ? std::string(buffer) : markedTooWide(width);
}

// %g with width significant digits, or as many fewer as it takes to fit.
std::string realText(double value, int width) {
    char buffer[64];
    for (int precision = std::clamp(width, 1, 17); precision >= 1; --precision) {
        const int length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (length <= width) return buffer;
    }
    return markedTooWide(width);
}

// The field as a value of its own: the text cut or filled to width.
std::string fieldText(std::string_view value, int width, char fill) {
    std::string field(static_cast<std::size_t>(std::max(width, 0)), fill);
    field.replace(0, std::min(value.size(), field.size()), value.substr(0, field.size()));
    return field;
}

}  // namespace

void formatTextField(std::string_view value, std::string& text, std::size_t field, int width, char fill) {
    const std::string written = fieldText(value, width, fill);
    if (text.size() < field + written.size()) text.resize(field + written.size(), fill);
    text.replace(field, written.size(), written);
}

void formatIntField(int32_t value, std::string& text, std::size_t field, int width, char fill) {
    formatTextField(intText(value, width), text, field, width, fill);
}

void formatRealField(double value, std::string& text, std::size_t field, int width, char fill) {
    formatTextField(realText(value, width), text, field, width, fill);
}

void appendIntField(int32_t value, std::string& text, int width) {
    text += fieldText(intText(value, width), width, ' ');
}

void appendRealField(double value, std::string& text, int width) {
    text += fieldText(realText(value, width - 1), width - 1, ' ');
}

std::string& toUpperText(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace tavrel
