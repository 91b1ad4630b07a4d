/*
 * Drives KeyReader through key files written into a temporary directory. FakeKeyboard stands in
 * for the user and ManualClock counts the seconds slept. Each test starts a file with play, then
 * takes keys with getKey or polls with keyPressed. It checks the codes typed, the status texts
 * sent to the callback, the sleep total and how often the keyboard was read with nothing to give.
 */
#include "input/KeyReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/KeyCodes.h"
#include "language/SourceReader.h"
#include "FakeKeyboard.h"
#include "tests/support/TempDirectory.h"

namespace tavrel {
namespace {

using testing::FakeKeyboard;
using testing::TempDirectory;

class KeyReaderTest : public ::testing::Test {
protected:
    KeyReaderTest() {
        // The callback appends every status in order, so tests can compare the whole sequence and
        // not just the last text.
        reader.setStatusCallback([this](std::string_view text) { statuses.emplace_back(text); });
    }

    // Starts a key file with the given contents.
    void play(std::string_view contents, std::string_view name = "keys.key") {
        // Each call replaces the reader's current key file; ANewKeyFileStartsAfresh relies on this
        // to check that no state is carried over.
        ASSERT_TRUE(reader.setKeyFile(KeyMode::KeyFile, directory.writeFile(name, contents)));
    }

    // Everything the file types through getKey, up to its end.
    std::string typedByFile() {
        std::string typed;
        // The guard of 10000 keys stops a file that never ends from hanging the test.
        for (int guard = 0; guard < 10000; ++guard) {
            const KeyCode key = reader.getKey();
            // This is checked after getKey because the call that finds the end returns a keyboard
            // key, or 0 from a blocked read, and that key must not count as typed by the file.
            if (reader.keyFileEnded()) return typed;
            typed += static_cast<char>(key);
        }
        ADD_FAILURE() << "key file never ended";
        return typed;
    }

    std::vector<bool> polls(int count) {
        std::vector<bool> answers;
        // The number of calls matters, because a poll can advance a WAIT countdown or a check
        // delay.
        for (int n = 0; n < count; ++n) answers.push_back(reader.keyPressed());
        return answers;
    }

