// Every argument reading text, through the dispatcher: each case sends one call and
// expects either the exact rejection (and no body run) or the values the body got.
#include "lib/command_fixture.h"
#include "support/case_name.h"
#include "support/found_value_cases.h"

#include <nlohmann/json.hpp>

#include <any>
#include <functional>

namespace palvo::testing {
namespace {

using settings::EasyModeEdge;
using settings::EasyModeLogicalPoint;
using settings::EasyModePhysicalPoint;
using settings::EasyModeSettlement;
using settings::EasyModeSizeState;
using settings::EasyModeVisibilityMode;
using settings::SettingsUpdate;

// Describes one call and one of two outcomes. An empty rejected text makes the test call received,
// so a case that sets neither would call an empty std::function, which throws. Build cases with
// rejects() or runs(), which fill in a matching pair.
struct ArgumentCase : palvo::testing::NamedCase<ArgumentCase> {
    // Used twice: to dispatch the call, and, for calls that run, to check the name the body
    // recorded in the log.
    std::string command;
    // Sent as raw text and never parsed by the test. That lets cases hold things a JSON value
    // built in C++ could not carry: two control bytes that are no JSON at all, the same key twice,
    // or an integer of 400 digits.
    std::string body;
    // Covers the whole message, from the argument's key and the command to the reason. The value
    // quoted in it is the one read, not the one typed: 1e3 is reported as `1000.0`, while an
    // integer too large for 64 bits keeps all its digits.
    std::string rejected; // the rejection's text; empty when the body runs
    // Hides the argument types behind std::any, because one list holds cases for commands whose
    // bodies take different numbers and types of values.
    std::function<bool(std::any const&)> received {};
};

// Builds a case that must fail before the body runs. It leaves received empty, which is fine
// because the test does not touch it when there is a rejection text. The text must not be empty,
// or the case would be treated as one that runs.
ArgumentCase rejects(std::string name, std::string command, std::string body, std::string text)
{
    return { std::move(name), std::move(command), std::move(body), std::move(text) };
}

// Builds a case whose body must run with exactly these values, in the order the body takes them.
// The types are deduced from the call and must match those the body logged, with no conversion:
// that is why cases pass std::string("Ada") and std::uint8_t { 255 } rather than a bare literal,
// which would deduce a char pointer or an int. With no values the expected tuple is empty, as for
// show_main_window.
template<typename... T>
ArgumentCase runs(std::string name, std::string command, std::string body, T... values)
{
    // The empty text selects the branch for calls that run. The expected values are copied into
    // the predicate, because cases are built when the suite is registered and used long after
    // these parameters are gone.
    return { std::move(name), std::move(command), std::move(body), "",
        [expected = std::tuple<T...>(values...)](std::any const& got) {
            // The pointer form of any_cast gives null when the stored type differs, where the
            // reference form would throw. A body that logged other types, say an int for a
            // std::uint8_t, thus fails the expectation with its message.
            auto const* arguments = std::any_cast<std::tuple<T...>>(&got);
            // The null check must come first, since the comparison dereferences the pointer. The
            // tuples are then compared element by element, so a wrong value in any position gives
            // false.
            return arguments && *arguments == expected;
        } };
}

// TestWithParam supplies the gtest base and the parameter, while CommandFixture adds the
// dispatcher's call() and the log that the command bodies write to.
class CommandArguments : public ::testing::TestWithParam<ArgumentCase>, public CommandFixture { };

// Sends the case's body once, then takes one of two paths. A case without rejection text must
// resolve, log a single call and pass the predicate. A case with one must be refused, match the
// text and leave the log empty. Checking the log on both paths is what separates a refusal while
// reading arguments from an error raised by a body that had already started.
TEST_P(CommandArguments, AreReadOrRejectedWithTheExactText)
{
    auto const& c = GetParam();
    auto outcome = call(c.command, c.body);
    // Taken after the call and before the branch, since both outcomes are judged by it: one entry
    // for a body that ran, none for a refusal.
    auto calls = log->calls();
    if (c.rejected.empty()) {
        // Prints the returned JSON on failure, which for a call refused by mistake is the
        // rejection and so names the argument at fault.
        ASSERT_TRUE(outcome.resolved) << outcome.json;
        // Must be an assertion, not an expectation, because the lines below index the first entry.
        // It also catches a body that ran twice.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].command, c.command);
        EXPECT_TRUE(c.received(calls[0].arguments)) << "the body received other values";
    } else {
        // Does not stop the test, so a call that wrongly resolves still reports its result and
        // whether its body ran.
        EXPECT_FALSE(outcome.resolved);
        // The rejection comes back as JSON text, so it is parsed and compared as a value. Quotes
        // in the message need this: the reason for the id "5" contains string "5", whose quotes
        // are escaped in the JSON but plain in the expected text. A result that is not a JSON
        // string fails as well.
        EXPECT_EQ(nlohmann::json::parse(outcome.json), nlohmann::json(c.rejected));
        EXPECT_TRUE(calls.empty()) << "the body ran";
    }
}

// Expected input for create_task. Fields not named here keep the defaults of CreateTaskInput,
// which turns each use into a check that an absent field reads as its default. The body
// {"title":"a"} and the one that adds "completed":null both have to equal create_input("a"). The
// array ["a","d",2] fills the first three of six positions, so it equals create_input("a", "d",
// 2).
tasks::CreateTaskInput create_input(
    std::string title, std::optional<std::string> description = {}, std::optional<std::int32_t> priority = {})
{
    tasks::CreateTaskInput input;
    input.title = std::move(title);
    // An omitted description arrives here as an empty optional, which is different from an empty
    // string.
    input.description = std::move(description);
    input.priority = priority;
    return input;
}

// Expected input for update_task, where more fields are required than on creation. Title and
// priority are parameters because a body has to supply both: with the title alone the rejection
// names `priority`. The matching case also sends completed as false and an empty projectIds, which
// equal the defaults left here. Unlike creation, a null completed is refused, and an array needs
// all six elements, so five give "invalid length 5".
tasks::UpdateTaskInput update_input(std::string title, std::int32_t priority)
{
    tasks::UpdateTaskInput input;
    input.title = std::move(title);
    input.priority = priority;
    return input;
}

// Expected input for create_project with just a name. It matches the array ["Inbox"], because the
// two positions after the name may be left off the end. An empty array is still refused for lack
// of the name, and a fourth element is refused as one too many.
projects::CreateProjectInput create_project_input(std::string name)
{
    projects::CreateProjectInput input;
    input.name = std::move(name);
    return input;
}

// Expected input for update_project with just a name. The object {"name":"a"} is accepted without
// a color, yet the array ["a",null] is refused with "invalid length 2": here the array form needs
// all three positions, even those the object form may omit.
projects::UpdateProjectInput update_project_input(std::string name)
{
    projects::UpdateProjectInput input;
    input.name = std::move(name);
    return input;
}

// Expected by two cases, one sending the filters as an object and one as an array, so it ties the
// array's positions to the field names. The object case also carries a status key, which has to be
// ignored and therefore has no counterpart here.
tasks::TaskFilters all_filters()
{
    // Filled by position: dueAtStart, dueAtEnd, hasDue, completed, deleted, projectIds,
    // priorities. Neighbours of one type get different values, such as 1 and 2 or { 3, 4 } and { 5
    // }, so that a reader which swapped them would fail. Reordering the members of TaskFilters
    // changes what this line means, possibly without a compile error.
    return { 1, 2, true, false, true, { 3, 4 }, { 5 } };
}

// Expected when only the theme is set. It matches [null,"dark"], where the null in the first
// position leaves the locale unset and the positions missing after the second leave the rest unset
// too.
SettingsUpdate theme_only(settings::Theme theme)
{
    SettingsUpdate update;
    update.theme = theme;
    return update;
}

// Expected by two spellings of the same settlement. The object form leaves the edge out and the
// array form writes null in its place, and both must give an edge that is not set.
SettingsUpdate one_settlement()
{
    SettingsUpdate update;
    // The order is edge, logical position, monitor key and size state, as in the array
    // [null,[0,0],"k","expanded"]. The text k occurs twice because the map's key and the
    // settlement's own monitorKey are separate values; the reader takes each from its own place in
    // the body.
    update.easy_mode_monitor_settlements = std::map<std::string, EasyModeSettlement> { { "k",
        { std::nullopt, EasyModeLogicalPoint { 0, 0 }, "k", EasyModeSizeState::Expanded } } };
    return update;
}

// Cases sit in pairs around each limit: 9223372036854775807 is read as an id and one more is
// refused; opacity 255 is read and 256 refused. A whole float such as 5.0 never counts as an
// integer. Arguments are read in the command's order, so a bad id hides a bad completed flag.
// Inside an object the first fault in the text need not be the one reported:
// {"priorities":"x","dueAtEnd":"y"} names y. Unknown keys are ignored in filters and points but
// refused in settings.
INSTANTIATE_TEST_SUITE_P(Readers, CommandArguments,
    ::testing::Values(
        // Finding the key; the body's shape.
        rejects("FiltersKeyMissing", "list_tasks", "{}",
            "invalid args `filters` for command `list_tasks`: command list_tasks missing required key "
            "filters"),
        rejects("BodyIsNull", "list_tasks", "null",
            "invalid args `filters` for command `list_tasks`: command list_tasks missing required key "
            "filters"),
        rejects("BodyIsArray", "greet", R"(["Ada"])",
            "invalid args `name` for command `greet`: command greet missing required key name"),
        rejects("BodyIsNotJson", "greet", "\x01\x02",
            "invalid args `name` for command `greet`: command greet expected a value for key name but the "
            "IPC "
            "call used a bytes payload"),
        rejects("NameMissing", "greet", "{}",
            "invalid args `name` for command `greet`: command greet missing required key name"),
        rejects("SnakeCaseKeyIsNotTheKey", "begin_easy_mode_drag", R"({"cursor_position":[1,2]})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: command begin_easy_mode_drag "
            "missing required key cursorPosition"),
        runs("ArrayBodyWithoutPageArguments", "show_main_window", "[1]"),
        runs("NullBodyWithoutPageArguments", "show_easy_mode_window", "null"),
        runs("StateKeyInBodyIgnored", "get_settings", R"({"settings":5})"),
        runs("ExtraKeyIgnored", "greet", R"({"name":"Ada","foo":1})", std::string("Ada")),
        runs("RepeatedKeyKeepsLast", "greet", R"({"name":"a","name":"b"})", std::string("b")),
        rejects("NameNotText", "greet", R"({"name":7})",
            "invalid args `name` for command `greet`: invalid type: integer `7`, expected a string"),

        // Ids.
        rejects("IdWithFraction", "get_task", R"({"id":1.5})",
            "invalid args `id` for command `get_task`: invalid type: floating point `1.5`, expected i64"),
        rejects("IdWholeFloat", "get_task", R"({"id":5.0})",
            "invalid args `id` for command `get_task`: invalid type: floating point `5.0`, expected i64"),
        rejects("IdWithExponent", "delete_task", R"({"id":1e3})",
            "invalid args `id` for command `delete_task`: invalid type: floating point `1000.0`, expected "
            "i64"),
        rejects("IdNegativeZeroFloat", "get_task", R"({"id":-0.0})",
            "invalid args `id` for command `get_task`: invalid type: floating point `-0.0`, expected i64"),
        rejects("IdNull", "get_task", R"({"id":null})",
            "invalid args `id` for command `get_task`: invalid type: null, expected i64"),
        rejects("IdJustAboveRange", "restore_task", R"({"id":9223372036854775808})",
            "invalid args `id` for command `restore_task`: invalid value: integer `9223372036854775808`, "
            "expected "
            "i64"),
        rejects("IdBeyond64Bits", "get_task", R"({"id":123456789012345678901234567890})",
            "invalid args `id` for command `get_task`: invalid value: integer "
            "`123456789012345678901234567890`, "
            "expected i64"),
        rejects("IdOfFourHundredNines", "get_task", R"({"id":)" + std::string(400, '9') + "}",
            "invalid args `id` for command `get_task`: invalid value: integer `" + std::string(400, '9')
                + "`, expected i64"),
        rejects("IdOfFourHundredNinesNegative", "get_task", R"({"id":-)" + std::string(400, '9') + "}",
            "invalid args `id` for command `get_task`: invalid value: integer `-" + std::string(400, '9')
                + "`, expected i64"),
        rejects("IdBelowRange", "get_task", R"({"id":-9223372036854775809})",
            "invalid args `id` for command `get_task`: invalid value: integer `-9223372036854775809`, "
            "expected i64"),
        runs("IdAtMaximum", "get_task", R"({"id":9223372036854775807})", tasks::TaskId { INT64_MAX }),
        runs("IdAtMinimum", "get_task", R"({"id":-9223372036854775808})", tasks::TaskId { INT64_MIN }),
        rejects("IdInArray", "get_task", R"({"id":[5]})",
            "invalid args `id` for command `get_task`: invalid type: sequence, expected i64"),
        rejects("IdInObject", "delete_project", R"({"id":{"id":5}})",
            "invalid args `id` for command `delete_project`: invalid type: map, expected i64"),
        rejects("IdAsText", "get_task", R"({"id":"5"})",
            "invalid args `id` for command `get_task`: invalid type: string \"5\", expected i64"),
        rejects("IdTextEscaped", "get_task", R"({"id":"a\"b\\c\n\u0001"})",
            "invalid args `id` for command `get_task`: invalid type: string \"a\\\"b\\\\c\\n\\u{1}\", "
            "expected i64"),
        rejects("IdBoolean", "get_task", R"({"id":true})",
            "invalid args `id` for command `get_task`: invalid type: boolean `true`, expected i64"),

