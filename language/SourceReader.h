#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/InputFile.h"

namespace tavrel {

// A keyword list: a static table of names whose end is marked by an empty
// string, e.g. static const char* const KEYS[] = {"IN", "OUT", ""};
// A null entry counts as an empty one.
using KeywordList = std::span<const char* const>;

// The three texts of an error report: the source line as read (with its
// newline when it had one), the marker line with "^" under the error
// position, and the message ("    Error %s" or "    Error %s: %s expected").
struct SourceErrorLines {
    std::string line;
    std::string marker;
    std::string message;
};

// Line-oriented tokenizer shared by every text file the program reads.
//
// A line is cut into tokens at blanks (codes 0-32, 127, 128-255) and at the
// delimiter characters; the delimiter that ended a token is remembered.
// A comment character where a token would start skips the rest of the
// line. Tokens are matched against keyword lists on the case-folded copy
// of the line. A reader nested in a parent continues at the parent's
// position and hands its position back when it is destroyed; the nested
// reader must be destroyed before its parent.
class SourceReader {
public:
    static constexpr int MAX_READ = 253;  // characters taken by one line read
    static constexpr std::string_view DEFAULT_DELIMITERS = ",=;";
    static constexpr char DEFAULT_COMMENT = '!';

    // Opens the file (an InputFile, held to its limits). When that fails the
    // reader exists without a file: At_end() is true at once and every
    // getter returns false; with verbose set, "\nError openning file %s\n"
    // is printed.
    // A count of 0 or less counts the list (see Set_keywords).
    SourceReader(std::string_view fileName, KeywordList keywords, int16_t keywordCount,
                 bool verbose, std::FILE* output = stdout);

    // Shares the parent's file and continues at its position with its own
    // keyword list; destruction copies the position back into the parent.
    SourceReader(SourceReader& parent, KeywordList keywords, int16_t keywordCount);

    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // foldCase becomes !keepCase; delimiters, comment character and verbose
    // are replaced. A comment character of 0 means none.
    void Configure(bool keepCase, std::string_view delimiters, char commentChar, bool verbose);

    // Replaces the keyword list. A count of 0 or less means the number of
    // non-empty entries plus one, so that the empty end entry matches an
    // empty token. A count is never taken beyond the list's size.
    void Set_keywords(KeywordList keywords, int16_t count);

    // True without a file, once a line read has found nothing left, or once
    // the file was abandoned.
    bool At_end() const;
    // Why the file was refused or not read to its end (it is no regular
    // file, it passed a limit of InputFile, a read failed), naming the file;
    // empty when nothing went wrong or the file could not be opened at all
    // (the readers have their own message for that). A reader that failed
    // is at its end.
    const std::string& fileError() const;

    // Counts an error reported at a place of this file, once for the file
    // however deeply readers are nested in it; returns the count so far.
    int countError();
    // Gives up the rest of the file: no further line is read, At_end() is true.
    void abandon();
    bool abandoned() const { return root().abandoned_; }

    // Scans the next token (advance) or the current one again from its
    // start. stopChar and quoteChar of 0 mean none. False only when a new
    // line was needed and none was left (or there is no file).
    bool Get_token(char stopChar = 0, bool advance = true, char quoteChar = 0);

    // Scans a token and looks it up in the list; sets index to the first
    // match. Reports "valid name" when nothing matches, and a delimiter
    // error when expectedDelimiter (0 = any) did not end the token.
    bool Get_item(int16_t& index, KeywordList list, int16_t count,
                  char expectedDelimiter = 0, bool advance = true);
    // The usual form, with the reader's own keyword list.
    bool Get_item(int16_t& index, char expectedDelimiter = 0, bool advance = true);

    // C notation, base 0 = automatic (0x hexadecimal, leading 0 octal).
    // Non-numeric text gives 0; out of range saturates to the int32 range.
    // The value is stored before the delimiter is checked.
    bool Get_long(int32_t& value, char expectedDelimiter = 0, int base = 0, bool advance = true);
    // Get_long cut to its low 16 bits; reports as "Get_long".
    bool Get_int(int16_t& value, char expectedDelimiter = 0, int base = 0, bool advance = true);

