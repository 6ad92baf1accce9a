#pragma once

#include <string_view>

// The one trim of user text: task titles, project names, colours and icons, and the
// settings file that holds nothing but blanks.
namespace palvo {

// The Unicode White_Space property: U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_white_space(char32_t);

// The text without White_Space characters at either end; inner ones stay. A byte that
// starts no valid UTF-8 sequence counts as a character that is not white space.
std::string_view trim_white_space(std::string_view);

// True when the trim leaves nothing (also for "").
bool is_white_space_only(std::string_view);

} // namespace palvo
