/*
 * Checks only that systemFreeMemoryBytes reports a nonzero amount.
 */
#include "core/FreeMemory.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(FreeMemoryTest, TheSystemReportsSomeFreeMemory) { EXPECT_GT(systemFreeMemoryBytes(), 0u); }

}  // namespace
}  // namespace tavrel
