// Value to text and text to value, both through the one list per enumeration.
#include "settings/settings_enum_texts.h"

#include <cstddef>

namespace palvo::settings {

namespace {

template<typename E, std::size_t N>
std::string_view text_in(std::array<std::string_view, N> const& texts, E value)
{
    // The enumerator's number is the index, so each list must follow its enumeration's order:
    // Locale::ZhHant is 2 and gives "zh-Hant". A number outside the list gives the first text
    // instead of reading past the end; a negative one becomes a huge index and ends there too.
    auto index = static_cast<std::size_t>(value);
    return index < N ? texts[index] : texts[0];
}

// The reverse of text_in: the position of the match becomes the enumerator, so "fr" at 3 gives
// Locale::Fr. A text not in the list gives nullopt.
template<typename E, std::size_t N>
std::optional<E> value_in(std::array<std::string_view, N> const& texts, std::string_view text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (texts[i] == text)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace

std::string_view locale_text(Locale value)
{
    return text_in(locale_names, value);
}

std::string_view theme_text(Theme value)
{
    return text_in(theme_names, value);
}

std::string_view visibility_mode_text(EasyModeVisibilityMode value)
{
    return text_in(visibility_mode_names, value);
}

std::string_view edge_text(EasyModeEdge value)
{
    return text_in(edge_names, value);
}

std::string_view size_state_text(EasyModeSizeState value)
{
    return text_in(size_state_names, value);
}

std::optional<Locale> locale_from_text(std::string_view text)
{
    // The enumeration must be named, since it appears only in the return type and cannot be
    // deduced.
    return value_in<Locale>(locale_names, text);
}

std::optional<Theme> theme_from_text(std::string_view text)
{
    return value_in<Theme>(theme_names, text);
}

std::optional<EasyModeVisibilityMode> visibility_mode_from_text(std::string_view text)
{
    return value_in<EasyModeVisibilityMode>(visibility_mode_names, text);
}

std::optional<EasyModeEdge> edge_from_text(std::string_view text)
{
    return value_in<EasyModeEdge>(edge_names, text);
}

std::optional<EasyModeSizeState> size_state_from_text(std::string_view text)
{
    return value_in<EasyModeSizeState>(size_state_names, text);
}

} // namespace palvo::settings
