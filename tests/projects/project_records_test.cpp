/*
 * Checks the conversions around a project record: trimming its texts, turning its errors into what
 * a command reports, reading it from a database row and writing it as JSON. Three suites are
 * tables whose entries run as one test apiece; the JSON check is a single test. The text and row
 * suites push the errors they provoke through the same project_error_to_command_error that the
 * error suite checks directly, so a change there can show up in more than one suite. Only the row
 * suite needs a database, which DatabaseTest supplies.
 */
#include "projects/project_error.h"
#include "projects/project_json.h"
#include "projects/project_row.h"
#include "projects/project_validation.h"

#include "db/pool.h"
#include "project_store_test.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using projects::ProjectCommandError;
using projects::ProjectCommandErrorCode;
using projects::ProjectError;

// One entry feeds two functions. The leading string of each initialiser fills the NamedCase base,
// since a base comes before the members in aggregate initialisation.
struct TextCase : palvo::testing::NamedCase<TextCase> {
    std::optional<std::string> text;
    std::optional<std::string> normalized; // empty: refused (name) or absent (colour, icon)
};

class ProjectTexts : public ::testing::TestWithParam<TextCase> { };

// Names, colours and icons share one trim; only the blank name is refused.
TEST_P(ProjectTexts, AreTrimmedAndABlankOneIsRefusedOrAbsent)
{
    EXPECT_EQ(projects::normalize_optional_text(GetParam().text), GetParam().normalized);
    // normalize_project_name takes a text, not an optional, so the Absent entry must stop here;
    // reading an empty optional would be undefined.
    if (!GetParam().text)
        return;
    auto name = projects::normalize_project_name(*GetParam().text);
    if (GetParam().normalized) {
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, *GetParam().normalized);
    } else {
        ASSERT_FALSE(name.has_value());
        // The parentheses around the expected value keep its commas from being read as further
        // macro arguments.
        EXPECT_EQ(projects::project_error_to_command_error(name.error()),
            (ProjectCommandError { ProjectCommandErrorCode::Validation, "Project name is required." }));
    }
}

// The trim follows Unicode white space: U+3000, U+00A0, U+202F and U+0085 go, while U+200B, which
// is not white space, stays and counts as text. Only the ends are touched, so " folder  open "
// becomes "folder  open", and a colour is not checked for its form.
INSTANTIATE_TEST_SUITE_P(Projects, ProjectTexts,
    ::testing::Values(TextCase { "Absent", std::nullopt, std::nullopt },
        TextCase { "Empty", "", std::nullopt },
        TextCase { "BlanksTabsAndLineBreaks", " \t\r\n ", std::nullopt },
        TextCase { "IdeographicSpace", "\u3000", std::nullopt },
        TextCase { "InboxBetweenBlanks", "  Inbox  ", "Inbox" },
        TextCase { "HexColourBetweenBlanks", " #27a7a1\t", "#27a7a1" },
        TextCase { "NoBreakAndNarrowNoBreakSpaces", "\u00a0\u202fInbox\u0085", "Inbox" },
        TextCase { "ZeroWidthSpaceKept", "\u200b", "\u200b" },
        TextCase { "InnerRunsKept", " folder  open ", "folder  open" },
        TextCase { "AnyTextIsKept", "<b>not a colour</b>", "<b>not a colour</b>" }),
    case_name);

struct ErrorCase : palvo::testing::NamedCase<ErrorCase> {
    // Settings and database errors in the table convert to ProjectError implicitly; if that
    // conversion became explicit, those entries would no longer compile.
    ProjectError error;
    ProjectCommandError command_error;
};

class ProjectErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(ProjectErrors, BecomeTheCodeOfTheirPositionAndTheirText)
{
    EXPECT_EQ(projects::project_error_to_command_error(GetParam().error), GetParam().command_error);
}

