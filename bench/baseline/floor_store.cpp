// The bare statements of the task and project commands and a plain JSON writer.
#include "floor_store.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <iterator>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace palvo::bench {

namespace {

// read_task() reads these nine columns by position, so their order here, in read_back()'s SELECT
// and in read_task() must stay the same.
constexpr char task_columns[] = "SELECT id, title, description, priority, due_at, completed_at,\n"
                                "                deleted_at, created_at, updated_at FROM tasks";

// The filter's WHERE clause as the store writes it.
std::string where(FloorFilter const& filter)
{
    // The text depends only on which bounds are set, never on their values, so each of the four
    // combinations yields one reusable statement. A task without a due date fails either
    // comparison and drops out once a bound is set.
    std::string text = " WHERE deleted_at IS NULL";
    if (filter.due_at_start)
        text += " AND due_at >= ?";
    if (filter.due_at_end)
        text += " AND due_at < ?";
    return text;
}

// Binds the values in the order in which where() wrote its placeholders. The index moves on only
// for a bound that is set, so with due_at_end alone that value goes to parameter 1.
void bind_filter(sqlite3_stmt* statement, FloorFilter const& filter)
{
    int index = 1;
    if (filter.due_at_start)
        sqlite3_bind_int64(statement, index++, *filter.due_at_start);
    if (filter.due_at_end)
        sqlite3_bind_int64(statement, index++, *filter.due_at_end);
}

// Appends the text as a quoted JSON string. Bytes from 0x20 up, other than the quote and the
// backslash, pass through unchanged, so UTF-8 text stays as it is.
void append_text(std::string& out, std::string_view text)
{
    out += '"';
    // Pairs of a letter and the control character it stands for. A newline is found at index 5,
    // and index 4 holds the 'n' to write after the backslash.
    constexpr std::string_view short_escapes = "b\bf\fn\nr\rt\t";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            // The letters in short_escapes are found too, 'b' at index 0; the test for byte < 0x20
            // keeps them out of this branch, and so keeps at - 1 from going below zero.
            out += c;
        } else if (auto at = short_escapes.find(c); byte < 0x20 && at != std::string_view::npos) {
            out += '\\';
            out += short_escapes[at - 1];
        } else if (byte < 0x20) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
        } else {
            out += c;
        }
    }
    out += '"';
}

void append_optional_text(std::string& out, std::optional<std::string> const& text)
{
    if (text)
        append_text(out, *text);
    else
        out += "null";
}

void append_number(std::string& out, std::optional<std::int64_t> value)
{
    if (value)
        fmt::format_to(std::back_inserter(out), "{}", *value);
    else
        out += "null";
}

// The type is checked first because sqlite3_column_int64 returns 0 for NULL, which could not be
// told from a stored 0.
std::optional<std::int64_t> optional_integer(sqlite3_stmt* row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(row, column);
}

std::optional<std::string> optional_text(sqlite3_stmt* row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return std::nullopt;
    // Copies the text, since SQLite's pointer lasts only until the statement is stepped or reset.
    // The length comes from SQLite, so a NUL inside the text does not cut it short.
    return std::string(reinterpret_cast<char const*>(sqlite3_column_text(row, column)),
        static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

} // namespace

FloorStore::FloorStore(std::filesystem::path const& file)
{
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error. NOMUTEX drops SQLite's own locking of
    // the connection, so callers must keep to one thread at a time.
    int status = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a connection even when opening fails. Taking ownership before the
    // check gets it closed when the constructor throws; raw is null only if none could be
    // allocated.
    m_connection.reset(raw);
    if (status != SQLITE_OK)
        throw std::runtime_error(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status));
    // Set before the first statement, so that the journal_mode change also waits up to five
    // seconds for a lock.
    sqlite3_busy_timeout(raw, 5'000);
    run("PRAGMA journal_mode = WAL");
    // SQLite keeps this setting per connection, so it has to be made on each one opened.
    run("PRAGMA foreign_keys = ON");
}

FloorStore::~FloorStore()
{
    // Finalizes the cached statements while the connection is still open.
    m_statements.clear();
}

// Returns the statement cached under this exact text, preparing it on first use. The cache keeps
// ownership, so callers reset it and never finalize it. If preparing fails the slot stays empty,
// and the next call with that text tries again.
sqlite3_stmt* FloorStore::statement(std::string const& sql)
{
    auto& slot = m_statements[sql];
    if (!slot) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(m_connection.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr)
            != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_connection.get()));
        slot.reset(raw);
    }
    return slot.get();
}

