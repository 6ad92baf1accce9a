#pragma once

#include "base/error.h"
#include "wire/answer.h"
#include "wire/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace palvo::wire {

// One record by its writer into a new buffer.
template<typename T, typename Writer> Expected<std::string> write_one(T const& item, Writer&& write)
{
    std::string out;
    if (auto written = write(item, out); !written)
        return std::unexpected(std::move(written).error());
    return out;
}

// A list: "[", each element by the writer with "," between, "]"; "[]" when empty. The text
// is sized once from the first element, so a long list is not copied as it grows.
template<typename T, typename Writer>
Expected<std::string> write_list(std::vector<T> const& items, Writer&& write)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        if (auto written = write(items[i], out); !written)
            return std::unexpected(std::move(written).error());
        if (i == 0 && items.size() > 1)
            out.reserve(out.size() * items.size() / 8 * 9 + 2);
    }
    out += ']';
    return out;
}

// A written text as the success answer; a writing failure as "JSON error: {}".
Answer reply_or_json_error(Expected<std::string> written);

Answer null_reply();
Answer text_reply(std::string_view text);

} // namespace palvo::wire
