/*
 * Checks how monitor keys are built, read back and matched against the current monitors.
 * list_monitors gives each monitor a key from its hardware id when a usable one is found, and
 * otherwise from its work area, scale and primary flag. parse_monitor_key reads work-area keys and
 * two older forms, and find_matching_monitor takes a remembered settlement to the monitor its key
 * names. The plain functions are checked with tables of values, while listing and hardware lookup
 * run against a fake shell whose monitors and display devices the tests set.
 */
#include "shell/fake/fake_shell.h"
#include "support/case_name.h"
#include "windows/easy_mode_monitors.h"
#include "windows/monitor_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using palvo::shell::DisplayDevice;
using palvo::shell::Monitor;
using palvo::windows::MonitorDescription;
using palvo::windows::MonitorKeyForm;
using palvo::windows::ParsedMonitorKey;

// Width and height are unsigned, so a size above the signed 32-bit range can be put to the test.
struct WorkAreaKeyCase : palvo::testing::NamedCase<WorkAreaKeyCase> {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t width;
    std::uint32_t height;
    double scale;
    bool primary;
    std::string expected;
};

class WorkAreaKey : public testing::TestWithParam<WorkAreaKeyCase> { };

TEST_P(WorkAreaKey, WritesEveryNumberPlainly)
{
    auto const& c = GetParam();
    EXPECT_EQ(palvo::windows::work_area_key(c.x, c.y, c.width, c.height, c.scale, c.primary), c.expected);
}

// A minus sign follows its letter directly, so x = -1920 is written "x-1920" and y = -5 "y-5". The
// scale appears in thousandths, 1.25 as 1250. The width 4294967295 must be printed as unsigned; as
// a signed 32-bit number it would read -1.
INSTANTIATE_TEST_SUITE_P(MonitorKeys, WorkAreaKey,
    testing::Values(WorkAreaKeyCase { "PrimaryAt125", 0, 0, 1920, 1040, 1.25, true,
                        "monitor-work-area-x0-y0-size-1920x1040-scale-1250-primary-1" },
        WorkAreaKeyCase { "NegativeX", -1920, 0, 1920, 1080, 1.0, false,
            "monitor-work-area-x-1920-y0-size-1920x1080-scale-1000-primary-0" },
        WorkAreaKeyCase { "WidthAboveI32", 0, -5, 4294967295u, 10, 2.0, false,
            "monitor-work-area-x0-y-5-size-4294967295x10-scale-2000-primary-0" }),
    palvo::testing::case_name);

struct ScaleKeyCase : palvo::testing::NamedCase<ScaleKeyCase> {
    double scale;
    std::int64_t expected;
};

class ScaleKey : public testing::TestWithParam<ScaleKeyCase> { };

TEST_P(ScaleKey, IsTheScaleTimesAThousandRoundedOr1000)
{
    EXPECT_EQ(palvo::windows::scale_key(GetParam().scale), GetParam().expected);
}

// Zero, negative and non-finite scales give 1000, the key of scale 1. 1.0625 is exact in binary,
// so 1062.5 is a true half and goes up to 1063. The subnormal is positive and finite, so it gets
// no fallback and rounds to 0. 1e300 is far beyond 64 bits and stops at the largest value.
INSTANTIATE_TEST_SUITE_P(MonitorKeys, ScaleKey,
    testing::Values(ScaleKeyCase { "Zero", 0.0, 1000 }, ScaleKeyCase { "MinusOne", -1.0, 1000 },
        ScaleKeyCase { "PlusInfinity", HUGE_VAL, 1000 }, ScaleKeyCase { "MinusInfinity", -HUGE_VAL, 1000 },
        ScaleKeyCase { "NaN", std::nan(""), 1000 }, ScaleKeyCase { "HalfRoundsAwayFromZero", 1.0625, 1063 },
        ScaleKeyCase { "OneAndThreeQuarters", 1.75, 1750 },
        ScaleKeyCase { "Subnormal", std::numeric_limits<double>::denorm_min(), 0 },
        ScaleKeyCase { "HugeSaturates", 1e300, std::numeric_limits<std::int64_t>::max() }),
    palvo::testing::case_name);

struct SlugCase : palvo::testing::NamedCase<SlugCase> {
    std::string id;
    std::string expected;
};

class Slug : public testing::TestWithParam<SlugCase> { };

TEST_P(Slug, KeepsLowerCaseLettersAndDigitsWithSingleDashes)
{
    EXPECT_EQ(palvo::windows::hardware_slug(GetParam().id), GetParam().expected);
}

