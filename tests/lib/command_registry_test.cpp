// What register_commands builds: the signatures in table order with the types they
// name entered once, and the event constants by name.
#include "lib/command_fixture.h"
#include "lib/command_registry.h"

#include <set>

namespace palvo::testing {
namespace {

using wire::camel_case;
using wire::result_identity;
using wire::snake_case;
using wire::TypeDescription;

// The order matters: each entry is compared with the signature at the same index, and the
// synchronous commands must come before the asynchronous ones.
std::vector<std::string> const command_names
    = { "greet", "show_main_window", "show_my_day_window", "show_easy_mode_window", "get_easy_mode_snapshot",
          "set_easy_mode_visibility_mode", "begin_easy_mode_drag", "move_easy_mode_window_for_drag",
          "settle_easy_mode_window", "settle_easy_mode_window_for_drag", "collapse_easy_mode_window",
          "set_easy_mode_size_state", "set_easy_mode_opacity", "restore_easy_mode_window", "get_settings",
          "update_settings", "create_task", "get_task", "update_task", "set_task_completed", "delete_task",
          "restore_task", "list_tasks", "create_project", "update_project", "list_projects", "delete_project",
          "restore_project", "reorder_projects" };

TEST(CommandRegistry, HoldsTheSignaturesInTableOrder)
{
    auto registry = register_commands();
    // Stops the test on a wrong count, so the loop can't index past the end of the signatures. A
    // new command changes this number and the name list together.
    ASSERT_EQ(registry.command_signatures.size(), 29u);
    for (std::size_t i = 0; i < command_names.size(); ++i) {
        auto const& signature = registry.command_signatures[i];
        EXPECT_EQ(signature.name, command_names[i]);
        // Index 16 is create_task, so the window and settings commands up to update_settings must
        // be synchronous, and the task and project commands after them asynchronous.
        EXPECT_EQ(signature.asynchronous, i >= 16) << signature.name;
        bool is_result = signature.result.kind == TypeDescription::Kind::Reference
            && signature.result.name == result_identity;
        // Only greet may return something other than a reference to the shared result type; for
        // the others both sides must be true.
        EXPECT_EQ(is_result, signature.name != "greet") << signature.name;
        for (auto const& [name, type] : signature.parameters)
            EXPECT_TRUE(name != "app" && name != "database" && name != "settings") << signature.name;
    }
}

TEST(CommandRegistry, SendsEachParameterUnderItsCamelCaseKey)
{
    auto registry = register_commands();
    for (auto const& signature : registry.command_signatures) {
        std::vector<std::string> keys;
        for (auto const& [name, type] : signature.parameters)
            keys.push_back(camel_case(name));
        // Vectors compare element by element, so the keys must agree in order as well as in
        // spelling.
        EXPECT_EQ(keys, command_argument_keys(signature.name)) << signature.name;
    }
    // The loop only shows that two tables agree with each other; this literal ties one command to
    // the exact keys expected.
    EXPECT_EQ(command_argument_keys("settle_easy_mode_window_for_drag"),
        (std::vector<std::string> { "cursorPosition", "pointerOffset" }));
}

TEST(CommandRegistry, EntersEachNamedTypeOnce)
{
    auto registry = register_commands();
    // The set folds equal short names together, so the size check below fails if two registered
    // identities share a name, which comparing the sets alone would miss.
    std::set<std::string> names;
    for (auto const& identity : registry.types.order())
        names.insert(registry.types.find(identity)->name);
    std::set<std::string> expected = { "TaskId", "Task", "TaskFilters", "CreateTaskInput", "UpdateTaskInput",
        "TaskCommandError", "TaskCommandErrorCode", "ProjectId", "Project", "CreateProjectInput",
        "UpdateProjectInput", "ListProjectsInput", "ReorderProjectsInput", "ProjectCommandError",
        "ProjectCommandErrorCode", "Settings", "SettingsUpdate", "Theme", "Locale", "EasyModeVisibilityMode",
        "EasyModeLogicalPoint", "EasyModePhysicalPoint", "EasyModeEdge", "EasyModeSizeState",
        "EasyModeSettlement", "EasyModeControllerSnapshot", "Text", "List", "OrderedMap", "Result" };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(registry.types.size(), expected.size());
    // Types are looked up by full path, and the module path is that identity without its last
    // segment.
    EXPECT_EQ(registry.types.find("palvo_lib::tasks::Task")->module_path, "palvo_lib::tasks");
    EXPECT_EQ(
        registry.types.find("palvo_lib::windows::easy_mode_controller::EasyModeControllerSnapshot")->name,
        "EasyModeControllerSnapshot");
}

TEST(CommandRegistry, HoldsTheEventConstantsByName)
{
    auto registry = register_commands();
    std::vector<std::pair<std::string, nlohmann::json>> constants(
        registry.constants.begin(), registry.constants.end());
    // Listed alphabetically because the registry's own iteration order is compared, not just its
    // contents.
    std::vector<std::pair<std::string, nlohmann::json>> expected = {
        { "EASY_MODE_CONTROLLER_SNAPSHOT_EVENT", "palvo/easy-mode/controller-snapshot" },
        { "NAVIGATE_TO_MY_DAY_EVENT", "palvo/main-window/navigate-to-my-day" },
        { "PROJECTS_CHANGED_EVENT", "palvo/projects-changed" },
        { "SETTINGS_CHANGED_EVENT", "palvo/settings-changed" },
        { "TASKS_CHANGED_EVENT", "palvo/tasks-changed" },
    };
    EXPECT_EQ(constants, expected);
    // The source list keeps its own order: its first entry comes second once sorted by name.
    EXPECT_EQ(event_constants().front().first, "NAVIGATE_TO_MY_DAY_EVENT");
}

TEST(CommandRegistry, DispatchesThroughItsHandler)
{
    auto registry = register_commands();
    TestApp app;
    auto record = std::make_shared<ReplyRecord>();
    shell::Invocation greeting { "greet", R"({"name":"Ada"})", &app, nullptr, recording_reply(record) };
    EXPECT_TRUE(registry.handle_invoke(greeting));
    // The reply is JSON text, so the expected string includes its quotation marks.
    EXPECT_EQ(record->wait()->json, R"("Hello, Ada! Welcome to Palvo.")");
    // This command has a signature in the table, yet the handler must return false for it: being
    // listed does not make a command handled. Only the return value is checked, so reusing the
    // already answered record does no harm.
    shell::Invocation unbuilt { "restore_easy_mode_window", "{}", &app, nullptr, recording_reply(record) };
    EXPECT_FALSE(registry.handle_invoke(unbuilt)) << "no production body yet";
}

TEST(WireNames, FollowTheNamingRules)
{
    // Each underscore is dropped and the letter after it raised; a name without underscores, such
    // as x, stays as it is.
    EXPECT_EQ(camel_case("due_at_start"), "dueAtStart");
    EXPECT_EQ(camel_case("is_desktop_attachment_fallback"), "isDesktopAttachmentFallback");
    EXPECT_EQ(camel_case("x"), "x");
    // A capital inside the word gains an underscore before it, while the leading capital is only
    // lowered, so Validation gets no underscore at the front.
    EXPECT_EQ(snake_case("NotFound"), "not_found");
    EXPECT_EQ(snake_case("Validation"), "validation");
}

} // namespace
} // namespace palvo::testing
