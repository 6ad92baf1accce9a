#pragma once

#include "shell/fake/fake_app.h"
#include "support/database_test.h"
#include "support/test_identity.h"
#include "tasks/task.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace palvo::testing {

inline std::string const tasks_changed = "palvo/tasks-changed";
inline std::string const projects_changed = "palvo/projects-changed";

// The editable part of a task, as a test expects it stored.
struct Stored {
    std::string title;
    std::optional<std::string> description;
    std::int32_t priority { 3 };
    std::optional<tasks::Instant> due_at;
    bool completed { false };
    std::vector<ProjectId> project_ids;
    bool operator==(Stored const&) const = default;
    friend std::ostream& operator<<(std::ostream&, Stored const&);
};

Stored stored(tasks::Task const&);

// The real pool and migrations, an application handle that journals events, and
// projects 1 to 5 (active) and 6 (soft-deleted).
class TaskStoreTest : public DatabaseTest {
protected:
    void SetUp() override;

    tasks::Task task(tasks::TaskId id); // as get_task reads it; fails the test when absent
    std::int64_t now() { return scalar(db::Query { "SELECT unixepoch()" }); }

    // The events a call emitted, by name, in order.
    std::vector<std::string> emitted_names() const;

    shell::fake::FakeApp app { test_identity(), {} };
};

} // namespace palvo::testing

namespace palvo::tasks {
std::ostream& operator<<(std::ostream&, TaskCommandError const&);
}