// A run of other characters becomes one dash, and none is left at either end: "  ABC__12//x  "
// gives "abc-12-x". Letters beyond ASCII count as separators too, so the two between "DEL" and "L"
// leave a single dash. An id made only of punctuation gives an empty slug.
INSTANTIATE_TEST_SUITE_P(MonitorKeys, Slug,
    testing::Values(SlugCase { "Punctuation", "  ABC__12//x  ", "abc-12-x" },
        SlugCase { "OnlyPunctuation", "--__//", "" },
        SlugCase { "BeyondAscii", "DEL\u00e9\u00e9L-1\u3000", "del-l-1" },
        SlugCase { "EdidForm", "GSM-5B09-0001E240-301NTAB8D123", "gsm-5b09-0001e240-301ntab8d123" }),
    palvo::testing::case_name);

// An empty expected value means that the key must be rejected as a whole.
struct ParseCase : palvo::testing::NamedCase<ParseCase> {
    std::string key;
    std::optional<ParsedMonitorKey> expected;
};

// A work-area key fills in every field except legacy_id; scale is in thousandths, as in the key's
// text.
ParsedMonitorKey work_area(
    std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int64_t scale, bool primary)
{
    return { .form = MonitorKeyForm::WorkArea,
        .legacy_id = std::nullopt,
        .scale = scale,
        .x = x,
        .y = y,
        .width = w,
        .height = h,
        .primary = primary };
}

// The older forms yield only an id and a size. The empty position, scale and flag mean that such a
// key can be matched by size alone.
ParsedMonitorKey older(std::uint64_t id, std::int32_t w, std::int32_t h)
{
    return { .form = MonitorKeyForm::Older,
        .legacy_id = id,
        .scale = std::nullopt,
        .x = std::nullopt,
        .y = std::nullopt,
        .width = w,
        .height = h,
        .primary = std::nullopt };
}

class ParseKey : public testing::TestWithParam<ParseCase> { };

TEST_P(ParseKey, ReadsTheThreeForms)
{
    EXPECT_EQ(palvo::windows::parse_monitor_key(GetParam().key), GetParam().expected);
}

// One leading sign is accepted, so "x+0" reads as 0, but a sign without digits or a second sign is
// not. 2147483648 is one above the signed 32-bit maximum and is rejected, as is a primary flag of
// 2. An older device key takes its size from the last two numbers, so the device part may contain
// dashes but must be there. In the older work-area form the text after "scale-" is not
// interpreted. Hardware keys do not parse at all.
INSTANTIATE_TEST_SUITE_P(MonitorKeys, ParseKey,
    testing::Values(ParseCase { "WorkArea", "monitor-work-area-x0-y0-size-1920x1040-scale-1250-primary-1",
                        work_area(0, 0, 1920, 1040, 1250, true) },
        ParseCase { "NegativeWorkArea", "monitor-work-area-x-1920-y-5-size-1920x1080-scale-1000-primary-0",
            work_area(-1920, -5, 1920, 1080, 1000, false) },
        ParseCase {
            "PrimaryTwo", "monitor-work-area-x0-y0-size-1920x1040-scale-1250-primary-2", std::nullopt },
        ParseCase { "PlusSign", "monitor-work-area-x+0-y0-size-1920x1040-scale-1250-primary-1",
            work_area(0, 0, 1920, 1040, 1250, true) },
        ParseCase { "LoneSign", "monitor-work-area-x+-y0-size-1920x1040-scale-1250-primary-1", std::nullopt },
        ParseCase {
            "TwoSigns", "monitor-work-area-x+-1-y0-size-1920x1040-scale-1250-primary-1", std::nullopt },
        ParseCase { "WidthAboveI32", "monitor-work-area-x0-y0-size-2147483648x1040-scale-1250-primary-1",
            std::nullopt },
        ParseCase { "OlderWorkArea", "monitor-2-work-area-1920x1080-scale-anything", older(2, 1920, 1080) },
        ParseCase { "OlderDevice", "monitor-7-generic-pnp-1920-1080", older(7, 1920, 1080) },
        ParseCase { "OlderDeviceWithoutDevicePart", "monitor-7-1920-1080", std::nullopt },
        ParseCase { "NegativeLegacyId", "monitor--7-generic-1920-1080", std::nullopt },
        ParseCase { "Hardware", "monitor-hardware-abc", std::nullopt },
        ParseCase { "Blank", " monitor-7-a-1-2", std::nullopt }),
    palvo::testing::case_name);