        // Booleans; read order.
        rejects("CompletedAsInteger", "set_task_completed", R"({"id":7,"completed":1})",
            "invalid args `completed` for command `set_task_completed`: invalid type: integer `1`, expected "
            "a "
            "boolean"),
        runs(
            "CompletedRead", "set_task_completed", R"({"id":7,"completed":true})", tasks::TaskId { 7 }, true),
        rejects("BadIdBeforeBadCompleted", "set_task_completed", R"({"id":"x","completed":1})",
            "invalid args `id` for command `set_task_completed`: invalid type: string \"x\", expected i64"),
        rejects("MissingIdBeforeBadInput", "update_task", R"({"input":5})",
            "invalid args `id` for command `update_task`: command update_task missing required key id"),
        rejects("BadProjectIdBeforeBadInput", "update_project", R"({"id":"x","input":[]})",
            "invalid args `id` for command `update_project`: invalid type: string \"x\", expected i64"),

        // TaskFilters.
        rejects("FiltersNull", "list_tasks", R"({"filters":null})",
            "invalid args `filters` for command `list_tasks`: invalid type: null, expected struct "
            "TaskFilters"),
        rejects("FiltersText", "list_tasks", R"({"filters":"all"})",
            "invalid args `filters` for command `list_tasks`: invalid type: string \"all\", expected struct "
            "TaskFilters"),
        runs("FiltersEmpty", "list_tasks", R"({"filters":{}})", tasks::TaskFilters {}),
        runs("FiltersNullsAsAbsent", "list_tasks",
            R"({"filters":{"dueAtStart":null,"dueAtEnd":null,"hasDue":null,"completed":null,"deleted":null}})",
            tasks::TaskFilters {}),
        runs("FiltersEveryField", "list_tasks",
            R"({"filters":{"dueAtStart":1,"dueAtEnd":2,"hasDue":true,"completed":false,"deleted":true,)"
            R"("projectIds":[3,4],"priorities":[5],"status":"ignored"}})",
            all_filters()),
        runs("FiltersAsArray", "list_tasks", R"({"filters":[1,2,true,false,true,[3,4],[5]]})", all_filters()),
        runs("FiltersShortArray", "list_tasks", R"({"filters":[]})", tasks::TaskFilters {}),
        rejects("FiltersLongArray", "list_tasks", R"({"filters":[null,null,null,null,null,[],[],null]})",
            "invalid args `filters` for command `list_tasks`: invalid length 8, expected fewer elements in "
            "array"),
        rejects("FiltersProjectIdsNull", "list_tasks", R"({"filters":{"projectIds":null}})",
            "invalid args `filters` for command `list_tasks`: invalid type: null, expected a sequence"),
        rejects("FiltersProjectIdFloat", "list_tasks", R"({"filters":{"projectIds":[1.5]}})",
            "invalid args `filters` for command `list_tasks`: invalid type: floating point `1.5`, expected "
            "i64"),
        rejects("FiltersPriorityAboveI32", "list_tasks", R"({"filters":{"priorities":[2147483648]}})",
            "invalid args `filters` for command `list_tasks`: invalid value: integer `2147483648`, expected "
            "i32"),
        rejects("FiltersPriorityBelowI32", "list_tasks", R"({"filters":{"priorities":[-2147483649]}})",
            "invalid args `filters` for command `list_tasks`: invalid value: integer `-2147483649`, expected "
            "i32"),
        rejects("FiltersFirstFaultByKeyOrder", "list_tasks",
            R"({"filters":{"priorities":"x","dueAtEnd":"y"}})",
            "invalid args `filters` for command `list_tasks`: invalid type: string \"y\", expected i64"),