// True means a row is ready to read, false that the statement has finished; any other status is
// thrown with the connection's message.
bool FloorStore::step(sqlite3_stmt* prepared)
{
    int status = sqlite3_step(prepared);
    if (status != SQLITE_ROW && status != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(m_connection.get()));
    return status == SQLITE_ROW;
}

void FloorStore::run(std::string const& sql)
{
    auto* prepared = statement(sql);
    while (step(prepared)) { }
    sqlite3_reset(prepared);
}

// Reads the current row, so step() must just have returned true. project_ids starts empty; the
// callers fill it from a second SELECT.
FloorStore::Task FloorStore::read_task(sqlite3_stmt* row)
{
    return Task {
        .id = sqlite3_column_int64(row, 0),
        .title = optional_text(row, 1).value_or(""),
        .description = optional_text(row, 2),
        .priority = sqlite3_column_int(row, 3),
        .due_at = optional_integer(row, 4),
        .completed_at = optional_integer(row, 5),
        .deleted_at = optional_integer(row, 6),
        .created_at = sqlite3_column_int64(row, 7),
        .updated_at = sqlite3_column_int64(row, 8),
        .project_ids = {},
    };
}

// Writes an array when as_list is set; otherwise the bare object, for which callers pass exactly
// one task.
std::string FloorStore::tasks_text(std::vector<Task> const& tasks, bool as_list)
{
    std::string out;
    if (as_list)
        out += '[';
    for (auto const& task : tasks) {
        // The opening bracket alone has size 1, so only a second or later task gets a comma before
        // it.
        if (out.size() > 1)
            out += ',';
        fmt::format_to(std::back_inserter(out), R"({{"id":{},"title":)", task.id);
        append_text(out, task.title);
        out += R"(,"description":)";
        append_optional_text(out, task.description);
        fmt::format_to(std::back_inserter(out), R"(,"priority":{},"dueAt":)", task.priority);
        append_number(out, task.due_at);
        out += R"(,"completedAt":)";
        append_number(out, task.completed_at);
        out += R"(,"deletedAt":)";
        append_number(out, task.deleted_at);
        // Doubled braces are fmt's escape for one brace. A task without projects gets an empty
        // array.
        fmt::format_to(std::back_inserter(out), R"(,"createdAt":{},"updatedAt":{},"projectIds":[{}]}})",
            task.created_at, task.updated_at, fmt::join(task.project_ids, ","));
    }
    if (as_list)
        out += ']';
    return out;
}

std::string FloorStore::list_json(FloorFilter const& filter)
{
    auto clause = where(filter);
    // due_at IS NULL is 0 for dated tasks and 1 for the others, so undated tasks come last; id
    // settles the remaining ties.
    auto* select = statement(
        std::string(task_columns) + clause + " ORDER BY due_at IS NULL, due_at ASC, created_at ASC, id ASC");
    bind_filter(select, filter);
    std::vector<Task> tasks;
    while (step(select))
        tasks.push_back(read_task(select));
    // The reset rewinds the cached statement, so that the next call with the same filter shape can
    // bind and run it again.
    sqlite3_reset(select);
    if (tasks.empty())
        return "[]";

    // Maps a task's id to its index in the list, so memberships, which arrive ordered by task id,
    // reach their task without disturbing the due-date order.
    std::unordered_map<std::int64_t, std::size_t> place;
    place.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i)
        place.emplace(tasks[i].id, i);
    auto* members
        = statement("SELECT task_id, project_id FROM task_projects WHERE task_id IN (SELECT id FROM tasks"
            + clause + ") ORDER BY task_id, project_id");
    // The subquery repeats the same clause and holds the only placeholders, so the same binding
    // fits.
    bind_filter(members, filter);
    // The two SELECTs share no transaction here, so a membership may name a task the first one did
    // not list; it is skipped.
    while (step(members))
        if (auto found = place.find(sqlite3_column_int64(members, 0)); found != place.end())
            tasks[found->second].project_ids.push_back(sqlite3_column_int64(members, 1));
    sqlite3_reset(members);
    return tasks_text(tasks, true);
}

