#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MonitorFixture.h"
#include "shell/monitor/SegmentReports.h"

namespace tavrel::testing {
namespace {

using segment_reports::presetLines;
using segment_reports::segmentInfoLines;
using segment_reports::symbolLines;

class SegmentReportsTest : public MonitorTest {};

TEST_F(SegmentReportsTest, PlaceholderBuilds) {
    ASSERT_TRUE(loadExample());
    EXPECT_FALSE(segmentInfoLines(segment(1)).empty());
}

}  // namespace
}  // namespace tavrel::testing