        // CreateTaskInput and UpdateTaskInput.
        runs("CreateTitleOnly", "create_task", R"({"input":{"title":"a"}})", create_input("a")),
        runs("CreateCompletedNullIsFalse", "create_task", R"({"input":{"title":"a","completed":null}})",
            create_input("a")),
        runs("CreateAsShortArray", "create_task", R"({"input":["a","d",2]})", create_input("a", "d", 2)),
        rejects("CreateTitleMissing", "create_task", R"({"input":{"priority":1}})",
            "invalid args `input` for command `create_task`: missing field `title`"),
        rejects("CreateTitleNull", "create_task", R"({"input":{"title":null}})",
            "invalid args `input` for command `create_task`: invalid type: null, expected a string"),
        rejects("CreateEmptyArray", "create_task", R"({"input":[]})",
            "invalid args `input` for command `create_task`: invalid length 0, expected struct "
            "CreateTaskInput "
            "with 6 elements"),
        rejects("CreatePriorityWholeFloat", "create_task", R"({"input":{"title":"a","priority":3.0}})",
            "invalid args `input` for command `create_task`: invalid type: floating point `3.0`, expected "
            "i32"),
        rejects("CreateProjectIdsNull", "create_task", R"({"input":{"title":"a","projectIds":null}})",
            "invalid args `input` for command `create_task`: invalid type: null, expected a sequence"),
        rejects("CreateInputBoolean", "create_task", R"({"input":false})",
            "invalid args `input` for command `create_task`: invalid type: boolean `false`, expected struct "
            "CreateTaskInput"),
        runs("UpdateWithoutOptionals", "update_task",
            R"({"id":1,"input":{"title":"a","priority":2,"completed":false,"projectIds":[]}})",
            tasks::TaskId { 1 }, update_input("a", 2)),
        rejects("UpdateNamesFirstMissingInOrder", "update_task", R"({"id":1,"input":{"title":"a"}})",
            "invalid args `input` for command `update_task`: missing field `priority`"),
        rejects("UpdateCompletedNull", "update_task",
            R"({"id":1,"input":{"title":"a","priority":2,"completed":null,"projectIds":[]}})",
            "invalid args `input` for command `update_task`: invalid type: null, expected a boolean"),
        rejects("UpdateShortArray", "update_task", R"({"id":1,"input":["a",null,2,null,false]})",
            "invalid args `input` for command `update_task`: invalid length 5, expected struct "
            "UpdateTaskInput "
            "with 6 elements"),

