/*
 * Splits one source file into tokens for the language parsers and converts them to keywords,
 * numbers and strings. A root reader owns the opened file, the file's error count and its abandon
 * flag. A nested reader, made over a parent with its own keyword list, shares the file and works
 * on a copy of the parent's read state. Its destructor hands that state back, so it must be gone
 * before the parent reads on. Get_token finds the next token and the delimiter that ended it, and
 * the Get_ methods convert it. Report_error frames an error as the raw line, a caret marker and a
 * message.
 */
#include "language/SourceReader.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tavrel {

namespace {

bool isBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Control bytes, the space and every byte from 127 up, non-ASCII ones included, all separate
    // plain tokens.
    return code <= 32 || code >= 127;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view entryAt(KeywordList list, size_t index) {
    const char* entry = list[index];
    return entry != nullptr ? std::string_view(entry) : std::string_view();
}

// The number of entries searched for a count of 0 or less: the non-empty
// entries plus the empty end entry, never beyond the list.
int16_t countedEntries(KeywordList list, int16_t count) {
    // E.g. {"IF", "THEN", ""} with count 0: named is 2 and 3 entries are searched, so an empty
    // token matches index 2. A positive count is only capped at the list's size.
    if (count > 0) return static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(count), list.size()));
    size_t named = 0;
    while (named < list.size() && !entryAt(list, named).empty()) ++named;
    const size_t searched = std::min(named + 1, list.size());
    return static_cast<int16_t>(std::min<size_t>(searched, std::numeric_limits<int16_t>::max()));
}

// The longest leading part of text written as a decimal number:
// [sign] digits [. digits] [e [sign] digits], with at least one digit.
std::string decimalPrefix(std::string_view text) {
    // E.g. "12.5e3x" gives "12.5e3", "1e+" gives "1" since the exponent has no digits, and "-."
    // gives "" since no digit was seen.
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return {};
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() > 0) end = i;
    }
    return std::string(text.substr(0, end));
}

}  // namespace

SourceReader::SourceReader(std::string_view fileName, KeywordList keywords, int16_t keywordCount,
                           bool verbose, std::FILE* output)
    : output_(output), fileName_(fileName) {
    state_.verbose = verbose;
    Set_keywords(keywords, keywordCount);
    // The file object is kept even when opening fails, so fileError can still ask it. In that case
    // file_ stays null, which makes At_end true and every Get_token fail.
    ownedFile_ = std::make_unique<InputFile>();
    if (ownedFile_->open(fileName_)) file_ = ownedFile_.get();
    if (file_ == nullptr && verbose && output_ != nullptr) {
        std::fprintf(output_, "\nError openning file %s\n", fileName_.c_str());
    }
}

// The child shares the file, copies the delimiters and the whole read state (line, token place,
// case folding, comment char) and keeps its own keywords; lastDelimiter_ is not copied.
SourceReader::SourceReader(SourceReader& parent, KeywordList keywords, int16_t keywordCount)
    : parent_(&parent),
      file_(parent.file_),
      output_(parent.output_),
      fileName_(parent.fileName_),
      delimiters_(parent.delimiters_),
      state_(parent.state_) {
    Set_keywords(keywords, keywordCount);
}

SourceReader::~SourceReader() {
    // The parent resumes after the tokens the child consumed, while its own lastDelimiter_ keeps
    // the value it had.
    if (parent_ != nullptr) parent_->state_ = std::move(state_);
}

void SourceReader::Configure(bool keepCase, std::string_view delimiters, char commentChar,
                             bool verbose) {
    // Folding takes effect from the next line read, since readLine makes the folded copy.
    state_.foldCase = !keepCase;
    delimiters_ = delimiters;
    state_.commentChar = commentChar;
    state_.verbose = verbose;
}

void SourceReader::Set_keywords(KeywordList keywords, int16_t count) {
    keywords_ = keywords;
    keywordCount_ = countedEntries(keywords, count);
}

bool SourceReader::At_end() const {
    // The abandon flag lives on the root, so it stops every nested reader of the file.
    return file_ == nullptr || root().abandoned_ || file_->ended();
}

const std::string& SourceReader::fileError() const {
    static const std::string none;
    const InputFile& file = *root().ownedFile_;
    return file.unopened() ? none : file.error();
}

SourceReader& SourceReader::root() {
    SourceReader* reader = this;
    while (reader->parent_ != nullptr) reader = reader->parent_;
    return *reader;
}

const SourceReader& SourceReader::root() const {
    const SourceReader* reader = this;
    while (reader->parent_ != nullptr) reader = reader->parent_;
    return *reader;
}

int SourceReader::countError() { return ++root().errorCount_; }

void SourceReader::abandon() { root().abandoned_ = true; }

std::string_view SourceReader::rawToken() const {
    return std::string_view(state_.rawLine).substr(state_.tokenStart, state_.tokenLength);
}

