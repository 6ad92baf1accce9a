// Parsing argument bodies and writing compact JSON. The parser is the library's own,
// driven through its event interface so that an integer literal beyond 64 bits keeps
// its digits: the library alone would turn it into a floating-point approximation.
#include "wire/json.h"

#include <cstdint>
#include <vector>

namespace palvo::wire {

namespace {

// Marks a big integer stored as a binary value; a JSON text never yields binary values.
constexpr std::uint64_t big_integer_subtype = 0x42;

// Builds the document without recursion; the depth limit keeps readers and the
// destructor's work bounded for hostile input.
class BodyBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit BodyBuilder(Json& root)
        : m_root(root)
    { }

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }

    bool number_float(number_float_t value, string_t const& lexeme) override
    {
        if (lexeme.find_first_of(".eE") == string_t::npos) {
            // The lexer found an integer literal that overflows 64 bits.
            return add(
                Json::binary(std::vector<std::uint8_t>(lexeme.begin(), lexeme.end()), big_integer_subtype));
        }
        return add(Json(value));
    }

    bool string(string_t& value) override { return add(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& value) override
    {
        m_key = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const&) override
    {
        return false;
    }

private:
    Json* place(Json value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_stack.back();
        if (parent.is_object()) {
            Json& slot = parent[m_key];
            slot = std::move(value); // a repeated key keeps its last value
            return &slot;
        }
        parent.push_back(std::move(value));
        return &parent.back();
    }

    bool add(Json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        if (m_stack.size() >= max_body_depth)
            return false;
        m_stack.push_back(place(std::move(container)));
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    Json& m_root;
    std::vector<Json*> m_stack;
    string_t m_key;
};

template<typename Document> Expected<std::string> dump(Document const& value)
{
    try {
        return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    } catch (nlohmann::json::exception const& error) {
        return std::unexpected(Error { error.what() });
    }
}

} // namespace

std::optional<Json> parse_body(std::string_view text)
{
    Json root;
    BodyBuilder builder { root };
    bool ok = false;
    try {
        ok = Json::sax_parse(
            text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    } catch (nlohmann::json::exception const&) {
        ok = false;
    }
    if (!ok)
        return std::nullopt;
    return root;
}

bool is_big_integer(Json const& value)
{
    return value.is_binary() && value.get_binary().has_subtype()
        && value.get_binary().subtype() == big_integer_subtype;
}

std::string_view big_integer_digits(Json const& value)
{
    auto const& bytes = value.get_binary();
    return { reinterpret_cast<char const*>(bytes.data()), bytes.size() };
}

Expected<std::string> dump_compact(ReplyJson const& value)
{
    return dump(value);
}

Expected<std::string> dump_compact(Json const& value)
{
    return dump(value);
}

} // namespace palvo::wire