    // Decimal notation only; non-numeric text gives 0, out of range
    // saturates to the largest finite value. The value is stored only when
    // a token was read and the delimiter check passed.
    bool Get_double(double& value, char expectedDelimiter = 0, bool advance = true);
    // Get_double rounded to single precision; reports as "Get_double".
    bool Get_float(float& value, char expectedDelimiter = 0, bool advance = true);

    // Scans with the stop character and the quote character '"', drops a
    // leading quote, trailing blanks and everything from the last quote on.
    // Case is kept. Checks no delimiter.
    bool Get_string(std::string& text, char stopChar = 0, bool advance = true);

    // Fills the marker line and the message text; prints nothing. An empty
    // expected text gives the short form "    Error %s".
    void Report_error(int position, std::string_view routine, std::string_view expected);
    // Report_error, then the printed report when verbose is set:
    // "\n*****Error on file %s", "\n%s" line, "\n%s" marker, "\n%s\n" message.
    void Print_error(int position, std::string_view routine, std::string_view expected);
    // Report_error at the token start; returns the three texts, never prints.
    SourceErrorLines Error_lines(std::string_view message, std::string_view expected);

    // Where verbose reports are printed; stdout unless set, null for nowhere.
    void setOutput(std::FILE* output) { output_ = output; }

    std::string_view fileName() const { return fileName_; }
    std::string_view delimiters() const { return delimiters_; }
    char commentChar() const { return state_.commentChar; }
    bool foldCase() const { return state_.foldCase; }
    bool verbose() const { return state_.verbose; }
    KeywordList keywords() const { return keywords_; }
    int16_t keywordCount() const { return keywordCount_; }

    std::string_view rawLine() const { return state_.rawLine; }
    std::string_view foldedLine() const { return state_.foldedLine; }
    std::string_view markerLine() const { return markerLine_; }
    std::string_view messageText() const { return messageText_; }
    int16_t lineLength() const { return static_cast<int16_t>(state_.rawLine.size()); }

    std::string_view rawToken() const;
    std::string_view foldedToken() const;
    // The whole current token is a number in decimal notation.
    bool tokenIsNumber() const;
    char lastDelimiter() const { return lastDelimiter_; }
    int16_t tokenStart() const { return state_.tokenStart; }
    int16_t tokenLength() const { return state_.tokenLength; }
    int16_t nextPos() const { return state_.nextPos; }

    // 1-based number of the file line the current text comes from (0 before
    // the first read); a line longer than one read keeps its number.
    int64_t lineNumber() const { return state_.lineNumber; }
    // 1-based column of the current token in that file line.
    int64_t tokenColumn() const { return state_.lineOffset + state_.tokenStart + 1; }

private:
    // What a nested reader takes from its parent and hands back.
    struct ScanState {
        char commentChar = DEFAULT_COMMENT;
        bool foldCase = true;
        bool verbose = false;
        std::string rawLine;
        std::string foldedLine;
        int16_t tokenStart = 0;
        int16_t tokenLength = 0;
        int16_t nextPos = 0;
        int64_t lineNumber = 0;
        int64_t lineOffset = 0;     // characters of the file line before rawLine
        bool lineEnded = true;      // rawLine ended with a newline
    };

    bool readLine();
    int skipBlanks(int position) const;
    bool isDelimiter(char c) const;
    bool checkDelimiter(char expected, std::string_view routine);
    bool scanLong(int32_t& value, int base, bool advance);
    bool convertDouble(double& value, char expectedDelimiter, bool advance,
                       std::string_view routine);
    void printReport() const;
    SourceReader& root();
    const SourceReader& root() const;

    SourceReader* parent_ = nullptr;
    std::unique_ptr<InputFile> ownedFile_;  // always there for the reader that opened the file
    InputFile* file_ = nullptr;              // null without a file
    std::FILE* output_ = stdout;
    std::string fileName_;
    std::string delimiters_{DEFAULT_DELIMITERS};
    KeywordList keywords_;
    int16_t keywordCount_ = 0;
    ScanState state_;
    char lastDelimiter_ = 0;
    std::string markerLine_;
    std::string messageText_;
    int errorCount_ = 0;      // kept by the reader that opened the file
    bool abandoned_ = false;  // likewise
};

}  // namespace tavrel
