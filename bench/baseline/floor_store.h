#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The floor the task-store benchmarks divide by: the statements the task and project
// commands send, prepared once on one connection of the bare SQLite C API, rows read
// into plain records and written as the same JSON text with a plain appending writer.
// No Palvo code: what the store's own layers add is the gap between it and this.
// One thread at a time.
namespace palvo::bench {

// The task lists the pages ask for: the Tasks page's (every task that is not deleted)
// and My Day's (those due in [start, end)).
struct FloorFilter {
    std::optional<std::int64_t> due_at_start;
    std::optional<std::int64_t> due_at_end;
};

class FloorStore {
public:
    explicit FloorStore(std::filesystem::path const& file);
    ~FloorStore();
    FloorStore(FloorStore const&) = delete;
    FloorStore& operator=(FloorStore const&) = delete;

    // list_tasks: the list SELECT with the filter's WHERE and ORDER BY, then the one
    // membership SELECT naming the listed tasks by the same filter; the reply's text.
    std::string list_json(FloorFilter const& filter);
    // create_task of an open task in one project: the transaction's statements and the
    // read-back (task SELECT, membership SELECT); the task's text.
    std::string create_json(
        std::string const& title, std::int64_t project_id, std::optional<std::int64_t> due_at = {});
    // set_task_completed: the UPDATE and the read-back; the task's text.
    std::string complete_json(std::int64_t id, bool completed);
    // The active project list with its task counts, by the statement given (the one the
    // store sends); its rows as the reply's text, in the statement's order.
    std::string projects_json(std::string const& statement);

private:
    struct Task {
        std::int64_t id;
        std::string title;
        std::optional<std::string> description;
        int priority;
        std::optional<std::int64_t> due_at;
        std::optional<std::int64_t> completed_at;
        std::optional<std::int64_t> deleted_at;
        std::int64_t created_at;
        std::int64_t updated_at;
        std::vector<std::int64_t> project_ids;
    };

    sqlite3_stmt* statement(std::string const& sql);
    void run(std::string const& sql);
    bool step(sqlite3_stmt* prepared);
    std::string read_back(std::int64_t id);
    static Task read_task(sqlite3_stmt* row);
    static std::string tasks_text(std::vector<Task> const& tasks, bool as_list);

    struct Close {
        void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    std::unique_ptr<sqlite3, Close> m_connection;
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Finalize>> m_statements; // finalized first
};

} // namespace palvo::bench
