// Sends any bytes as one call through the dispatcher: the first line is the command
// name, the rest the body. A handled call gets exactly one answer, valid JSON; with
// bodies that always succeed, every rejection is an argument or state text.
#include "db/pool.h"
#include "lib/async_runtime.h"
#include "lib/command_table.h"
#include "lib/dispatcher.h"
#include "settings/settings_service.h"
#include "shell/invocation.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "support/test_reply.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

template<typename Result, typename... Params>
void succeed(palvo::CommandBodies& bodies, palvo::Command<Result, Params...> const& command)
{
    bodies.*command.body = [](typename Params::Value...) -> Result { return Result {}; };
}

std::shared_ptr<palvo::CommandBodies const> const& bodies()
{
    static auto const shared = [] {
        palvo::CommandBodies all;
        std::apply([&](auto const&... command) { (succeed(all, command), ...); }, palvo::command_table());
        return std::make_shared<palvo::CommandBodies const>(std::move(all));
    }();
    return shared;
}

palvo::testing::TestApp& app()
{
    static auto* const instance = [] {
        static palvo::testing::TempDir database_folder; // made first, so it outlives the app's pool
        static palvo::testing::TestApp app;
        if (auto pool = palvo::db::Pool::connect(database_folder / "palvo.sqlite3"))
            app.manage(std::move(*pool));
        app.manage(std::make_shared<palvo::settings::SettingsService>("/nonexistent/settings.yaml"));
        return &app;
    }();
    return *instance;
}

palvo::AsyncRuntime& runtime()
{
    app(); // made first, so that the runtime's workers end before it
    static palvo::AsyncRuntime instance { palvo::runtime_workers() };
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string input(reinterpret_cast<char const*>(data), size);
    auto line_end = input.find('\n');
    std::string command = input.substr(0, line_end);
    std::string body = line_end == std::string::npos ? "" : input.substr(line_end + 1);

    auto record = std::make_shared<palvo::testing::ReplyRecord>();
    palvo::shell::Invocation invocation { command, body, &app(), nullptr,
        palvo::testing::recording_reply(record) };
    if (!palvo::handle_invoke(bodies(), runtime(), invocation)) {
        if (invocation.reply.answered() || record->answers() != 0)
            std::abort(); // an unknown name is left to the shell untouched
        return 0;
    }
    auto outcome = record->wait();
    if (!outcome || record->answers() != 1)
        std::abort();
    auto answer = nlohmann::json::parse(outcome->json, nullptr, false);
    if (answer.is_discarded() || (!outcome->resolved && !answer.is_string()))
        std::abort();
    return 0;
}
