#pragma once

#include "base/error.h"
#include "base/file_reading.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palvo::settings {

// Where a node starts in the text, both counted from 1 (columns in characters).
struct YamlMark {
    std::size_t line { 1 };
    std::size_t column { 1 };
};

enum class YamlNodeKind {
    Scalar,
    Sequence,
    Mapping,
};

// One node of a parsed document. Aliases are resolved: an alias is the node its
// anchor names, so one node may be reached from several places.
struct YamlNode {
    YamlNodeKind kind { YamlNodeKind::Scalar };
    YamlMark mark;
    std::string tag; // the full tag as written ("tag:yaml.org,2002:str"), empty when none
    std::string text; // scalars: the value as the text gives it
    bool plain { false }; // scalars: written without quotes or block indicator
    std::vector<YamlNode const*> items; // sequences
    std::vector<std::pair<YamlNode const*, YamlNode const*>> entries; // mappings, in text order
};

// The one document of a YAML text. Owns its nodes; moving it keeps them in place.
class YamlDocument {
public:
    // The root, or null when the text holds no document (only comments or nothing).
    YamlNode const* root() const { return m_root; }

private:
    friend class YamlDocumentBuilder;

    std::deque<YamlNode> m_nodes;
    YamlNode const* m_root { nullptr };
};

// How deep sequences and mappings may nest.
inline constexpr std::size_t max_yaml_nesting = max_read_file_nesting;

// Parses a text of at most one document. A syntax error gives the parser's message,
// a second document "deserializing from YAML containing more than one document is
// not supported", nesting beyond max_yaml_nesting "nesting deeper than 128
// levels"; each message ends with " at line L column C".
Expected<YamlDocument> parse_yaml_document(std::string_view text);

// " at line L column C", the note every reading message ends with.
std::string yaml_position_note(YamlMark);

} // namespace palvo::settings