        // Project inputs.
        runs("CreateProjectNameOnlyArray", "create_project", R"({"input":["Inbox"]})",
            create_project_input("Inbox")),
        rejects("CreateProjectEmptyArray", "create_project", R"({"input":[]})",
            "invalid args `input` for command `create_project`: invalid length 0, expected struct "
            "CreateProjectInput with 3 elements"),
        rejects("CreateProjectLongArray", "create_project", R"({"input":["a",null,null,null]})",
            "invalid args `input` for command `create_project`: invalid length 4, expected fewer elements in "
            "array"),
        runs("UpdateProjectObjectWithoutColor", "update_project", R"({"id":3,"input":{"name":"a"}})",
            ProjectId { 3 }, update_project_input("a")),
        rejects("UpdateProjectTwoElementArray", "update_project", R"({"id":3,"input":["a",null]})",
            "invalid args `input` for command `update_project`: invalid length 2, expected struct "
            "UpdateProjectInput with 3 elements"),
        runs("ListProjectsEmptyObject", "list_projects", R"({"input":{}})",
            projects::ListProjectsInput { false }),
        runs("ListProjectsEmptyArray", "list_projects", R"({"input":[]})",
            projects::ListProjectsInput { false }),
        runs("ListProjectsDeleted", "list_projects", R"({"input":[true]})",
            projects::ListProjectsInput { true }),
        rejects("ListProjectsDeletedNull", "list_projects", R"({"input":{"deleted":null}})",
            "invalid args `input` for command `list_projects`: invalid type: null, expected a boolean"),
        rejects("ListProjectsNull", "list_projects", R"({"input":null})",
            "invalid args `input` for command `list_projects`: invalid type: null, expected struct "
            "ListProjectsInput"),
        rejects("ReorderEmptyArray", "reorder_projects", R"({"input":[]})",
            "invalid args `input` for command `reorder_projects`: invalid length 0, expected struct "
            "ReorderProjectsInput with 1 element"),
        rejects("ReorderMissingIds", "reorder_projects", R"({"input":{}})",
            "invalid args `input` for command `reorder_projects`: missing field `projectIds`"),
        rejects("ReorderFractionalId", "reorder_projects", R"({"input":{"projectIds":[2.5]}})",
            "invalid args `input` for command `reorder_projects`: invalid type: floating point `2.5`, "
            "expected "
            "i64"),
        runs("ReorderKeepsDuplicates", "reorder_projects", R"({"input":[[2,1,2]]})",
            projects::ReorderProjectsInput { { 2, 1, 2 } }),

