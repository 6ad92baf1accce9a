// YAML text to a node tree, through libyaml's event parser: each scalar keeps its
// text, its style, its tag and where it starts, which the settings reader needs
// to tell an empty value from a written null and a quoted number from a number.
// Nodes live in one deque, so an alias-heavy text costs no recursion and an alias
// is a pointer, never a copy; nesting deeper than max_yaml_nesting is refused.
#include "settings/yaml_document.h"

#include "base/try.h"

#include <fmt/format.h>
#include <yaml.h>

#include <map>
#include <memory>
#include <optional>

namespace palvo::settings {

namespace {

YamlMark mark_of(yaml_mark_t const& mark)
{
    return { mark.line + 1, mark.column + 1 };
}

// The reader reports a byte offset, not a mark: count lines and characters up to it.
YamlMark mark_at_offset(std::string_view text, std::size_t offset)
{
    YamlMark mark;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++mark.line;
            mark.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
            ++mark.column;
        }
    }
    return mark;
}

std::string syntax_error_text(yaml_parser_t const& parser, std::string_view text)
{
    if (parser.error == YAML_MEMORY_ERROR)
        return "out of memory while parsing YAML";
    std::string problem = parser.problem ? parser.problem : "unknown YAML error";
    if (parser.error == YAML_READER_ERROR)
        return problem + yaml_position_note(mark_at_offset(text, parser.problem_offset));
    std::string message = problem + yaml_position_note(mark_of(parser.problem_mark));
    if (parser.context)
        message += fmt::format(", {}{}", parser.context, yaml_position_note(mark_of(parser.context_mark)));
    return message;
}

struct ParserDeleter {
    void operator()(yaml_parser_t* parser) const
    {
        yaml_parser_delete(parser);
        delete parser;
    }
};

struct EventGuard {
    yaml_event_t event {};
    ~EventGuard() { yaml_event_delete(&event); }
};

char const* text_or_empty(yaml_char_t const* value)
{
    return value ? reinterpret_cast<char const*>(value) : "";
}

} // namespace

std::string yaml_position_note(YamlMark mark)
{
    return fmt::format(" at line {} column {}", mark.line, mark.column);
}

// Turns the event stream into nodes: open collections on a stack, anchors by name.
class YamlDocumentBuilder {
public:
    explicit YamlDocumentBuilder(std::string_view text)
        : m_text(text)
    { }

    Expected<YamlDocument> build()
    {
        std::unique_ptr<yaml_parser_t, ParserDeleter> parser { new yaml_parser_t {} };
        if (!yaml_parser_initialize(parser.get()))
            return std::unexpected(Error { "out of memory while parsing YAML" });
        yaml_parser_set_input_string(
            parser.get(), reinterpret_cast<unsigned char const*>(m_text.data()), m_text.size());

        std::size_t documents = 0;
        std::optional<YamlMark> second_document;
        for (;;) {
            EventGuard guard;
            if (!yaml_parser_parse(parser.get(), &guard.event))
                return std::unexpected(Error { syntax_error_text(*parser, m_text) });
            yaml_event_t const& event = guard.event;
            if (event.type == YAML_STREAM_END_EVENT)
                break;
            if (event.type == YAML_DOCUMENT_START_EVENT) {
                ++documents;
                m_anchors.clear();
                if (documents == 2)
                    second_document = mark_of(event.start_mark);
                continue;
            }
            // Later documents are only parsed, for their syntax errors.
            if (documents != 1)
                continue;
            if (auto added = add(event); !added)
                return std::unexpected(std::move(added).error());
        }
        if (second_document)
            return std::unexpected(
                Error { "deserializing from YAML containing more than one document is not supported"
                    + yaml_position_note(*second_document) });
        return std::move(m_document);
    }

private:
    struct Anchor {
        YamlNode const* node;
        bool complete;
    };

    Expected<void> add(yaml_event_t const& event)
    {
        switch (event.type) {
        case YAML_ALIAS_EVENT: {
            auto found = m_anchors.find(text_or_empty(event.data.alias.anchor));
            if (found == m_anchors.end())
                return fail("found undefined alias", event);
            if (!found->second.complete)
                return fail("found recursive alias", event);
            attach(found->second.node);
            return {};
        }
        case YAML_SCALAR_EVENT: {
            auto& node = make(YamlNodeKind::Scalar, event, event.data.scalar.tag, event.data.scalar.anchor);
            node.text.assign(
                reinterpret_cast<char const*>(event.data.scalar.value), event.data.scalar.length);
            node.plain = event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
            complete_anchor(event.data.scalar.anchor);
            attach(&node);
            return {};
        }
        case YAML_SEQUENCE_START_EVENT:
            TRY(check_depth(event));
            m_open.push_back({ &make(YamlNodeKind::Sequence, event, event.data.sequence_start.tag,
                                   event.data.sequence_start.anchor),
                text_or_empty(event.data.sequence_start.anchor), nullptr });
            return {};
        case YAML_MAPPING_START_EVENT:
            TRY(check_depth(event));
            m_open.push_back({ &make(YamlNodeKind::Mapping, event, event.data.mapping_start.tag,
                                   event.data.mapping_start.anchor),
                text_or_empty(event.data.mapping_start.anchor), nullptr });
            return {};
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
            auto closed = std::move(m_open.back());
            m_open.pop_back();
            if (!closed.anchor.empty())
                m_anchors[closed.anchor].complete = true;
            attach(closed.node);
            return {};
        }
        default:
            return {};
        }
    }

    // libyaml's scanner checks every open level at each token, so a deep text costs
    // time in the square of its depth: the refusal comes as soon as the limit is
    // passed, the scanner being at most a line's worth of characters ahead.
    Expected<void> check_depth(yaml_event_t const& event)
    {
        if (m_open.size() < max_yaml_nesting)
            return {};
        return fail(fmt::format("nesting deeper than {} levels", max_yaml_nesting), event);
    }

    YamlNode& make(
        YamlNodeKind kind, yaml_event_t const& event, yaml_char_t const* tag, yaml_char_t const* anchor)
    {
        auto& node = m_document.m_nodes.emplace_back();
        node.kind = kind;
        node.mark = mark_of(event.start_mark);
        node.tag = text_or_empty(tag);
        if (anchor)
            m_anchors.insert_or_assign(text_or_empty(anchor), Anchor { &node, false });
        return node;
    }

    void complete_anchor(yaml_char_t const* anchor)
    {
        if (anchor)
            m_anchors[text_or_empty(anchor)].complete = true;
    }

    void attach(YamlNode const* node)
    {
        if (m_open.empty()) {
            m_document.m_root = node;
            return;
        }
        auto& parent = m_open.back();
        if (parent.node->kind == YamlNodeKind::Sequence) {
            parent.node->items.push_back(node);
        } else if (!parent.pending_key) {
            parent.pending_key = node;
        } else {
            parent.node->entries.emplace_back(parent.pending_key, node);
            parent.pending_key = nullptr;
        }
    }

    Expected<void> fail(std::string_view problem, yaml_event_t const& event)
    {
        return std::unexpected(
            Error { std::string(problem) + yaml_position_note(mark_of(event.start_mark)) });
    }

    struct Open {
        YamlNode* node;
        std::string anchor;
        YamlNode const* pending_key;
    };

    std::string_view m_text;
    YamlDocument m_document;
    std::vector<Open> m_open;
    std::map<std::string, Anchor, std::less<>> m_anchors;
};

Expected<YamlDocument> parse_yaml_document(std::string_view text)
{
    return YamlDocumentBuilder { text }.build();
}

} // namespace palvo::settings