INSTANTIATE_TEST_SUITE_P(Projects, ProjectErrors,
    ::testing::Values(ErrorCase { "Validation", ProjectError::validation("Project name is required."),
                          { ProjectCommandErrorCode::Validation, "Project name is required." } },
        ErrorCase { "NotFound", ProjectError::not_found(42),
            { ProjectCommandErrorCode::NotFound, "project 42 was not found" } },
        ErrorCase { "NotFoundNegative", ProjectError::not_found(-7),
            { ProjectCommandErrorCode::NotFound, "project -7 was not found" } },
        ErrorCase { "SettingsParse",
            settings::SettingsError::parse("/c/settings.yaml", "found unexpected end of stream"),
            { ProjectCommandErrorCode::Settings,
                "settings error: failed to parse /c/settings.yaml: found unexpected end of stream" } },
        ErrorCase { "SettingsAccess", settings::SettingsError::access("/c/settings.yaml", 13),
            { ProjectCommandErrorCode::Settings,
                "settings error: failed to access /c/settings.yaml: Permission denied (os error 13)" } },
        ErrorCase { "Database", db::DatabaseError::from_sqlite(5, "database is locked"),
            { ProjectCommandErrorCode::Database,
                "database error: error returned from database: (code: 5) database is locked" } }),
    case_name);

// Crafted SELECTs: each row has the eight columns but for the one a case breaks.
struct RowCase : palvo::testing::NamedCase<RowCase> {
    db::SqlText select;
    std::string message; // empty: the row reads
};

// WithParamInterface adds only the parameter, because DatabaseTest already brings the
// ::testing::Test base and TestWithParam would bring a second.
class ProjectRow : public DatabaseTest, public ::testing::WithParamInterface<RowCase> { };

TEST_P(ProjectRow, ReadsEveryColumnByNameOrFailsAsDatabase)
{
    // The SELECT names no table, so each column's alias and type come straight from the literals.
    // Fetching must succeed even for a broken entry, since the fault should appear only in
    // project_from_row.
    auto row = pool().fetch_one(db::Query { GetParam().select });
    ASSERT_TRUE(row.has_value()) << row.error().message;

    auto project = projects::project_from_row(*row);

    if (GetParam().message.empty()) {
        ASSERT_TRUE(project.has_value()) << project.error().message;
        // Distinct numbers expose swapped columns: the SELECT starts with updated_at 2 and
        // task_count 4, which must end up as the last two members.
        EXPECT_EQ(*project, (projects::Project { 7, "Inbox", "#fff", std::nullopt, 3, 1, 2, 4 }));
        return;
    }
    ASSERT_FALSE(project.has_value());
    ProjectError error = project.error();
    EXPECT_EQ(projects::project_error_to_command_error(error),
        (ProjectCommandError { ProjectCommandErrorCode::Database, "database error: " + GetParam().message }));
}

INSTANTIATE_TEST_SUITE_P(Projects, ProjectRow,
    ::testing::Values(
        RowCase { "EveryColumn",
            "SELECT 2 AS updated_at, 4 AS task_count, 7 AS id, 'Inbox' AS name, '#fff' AS color, "
            "NULL AS icon, 3 AS deleted_at, 1 AS created_at",
            "" },
        RowCase { "TaskCountMissing",
            "SELECT 7 AS id, 'Inbox' AS name, NULL AS color, NULL AS icon, NULL AS deleted_at, "
            "1 AS created_at, 2 AS updated_at",
            "no column named task_count in the result row" },
        RowCase { "TextInId",
            "SELECT 'seven' AS id, 'Inbox' AS name, NULL AS color, NULL AS icon, NULL AS deleted_at, "
            "1 AS created_at, 2 AS updated_at, 0 AS task_count",
            "column id holds TEXT, which does not decode as a 64-bit integer" },
        RowCase { "NullCreation",
            "SELECT 7 AS id, 'Inbox' AS name, NULL AS color, NULL AS icon, NULL AS deleted_at, "
            "NULL AS created_at, 2 AS updated_at, 0 AS task_count",
            "column created_at holds NULL, which does not decode as a 64-bit integer" }),
    case_name);

TEST(ProjectJson, WritesEveryKeyInOrderWithAbsentValuesAsNull)
{
    projects::Project project { 3, "Inbox", std::nullopt, std::nullopt, std::nullopt, 1700000000, 1700000001,
        0 };
    std::string out;
    ASSERT_TRUE(projects::serialize_project(project, out).has_value());
    // Compared as text, since parsing the JSON would hide a change in key order.
    EXPECT_EQ(out,
        R"({"id":3,"name":"Inbox","color":null,"icon":null,"deletedAt":null,"createdAt":1700000000,)"
        R"("updatedAt":1700000001,"taskCount":0})");
}

} // namespace
} // namespace palvo::testing
