// The workbench's own help file: every menu and mode finds its topic, every
// cross-reference leads somewhere, and every line fits the help window.
#include <fstream>
#include <string>

#include "shell/dialogs/DialogServices.h"
#include "shell/dialogs/HelpViewer.h"
#include "tests/ui/WindowFixture.h"

namespace tavrel {
namespace {

class HelpFileTest : public testing::WindowTest {
protected:
    // The first line of the topic the text opens, or "" when none.
    std::string firstLineOf(std::string_view topic) {
        if (!viewer.loadTopic(topic) || viewer.lineCount() == 0) return {};
        return viewer.lines()[0];
    }
    HelpViewer viewer{windows, TAVREL_HELP_FILE};
};

TEST_F(HelpFileTest, EveryPullDownTitleAndRunScreenFindsItsOwnTopic) {
    ASSERT_TRUE(viewer.fileOpen());
    struct Case {
        std::string_view topic;
        std::string_view opens;  // start of the topic's first line
    };
    const Case cases[] = {
        {"File", "The File menu"},       {"Run", "The Run menu"},         {"Display", "The Display menu"},
        {"Option", "The Option menu"},   {"Adapt", "The Adapt menu"},     {"Method", "The Method menu"},
        {"Segment", "The Segment menu"}, {"Help", "The Help menu"},       {"Simulation mode", "Simulation mode runs"},
        {"Check mode", "Check mode steps"}, {"Adapt mode", "Adapt mode breeds"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstLineOf(c.topic).rfind(c.opens, 0), 0u) << c.topic;
    for (const MenuLayout& menu : MENU_LAYOUTS) EXPECT_TRUE(viewer.loadTopic(menu.title)) << menu.title;
}

TEST_F(HelpFileTest, EveryCrossReferenceLeadsToATopic) {
    int references = 0;
    for (const std::string& topic : viewer.topics().items()) {
        ASSERT_TRUE(viewer.loadTopic(topic + " ")) << topic;
        const std::vector<std::string> text = viewer.lines().items();
        for (const std::string& line : text) {
            if (line.size() < 2 || line[0] == ' ' || line[1] != ':') continue;
            ++references;
            const std::string target = HelpViewer::followedTopic(line, false);
            ASSERT_TRUE(viewer.loadTopic(target)) << topic << " -> " << target;
            EXPECT_NE(viewer.lineCount(), 0) << target;
            viewer.loadTopic(topic + " ");
        }
    }
    EXPECT_GT(references, 20);
}

TEST_F(HelpFileTest, LinesFitTheHelpWindow) {
    // The help window is 74 % of 640 pixels wide; 8-pixel letters and margins.
    constexpr std::size_t WIDEST = 56;
    std::ifstream file(TAVREL_HELP_FILE);
    std::string line;
    int number = 0;
    bool inTopics = false;  // the lines before the first topic are not shown
    while (std::getline(file, line)) {
        ++number;
        inTopics = inTopics || line.rfind('@', 0) == 0;
        if (inTopics) {
            EXPECT_LE(line.size(), WIDEST) << "line " << number << ": " << line;
        }
    }
    EXPECT_GT(number, 100);
}

}  // namespace
}  // namespace tavrel
