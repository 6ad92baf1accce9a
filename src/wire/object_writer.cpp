// Reply records written straight into their JSON text, without building a tree first:
// the list replies write thousands of records, and the tree cost more than the rows.
// Any thread; each writer belongs to the call writing its reply.
#include "wire/object_writer.h"

#include "base/utf8.h"

#include <charconv>

namespace palvo::wire {

namespace {

void append_integer(std::string& out, std::int64_t value)
{
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

// The escape of one byte below 0x20, a quote or a backslash.
void append_escape(std::string& out, unsigned char byte)
{
    constexpr char hex[] = "0123456789abcdef";
    out += '\\';
    switch (byte) {
    case '"':
    case '\\':
        out += static_cast<char>(byte);
        return;
    case '\b':
        out += 'b';
        return;
    case '\f':
        out += 'f';
        return;
    case '\n':
        out += 'n';
        return;
    case '\r':
        out += 'r';
        return;
    case '\t':
        out += 't';
        return;
    default:
        out += "u00";
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
}

// Valid UTF-8 between quotes: runs that need no escape are copied whole.
void append_valid_text(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        out.append(text, run, i - run);
        append_escape(out, byte);
        run = i + 1;
    }
    out.append(text, run);
    out += '"';
}

} // namespace

void append_json_text(std::string& out, std::string_view text)
{
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii || is_valid_utf8(text))
        append_valid_text(out, text);
    else
        append_valid_text(out, to_utf8_lossy(text));
}

ObjectWriter::ObjectWriter(std::string& out)
    : m_out(out)
{
    m_out += '{';
}

void ObjectWriter::key(std::string_view name)
{
    if (!m_first)
        m_out += ',';
    m_first = false;
    m_out += '"';
    m_out += name;
    m_out += "\":";
}

ObjectWriter& ObjectWriter::integer(std::string_view name, std::int64_t value)
{
    key(name);
    append_integer(m_out, value);
    return *this;
}

ObjectWriter& ObjectWriter::nullable_integer(std::string_view name, std::optional<std::int64_t> value)
{
    if (!value) {
        key(name);
        m_out += "null";
        return *this;
    }
    return integer(name, *value);
}

ObjectWriter& ObjectWriter::text(std::string_view name, std::string_view value)
{
    key(name);
    append_json_text(m_out, value);
    return *this;
}

ObjectWriter& ObjectWriter::nullable_text(std::string_view name, std::optional<std::string> const& value)
{
    if (!value) {
        key(name);
        m_out += "null";
        return *this;
    }
    return text(name, *value);
}

ObjectWriter& ObjectWriter::integers(std::string_view name, std::span<std::int64_t const> values)
{
    key(name);
    m_out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_out += ',';
        append_integer(m_out, values[i]);
    }
    m_out += ']';
    return *this;
}

void ObjectWriter::close()
{
    m_out += '}';
}

} // namespace palvo::wire
