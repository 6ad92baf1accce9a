// The success side of an answer: compact JSON text, or the writing failure's rejection.
#include "wire/reply_writer.h"

#include "wire/messages.h"

namespace palvo::wire {

Answer reply_or_json_error(Expected<std::string> written)
{
    if (!written)
        return std::unexpected(Rejection::text(json_error(written.error().message)));
    return ReplyText { std::move(*written) };
}

Answer null_reply()
{
    return ReplyText { "null" };
}

Answer text_reply(std::string_view text)
{
    return reply_or_json_error(dump_compact(ReplyJson(std::string(text))));
}

} // namespace palvo::wire
