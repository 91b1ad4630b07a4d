/*
 * Runs a table of formatting cases over the ValueFields helpers. Each lambda builds a string,
 * writes one value into it and returns the result. The format calls take a 0-based start index and
 * a width. Values are left-aligned and padded with blanks or a given fill character. A value that
 * cannot fit becomes a run of '*', and text after the field stays as it was. Real numbers are
 * tried in shorter forms, with fewer digits or an exponent, before giving up. The append calls add
 * a field at the end, and appendRealField with width 7 writes 6 characters.
 */
#include "ui/widgets/ValueFields.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(ValueFieldsTest, WritesValuesIntoFieldsAndKeepsWhatFollows) {
    struct Case {
        const char* name;
        std::string (*write)();
        const char* expected;
    };
    // In "field past the end", "ab" is first padded with blanks up to index 4, then the 3-wide
    // field "x  " is written.
    static const Case CASES[] = {
        {"int too wide is marked", [] { std::string t = "N [  ]"; formatIntField(12345, t, 3, 2); return t; }, "N [**]"},
        {"int that just fits", [] { std::string t = "[     ]"; formatIntField(-1234, t, 1, 5); return t; }, "[-1234]"},
        {"int filled with blanks", [] { std::string t = "[....]x"; formatIntField(5, t, 1, 4); return t; }, "[5   ]x"},
        {"negative int, other fill", [] { std::string t = "[....]"; formatIntField(-3, t, 1, 4, '*'); return t; }, "[-3**]"},
        {"real shortest form", [] { std::string t = "Average=0.555  R"; formatRealField(0.5551234, t, 8, 6); return t; },
         "Average=0.5551 R"},
        {"real integral", [] { std::string t = "[      ]"; formatRealField(2.0, t, 1, 6); return t; }, "[2     ]"},
        {"real with fewer digits to fit", [] { std::string t = "[     ]"; formatRealField(123456.0, t, 1, 5); return t; },
         "[1e+05]"},
        {"real rounded to fit", [] { std::string t = "[     ]"; formatRealField(-0.0123456, t, 1, 5); return t; },
         "[-0.01]"},
        {"real that cannot fit", [] { std::string t = "[     ]x"; formatRealField(-12345.0, t, 1, 5); return t; },
         "[*****]x"},
        {"tiny real that cannot fit", [] { std::string t = "[   ]"; formatRealField(1e-300, t, 1, 3); return t; },
         "[***]"},
        {"text cut", [] { std::string t = "Name: [    ]"; formatTextField("ABCDEFG", t, 7, 4); return t; }, "Name: [ABCD]"},
        {"field past the end", [] { std::string t = "ab"; formatTextField("x", t, 4, 3); return t; }, "ab  x  "},
        {"zero width", [] { std::string t = "ab"; formatIntField(7, t, 1, 0); return t; }, "ab"},
        {"append int", [] { std::string t = " Mate="; appendIntField(3, t, 2); return t; }, " Mate=3 "},
        {"append int too wide", [] { std::string t = "="; appendIntField(123, t, 2); return t; }, "=**"},
        {"append real ends a character early", [] { std::string t = "R="; appendRealField(1.5, t, 7); return t; },
         "R=1.5   "},
        {"append real fitted", [] { std::string t = "R="; appendRealField(-0.123456, t, 7); return t; }, "R=-0.123"},
        {"append real fitted with an exponent", [] { std::string t = "R="; appendRealField(1234567.0, t, 7); return t; },
         "R=1e+06 "},
        {"upper case", [] { std::string t = "Run mode 2"; return toUpperText(t); }, "RUN MODE 2"},
    };
    // SCOPED_TRACE puts the case name on any failure, since all cases share one test.
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(), c.expected);
    }
}

}  // namespace
}  // namespace tavrel