// Bounds and work area are the same rectangle, so the numbers in an expected key can be read
// straight off the arguments.
Monitor shell_monitor(std::optional<std::string> name, std::int32_t x, std::int32_t y, std::uint32_t width,
    std::uint32_t height, double scale = 1.0)
{
    return Monitor { .name = std::move(name),
        .bounds = { { x, y }, { width, height } },
        .work_area = { { x, y }, { width, height } },
        .scale_factor = scale };
}

// In these tests a flags value of 1 marks an active device and 0 an inactive one.
DisplayDevice device(std::u16string id, std::uint32_t flags)
{
    DisplayDevice out;
    // The copy stops at the array's size. An id that fills the array therefore has no closing NUL,
    // which is what the FullLengthWithoutNul case needs.
    std::copy(id.begin(), id.begin() + std::min<std::size_t>(id.size(), out.device_id.size()),
        out.device_id.begin());
    out.state_flags = flags;
    return out;
}

// The monitors of a fake shell's window, as the controller lists them.
class MonitorList : public testing::Test {
protected:
    MonitorList()
        : shell(palvo::shell::AppConfig {})
    {
        palvo::shell::WindowDefinition definition;
        // The label is the prefix of this window's operation names, so the injected
        // "easy-mode.primary_monitor" failure depends on it.
        definition.label = "easy-mode";
        window = *app().create_window(definition);
    }

    palvo::shell::fake::FakeApp& app() { return shell.app(); }
    palvo::shell::fake::FakeDesktop& desktop() { return app().fake_desktop(); }

    std::vector<std::string> keys()
    {
        auto listed = palvo::windows::list_monitors(*window, app().desktop());
        EXPECT_TRUE(listed) << listed.error().message;
        std::vector<std::string> out;
        // After a failed listing this loops over an empty list, so the test is marked as failed
        // without a value being read that is not there.
        for (auto const& monitor : listed.value_or(std::vector<MonitorDescription> {}))
            out.push_back(monitor.key);
        return out;
    }

    std::optional<std::string> hardware_id(std::string name)
    {
        return palvo::windows::monitor_hardware_id(app().desktop(), name);
    }

    palvo::shell::fake::FakeShell shell;
    palvo::shell::Window* window { nullptr };
};

TEST_F(MonitorList, PutsThePrimaryFirstAndKeepsTheOthersInOrder)
{
    app().set_monitors({ shell_monitor("A", 0, 0, 100, 100), shell_monitor("B", 100, 0, 100, 100),
        shell_monitor("C", 200, 0, 100, 100) });
    // The index counts from 0, so C is the primary. It moves to the front, and A and B follow in
    // their old order: x 200, 0, 100.
    app().set_primary_monitor(2);

    EXPECT_EQ(keys(),
        (std::vector<std::string> { "monitor-work-area-x200-y0-size-100x100-scale-1000-primary-1",
            "monitor-work-area-x0-y0-size-100x100-scale-1000-primary-0",
            "monitor-work-area-x100-y0-size-100x100-scale-1000-primary-0" }));
}

// No key carries primary-1 here, and the monitor without a name is listed like the other one.
TEST_F(MonitorList, KeepsTheShellsOrderWhenNoMonitorIsPrimary)
{
    app().set_monitors({ shell_monitor("A", 0, 0, 100, 100), shell_monitor(std::nullopt, 100, 0, 100, 100) });
    app().set_primary_monitor(std::nullopt);

    EXPECT_EQ(keys(),
        (std::vector<std::string> { "monitor-work-area-x0-y0-size-100x100-scale-1000-primary-0",
            "monitor-work-area-x100-y0-size-100x100-scale-1000-primary-0" }));
}

// 1.0004 times 1000 rounds to 1000, so both monitors have the same work area and scale key. B was
// set as the primary, but A comes first and takes the flag; the flag is given only once, so B gets
// primary-0.
TEST_F(MonitorList, MatchesThePrimaryByWorkAreaAndScaleKey)
{
    app().set_monitors(
        { shell_monitor("A", 0, 0, 100, 100, 1.0), shell_monitor("B", 0, 0, 100, 100, 1.0004) });
    app().set_primary_monitor(1); // the same work area and scale key as the first

    EXPECT_EQ(keys(),
        (std::vector<std::string> { "monitor-work-area-x0-y0-size-100x100-scale-1000-primary-1",
            "monitor-work-area-x0-y0-size-100x100-scale-1000-primary-0" }));
}

TEST_F(MonitorList, IsEmptyWithoutMonitorsAndCarriesTheShellsErrors)
{
    app().set_monitors({});
    EXPECT_EQ(keys(), std::vector<std::string> {});

    // The monitor list is still empty here, so a failed primary query fails the listing even with
    // nothing to list. No monitors without a failure is a valid, empty result.
    app().fail("easy-mode.primary_monitor", "no screen");
    auto listed = palvo::windows::list_monitors(*window, app().desktop());
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().message, "no screen");
}

