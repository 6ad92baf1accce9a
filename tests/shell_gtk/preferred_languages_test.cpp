/*
 * Checks how locale names become language tags for the page, using fixed name lists, and then that
 * the system's own list ends as the conversion expects. Only the last test depends on the
 * environment it runs in.
 */
#include "shell/gtk/preferred_languages.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace palvo::shell::gtk {
namespace {

struct LanguagesCase : palvo::testing::NamedCase<LanguagesCase> {
    // The views point at string literals, which live as long as the program.
    std::vector<std::string_view> locale_names;
    std::vector<std::string> tags;
};

class PreferredLanguages : public ::testing::TestWithParam<LanguagesCase> { };

// Encoding and modifier are cut, the underscore becomes a hyphen, and repeats are dropped with the
// first one's place kept. So fr_FR.UTF-8, fr_FR, fr.UTF-8, fr, C gives fr-FR, fr. C, POSIX and
// names left empty by the cut give no tag.
TEST_P(PreferredLanguages, TurnLocaleNamesIntoTags)
{
    EXPECT_EQ(preferred_languages(GetParam().locale_names), GetParam().tags);
}

// The names are what glib gives for the environment in each case's name.
INSTANTIATE_TEST_SUITE_P(Environments, PreferredLanguages,
    ::testing::Values(LanguagesCase { "LanguageFr", { "fr", "C" }, { "fr" } },
        LanguagesCase {
            "LangFrenchFrance", { "fr_FR.UTF-8", "fr_FR", "fr.UTF-8", "fr", "C" }, { "fr-FR", "fr" } },
        LanguagesCase { "LanguageListInOrder", { "zh_TW", "zh", "fr", "en_GB", "en", "C" },
            { "zh-TW", "zh", "fr", "en-GB", "en" } },
        LanguagesCase {
            "ModifierDropped", { "de_DE@euro", "de_DE", "de@euro", "de", "C" }, { "de-DE", "de" } },
        LanguagesCase {
            "ScriptVariant", { "sr_RS@latin", "sr_RS", "sr@latin", "sr", "C" }, { "sr-RS", "sr" } },
        LanguagesCase { "OnlyTheCLocale", { "C" }, {} }, LanguagesCase { "Posix", { "POSIX", "C" }, {} },
        LanguagesCase { "CWithEncoding", { "C.UTF-8", "C", "C" }, {} },
        LanguagesCase { "EmptyNames", { "", ".UTF-8", "C" }, {} }),
    palvo::testing::case_name);

TEST(SystemLocaleNames, EndWithTheCLocale)
{
    auto names = system_locale_names();
    // back() on an empty list is undefined, so the test must stop here.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "C");
}

} // namespace
} // namespace palvo::shell::gtk