        // The 8-bit opacity.
        rejects("OpacityAbove255", "set_easy_mode_opacity", R"({"opacity":300})",
            "invalid args `opacity` for command `set_easy_mode_opacity`: invalid value: integer `300`, "
            "expected u8"),
        rejects("OpacityJustAbove", "set_easy_mode_opacity", R"({"opacity":256})",
            "invalid args `opacity` for command `set_easy_mode_opacity`: invalid value: integer `256`, "
            "expected u8"),
        rejects("OpacityNegative", "set_easy_mode_opacity", R"({"opacity":-1})",
            "invalid args `opacity` for command `set_easy_mode_opacity`: invalid value: integer `-1`, "
            "expected u8"),
        rejects("OpacityFraction", "set_easy_mode_opacity", R"({"opacity":50.5})",
            "invalid args `opacity` for command `set_easy_mode_opacity`: invalid type: floating point "
            "`50.5`, "
            "expected u8"),
        rejects("OpacityText", "set_easy_mode_opacity", R"({"opacity":"50"})",
            "invalid args `opacity` for command `set_easy_mode_opacity`: invalid type: string \"50\", "
            "expected u8"),
        runs("OpacityAt255", "set_easy_mode_opacity", R"({"opacity":255})", std::uint8_t { 255 }),
        runs("OpacityAtZero", "set_easy_mode_opacity", R"({"opacity":0})", std::uint8_t { 0 }),

