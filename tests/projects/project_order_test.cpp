/*
 * Runs each operation on the stored project order against a real settings file and compares the
 * file's full text afterwards. The value-parameterised suites hold each operation as a callable
 * that takes the fixture's settings service, so a single test body serves them all: one suite
 * starts from a valid hand-written file, the other from a malformed one. The plain tests cover
 * repeated ids and a settings file that does not exist. The fixture supplies the file, the service
 * and the helpers that store or read an order directly.
 */
#include "projects/project_order.h"

#include "project_store_test.h"
#include "projects/project_error.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

// The file a user wrote: a comment, a flow list with odd spacing, a theme.
std::string const hand_written = "# my projects\nproject_order: [ 3,   1 ]   # keep\ntheme: dark\n";

// The argument follows the colon directly, so it brings its own separator and final newline: "\n-
// 3\n- 1\n" gives a block list, " []\n" an empty one on the same line. Only the dark theme comes
// from the hand-written file; its comment and spacing are gone, and the other keys are filled in.
std::string normalised(std::string const& order_lines)
{
    return "locale: en\ntheme: dark\nproject_order:" + order_lines
        + "easy_mode_opacity: 100\neasy_mode_monitor_recency: []\neasy_mode_monitor_settlements: {}\n"
          "easy_mode_visibility_mode: desktop-attached\n";
}

struct OrderCase : palvo::testing::NamedCase<OrderCase> {
    std::function<projects::ProjectResult<void>(settings::SettingsService&)> change;
    std::string written; // the whole file afterwards
};

class OrderChange : public ProjectStoreTest, public ::testing::WithParamInterface<OrderCase> { };

// Each change rewrites the whole file, also when the order stays as it was.
TEST_P(OrderChange, RewritesTheWholeFile)
{
    write_settings(hand_written);

    auto changed = GetParam().change(settings());

    ASSERT_TRUE(changed.has_value()) << projects::project_error_to_command_error(changed.error());
    EXPECT_EQ(read_file(settings_file()), GetParam().written);
}

// The starting order is 3, 1. Appending 3 leaves 3, 1 because the id is present, while appending 8
// gives 3, 1, 8. Only a full write takes its ids as given, so 2, 2 stays repeated.
INSTANTIATE_TEST_SUITE_P(Projects, OrderChange,
    ::testing::Values(
        OrderCase { "AppendOfAPresentId", [](auto& s) { return projects::append_project_order(s, 3); },
            normalised("\n- 3\n- 1\n") },
        OrderCase { "AppendOfANewId", [](auto& s) { return projects::append_project_order(s, 8); },
            normalised("\n- 3\n- 1\n- 8\n") },
        OrderCase { "RemoveOfAnAbsentId", [](auto& s) { return projects::remove_from_project_order(s, 5); },
            normalised("\n- 3\n- 1\n") },
        OrderCase { "RemoveOfAPresentId", [](auto& s) { return projects::remove_from_project_order(s, 3); },
            normalised("\n- 1\n") },
        OrderCase { "WriteOfTheSameOrder",
            [](auto& s) {
                return projects::write_project_order(s, std::vector<ProjectId> { 3, 1 });
            },
            normalised("\n- 3\n- 1\n") },
        OrderCase { "WriteKeepsRepeats",
            [](auto& s) {
                return projects::write_project_order(s, std::vector<ProjectId> { 2, 2 });
            },
            normalised("\n- 2\n- 2\n") },
        OrderCase { "WriteOfNothing",
            [](auto& s) { return projects::write_project_order(s, std::vector<ProjectId> {}); },
            normalised(" []\n") }),
    case_name);

TEST_F(ProjectStoreTest, RemovingATwicePresentIdRemovesBoth)
{
    store_order({ 4, 2, 4, 1 });
    ASSERT_TRUE(projects::remove_from_project_order(settings(), 4).has_value());
    EXPECT_EQ(stored_order(), (std::vector<ProjectId> { 2, 1 }));
}

TEST_F(ProjectStoreTest, WithNoFileTheOrderIsEmptyAndReadingCreatesNothing)
{
    auto order = projects::read_project_order(settings());
    ASSERT_TRUE(order.has_value());
    EXPECT_TRUE(order->empty());
    // Checks the directory rather than the file, so a read that created just the empty folder
    // would fail here too.
    EXPECT_FALSE(std::filesystem::exists(settings_file().parent_path()));
}

struct BrokenCase : palvo::testing::NamedCase<BrokenCase> {
    std::function<projects::ProjectResult<void>(settings::SettingsService&)> operation;
};

class BrokenSettingsFile : public ProjectStoreTest, public ::testing::WithParamInterface<BrokenCase> { };

TEST_P(BrokenSettingsFile, FailsAsSettingsAndKeepsTheBytes)
{
    write_settings(malformed_settings);

    auto result = GetParam().operation(settings());

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(projects::project_error_to_command_error(result.error()),
        (projects::ProjectCommandError { projects::ProjectCommandErrorCode::Settings, malformed_message() }));
    EXPECT_EQ(read_file(settings_file()), malformed_settings);
    // Equal bytes alone would also pass if the same text had been written back; the counter shows
    // that no write was made.
    EXPECT_EQ(settings().write_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Projects, BrokenSettingsFile,
    ::testing::Values(BrokenCase { "Read",
                          [](auto& s) -> projects::ProjectResult<void> {
                              // Reading yields an order where the other operations yield nothing,
                              // so the value is dropped and only the error is passed on to fit the
                              // shared signature.
                              auto order = projects::read_project_order(s);
                              if (!order)
                                  return std::unexpected(std::move(order).error());
                              return {};
                          } },
        BrokenCase { "Append", [](auto& s) { return projects::append_project_order(s, 1); } },
        BrokenCase { "Remove", [](auto& s) { return projects::remove_from_project_order(s, 1); } },
        BrokenCase { "Write",
            [](auto& s) { return projects::write_project_order(s, std::vector<ProjectId> { 1 }); } }),
    case_name);

} // namespace
} // namespace palvo::testing