// The first device is active but has no id and the second is inactive, so the third supplies the
// key. The lookup uses the trimmed name "DP-1", while the description keeps the blanks. The width
// 4294967295 is capped at 2147483647, the largest value the signed field can hold.
TEST_F(MonitorList, NamesAMonitorByItsActiveHardwareIdAndCapsItsSize)
{
    desktop().set_display_devices(
        u"DP-1", { device(u"", 1), device(u"Inactive One", 0), device(u"GSM-5B09", 1) });
    app().set_monitors({ shell_monitor(" DP-1 ", -5, 0, 4294967295u, 1080, 1.5) });

    auto listed = palvo::windows::list_monitors(*window, app().desktop());

    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed,
        (std::vector<MonitorDescription> { { .key = "monitor-hardware-gsm-5b09",
            .name = " DP-1 ",
            .x = -5,
            .y = 0,
            .width = 2147483647,
            .height = 1080,
            .scale = 1.5 } }));
}

// failing_index is the position at which the device enumeration reports an error; without it the
// enumeration runs to its end.
struct HardwareCase : palvo::testing::NamedCase<HardwareCase> {
    std::vector<DisplayDevice> devices;
    std::optional<std::uint32_t> failing_index;
    std::optional<std::string> expected;
};

class HardwareId : public MonitorList, public testing::WithParamInterface<HardwareCase> { };

// An active device wins over inactive ones listed before it. Only when no active device has a
// usable id does the first usable inactive one count.
TEST_P(HardwareId, TakesTheFirstActiveIdElseTheFirstValidOne)
{
    desktop().set_display_devices(u"DP-1", GetParam().devices, GetParam().failing_index);
    EXPECT_EQ(hardware_id("DP-1"), GetParam().expected);
}

// Puts last at index count, behind that many inactive devices with empty ids that can never be
// chosen themselves.
std::vector<DisplayDevice> inactive_then(std::size_t count, DisplayDevice last)
{
    std::vector<DisplayDevice> devices(count, device(u"", 0));
    devices.push_back(last);
    return devices;
}

// At most 32 devices are read: behind 31 fillers the last one is the 32nd and is found, behind 32
// it is the 33rd and is not. A lone surrogate makes an id invalid, so even an active device with
// one gives way to the inactive "b". A failure at index 1 ends the search before "after" is seen,
// and the empty id at index 0 leaves no result.
INSTANTIATE_TEST_SUITE_P(MonitorKeys, HardwareId,
    testing::Values(
        HardwareCase { "SecondActive", { device(u"first", 0), device(u"second", 1) }, {}, "second" },
        HardwareCase {
            "NoneActive", { device(u"", 0), device(u"first", 0), device(u"second", 0) }, {}, "first" },
        HardwareCase { "LoneSurrogateSkipped",
            { device(std::u16string(u"a") + char16_t(0xD800), 1), device(u"b", 0) }, {}, "b" },
        HardwareCase {
            "FullLengthWithoutNul", { device(std::u16string(128, u'x'), 1) }, {}, std::string(128, 'x') },
        HardwareCase { "StopsAt32", inactive_then(32, device(u"late", 1)), {}, std::nullopt },
        HardwareCase { "ThirtySecondIsRead", inactive_then(31, device(u"last", 1)), {}, "last" },
        HardwareCase {
            "FailureEndsTheEnumeration", { device(u"", 0), device(u"after", 1) }, 1, std::nullopt },
        HardwareCase { "NoDevices", {}, {}, std::nullopt }),
    palvo::testing::case_name);

TEST_F(MonitorList, NeverEnumeratesABlankName)
{
    // The device is filed under the empty name, so a lookup with the trimmed name would find "id"
    // and fail the test.
    desktop().set_display_devices(u"", { device(u"id", 1) });
    app().clear_journal();

    // U+3000, the ideographic space, counts as blank like the ASCII ones. The empty journal shows
    // that the desktop was not even asked.
    EXPECT_EQ(hardware_id(" \u3000 "), std::nullopt);
    EXPECT_EQ(app().journal(), std::vector<std::string> {});
}

// The slug of such an id is empty, and a bare "monitor-hardware-" would be the same for every
// display of this kind. The key therefore falls back to the work area. Without
// set_primary_monitor() the first monitor is the primary, hence primary-1.
TEST_F(MonitorList, AnIdOfOnlyPunctuationGivesTheWorkAreaKey)
{
    desktop().set_display_devices(u"DP-1", { device(u"--//--", 1) });
    app().set_monitors({ shell_monitor("DP-1", 0, 0, 100, 100) });

    EXPECT_EQ(
        keys(), std::vector<std::string> { "monitor-work-area-x0-y0-size-100x100-scale-1000-primary-1" });
}

