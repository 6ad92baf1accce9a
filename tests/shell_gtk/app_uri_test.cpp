#include "shell/gtk/app_uri.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace palvo::shell::gtk {
namespace {

struct UriCase : palvo::testing::NamedCase<UriCase> {
    std::string uri;
    std::optional<std::string> path_and_query; // nothing: not the app's origin
};

class AppUri : public ::testing::TestWithParam<UriCase> { };

TEST_P(AppUri, BelongsToTheOriginExactly)
{
    EXPECT_EQ(is_app_uri(GetParam().uri), GetParam().path_and_query.has_value());
    EXPECT_EQ(app_path_and_query(GetParam().uri), GetParam().path_and_query);
}

INSTANTIATE_TEST_SUITE_P(Uris, AppUri,
    ::testing::Values(UriCase { "EntryPage", "palvo://localhost/index.html", "/index.html" },
        UriCase { "QueryKept", "palvo://localhost/index.html?view=easy-mode", "/index.html?view=easy-mode" },
        UriCase { "FragmentDropped", "palvo://localhost/index.html?a=1#top", "/index.html?a=1" },
        UriCase { "BareOrigin", "palvo://localhost", "/" }, UriCase { "RootPath", "palvo://localhost/", "/" },
        UriCase { "QueryWithoutPath", "palvo://localhost?x", "/?x" },
        UriCase { "LongerHost", "palvo://localhost.example.com/index.html", std::nullopt },
        UriCase { "Port", "palvo://localhost:8080/index.html", std::nullopt },
        UriCase { "UserPart", "palvo://localhost@evil/index.html", std::nullopt },
        UriCase { "OtherHost", "palvo://other/index.html", std::nullopt },
        UriCase { "Http", "http://localhost/index.html", std::nullopt },
        UriCase { "Blank", "about:blank", std::nullopt }, UriCase { "Empty", "", std::nullopt }),
    palvo::testing::case_name);

TEST(AppPageUri, PutsTheDefinitionUrlUnderTheOrigin)
{
    EXPECT_EQ(app_page_uri("index.html"), "palvo://localhost/index.html");
    EXPECT_EQ(app_page_uri("index.html?view=easy-mode"), "palvo://localhost/index.html?view=easy-mode");
    // A leading slash is not doubled: both spellings give the same URI.
    EXPECT_EQ(app_page_uri("/index.html"), "palvo://localhost/index.html");
}

} // namespace
} // namespace palvo::shell::gtk
