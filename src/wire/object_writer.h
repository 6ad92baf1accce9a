#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace palvo::wire {

// Appends the text as a JSON string, byte for byte as dump_compact writes it: the
// short escapes for quote, backslash, \b \f \n \r \t, other control characters as
// \u00xx, everything else as it is, and each maximal invalid UTF-8 subpart as U+FFFD.
void append_json_text(std::string& out, std::string_view text);

// One thread. A compact JSON object written straight into a reply's text, with its
// members in the order they are added, as dump_compact writes the same object built
// as a tree. Keys are the program's own names, plain ASCII, written as given.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out);
    ObjectWriter(ObjectWriter const&) = delete;
    ObjectWriter& operator=(ObjectWriter const&) = delete;

    ObjectWriter& integer(std::string_view key, std::int64_t value);
    ObjectWriter& nullable_integer(std::string_view key, std::optional<std::int64_t> value);
    ObjectWriter& text(std::string_view key, std::string_view value);
    ObjectWriter& nullable_text(std::string_view key, std::optional<std::string> const& value);
    ObjectWriter& integers(std::string_view key, std::span<std::int64_t const> values);
    // Writes the closing brace; nothing may be added afterwards.
    void close();

private:
    void key(std::string_view name);

    std::string& m_out;
    bool m_first { true };
};

} // namespace palvo::wire