// Reads one task and its project ids as stored now, including columns the writing statement did
// not set. An id without a row throws.
std::string FloorStore::read_back(std::int64_t id)
{
    auto* select = statement("SELECT id, title, description, priority, due_at, completed_at,\n"
                             "            deleted_at, created_at, updated_at\n"
                             "        FROM tasks\n"
                             "        WHERE id = ?");
    sqlite3_bind_int64(select, 1, id);
    if (!step(select))
        throw std::runtime_error("the task to read back is gone");
    std::vector<Task> task { read_task(select) };
    sqlite3_reset(select);
    auto* members = statement(
        "SELECT task_id, project_id FROM task_projects WHERE task_id IN (?) ORDER BY task_id, project_id");
    sqlite3_bind_int64(members, 1, id);
    while (step(members))
        task.front().project_ids.push_back(sqlite3_column_int64(members, 1));
    sqlite3_reset(members);
    return tasks_text(task, false);
}

std::string FloorStore::create_json(
    std::string const& title, std::int64_t project_id, std::optional<std::int64_t> due_at)
{
    // Takes the write lock at once, so no other connection can delete the project between the
    // check and the inserts.
    run("BEGIN IMMEDIATE");
    auto* count = statement("SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL AND id IN (?)");
    sqlite3_bind_int64(count, 1, project_id);
    step(count);
    bool active = sqlite3_column_int64(count, 0) == 1;
    sqlite3_reset(count);
    if (!active) {
        run("ROLLBACK");
        throw std::runtime_error("inactive project");
    }
    auto* insert = statement("INSERT INTO tasks (title, description, due_at, completed_at)\n"
                             "                VALUES (?, ?, ?, CASE WHEN ? THEN unixepoch() ELSE NULL END)");
    // SQLITE_TRANSIENT makes SQLite copy the title; the length -1 reads it up to its first NUL.
    sqlite3_bind_text(insert, 1, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_null(insert, 2);
    if (due_at)
        sqlite3_bind_int64(insert, 3, *due_at);
    else
        sqlite3_bind_null(insert, 3);
    // Zero makes the CASE yield NULL, so the task starts out open.
    sqlite3_bind_int(insert, 4, 0);
    step(insert);
    sqlite3_reset(insert);
    // Read before the membership INSERT below, which can replace the connection's last row id.
    auto id = sqlite3_last_insert_rowid(m_connection.get());
    auto* remove = statement("DELETE FROM task_projects WHERE task_id = ?");
    sqlite3_bind_int64(remove, 1, id);
    step(remove);
    sqlite3_reset(remove);
    auto* member = statement("INSERT INTO task_projects (task_id, project_id)\n            VALUES (?, ?)");
    sqlite3_bind_int64(member, 1, id);
    sqlite3_bind_int64(member, 2, project_id);
    step(member);
    sqlite3_reset(member);
    run("COMMIT");
    return read_back(id);
}

// Completing a completed task keeps its first time: with 100 stored, COALESCE leaves 100.
// Reopening clears it. An unknown id updates nothing, and read_back() then throws.
std::string FloorStore::complete_json(std::int64_t id, bool completed)
{
    auto* update
        = statement(completed ? "UPDATE tasks\n"
                                "                SET completed_at = COALESCE(completed_at, unixepoch())\n"
                                "                WHERE id = ?"
                              : "UPDATE tasks\n"
                                "                SET completed_at = NULL\n"
                                "                WHERE id = ?");
    sqlite3_bind_int64(update, 1, id);
    step(update);
    sqlite3_reset(update);
    return read_back(id);
}

// The statement must yield id, name, color, icon, deleted_at, created_at, updated_at and the task
// count, in that order, because columns are read by position. Nothing is bound, so it should have
// no placeholders. No rows give "[]".
std::string FloorStore::projects_json(std::string const& sql)
{
    auto* select = statement(sql);
    std::string out = "[";
    while (step(select)) {
        if (out.size() > 1)
            out += ',';
        fmt::format_to(std::back_inserter(out), R"({{"id":{},"name":)", sqlite3_column_int64(select, 0));
        append_text(out, optional_text(select, 1).value_or(""));
        out += R"(,"color":)";
        append_optional_text(out, optional_text(select, 2));
        out += R"(,"icon":)";
        append_optional_text(out, optional_text(select, 3));
        out += R"(,"deletedAt":)";
        append_number(out, optional_integer(select, 4));
        fmt::format_to(std::back_inserter(out), R"(,"createdAt":{},"updatedAt":{},"taskCount":{}}})",
            sqlite3_column_int64(select, 5), sqlite3_column_int64(select, 6),
            sqlite3_column_int64(select, 7));
    }
    sqlite3_reset(select);
    out += ']';
    return out;
}

} // namespace palvo::bench