// matched is the index in keys of the monitor that should be found, or empty when the remembered
// key names none of them.
struct MatchCase : palvo::testing::NamedCase<MatchCase> {
    std::vector<std::string> keys; // current monitors, 1920 x 1080 at (0, 0)
    std::string remembered;
    std::optional<std::size_t> matched;
};

class MatchMonitor : public testing::TestWithParam<MatchCase> { };

TEST_P(MatchMonitor, FindsTheFirstMonitorTheKeyNames)
{
    std::vector<MonitorDescription> monitors;
    for (auto const& key : GetParam().keys)
        monitors.push_back(
            { .key = key, .name = std::nullopt, .x = 0, .y = 0, .width = 1920, .height = 1080, .scale = 1 });
    // The position lies outside the 1920 x 1080 monitor on both axes, so a settlement returned
    // without clamping would be noticed. At scale 1 logical and physical pixels are the same. For
    // the right edge x becomes 1912, which leaves 8 of the 1920 pixels on the monitor, and y goes
    // from -3 to 0.
    palvo::settings::EasyModeSettlement remembered { .clipped_edge = palvo::settings::EasyModeEdge::Right,
        .logical_position = { 5000, -3 },
        .monitor_key = GetParam().remembered,
        .size_state = palvo::settings::EasyModeSizeState::Collapsed };

    auto found = palvo::windows::find_matching_monitor(monitors, remembered);

    // Cases without a match end here, because matched is dereferenced below.
    if (!GetParam().matched) {
        EXPECT_EQ(found, std::nullopt);
        return;
    }
    ASSERT_TRUE(found);
    // The expected key is the current monitor's, not the remembered one, so a settlement stored
    // under an older key comes back under the new form.
    auto const& key = GetParam().keys[*GetParam().matched];
    EXPECT_EQ(found->monitor.key, key);
    // Re-keyed, re-clamped as a right tab, state and edge kept.
    EXPECT_EQ(found->settlement,
        (palvo::settings::EasyModeSettlement { .clipped_edge = palvo::settings::EasyModeEdge::Right,
            .logical_position = { 1912, 0 },
            .monitor_key = key,
            .size_state = palvo::settings::EasyModeSizeState::Collapsed }));
}

// These two keys differ only in the primary flag, so a case that tells them apart depends on
// nothing else.
std::string const area_primary = "monitor-work-area-x0-y0-size-1920x1080-scale-1000-primary-1";
std::string const area_other = "monitor-work-area-x0-y0-size-1920x1080-scale-1000-primary-0";

// Hardware keys must be equal. An older key needs only the same size, yet it passes over the
// hardware-keyed monitor at index 0 and takes the work-area one at index 1. Work-area keys are
// compared by their numbers, so "x+0" matches "x0", but the scale and the primary flag must agree
// as well: 1250 does not match 1000. Of two monitors with equal keys the first is taken.
INSTANTIATE_TEST_SUITE_P(MonitorKeys, MatchMonitor,
    testing::Values(MatchCase { "EqualHardwareKey", { "monitor-hardware-a", "monitor-hardware-b" },
                        "monitor-hardware-b", 1 },
        MatchCase { "OtherHardwareKey", { "monitor-hardware-a" }, "monitor-hardware-b", std::nullopt },
        MatchCase { "OlderKeyOnAnySameSize", { "monitor-hardware-a", area_other },
            "monitor-1-work-area-1920x1080-scale-1.5", 1 },
        MatchCase {
            "OlderKeyOtherSize", { area_other }, "monitor-1-work-area-1920x1200-scale-1.5", std::nullopt },
        MatchCase { "WorkAreaNeedsThePrimaryFlag", { area_other, area_primary }, area_primary, 1 },
        MatchCase { "WorkAreaPlusSignMatches", { area_primary },
            "monitor-work-area-x+0-y0-size-1920x1080-scale-1000-primary-1", 0 },
        MatchCase { "WorkAreaOtherScale", { area_primary },
            "monitor-work-area-x0-y0-size-1920x1080-scale-1250-primary-1", std::nullopt },
        MatchCase { "TwoEqualKeysFirstWins", { area_other, area_other }, area_other, 0 },
        MatchCase { "NoMonitors", {}, area_other, std::nullopt }),
    palvo::testing::case_name);

} // namespace