std::string_view SourceReader::foldedToken() const {
    // Folding maps byte for byte, so offsets into the raw line index the folded line too.
    return std::string_view(state_.foldedLine).substr(state_.tokenStart, state_.tokenLength);
}

bool SourceReader::tokenIsNumber() const {
    const std::string_view token = rawToken();
    // The whole token must be the number: "1e5" is, while "1e" and "3x" are not.
    return !token.empty() && decimalPrefix(token).size() == token.size();
}

// Reads at most MAX_READ characters, up to and including a newline. NUL and
// other bytes are kept as they are (they count as blanks). A last line
// without a newline does not end the file yet: At_end turns true only when a
// read finds nothing (or the file passed a limit of InputFile).
bool SourceReader::readLine() {
    if (root().abandoned_) return false;
    std::string line;
    if (!file_->readLine(line, MAX_READ)) return false;

    // A line longer than MAX_READ arrives in pieces. A piece that follows one without a newline
    // keeps the line number and adds the previous piece's length to lineOffset, so columns can
    // count from the line's start.
    if (state_.lineEnded) {
        ++state_.lineNumber;
        state_.lineOffset = 0;
    } else {
        state_.lineOffset += static_cast<int64_t>(state_.rawLine.size());
    }
    state_.lineEnded = line.back() == '\n';
    state_.rawLine = std::move(line);
    state_.foldedLine = state_.rawLine;
    if (state_.foldCase) {
        std::transform(state_.foldedLine.begin(), state_.foldedLine.end(), state_.foldedLine.begin(),
                       upperAscii);
    }
    state_.tokenStart = 0;
    state_.tokenLength = 0;
    state_.nextPos = 0;
    return true;
}

int SourceReader::skipBlanks(int position) const {
    const int length = lineLength();
    while (position < length && isBlank(state_.rawLine[position])) ++position;
    return position;
}

bool SourceReader::isDelimiter(char c) const {
    return c != 0 && delimiters_.find(c) != std::string::npos;
}

bool SourceReader::Get_token(char stopChar, bool advance, char quoteChar) {
    if (file_ == nullptr) return false;
    // Without advance, the current token is scanned again from its start, so a token already
    // looked at can be converted.
    int pos = advance ? skipBlanks(state_.nextPos) : state_.tokenStart;
    // A comment char counts only where a token would start, and the rest of that line is dropped.
    // False comes only when no line is left.
    while (pos >= lineLength() ||
           (state_.commentChar != 0 && state_.rawLine[pos] == state_.commentChar)) {
        if (!readLine()) return false;
        pos = skipBlanks(0);
    }

    const std::string_view line = state_.rawLine;
    const int length = lineLength();
    state_.tokenStart = static_cast<int16_t>(pos);
    lastDelimiter_ = 0;
    int counted = 0;
    // Inside quotes, blanks are token text, and the opening quote cannot close the quote itself.
    bool quoteOpen = quoteChar != 0 && line[pos] == quoteChar;
    bool blankSeen = false;
    for (; pos < length; ++pos) {
        const char c = line[pos];
        // A delimiter ends the token even inside quotes and is consumed, leaving nextPos past it.
        if (isDelimiter(c)) {
            lastDelimiter_ = c;
            ++pos;
            break;
        }
        if (quoteOpen) {
            ++counted;
            if (c == quoteChar && pos > state_.tokenStart) quoteOpen = false;
        } else if (stopChar != 0) {
            if (c == stopChar) {
                ++pos;
                break;
            }
            ++counted;
        } else if (isBlank(c)) {
            blankSeen = true;
        } else if (blankSeen) {
            break;
        } else {
            ++counted;
        }
    }
    // A token can be empty: a bare "," gives length 0 with delimiter ",".
    state_.tokenLength = static_cast<int16_t>(counted);
    state_.nextPos = static_cast<int16_t>(pos);
    return true;
}

bool SourceReader::checkDelimiter(char expected, std::string_view routine) {
    if (expected == 0 || lastDelimiter_ == expected) return true;
    std::string text = "delimitor   ";
    text[10] = expected;
    Print_error(state_.nextPos, routine, text);
    return false;
}

bool SourceReader::Get_item(int16_t& index, KeywordList list, int16_t count,
                            char expectedDelimiter, bool advance) {
    const int16_t searched = countedEntries(list, count);
    if (!Get_token(0, advance, 0)) return false;
    const std::string_view token = foldedToken();
    // The comparison uses the folded token, and the first matching entry wins.
    for (int16_t i = 0; i < searched; ++i) {
        if (entryAt(list, static_cast<size_t>(i)) == token) {
            index = i;
            // index is already set when the delimiter check then fails.
            return checkDelimiter(expectedDelimiter, "Get_item");
        }
    }
    // On no match, index is left as it was.
    Print_error(state_.tokenStart, "Get_item", "valid name");
    return false;
}

