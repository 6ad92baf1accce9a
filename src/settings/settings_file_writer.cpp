// Writes "settings.yaml" through libyaml's emitter, event by event, so that block
// style, indentation and escaping are libyaml's and every written text reads
// back as itself. Lines are never folded (a long text stays on one line).
#include "settings/settings_file_writer.h"

#include "base/try.h"
#include "settings/settings_enum_texts.h"
#include "settings/yaml_scalar.h"

#include <fmt/format.h>
#include <yaml.h>

namespace palvo::settings {

namespace {

// True for a character that a plain or single-quoted text cannot carry as itself:
// line breaks, tabs, other controls, the byte order mark, and what libyaml would
// escape anyway (NEL, the line and paragraph separators, non-BMP characters).
bool needs_escapes(std::string_view text)
{
    // front() and back() below need at least one byte.
    if (text.empty())
        return false;
    // A YAML reader drops spaces at the ends of a plain text, so " a" would come back as "a".
    if (text.front() == ' ' || text.back() == ' ')
        return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Compared as unsigned, since where char is signed a byte such as 0xF0 would be negative
        // and count as below 0x20. Bytes from 0xF0 up start the four-byte UTF-8 sequences, those
        // of characters above U+FFFF.
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c >= 0xF0)
            return true;
        // Bytes past the end read as 0, which keeps the lookahead inside the view. A lone 0xC2 at
        // the end therefore counts as needing escapes, but such text is not valid UTF-8 and
        // scalar() refuses it.
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        auto after = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        // For example, NEL is C2 85 and matches, while the no-break space C2 A0 does not, and "é"
        // (C3 A9) passes every test here.
        if (c == 0xC2 && next < 0xA0) // U+0080..U+009F, NEL among them
            return true;
        if (c == 0xE2 && next == 0x80 && (after == 0xA8 || after == 0xA9)) // U+2028, U+2029
            return true;
        if (c == 0xEF && next == 0xBB && after == 0xBF) // U+FEFF
            return true;
        if (c == 0xEF && next == 0xBF && (after == 0xBE || after == 0xBF)) // U+FFFE, U+FFFF
            return true;
    }
    return false;
}

// The style is a request to libyaml, which may still choose a stronger quoting but does not weaken
// a quoted style to plain. The first test wins, so a text that meets both conditions asks for
// single quotes.
yaml_scalar_style_t text_style(std::string_view text)
{
    if (plain_text_reads_as_other_value(text))
        return YAML_SINGLE_QUOTED_SCALAR_STYLE; // libyaml moves to double quotes when needed
    if (needs_escapes(text))
        return YAML_DOUBLE_QUOTED_SCALAR_STYLE;
    return YAML_PLAIN_SCALAR_STYLE; // libyaml itself quotes indicators such as ": " or "#"
}

// libyaml calls this each time it empties its buffer, so the text arrives in pieces that are
// appended in order. The data pointer is the string given to yaml_emitter_set_output; returning 0
// would report a write error.
int append_output(void* data, unsigned char* buffer, size_t size)
{
    static_cast<std::string*>(data)->append(reinterpret_cast<char const*>(buffer), size);
    return 1;
}

// The casts only fit libyaml's parameter type: the scalar event copies the bytes and does not
// change them. The view need not end in a null byte, because scalar() passes the length
// separately.
yaml_char_t* chars(std::string_view text)
{
    return reinterpret_cast<yaml_char_t*>(const_cast<char*>(text.data()));
}

class Writer {
public:
    // Good for one call per Writer, since it initialises the emitter and finally moves the text
    // out. libyaml accepts events only in grammatical order, so each start needs its matching end,
    // and inside a mapping each key must be followed by exactly one value. The first failing TRY
    // abandons the partial text.
    Expected<std::string> write(SettingsFile const& file)
    {
        if (!yaml_emitter_initialize(&m_emitter))
            return std::unexpected(Error { "out of memory while writing YAML" });
        // Set only after success, so that the destructor does not delete an emitter that was never
        // set up.
        m_initialized = true;
        // The emitter keeps the address of m_out, one reason why a Writer cannot be copied.
        yaml_emitter_set_output(&m_emitter, append_output, &m_out);
        // Lets characters beyond ASCII stand as themselves; without it "é" would be written as the
        // escape "\xE9" in double quotes.
        yaml_emitter_set_unicode(&m_emitter, 1);
        // A negative width means no limit; libyaml's default would fold long texts at about 80
        // columns.
        yaml_emitter_set_width(&m_emitter, -1);
        yaml_emitter_set_indent(&m_emitter, 2);
        yaml_emitter_set_break(&m_emitter, YAML_LN_BREAK);

        TRY(emit([](yaml_event_t* e) { return yaml_stream_start_event_initialize(e, YAML_UTF8_ENCODING); }));
        TRY(emit([](yaml_event_t* e) {
            // The final 1 makes the document start implicit, so no "---" line is written.
            return yaml_document_start_event_initialize(e, nullptr, nullptr, nullptr, 1);
        }));
        TRY(begin_mapping(false));

        TRY(plain("locale"));
        TRY(plain(locale_text(file.locale)));
        TRY(plain("theme"));
        TRY(plain(theme_text(file.theme)));
        TRY(plain("project_order"));
        // An empty list has to be known at its start event, because the style is fixed there,
        // before any item is seen.
        TRY(begin_sequence(file.project_order.empty()));
        for (auto id : file.project_order)
            TRY(plain(fmt::format("{}", id)));
        TRY(end_sequence());
        TRY(plain("easy_mode_opacity"));
        TRY(plain(fmt::format("{}", file.easy_mode_opacity)));
        TRY(plain("easy_mode_monitor_recency"));
        TRY(begin_sequence(file.easy_mode_monitor_recency.empty()));
        for (auto const& key : file.easy_mode_monitor_recency)
            TRY(text(key));
        TRY(end_sequence());
        TRY(plain("easy_mode_monitor_settlements"));
        TRY(begin_mapping(file.easy_mode_monitor_settlements.empty()));
        // Each round emits one key and one nested mapping, which keeps keys and values paired in
        // the outer mapping.
        for (auto const& [key, settlement] : file.easy_mode_monitor_settlements) {
            TRY(text(key));
            TRY(write_settlement(settlement));
        }
        TRY(end_mapping());
        TRY(plain("easy_mode_visibility_mode"));
        TRY(plain(visibility_mode_text(file.easy_mode_visibility_mode)));

        TRY(end_mapping());
        // Implicit again, so the text does not end with a "..." line.
        TRY(emit([](yaml_event_t* e) { return yaml_document_end_event_initialize(e, 1); }));
        TRY(emit([](yaml_event_t* e) { return yaml_stream_end_event_initialize(e); }));
        // The text is complete only when libyaml's buffer has been emptied into m_out, so this
        // comes before the move.
        if (!yaml_emitter_flush(&m_emitter))
            return failure();
        // m_out is a member, so without std::move the return would copy it.
        return std::move(m_out);
    }

