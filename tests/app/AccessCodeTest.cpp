/*
 * Checks that the access code comes from its environment variable, and that the built-in default
 * is used when the variable is unset or set to an empty value.
 */
#include "app/AccessCode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavrel {
namespace {

TEST(AccessCodeTest, ComesFromTheEnvironmentWithTheUsualCodeAsDefault) {
    ::unsetenv(ACCESS_CODE_VARIABLE);
    EXPECT_EQ(accessCodeFromEnvironment(), "kvq");
    ::setenv(ACCESS_CODE_VARIABLE, "", 1);
    EXPECT_EQ(accessCodeFromEnvironment(), "kvq");
    ::setenv(ACCESS_CODE_VARIABLE, "open sesame", 1);
    EXPECT_EQ(accessCodeFromEnvironment(), "open sesame");
    ::unsetenv(ACCESS_CODE_VARIABLE);
}

}  // namespace
}  // namespace tavrel
