/*
 * Checks the key name table against a list of codes built on its own, in table order, and checks
 * that every name is unique and found again at its own index. It also checks that findKeyName and
 * findKeyCommand match names in any letter case and reject text that is not exactly a name.
 */
#include "input/KeyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavrel {
namespace {

// The codes every key name must type, built from the code ranges of the
// key groups rather than from the table under test.
std::vector<int> expectedCodes() {
    // The pushes add 8 + 40 + 11 + 10 + 9 + 7 + 26 + 10 = 121 codes. A code's position in this
    // list is its table index, so the 26 codes 1 to 26 sit at indices 85 to 110.
    std::vector<int> codes = {141, 149, 146, 144, 142, 150, 140, 148};
    for (int first : {128, 153, 163, 173}) {
        for (int n = 0; n < 10; ++n) codes.push_back(first + n);
    }
    for (int code : {183, 184, 185, 186, 187, 188, 199, 200, 201, 203, 215}) codes.push_back(code);
    for (int n = 0; n < 10; ++n) codes.push_back(216 + n);
    for (int n = 0; n < 9; ++n) codes.push_back(230 + n);
    for (int n = 0; n < 7; ++n) codes.push_back(244 + n);
    for (int n = 1; n <= 26; ++n) codes.push_back(n);
    for (int code : {8, 9, 12, 13, 27, 28, 29, 30, 31, 127}) codes.push_back(code);
    return codes;
}

TEST(KeyNamesTest, EveryNameHasItsCodeInOrderAndIsUnique) {
    const std::vector<int> codes = expectedCodes();
    // This is an ASSERT rather than an EXPECT because the loop below indexes codes by table index
    // and would read past its end if the sizes differed.
    ASSERT_EQ(codes.size(), static_cast<size_t>(KEY_NAME_COUNT));
    std::set<std::string_view> seen;
    for (int index = 0; index < KEY_NAME_COUNT; ++index) {
        const KeyName& key = keyNames()[static_cast<size_t>(index)];
        SCOPED_TRACE(std::string(key.name));
        EXPECT_EQ(key.code, codes[static_cast<size_t>(index)]);
        // The insert's second member is false when the name was already seen, so any duplicate
        // fails here.
        EXPECT_TRUE(seen.insert(key.name).second);
        // Since the names are unique, this proves that each name's lookup lands on its own entry
        // and on no earlier one.
        EXPECT_EQ(findKeyName(key.name), index);
    }
}

TEST(KeyNamesTest, NamesAndCommandsMatchWithoutRegardToCase) {
    struct Case {
        std::string_view name;
        int index;
    };
    // The indices follow expectedCodes' order. The -1 cases are a name without its %, a function
    // key past the table, the empty string and a trailing blank, and none of them may match.
    static constexpr Case cases[] = {
        {"%up", 0},          {"%F10", 17},   {"%shiftF1", 18}, {"%AltQ", 59},
        {"%altp", 68},       {"%ALTA", 69},  {"%altm", 84},    {"%ctrla", 85},
        {"%CtrlZ", 110},     {"%enter", 114}, {"%CTRLBACKSPACE", 120},
        {"UP", -1},          {"%F11", -1},   {"", -1},         {"%UP ", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const std::optional<int> found = findKeyName(c.name);
        EXPECT_EQ(found.value_or(-1), c.index);
    }
    EXPECT_EQ(findKeyCommand("%key_delay"), KeyItemKind::KeyDelay);
    EXPECT_EQ(findKeyCommand("%Chk_Delay"), KeyItemKind::CheckDelay);
    EXPECT_EQ(findKeyCommand("%WAIT"), KeyItemKind::Wait);
    EXPECT_EQ(findKeyCommand("%pause"), KeyItemKind::Pause);
    EXPECT_EQ(findKeyCommand("%LOOP"), KeyItemKind::Loop);
    EXPECT_EQ(findKeyCommand("%repeat"), KeyItemKind::Repeat);
    // "%KEYDELAY" lacks the underscore of "%key_delay", and "%F1" is a key name rather than a
    // command, so both give an empty optional.
    EXPECT_FALSE(findKeyCommand("%KEYDELAY"));
    EXPECT_FALSE(findKeyCommand("%F1"));
}

}  // namespace
}  // namespace tavrel