        // SettingsUpdate.
        runs("SettingsEmptyObject", "update_settings", R"({"input":{}})", SettingsUpdate {}),
        runs("SettingsAllNull", "update_settings",
            R"({"input":{"locale":null,"theme":null,"projectOrder":null,"easyModeOpacity":null,)"
            R"("easyModeMonitorRecency":null,"easyModeMonitorSettlements":null,"easyModeVisibilityMode":null}})",
            SettingsUpdate {}),
        runs("SettingsArrayNullThenDark", "update_settings", R"({"input":[null,"dark"]})",
            theme_only(settings::Theme::Dark)),
        rejects("SettingsArrayOfEightNulls", "update_settings",
            R"({"input":[null,null,null,null,null,null,null,null]})",
            "invalid args `input` for command `update_settings`: invalid length 8, expected fewer elements "
            "in "
            "array"),
        rejects("SettingsUnknownField", "update_settings", R"({"input":{"Theme":"dark"}})",
            "invalid args `input` for command `update_settings`: unknown field `Theme`, expected one of "
            "`locale`, "
            "`theme`, `projectOrder`, `easyModeOpacity`, `easyModeMonitorRecency`, "
            "`easyModeMonitorSettlements`, `easyModeVisibilityMode`"),
        rejects("SettingsThemeCapitalised", "update_settings", R"({"input":{"theme":"Dark"}})",
            "invalid args `input` for command `update_settings`: unknown variant `Dark`, expected one of "
            "`system`, `light`, `dark`"),
        rejects("SettingsLocaleUnknown", "update_settings", R"({"input":{"locale":"de"}})",
            "invalid args `input` for command `update_settings`: unknown variant `de`, expected one of `en`, "
            "`zh-Hans`, `zh-Hant`, `fr`"),
        rejects("SettingsVisibilityUnknown", "update_settings",
            R"({"input":{"easyModeVisibilityMode":"top"}})",
            "invalid args `input` for command `update_settings`: unknown variant `top`, expected "
            "`desktop-attached` or `stuck-to-top`"),
        rejects("SettingsFirstFaultByKeyOrder", "update_settings", R"({"input":{"theme":"x","locale":"y"}})",
            "invalid args `input` for command `update_settings`: unknown variant `y`, expected one of `en`, "
            "`zh-Hans`, `zh-Hant`, `fr`"),
        rejects("SettingsOpacityAbove", "update_settings", R"({"input":{"easyModeOpacity":256}})",
            "invalid args `input` for command `update_settings`: invalid value: integer `256`, expected u8"),
        rejects("SettingsSettlementsNotMap", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":[]}})",
            "invalid args `input` for command `update_settings`: invalid type: sequence, expected a map"),
        runs("SettingsSettlementWithoutEdge", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":{"logicalPosition":{"x":0,"y":0},"monitorKey":"k",)"
            R"("sizeState":"expanded"}}}})",
            one_settlement()),
        runs("SettingsSettlementAsArray", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":[null,[0,0],"k","expanded"]}}})",
            one_settlement()),
        rejects("SettlementMissingTwoRequired", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":{"logicalPosition":[0,0]}}}})",
            "invalid args `input` for command `update_settings`: missing field `monitorKey`"),
        rejects("SettlementSizeStateCapitalised", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":[null,[0,0],"k","Collapsed"]}}})",
            "invalid args `input` for command `update_settings`: unknown variant `Collapsed`, expected "
            "`expanded` "
            "or `collapsed`"),
        rejects("SettlementEdgeUnknown", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":["middle",[0,0],"k","expanded"]}}})",
            "invalid args `input` for command `update_settings`: unknown variant `middle`, expected one of "
            "`left`, `top`, `right`, `bottom`"),
        rejects("SettlementShortArray", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":[null,[0,0],"k"]}}})",
            "invalid args `input` for command `update_settings`: invalid length 3, expected struct "
            "EasyModeSettlement with 4 elements"),
        rejects("SettlementNotRecord", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":1}}})",
            "invalid args `input` for command `update_settings`: invalid type: integer `1`, expected struct "
            "EasyModeSettlement"),
        rejects("LogicalPointFloat", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":[null,[5.0,0],"k","expanded"]}}})",
            "invalid args `input` for command `update_settings`: invalid type: floating point `5.0`, "
            "expected i32"),
        rejects("LogicalPointShortArray", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":[null,[5],"k","expanded"]}}})",
            "invalid args `input` for command `update_settings`: invalid length 1, expected struct "
            "EasyModeLogicalPoint with 2 elements"),
        rejects("LogicalPointNotRecord", "update_settings",
            R"({"input":{"easyModeMonitorSettlements":{"k":[null,"0,0","k","expanded"]}}})",
            "invalid args `input` for command `update_settings`: invalid type: string \"0,0\", expected "
            "struct "
            "EasyModeLogicalPoint"),

