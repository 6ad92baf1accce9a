// Feeds any bytes, as an argument body, to every record and value reader. A reader
// may refuse, but never crash, hang or give an empty message. (A message may span
// lines: it quotes the value as sent, which may hold a line feed.)
#include "projects/project_json.h"
#include "settings/easy_mode_settlement_json.h"
#include "settings/settings_json.h"
#include "tasks/task_json.h"
#include "wire/request.h"
#include "wire/value_readers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template<typename T> void check(palvo::Expected<T> const& read)
{
    if (read)
        return;
    auto const& message = read.error().message;
    if (message.empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace palvo;
    auto body = wire::parse_body({ reinterpret_cast<char const*>(data), size });
    if (!body)
        return 0;
    wire::Json const& value = *body;
    check(tasks::deserialize_task_filters(value));
    check(tasks::deserialize_create_task_input(value));
    check(tasks::deserialize_update_task_input(value));
    check(projects::deserialize_create_project_input(value));
    check(projects::deserialize_update_project_input(value));
    check(projects::deserialize_list_projects_input(value));
    check(projects::deserialize_reorder_projects_input(value));
    check(settings::deserialize_settings_update(value));
    check(settings::deserialize_easy_mode_physical_point(value));
    check(settings::deserialize_easy_mode_settlement(value));
    check(wire::read_i64(value));
    check(wire::read_u8(value));
    check(wire::read_enum<settings::size_state_texts>(value));
    return 0;
}
