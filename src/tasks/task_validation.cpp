// The rules for a task's editable fields before they are stored.
#include "tasks/task_validation.h"

#include "base/try.h"
#include "db/pooled_connection.h"
#include "db/query_builder.h"
#include "tasks/task_query_text.h"

#include <fmt/format.h>

#include <set>
#include <string_view>

namespace palvo::tasks {

namespace {

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

// Decodes the UTF-8 sequence at `at`, giving its code point and length. A byte that
// starts no valid sequence counts as one character that is not white space.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = byte < 0x80 ? 1
        : (byte >> 5) == 0x6         ? 2
        : (byte >> 4) == 0xE         ? 3
        : (byte >> 3) == 0x1E        ? 4
                                     : 0;
    if (length == 0 || at + length > text.size())
        return { 0xFFFD, 1 };
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if ((next >> 6) != 0x2)
            return { 0xFFFD, 1 };
        c = (c << 6) | (next & 0x3F);
    }
    return { c, length };
}

} // namespace

TaskResult<std::string> normalize_task_title(std::string title)
{
    std::string_view text = title;
    std::size_t first = text.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        auto [c, length] = decode(text, at);
        if (!is_white_space(c)) {
            first = std::min(first, at);
            end = at + length;
        }
        at += length;
    }
    if (first >= end)
        return std::unexpected(TaskError::validation("Task title is required."));
    return std::string(text.substr(first, end - first));
}

TaskResult<void> validate_task_priority(std::int32_t priority)
{
    if (priority < lowest_task_priority || priority > highest_task_priority)
        return std::unexpected(TaskError::validation(fmt::format(
            "Task priority must be between {} and {}.", lowest_task_priority, highest_task_priority)));
    return {};
}

TaskResult<void> validate_task_project_ids(db::PooledConnection& connection, std::span<ProjectId const> ids)
{
    std::set<ProjectId> distinct(ids.begin(), ids.end());
    if (distinct.size() < ids.size())
        return std::unexpected(
            TaskError::validation("Task project memberships contain duplicate project IDs."));
    if (ids.empty())
        return {};

    db::QueryBuilder query { "SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL AND id" };
    push_id_list(query, ids);
    auto row = TRY(connection.fetch_one(std::move(query).build()));
    auto active = TRY(row.get<std::int64_t>(std::size_t { 0 }));
    if (active != static_cast<std::int64_t>(ids.size()))
        return std::unexpected(TaskError::validation("Task projects must reference active projects."));
    return {};
}

} // namespace palvo::tasks
