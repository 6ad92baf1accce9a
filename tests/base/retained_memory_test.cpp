/*
 * Checks which environment variables make allocator_tuned_by_environment report that the user has
 * already tuned the allocator.
 */
#include "base/retained_memory.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct EnvironmentCase : palvo::testing::NamedCase<EnvironmentCase> {
    char const* variable;
    char const* value;
    bool tuned;
};

class AllocatorEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    // Variables inherited from the shell running the tests would make the negative cases report
    // true, so each case starts without them.
    void SetUp() override
    {
        for (char const* each : { "MALLOC_ARENA_MAX", "MALLOC_TRIM_THRESHOLD_", "MALLOC_MMAP_THRESHOLD_",
                 "MALLOC_TOP_PAD_", "GLIBC_TUNABLES" })
            ::unsetenv(each);
    }
    // Keeps one case's variable from reaching the next test in the same process.
    void TearDown() override { ::unsetenv(GetParam().variable); }
};

TEST_P(AllocatorEnvironment, AChoiceOfTheUsersIsKept)
{
    ::setenv(GetParam().variable, GetParam().value, 1);
    EXPECT_EQ(palvo::allocator_tuned_by_environment(), GetParam().tuned);
}

// GLIBC_TUNABLES counts when it sets a glibc.malloc entry, not for glibc.rtld, and a MALLOC_
// prefix alone is not enough.
INSTANTIATE_TEST_SUITE_P(Variables, AllocatorEnvironment,
    ::testing::Values(EnvironmentCase { "ArenaMax", "MALLOC_ARENA_MAX", "4", true },
        EnvironmentCase { "TrimThreshold", "MALLOC_TRIM_THRESHOLD_", "0", true },
        EnvironmentCase { "MallocTunable", "GLIBC_TUNABLES", "glibc.malloc.arena_max=8", true },
        EnvironmentCase { "OtherTunable", "GLIBC_TUNABLES", "glibc.rtld.nns=2", false },
        EnvironmentCase { "Unrelated", "MALLOC_CHECK", "3", false }),
    palvo::testing::case_name);

} // namespace