        // Enumeration arguments.
        rejects("SizeStateUnknown", "set_easy_mode_size_state", R"({"sizeState":"half"})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: unknown variant `half`, "
            "expected "
            "`expanded` or `collapsed`"),
        rejects("SizeStateCapitalised", "set_easy_mode_size_state", R"({"sizeState":"Expanded"})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: unknown variant `Expanded`, "
            "expected `expanded` or `collapsed`"),
        runs("SizeStateText", "set_easy_mode_size_state", R"({"sizeState":"expanded"})",
            EasyModeSizeState::Expanded),
        runs("SizeStateSingleKeyMap", "set_easy_mode_size_state", R"({"sizeState":{"collapsed":null}})",
            EasyModeSizeState::Collapsed),
        rejects("SizeStateMapWithValue", "set_easy_mode_size_state", R"({"sizeState":{"collapsed":1}})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: invalid type: integer `1`, "
            "expected "
            "unit"),
        rejects("SizeStateMapUnknownKey", "set_easy_mode_size_state", R"({"sizeState":{"half":null}})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: unknown variant `half`, "
            "expected "
            "`expanded` or `collapsed`"),
        rejects("SizeStateEmptyMap", "set_easy_mode_size_state", R"({"sizeState":{}})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: invalid value: map, expected "
            "map "
            "with a single key"),
        rejects("SizeStateTwoKeyMap", "set_easy_mode_size_state",
            R"({"sizeState":{"collapsed":null,"expanded":null}})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: invalid value: map, expected "
            "map "
            "with a single key"),
        rejects("SizeStateNumber", "set_easy_mode_size_state", R"({"sizeState":1})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: invalid type: integer `1`, "
            "expected "
            "string or map"),
        rejects("SizeStateNull", "set_easy_mode_size_state", R"({"sizeState":null})",
            "invalid args `sizeState` for command `set_easy_mode_size_state`: invalid type: null, expected "
            "string "
            "or map"),
        rejects("VisibilityModeUnderscores", "set_easy_mode_visibility_mode",
            R"({"visibilityMode":"stuck_to_top"})",
            "invalid args `visibilityMode` for command `set_easy_mode_visibility_mode`: unknown variant "
            "`stuck_to_top`, expected `desktop-attached` or `stuck-to-top`"),
        runs("VisibilityModeText", "set_easy_mode_visibility_mode", R"({"visibilityMode":"stuck-to-top"})",
            EasyModeVisibilityMode::StuckToTop),

