// Parsing argument bodies and writing compact JSON. The parser is the library's own,
// driven through its event interface so that an integer literal beyond 64 bits keeps
// its digits: the library alone would turn it into a floating-point approximation,
// and refuse one beyond the floating-point range as a number overflow. So before
// parsing, every integer literal of 21 digits or more (all of them are past 64 bits)
// is swapped for a stand-in of 21 digits, and the builder puts the written literals
// back in text order.
#include "wire/json.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace palvo::wire {

namespace {

// Marks a big integer stored as a binary value; a JSON text never yields binary values.
constexpr std::uint64_t big_integer_subtype = 0x42;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

constexpr std::size_t long_integer_digits = 21;
constexpr std::string_view long_integer_stand_in = "100000000000000000000";
static_assert(long_integer_stand_in.size() == long_integer_digits);

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_long_integer(std::string_view token)
{
    auto digits = token.starts_with('-') ? token.substr(1) : token;
    return digits.size() >= long_integer_digits && digits.front() != '0'
        && std::ranges::all_of(digits, is_digit);
}

// The text with each long integer literal outside strings swapped for the stand-in,
// and those literals in order. A text that is not JSON stays one that is not.
struct SwappedText {
    std::string text;
    std::vector<std::string> literals;
};

SwappedText swap_long_integers(std::string_view text)
{
    SwappedText swapped;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size();) {
        char c = text[at];
        if (c == '"') {
            for (++at; at < text.size() && text[at] != '"'; ++at)
                if (text[at] == '\\')
                    ++at;
            ++at;
            continue;
        }
        if (c != '-' && !is_digit(c)) {
            ++at;
            continue;
        }
        auto end = at;
        while (end < text.size() && (is_digit(text[end]) || std::string_view("+-.eE").contains(text[end])))
            ++end;
        auto token = text.substr(at, end - at);
        if (is_long_integer(token)) {
            swapped.text.append(text.substr(copied, at - copied));
            swapped.text.append(long_integer_stand_in);
            swapped.literals.emplace_back(token);
            copied = end;
        }
        at = end;
    }
    if (!swapped.literals.empty())
        swapped.text.append(text.substr(copied));
    return swapped;
}

// Builds the document without recursion; the depth limit keeps readers and the
// destructor's work bounded for hostile input.
class BodyBuilder final : public nlohmann::json_sax<Json> {
public:
    BodyBuilder(Json& root, std::size_t max_depth, std::vector<std::string> const& long_integers)
        : m_root(root)
        , m_max_depth(max_depth)
        , m_long_integers(long_integers)
    { }

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }

    bool number_float(number_float_t value, string_t const& lexeme) override
    {
        if (lexeme.find_first_of(".eE") == string_t::npos) {
            // The lexer found an integer literal that overflows 64 bits.
            auto const& written
                = lexeme == long_integer_stand_in && m_next_long_integer < m_long_integers.size()
                ? m_long_integers[m_next_long_integer++]
                : lexeme;
            return add(
                Json::binary(std::vector<std::uint8_t>(written.begin(), written.end()), big_integer_subtype));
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
        if (m_stack.size() >= m_max_depth)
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
    std::size_t m_max_depth;
    std::vector<std::string> const& m_long_integers;
    std::size_t m_next_long_integer { 0 };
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

std::optional<Json> parse_body(std::string_view text, std::size_t max_depth)
{
    // The library's reader skips a byte-order mark; a text of ours never has one.
    if (text.starts_with(byte_order_mark))
        return std::nullopt;
    auto swapped = swap_long_integers(text);
    std::string_view parsed = swapped.literals.empty() ? text : std::string_view(swapped.text);
    Json root;
    BodyBuilder builder { root, max_depth, swapped.literals };
    bool ok = false;
    try {
        ok = Json::sax_parse(
            parsed.begin(), parsed.end(), &builder, nlohmann::detail::input_format_t::json, true);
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

namespace {

// The members as the vector under the ordered object, whose own insertions search first.
ReplyJson::object_t::Container& members_of(ReplyJson& object)
{
    return static_cast<ReplyJson::object_t::Container&>(object.get_ref<ReplyJson::object_t&>());
}

} // namespace

void append_new_member(ReplyJson& object, std::string key, ReplyJson value)
{
    members_of(object).emplace_back(std::move(key), std::move(value));
}

void reserve_members(ReplyJson& object, std::size_t count)
{
    members_of(object).reserve(count);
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