    Writer() = default;
    Writer(Writer const&) = delete;
    Writer& operator=(Writer const&) = delete;
    ~Writer()
    {
        if (m_initialized)
            yaml_emitter_delete(&m_emitter);
    }

private:
    // Emits one complete mapping as the value of the key just written; the keys stand in byte
    // order, with x and y nested under logical_position.
    Expected<void> write_settlement(SettingsFileEasyModeSettlement const& settlement)
    {
        TRY(begin_mapping(false));
        TRY(plain("clipped_edge"));
        TRY(plain(settlement.clipped_edge ? edge_text(*settlement.clipped_edge) : "null"));
        TRY(plain("logical_position"));
        TRY(begin_mapping(false));
        TRY(plain("x"));
        TRY(plain(fmt::format("{}", settlement.logical_position.x)));
        TRY(plain("y"));
        TRY(plain(fmt::format("{}", settlement.logical_position.y)));
        TRY(end_mapping());
        TRY(plain("monitor_key"));
        TRY(text(settlement.monitor_key));
        TRY(plain("size_state"));
        TRY(plain(size_state_text(settlement.size_state)));
        return end_mapping();
    }

    // Keys, enumeration texts, numbers and null: always plain.
    Expected<void> plain(std::string_view value) { return scalar(value, YAML_PLAIN_SCALAR_STYLE); }

    // A text of the user's (a monitor key): quoted where it has to be.
    Expected<void> text(std::string_view value) { return scalar(value, text_style(value)); }

    // The two 1 flags allow the tag to be left out for plain and for quoted style, so no "!!str"
    // appears. libyaml checks the UTF-8 while it builds the event, so a bad monitor key fails
    // here, before reaching the emitter.
    Expected<void> scalar(std::string_view value, yaml_scalar_style_t style)
    {
        yaml_event_t event;
        if (!yaml_scalar_event_initialize(
                &event, nullptr, nullptr, chars(value), static_cast<int>(value.size()), 1, 1, style))
            return std::unexpected(Error { "a text to write is not valid UTF-8" });
        return emit_initialized(event);
    }

    // Empty collections in flow style ("[]", "{}"), the rest in block style.
    Expected<void> begin_sequence(bool empty)
    {
        auto style = empty ? YAML_FLOW_SEQUENCE_STYLE : YAML_BLOCK_SEQUENCE_STYLE;
        return emit([style](yaml_event_t* e) {
            return yaml_sequence_start_event_initialize(e, nullptr, nullptr, 1, style);
        });
    }

    Expected<void> begin_mapping(bool empty)
    {
        auto style = empty ? YAML_FLOW_MAPPING_STYLE : YAML_BLOCK_MAPPING_STYLE;
        return emit([style](yaml_event_t* e) {
            return yaml_mapping_start_event_initialize(e, nullptr, nullptr, 1, style);
        });
    }

    Expected<void> end_sequence()
    {
        return emit([](yaml_event_t* e) { return yaml_sequence_end_event_initialize(e); });
    }

    Expected<void> end_mapping()
    {
        return emit([](yaml_event_t* e) { return yaml_mapping_end_event_initialize(e); });
    }

    // Takes any callable that fills in an event and returns 0 on failure. A failed initialiser
    // leaves nothing to free, so the early return needs no yaml_event_delete.
    template<typename Initialize> Expected<void> emit(Initialize initialize)
    {
        yaml_event_t event;
        if (!initialize(&event))
            return std::unexpected(Error { "out of memory while writing YAML" });
        return emit_initialized(event);
    }

    // The emitter takes the event over, whether it succeeds or not.
    Expected<void> emit_initialized(yaml_event_t& event)
    {
        if (!yaml_emitter_emit(&m_emitter, &event))
            return failure();
        return {};
    }

    // problem is null until libyaml records an error, hence the fallback text.
    std::unexpected<Error> failure() const
    {
        return std::unexpected(Error { m_emitter.problem ? m_emitter.problem : "YAML writer failed" });
    }

    yaml_emitter_t m_emitter {};
    bool m_initialized { false };
    // Destroyed only after the destructor's body has deleted the emitter that points to it.
    std::string m_out;
};

} // namespace

Expected<std::string> serialize_settings_file(SettingsFile const& file)
{
    // A fresh Writer for each call; the text has been moved into the result before the temporary
    // is destroyed.
    return Writer {}.write(file);
}

} // namespace palvo::settings