    TempDirectory directory;
    FakeKeyboard keyboard;
    ManualClock clock;
    // Members are built in declaration order, so keyboard and clock exist before reader is built
    // from them.
    KeyReader reader{keyboard, clock};
    std::vector<std::string> statuses;
};

TEST_F(KeyReaderTest, KeyNamesTypeTheirCodesThenTheKeyboardTakesOver) {
    // The file ends only when a fourth key is wanted. That key then comes from the arriving queue
    // without a blocked read, and the mode stays KeyFile.
    play("%F1 %DOWN %ENTER\n");
    EXPECT_EQ(reader.getKey(), KEY_F1);
    EXPECT_EQ(reader.getKey(), KEY_DOWN);
    EXPECT_EQ(reader.getKey(), KEY_ENTER);
    EXPECT_FALSE(reader.keyFileEnded());

    keyboard.arriving = {'x', 'y'};
    EXPECT_EQ(reader.getKey(), 'x');
    EXPECT_TRUE(reader.keyFileEnded());
    EXPECT_EQ(statuses.back(), "End of Key File");
    EXPECT_EQ(reader.getKey(), 'y');
    EXPECT_EQ(keyboard.blockedReads, 0);
    EXPECT_EQ(reader.mode(), KeyMode::KeyFile);
}

TEST_F(KeyReaderTest, EveryKeyNameTypesItsCodeWhateverItsCase) {
    std::string file;
    std::string expected;
    for (const KeyName& key : keyNames()) {
        std::string name(key.name);
        // This lowers every second character from index 1. A name stored as "%ENTER" would become
        // "%eNtEr", so matching must ignore case.
        for (size_t i = 1; i < name.size(); i += 2) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        // Whenever the expected length is a multiple of 7, including the first name at length 0, a
        // newline follows instead of a blank, so names are split by lines as well as by blanks.
        file += name + (expected.size() % 7 == 0 ? "\n" : " ");
        expected += static_cast<char>(key.code);
    }
    play(file);
    EXPECT_EQ(typedByFile(), expected);
}

TEST_F(KeyReaderTest, LiteralTextIsTypedCharacterByCharacterAndAnnounced) {
    play("Hello\n");
    EXPECT_EQ(typedByFile(), "Hello");
    // Every status but the last is one "KEYSTRING: Hello" for each of the five characters typed;
    // the last is the end notice.
    const std::vector<std::string> announced(statuses.begin(), statuses.end() - 1);
    EXPECT_EQ(announced, std::vector<std::string>(5, "KEYSTRING: Hello"));
    EXPECT_EQ(statuses.back(), "End of Key File");
}

TEST_F(KeyReaderTest, TextItemsAndTheirSeparators) {
    struct Case {
        const char* file;
        const char* typed;
    };
    static constexpr Case cases[] = {
        {"\"a b\" c", "a bc"},          // a quoted text keeps its blank
        {"\"%F1\"", "%F1"},             // a quoted key name is typed as text
        {"MiXed", "MiXed"},             // case is kept
        {"a,b;c=d(e)f", "abcdef"},      // delimiters separate items
        {"a ! b c\n d", "ad"},          // comments run to the end of the line
        {"x!y", "x!y"},                 // inside a token "!" is a character
        {",, ;()\"\" ==", ""},          // empty items type nothing
        {"%F1%F2", "%F1%F2"},           // not a key name: typed as text
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        play(c.file);
        EXPECT_EQ(typedByFile(), c.typed);
    }
    // Each of the 9 files ends with exactly one blocked read of the empty keyboard inside
    // typedByFile, so the count equals the number of cases.
    EXPECT_EQ(keyboard.blockedReads, static_cast<int>(std::size(cases)));
}

TEST_F(KeyReaderTest, RepeatTypesItsTextOneTimeMoreThanItsCount) {
    struct Case {
        const char* file;
        const char* typed;
    };
    // A count n types the text n + 1 times. Counts read like C integer literals, so 0x2 is 2 and
    // 010 is 8, giving nine z. A negative count types the text once.
    static constexpr Case cases[] = {
        {"%REPEAT 0 x", "x"},
        {"%REPEAT 3 ab", "abababab"},
        {"%repeat 2 \"a b\" c", "a ba ba bc"},
        {"%REPEAT 0x2 q", "qqq"},        // hexadecimal
        {"%REPEAT 010 z", "zzzzzzzzz"},  // octal
        {"%REPEAT -4 x y", "xy"},
        {"%REPEAT two x", "x"},          // non-numeric count reads as 0
        {"%REPEAT 1 %F1", "%F1%F1"},     // the text is never a key name
        {"%REPEAT 5", ""},               // no text left
        {"%REPEAT 5 \"\" x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        play(c.file);
        EXPECT_EQ(typedByFile(), c.typed);
    }
}

TEST_F(KeyReaderTest, RepeatLookedAtThroughPollsTypesTheSame) {
    play("%REPEAT 1 ab c");
    std::string typed;
    while (reader.keyPressed()) typed += static_cast<char>(reader.getKey());
    EXPECT_EQ(typed, "ababc");
    EXPECT_TRUE(reader.keyFileEnded());
}

TEST_F(KeyReaderTest, RepeatStatusCountsDown) {
    play("%REPEAT 1 ab");
    EXPECT_EQ(typedByFile(), "abab");
    // The count shown is the repeats still left: both keys of the first pass show 1 and both keys
    // of the last pass show 0.
    const std::vector<std::string> expected = {
        "%REPEAT 1: ab", "%REPEAT 1: ab", "%REPEAT 0: ab", "%REPEAT 0: ab", "End of Key File",
    };
    EXPECT_EQ(statuses, expected);
}

TEST_F(KeyReaderTest, WaitHoldsTheFileBackForThatManyPolls) {
    struct Case {
        const char* file;
        int falsePolls;
    };
    // %WAIT n answers n polls false before the next key, but 0 and negative counts still cost one
    // poll. "(" and "=" act as separators, and 0x4 is read as hexadecimal.
    static constexpr Case cases[] = {
        {"%WAIT 3 %F5", 3}, {"%WAIT 1 %F5", 1}, {"%WAIT 0 %F5", 1},
        {"%WAIT -2 %F5", 1}, {"%WAIT(2) %F5", 2}, {"%WAIT=0x4 %F5", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        play(c.file);
        for (int n = 0; n < c.falsePolls; ++n) EXPECT_FALSE(reader.keyPressed()) << "poll " << n;
        EXPECT_TRUE(reader.keyPressed());
        EXPECT_EQ(reader.getKey(), KEY_F5);
    }
}

TEST_F(KeyReaderTest, WaitAnnouncesItsCountdown) {
    play("%WAIT 2 a");
    // Two polls answer false and the third true. The countdown status shows 2 twice before 1, then
    // the pending a is announced.
    EXPECT_EQ(polls(3), (std::vector<bool>{false, false, true}));
    const std::vector<std::string> expected = {
        "%WAIT: 2", "%WAIT: 2", "%WAIT: 1", "KEYSTRING: a", "KEYSTRING: a",
    };
    EXPECT_EQ(statuses, expected);
}

TEST_F(KeyReaderTest, GetKeyDoesNotWait) {
    play("%WAIT 3 a");
    // A wait holds back only polls; getKey goes straight to the next key.
    EXPECT_EQ(reader.getKey(), 'a');
}

TEST_F(KeyReaderTest, PauseLetsOnlyKeyboardKeysThroughThenDiscardsTheGoAhead) {
    play("%PAUSE x");
    // While paused every poll answers false and the status shows -1, yet a key already waiting on
    // the keyboard still gets through.
    EXPECT_EQ(polls(2), (std::vector<bool>{false, false}));
    EXPECT_EQ(statuses.back(), "%PAUSE: -1");

    keyboard.waiting = {'k'};
    EXPECT_TRUE(reader.keyPressed());
    EXPECT_EQ(reader.getKey(), 'k');
    EXPECT_FALSE(reader.keyPressed());

    keyboard.arriving = {'g'};
    // Here getKey waits for one key from the user ('g'), swallows it, and returns the file's next
    // key instead.
    EXPECT_EQ(reader.getKey(), 'x');
    EXPECT_TRUE(keyboard.arriving.empty());
    EXPECT_EQ(keyboard.blockedReads, 0);
}

TEST_F(KeyReaderTest, PauseReachedByGetKeyWaitsForTheUser) {
    play("a %PAUSE b");
    keyboard.arriving = {'g'};
    EXPECT_EQ(reader.getKey(), 'a');
    // When getKey itself meets the pause, it reads and discards the go-ahead key before returning
    // b.
    EXPECT_EQ(reader.getKey(), 'b');
    EXPECT_TRUE(keyboard.arriving.empty());
}

TEST_F(KeyReaderTest, LoopHandsOneKeyRequestToTheKeyboard) {
    play("a %LOOP b");
    keyboard.arriving = {'k'};
    EXPECT_EQ(reader.getKey(), 'a');
    // After a, the one key request at %LOOP goes to the keyboard, and the file resumes with b
    // afterwards.
    EXPECT_EQ(reader.getKey(), 'k');
    EXPECT_EQ(reader.getKey(), 'b');
    // The file ended after b, so the next getKey only finds its end.
    EXPECT_EQ(typedByFile(), "");  // the file is not read again

    play("a %LOOP b");
    EXPECT_EQ(polls(1), std::vector<bool>{true});
    EXPECT_EQ(reader.getKey(), 'a');
    // When polled, the loop answers false while the keyboard is empty and true on the next poll,
    // when b is ready.
    EXPECT_EQ(polls(2), (std::vector<bool>{false, true}));
    EXPECT_EQ(reader.getKey(), 'b');
}

TEST_F(KeyReaderTest, DelayCommandsDoNotSwallowTheNextKey) {
    // KEY_DELAY sleeps before each key taken by getKey, not on a poll. CHK_DELAY sleeps on each
    // keyPressed.
    play("%KEY_DELAY 1 %F2");
    EXPECT_TRUE(reader.keyPressed());
    EXPECT_EQ(clock.secondsSlept(), 0u);
    EXPECT_EQ(reader.getKey(), KEY_F2);
    EXPECT_EQ(clock.secondsSlept(), 1u);

    play("%CHK_DELAY 2 %key_delay 0 a b");
    EXPECT_EQ(reader.getKey(), 'a');
    // The clock total carries over from the first half. Taking a adds nothing because %key_delay 0
    // has already replaced the earlier 1 second.
    EXPECT_EQ(clock.secondsSlept(), 1u);
    EXPECT_TRUE(reader.keyPressed());
    // Only the poll sleeps the 2 second check delay (1→3); the getKey after it adds nothing.
    EXPECT_EQ(clock.secondsSlept(), 3u);
    EXPECT_EQ(reader.getKey(), 'b');
    EXPECT_EQ(clock.secondsSlept(), 3u);
}

TEST_F(KeyReaderTest, DelaysOutliveANewKeyFile) {
    // Delays set by one file stay in force for the next. The poll for b adds the check delay (2→3)
    // and getKey adds the key delay (3→5), while taking a with no poll sleeps only 2.
    play("%KEY_DELAY 2 %CHK_DELAY 1 a");
    EXPECT_EQ(reader.getKey(), 'a');
    EXPECT_EQ(clock.secondsSlept(), 2u);
    play("b");
    EXPECT_TRUE(reader.keyPressed());
    EXPECT_EQ(clock.secondsSlept(), 3u);
    EXPECT_EQ(reader.getKey(), 'b');
    EXPECT_EQ(clock.secondsSlept(), 5u);
}

TEST_F(KeyReaderTest, DelayCommandsAnnounceAnEmptyText) {
    play("%KEY_DELAY 0 %LOOP a");
    keyboard.arriving = {'k'};
    EXPECT_EQ(reader.getKey(), 'k');
    // Only two empty texts are reported before the keyboard key, and nothing is announced for a,
    // which has not been read.
    EXPECT_EQ(statuses, (std::vector<std::string>{"", ""}));
}

// A key waiting on the keyboard is returned before file keys, even before a file key a poll has
// already looked up.
TEST_F(KeyReaderTest, KeyboardKeysComeFirst) {
    play("a b");
    keyboard.waiting = {'z'};
    EXPECT_TRUE(reader.keyPressed());
    EXPECT_EQ(reader.getKey(), 'z');
    EXPECT_EQ(reader.getKey(), 'a');

    EXPECT_TRUE(reader.keyPressed());  // b is looked at and kept pending
    keyboard.waiting = {'y'};
    EXPECT_EQ(reader.getKey(), 'y');
    EXPECT_EQ(reader.getKey(), 'b');
}

TEST_F(KeyReaderTest, AnEndedFileAnswersPollsFromTheKeyboard) {
    play("a");
    EXPECT_EQ(typedByFile(), "a");
    // Once the file has ended, polls go to the keyboard: false while it is empty, true once a key
    // waits.
    EXPECT_FALSE(reader.keyPressed());
    keyboard.waiting = {'q'};
    EXPECT_TRUE(reader.keyPressed());
    EXPECT_EQ(reader.getKey(), 'q');
    EXPECT_EQ(statuses.back(), "End of Key File");
}

// Setting a file discards any pending repeat, wait or pause. The 3 blocked reads come from
// typedByFile reaching the ends of "a", "%F3 b" and "q".
TEST_F(KeyReaderTest, ANewKeyFileStartsAfresh) {
    play("a");
    EXPECT_EQ(typedByFile(), "a");
    play("%F3 b", "second.key");
    EXPECT_FALSE(reader.keyFileEnded());
    EXPECT_EQ(typedByFile(), std::string(1, static_cast<char>(KEY_F3)) + "b");

    play("%REPEAT 5 xy");
    EXPECT_EQ(reader.getKey(), 'x');
    play("q");
    EXPECT_EQ(typedByFile(), "q");  // nothing pending from the repeat

    play("%WAIT 9 a");
    EXPECT_FALSE(reader.keyPressed());
    play("b");
    EXPECT_TRUE(reader.keyPressed());  // no wait left over

    play("%PAUSE a");
    EXPECT_FALSE(reader.keyPressed());
    play("b");
    EXPECT_EQ(reader.getKey(), 'b');  // no pause left over
    EXPECT_EQ(keyboard.blockedReads, 3);
}

TEST_F(KeyReaderTest, AWordCutByTheLineSplitIsReadWhole) {
    struct Case {
        const char* before;  // the end of the first read
        const char* after;   // what continues the same file line
        std::vector<KeyCode> typed;
    };
    const Case cases[] = {
        {"%cTr", "Lf10 a", {KEY_CTRL_F1 + 9, 'a'}},
        {"%F", "10", {KEY_F1 + 9}},
        {"%WA", "IT 2 %F1", {KEY_F1}},                  // a command: nothing typed but F1
        {"%REP", "EAT 1 ab", {'a', 'b', 'a', 'b'}},
        {"%F1", " %F2", {KEY_F1, KEY_F1 + 1}},           // cut exactly between two names
        {"%F1", "X", {'%', 'F', '1', 'X'}},              // no name: typed as the text it is
        {"Hel", "lo", {'H', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + "|" + c.after);
        // The padding makes `before` end exactly at SourceReader::MAX_READ characters, so one read
        // stops inside the word and the reader must join it with the next read.
        const std::string padding(SourceReader::MAX_READ - std::strlen(c.before), ' ');
        play(padding + c.before + c.after + "\n");
        std::vector<KeyCode> typed;
        for (int guard = 0; guard < 20; ++guard) {
            const KeyCode key = reader.getKey();
            if (reader.keyFileEnded()) break;
            typed.push_back(key);
        }
        EXPECT_EQ(typed, c.typed);
    }
}

TEST_F(KeyReaderTest, AKeyFileThatCannotBeOpenedLeavesTheKeyboard) {
    // A file that cannot be opened switches to Keyboard mode and sends no status.
    EXPECT_FALSE(reader.setKeyFile(KeyMode::KeyFile, (directory.path() / "missing.key").string()));
    EXPECT_EQ(reader.mode(), KeyMode::Keyboard);
    keyboard.waiting = {'k'};
    EXPECT_TRUE(reader.keyPressed());
    EXPECT_EQ(reader.getKey(), 'k');
    EXPECT_TRUE(statuses.empty());
}

// A key file that never ends is refused; one that passes the size limit
// types what it held before the limit, then ends with the reason shown.
TEST_F(KeyReaderTest, EndlessAndHugeKeyFilesEndWithTheReason) {
    // /dev/zero is refused when opening, since it is not a regular file; this part runs only where
    // the device exists.
    if (std::filesystem::exists("/dev/zero")) {
        EXPECT_FALSE(reader.setKeyFile(KeyMode::KeyFile, "/dev/zero"));
        EXPECT_EQ(reader.mode(), KeyMode::Keyboard);
        EXPECT_EQ(reader.keyFileError(), "/dev/zero: not a regular file");
    }
    const std::string sparse = directory.writeFile("sparse.key", "%F1 ab\n");
    // Growing the file to 1 GiB (1073741824 bytes) pads it with zero bytes, well past the
    // 67108864-byte limit. Only %F1 and ab are typed before the file ends with the size reason,
    // which is also the last status.
    std::filesystem::resize_file(sparse, 1ull << 30);
    ASSERT_TRUE(reader.setKeyFile(KeyMode::KeyFile, sparse));
    EXPECT_EQ(reader.getKey(), KEY_F1);
    EXPECT_EQ(typedByFile(), "ab");
    const std::string reason = sparse + ": too large (more than 67108864 bytes)";
    EXPECT_EQ(reader.keyFileError(), reason);
    EXPECT_EQ(statuses.back(), reason);

    play("x");  // a new file starts without the old reason
    EXPECT_EQ(reader.keyFileError(), "");
}

TEST_F(KeyReaderTest, KeyboardModeIgnoresTheKeyFile) {
    play("a");
    // Keyboard mode without a path sets the file aside; no status is sent, and switching back
    // without a path resumes at a.
    EXPECT_TRUE(reader.setKeyFile(KeyMode::Keyboard));
    EXPECT_FALSE(reader.keyPressed());
    keyboard.arriving = {'k'};
    EXPECT_EQ(reader.getKey(), 'k');
    EXPECT_TRUE(statuses.empty());

    EXPECT_TRUE(reader.setKeyFile(KeyMode::KeyFile));  // the file goes on where it was
    EXPECT_EQ(reader.getKey(), 'a');
}

TEST_F(KeyReaderTest, MissingArgumentsReadAsZero) {
    struct Case {
        const char* file;
        const char* typed;
        unsigned slept;
    };
    static constexpr Case cases[] = {
        {"%KEY_DELAY", "", 0},
        {"%KEY_DELAY abc a", "a", 0},  // abc is taken as the argument
        {"%KEY_DELAY 1 %KEY_DELAY x a", "a", 0},
        {"%WAIT", "", 0},
        {"%WAIT\n 2 a", "a", 0},       // the argument may follow on the next line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets a fresh reader and clock, because delays would otherwise carry over from
        // one file to the next.
        ManualClock fresh;
        KeyReader local(keyboard, fresh);
        ASSERT_TRUE(local.setKeyFile(KeyMode::KeyFile, directory.writeFile("k.key", c.file)));
        std::string typed;
        // The loop stops at the getKey that finds the end, so the 0 from that blocked read is
        // never appended.
        for (KeyCode key = local.getKey(); !local.keyFileEnded(); key = local.getKey()) {
            typed += static_cast<char>(key);
        }
        EXPECT_EQ(typed, c.typed);
        EXPECT_EQ(fresh.secondsSlept(), c.slept);
    }
}

TEST_F(KeyReaderTest, ALongRunOfCommandsNeitherRecursesNorStops) {
    std::string taken;
    std::string looked;
    // This makes forty thousand commands before each key. Handling each command with a nested call
    // would exhaust the stack here.
    for (int n = 0; n < 20000; ++n) {
        taken += "%KEY_DELAY 0 %WAIT 0\n";
        looked += "%KEY_DELAY 0 %CHK_DELAY 0\n";
    }
    play(taken + "a");
    EXPECT_EQ(reader.getKey(), 'a');
    play(looked + "b");
    EXPECT_TRUE(reader.keyPressed());
    EXPECT_EQ(reader.getKey(), 'b');
}

TEST_F(KeyReaderTest, ScrambledKeyFilesAlwaysRunToTheirEnd) {
    static constexpr const char* pieces[] = {
        "%REPEAT", "%WAIT", "%PAUSE", "%LOOP", "%KEY_DELAY", "%CHK_DELAY", "%F1", "%enter",
        "3", "-1", "0x", "\"", "x y", "!", ",", "(", ")", "=", ";", "\n", " ", "\t",
        "\x01", "\xff", "%", "ab",
    };
    // Seed 7 makes every round the same on each run. The pieces include unpaired quotes, a bare %,
    // control bytes and bytes above 127.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string file;
        for (int n = 0; n < 40; ++n) file += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(file);
        play(file);
        int steps = 0;
        // Polls and takes are mixed at random, and each round must reach the file's end within
        // 100000 steps.
        while (!reader.keyFileEnded() && ++steps < 100000) {
            if (random() % 2 == 0) {
                reader.keyPressed();
            } else {
                // A 0 may only come from the scripted keyboard, never from the file.
                const int blockedBefore = keyboard.blockedReads;
                // A 0 is allowed only if the keyboard's blocked reads went up during this call.
                if (reader.getKey() == 0) {
                    EXPECT_GT(keyboard.blockedReads, blockedBefore);
                }
            }
        }
        EXPECT_TRUE(reader.keyFileEnded());
    }
}

TEST_F(KeyReaderTest, KeysAfterATenMegabyteRunOfBlanksOnOneLineAreTyped) {
    // The ten megabytes of blanks are far longer than one read, and %F2 after them must still be
    // found on the same line.
    play("%F1" + std::string(10 * 1024 * 1024, ' ') + "%F2\n");
    EXPECT_EQ(reader.getKey(), KEY_F1);
    EXPECT_EQ(reader.getKey(), KEY_F1 + 1);
    keyboard.arriving = {'x'};
    EXPECT_EQ(reader.getKey(), 'x');
    EXPECT_TRUE(reader.keyFileEnded());
}

}  // namespace
}  // namespace tavrel
