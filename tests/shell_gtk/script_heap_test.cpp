/*
 * Checks the memory figure given to the script engine: first the pure calculation, then its effect
 * on the JSC_forceRAMSize variable. The second test changes the process environment, so it clears
 * the variable before and after.
 */
#include "shell/gtk/script_heap.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using palvo::shell::gtk::cap_script_heap_ram;
using palvo::shell::gtk::script_heap_ram_bytes;

constexpr std::uint64_t mib = std::uint64_t { 1 } << 20;
// 536870912 bytes.
constexpr std::uint64_t cap = 512 * mib;

struct RamCase : palvo::testing::NamedCase<RamCase> {
    std::uint64_t physical;
    std::uint64_t expected;
};

class ScriptHeapRam : public ::testing::TestWithParam<RamCase> { };

TEST_P(ScriptHeapRam, NeverMoreThanTheMachineHasNorMoreThanTheCap)
{
    EXPECT_EQ(script_heap_ram_bytes(GetParam().physical), GetParam().expected);
}

// Zero means the size is unknown and stays zero instead of becoming the cap. The values one byte
// either side of the cap pin the edge, and 64 GiB needs more than 32 bits.
INSTANTIATE_TEST_SUITE_P(Machines, ScriptHeapRam,
    ::testing::Values(RamCase { "Unknown", 0, 0 }, RamCase { "SmallMachine", 256 * mib, 256 * mib },
        RamCase { "JustUnderTheCap", cap - 1, cap - 1 }, RamCase { "AtTheCap", cap, cap },
        RamCase { "JustOverTheCap", cap + 1, cap }, RamCase { "LargeMachine", 64 * 1024 * mib, cap }),
    palvo::testing::case_name);

TEST(ScriptHeapEnvironment, SetsTheCappedFigureAndKeepsTheUsersOwn)
{
    ::unsetenv("JSC_forceRAMSize");
    cap_script_heap_ram();
    char const* set = std::getenv("JSC_forceRAMSize");
    // stoull must not be handed a null pointer.
    ASSERT_NE(set, nullptr);
    auto const bytes = std::stoull(set);
    EXPECT_GT(bytes, 0u);
    EXPECT_LE(bytes, cap);

    ::setenv("JSC_forceRAMSize", "12345", 1);
    // A value already present wins, so a second call must leave 12345 alone.
    cap_script_heap_ram();
    EXPECT_STREQ(std::getenv("JSC_forceRAMSize"), "12345");
    ::unsetenv("JSC_forceRAMSize");
}

} // namespace
