#pragma once

#include "db/pool.h"
#include "lib/async_runtime.h"
#include "lib/dispatcher.h"
#include "lib/recording_bodies.h"
#include "settings/settings_service.h"
#include "shell/invocation.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "support/test_reply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace palvo::testing {

// A test application with both shared states and recording bodies for every command.
class CommandFixture {
public:
    CommandFixture()
    {
        auto pool = db::Pool::connect(m_database_folder / "palvo.sqlite3");
        if (pool)
            app.manage(std::move(*pool));
        else
            ADD_FAILURE() << pool.error().message;
        app.manage(std::make_shared<settings::SettingsService>("/nonexistent/settings.yaml"));
    }

    // Sends one call through the dispatcher; gives the reply record (not waited for)
    // or null when the dispatcher did not handle the name.
    std::shared_ptr<ReplyRecord> send(std::string command, std::string body, shell::App* to = nullptr)
    {
        auto record = std::make_shared<ReplyRecord>();
        shell::Invocation invocation { std::move(command), std::move(body), to ? to : &app, nullptr,
            recording_reply(record) };
        auto shared = std::make_shared<CommandBodies const>(bodies);
        if (!handle_invoke(shared, runtime, invocation))
            return nullptr;
        return record;
    }

    // Sends one call and waits for its answer.
    ReplyOutcome call(std::string command, std::string body)
    {
        auto record = send(std::move(command), std::move(body));
        if (!record) {
            ADD_FAILURE() << "not handled";
            return {};
        }
        auto outcome = record->wait();
        if (!outcome) {
            ADD_FAILURE() << "no answer";
            return {};
        }
        return *outcome;
    }

    TempDir m_database_folder; // outlives the app, whose pool has a file in it
    TestApp app;
    std::shared_ptr<CallLog> log { std::make_shared<CallLog>() };
    CommandBodies bodies { recording_bodies(log) };
    AsyncRuntime runtime { runtime_workers() }; // its workers end before the app goes
};

} // namespace palvo::testing
