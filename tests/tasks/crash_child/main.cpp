// The process the crash test kills: creates tasks on the given file without end and
// writes each answered task's id as one line to standard output, after the answer.
#include "db/open_database.h"
#include "db/pool.h"
#include "shell/fake/fake_app.h"
#include "support/test_identity.h"
#include "tasks/task_commands.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    auto pool = palvo::db::open_database(argv[1]);
    if (!pool) {
        std::fprintf(stderr, "%s\n", pool.error().message.c_str());
        return 3;
    }
    palvo::shell::fake::FakeApp app { palvo::testing::test_identity(), {} };
    for (int i = 0;; ++i) {
        palvo::tasks::CreateTaskInput input;
        input.title = fmt::format("task {}", i);
        input.project_ids = { 1 };
        auto created = palvo::tasks::create_task(app, **pool, std::move(input));
        if (!created) {
            std::fprintf(stderr, "%s\n", created.error().message.c_str());
            return 4;
        }
        auto line = fmt::format("{}\n", created->id);
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 5;
    }
}