bool SourceReader::Get_item(int16_t& index, char expectedDelimiter, bool advance) {
    return Get_item(index, keywords_, keywordCount_, expectedDelimiter, advance);
}

// Converts the next token in C notation, saturated to the int32 range.
bool SourceReader::scanLong(int32_t& value, int base, bool advance) {
    if (!Get_token(0, advance, 0)) return false;
    const std::string token(rawToken());
    // Nothing checks where conversion stopped, so "12abc" reads 12 and a non-number reads 0.
    // "3000000000" saturates to 2147483647, and base 0 takes C prefixes such as 0x.
    const long long number = std::strtoll(token.c_str(), nullptr, base);
    value = static_cast<int32_t>(std::clamp<long long>(number, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
    return true;
}

bool SourceReader::Get_long(int32_t& value, char expectedDelimiter, int base, bool advance) {
    if (!scanLong(value, base, advance)) return false;
    return checkDelimiter(expectedDelimiter, "Get_long");
}

bool SourceReader::Get_int(int16_t& value, char expectedDelimiter, int base, bool advance) {
    int32_t wide = 0;
    if (!scanLong(wide, base, advance)) return false;
    value = static_cast<int16_t>(wide);
    return checkDelimiter(expectedDelimiter, "Get_long");
}

bool SourceReader::convertDouble(double& value, char expectedDelimiter, bool advance,
                                 std::string_view routine) {
    if (!Get_token(0, advance, 0)) return false;
    const std::string number = decimalPrefix(rawToken());
    // Only the decimal prefix is converted, so "0x10" reads 0 and a token without digits reads 0
    // with no error. "1e999" overflows and becomes DBL_MAX.
    double converted = number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
    if (std::isinf(converted)) converted = std::copysign(DBL_MAX, converted);
    if (!checkDelimiter(expectedDelimiter, routine)) return false;
    // value changes only after the delimiter check passes.
    value = converted;
    return true;
}

bool SourceReader::Get_double(double& value, char expectedDelimiter, bool advance) {
    return convertDouble(value, expectedDelimiter, advance, "Get_double");
}

bool SourceReader::Get_float(float& value, char expectedDelimiter, bool advance) {
    double wide = 0.0;
    if (!convertDouble(wide, expectedDelimiter, advance, "Get_double")) return false;
    // E.g. "1e39" fits a double but not a float, so it becomes FLT_MAX rather than infinity.
    value = static_cast<float>(std::clamp<double>(wide, -FLT_MAX, FLT_MAX));
    return true;
}

bool SourceReader::Get_string(std::string& text, char stopChar, bool advance) {
    constexpr char QUOTE = '"';
    // With a stopChar, blanks up to it belong to the text, which ends at the stopChar; the
    // stopChar is consumed but not kept.
    if (!Get_token(stopChar, advance, QUOTE)) return false;
    std::string_view token = rawToken();
    if (!token.empty() && token.front() == QUOTE) token.remove_prefix(1);
    while (!token.empty() && isBlank(token.back())) token.remove_suffix(1);
    const size_t lastQuote = token.rfind(QUOTE);
    // E.g. the token "AB C" with its quotes yields AB C: the leading quote is dropped, trailing
    // blanks are trimmed and the text is cut at the last quote.
    if (lastQuote != std::string_view::npos) token = token.substr(0, lastQuote);
    text = token;
    return true;
}

void SourceReader::Report_error(int position, std::string_view routine, std::string_view expected) {
    // The marker is as long as the raw line, newline included; a position outside the line leaves
    // it without a caret.
    markerLine_.assign(state_.rawLine.size(), ' ');
    if (position >= 0 && position < lineLength()) markerLine_[static_cast<size_t>(position)] = '^';
    messageText_ = "    Error ";
    messageText_ += routine;
    if (!expected.empty()) {
        messageText_ += ": ";
        messageText_ += expected;
        messageText_ += " expected";
    }
}

void SourceReader::Print_error(int position, std::string_view routine, std::string_view expected) {
    Report_error(position, routine, expected);
    if (state_.verbose) printReport();
}

void SourceReader::printReport() const {
    if (output_ == nullptr) return;
    for (const std::string_view text : {std::string_view("\n*****Error on file "),
                                        std::string_view(fileName_), std::string_view("\n"),
                                        std::string_view(state_.rawLine), std::string_view("\n"),
                                        std::string_view(markerLine_), std::string_view("\n"),
                                        std::string_view(messageText_), std::string_view("\n")}) {
        std::fwrite(text.data(), 1, text.size(), output_);
    }
    std::fflush(output_);
}

SourceErrorLines SourceReader::Error_lines(std::string_view message, std::string_view expected) {
    // The caret marks the current token's start, and the message stands where Print_error puts a
    // routine name.
    Report_error(state_.tokenStart, message, expected);
    return {state_.rawLine, markerLine_, messageText_};
}

}  // namespace tavrel