        // Physical points.
        runs("PointAsArray", "begin_easy_mode_drag", R"({"cursorPosition":[10,20]})",
            EasyModePhysicalPoint { 10, 20 }),
        runs("PointExtraMemberIgnored", "begin_easy_mode_drag", R"({"cursorPosition":{"x":5,"y":-7,"z":1}})",
            EasyModePhysicalPoint { 5, -7 }),
        rejects("PointMissingY", "begin_easy_mode_drag", R"({"cursorPosition":{"x":5}})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: missing field `y`"),
        rejects("PointMissingBoth", "begin_easy_mode_drag", R"({"cursorPosition":{}})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: missing field `x`"),
        rejects("PointWholeFloat", "begin_easy_mode_drag", R"({"cursorPosition":{"x":5.0,"y":1}})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: invalid type: floating point "
            "`5.0`, "
            "expected i32"),
        rejects("PointAboveI32", "begin_easy_mode_drag", R"({"cursorPosition":{"x":2147483648,"y":0}})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: invalid value: integer "
            "`2147483648`, expected i32"),
        rejects("PointOneElement", "begin_easy_mode_drag", R"({"cursorPosition":[1]})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: invalid length 1, expected "
            "struct "
            "EasyModePhysicalPoint with 2 elements"),
        rejects("PointEmptyArray", "begin_easy_mode_drag", R"({"cursorPosition":[]})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: invalid length 0, expected "
            "struct "
            "EasyModePhysicalPoint with 2 elements"),
        rejects("PointThreeElements", "begin_easy_mode_drag", R"({"cursorPosition":[1,2,3]})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: invalid length 3, expected "
            "fewer "
            "elements in array"),
        rejects("PointNull", "begin_easy_mode_drag", R"({"cursorPosition":null})",
            "invalid args `cursorPosition` for command `begin_easy_mode_drag`: invalid type: null, expected "
            "struct "
            "EasyModePhysicalPoint"),
        rejects("OffsetMissingAfterCursor", "move_easy_mode_window_for_drag", R"({"cursorPosition":[1,2]})",
            "invalid args `pointerOffset` for command `move_easy_mode_window_for_drag`: command "
            "move_easy_mode_window_for_drag missing required key pointerOffset"),
        runs("CursorThenOffset", "settle_easy_mode_window_for_drag",
            R"({"pointerOffset":{"x":-5,"y":12},"cursorPosition":[1,2]})", EasyModePhysicalPoint { 1, 2 },
            EasyModePhysicalPoint { -5, 12 }),
        runs("WindowPosition", "settle_easy_mode_window", R"({"windowPosition":[3,4]})",
            EasyModePhysicalPoint { 3, 4 })),
    case_name);

// The shared list of values, through the dispatcher: each value an argument does not read is
// refused with its found text and the body does not run. The shell's own commands run the same
// list. Strings are left out of the text argument, integers out of the id, booleans out of the flag.
class FoundValueArguments : public ::testing::TestWithParam<RefusedValueCase>, public CommandFixture { };

// Follows the refusal path of the test above, with no branch for success because the list holds
// refused values only. Command, body and expected text all come ready-made from the shared
// generator, so a new kind of value there reaches these arguments without a change here.
TEST_P(FoundValueArguments, AreRefusedWithTheirFoundText)
{
    auto outcome = call(GetParam().command, GetParam().body);
    EXPECT_FALSE(outcome.resolved);
    // Compared as parsed JSON, so that escaping in the returned text does not matter and the
    // result has to be a JSON string.
    EXPECT_EQ(nlohmann::json::parse(outcome.json), nlohmann::json(GetParam().rejection));
    // Checked even when the text matches, since a correct message alone would not show that the
    // refusal came before the body.
    EXPECT_TRUE(log->calls().empty()) << "the body ran";
}

// Each row gives a name, a command, the other arguments its body needs, the key under test, the
// expected type as worded in the rejection, and the kinds of value to leave out. Completed needs
// "id":7 because set_task_completed reads the id first: without it, every rejection would be about
// the missing id and not about the flag. The left-out kinds are those the argument could read, for
// which no refusal would come.
INSTANTIATE_TEST_SUITE_P(Readers, FoundValueArguments,
    ::testing::ValuesIn(refused_value_cases({
        { "GreetName", "greet", "", "name", "a string", { ValueKind::Text } },
        { "TaskId", "get_task", "", "id", "i64", { ValueKind::Integer } },
        { "Completed", "set_task_completed", R"("id":7)", "completed", "a boolean", { ValueKind::Boolean } },
    })),
    case_name);

} // namespace
} // namespace palvo::testing
