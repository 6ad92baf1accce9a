/*
 * Checks how a requested path becomes a response: which stored file answers, with what content
 * type, and what happens when none can. Tests build a table with AssetFixture, then pass it to
 * serve_asset or wrap it in a server function. A path without a file of its own falls back to
 * related names and at last to the entry page, so status 500 appears only when that page is
 * missing or damaged. The remaining tests cover damaged streams, text decoding and exact bytes at
 * many sizes.
 */
#include "config/asset_fixture.h"
#include "config/asset_server.h"

#include "base/log.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using palvo::config::FrontendAssetTable;
using palvo::config::serve_asset;
using palvo::testing::AssetFixture;

// These plain bytes are both what goes into the table and what responses are compared with. The
// font entries give the length 8 because their headers contain NUL bytes, at which a plain literal
// would end.
std::map<std::string, std::string> const plain_files {
    { "/index.html",
        "<!doctype html>\n<html lang=\"en\"><head><title>Palvo</title></head><body></body></html>\n" },
    { "/app-icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>\n" },
    { "/assets/index-abc.js", "import './x.js';\n" },
    { "/assets/lt.js", "<!--legacy comment\nexport const a = 1;\n" },
    { "/assets/index-abc.css", "body{margin:0}\n" },
    { "/assets/font.woff2", std::string("wOF2\0\1\0\0", 8) + "glyphs" },
    { "/assets/old.woff", std::string("wOFF\0\1\0\0", 8) + "glyphs" },
    { "/docs/index.html", "<html><p>docs</p></html>\n" },
    { "/a/b.js", "export default 2;\n" },
    { "/notes.txt", "plain words\n" },
    { "/report.txt", "  <P>made as a page</P>\n" },
    { "/data.json", "{\"a\":1}\n" },
    { "/\xEF\xBF\xBD.txt", "replacement\n" },
    { "/100%.txt", "percent\n" },
    { "/readme", "no extension\n" },
};

struct ServeCase : palvo::testing::NamedCase<ServeCase> {
    std::string request;
    // Differs from the request whenever a fallback or path clean-up takes place.
    std::string served; // the key whose plain bytes are the body
    std::string content_type;
};

class ServeAsset : public testing::TestWithParam<ServeCase> {
protected:
    // The files are compressed once for the whole suite. All of them are added before table() is
    // called, because a later add would end the table's validity.
    static void SetUpTestSuite()
    {
        fixture = std::make_unique<AssetFixture>();
        for (auto const& [key, plain] : plain_files)
            fixture->add(key, plain);
        table = fixture->table();
    }
    // The table must not be read after this point, as the fixture it was built from is gone.
    static void TearDownTestSuite() { fixture.reset(); }

    static inline std::unique_ptr<AssetFixture> fixture;
    static inline FrontendAssetTable table;
};

TEST_P(ServeAsset, AnswersTheFileWithItsContentType)
{
    auto response = serve_asset(table, GetParam().request);
    EXPECT_EQ(response.status, 200);
    // at() throws if a case names a key that is not in plain_files, so a mistyped row fails
    // instead of comparing with an empty body.
    EXPECT_EQ(response.body, plain_files.at(GetParam().served));
    EXPECT_EQ(response.content_type, GetParam().content_type);
    EXPECT_EQ(response.access_control_allow_origin, "palvo://localhost");
}

// Decoding comes before the path is split: "/a%5Cb.js" becomes "/a\b.js" and then finds "/a/b.js".
// Single dots are dropped, but ".." stays as an ordinary segment, so "/a/../a/b.js" matches no key
// and gets the entry page. "/%FF.txt" decodes to an invalid byte, which turns into U+FFFD and
// matches the key spelled EF BF BD. The type can come from the request and not the body:
// "/missing.svg" returns the entry page as image/svg+xml. For "/report.txt" the leading markup
// outweighs the extension.
INSTANTIATE_TEST_SUITE_P(Config, ServeAsset,
    testing::Values(ServeCase { "EmptyPath", "", "/index.html", "text/html" },
        ServeCase { "Root", "/", "/index.html", "text/html" },
        ServeCase { "EasyModePageWithoutSlash", "index.html?view=easy-mode", "/index.html", "text/html" },
        ServeCase { "EasyModePage", "/index.html?view=easy-mode", "/index.html", "text/html" },
        ServeCase { "FragmentCut", "/index.html#top", "/index.html", "text/html" },
        ServeCase { "TrailingSlashDropped", "/index.html/", "/index.html", "text/html" },
        ServeCase { "HtmlFallback", "/index", "/index.html", "text/html" },
        ServeCase { "FolderWithoutIndexGetsEntryPage", "/assets/", "/index.html", "text/html" },
        ServeCase { "FolderIndexFallback", "/docs", "/docs/index.html", "text/html" },
        ServeCase { "FolderIndexFallbackWithSlash", "/docs/", "/docs/index.html", "text/html" },
        ServeCase { "UnknownPathGetsEntryPage", "/settings", "/index.html", "text/html" },
        ServeCase { "PercentDecoded", "/%61pp-icon.svg", "/app-icon.svg", "image/svg+xml" },
        ServeCase { "MissingSvgKeepsSvgType", "/missing.svg", "/index.html", "image/svg+xml" },
        ServeCase { "Script", "/assets/index-abc.js", "/assets/index-abc.js", "text/javascript" },
        ServeCase { "ScriptStartingWithLessThan", "/assets/lt.js", "/assets/lt.js", "text/javascript" },
        ServeCase { "StyleSheetWithQuery", "/assets/index-abc.css?v=2", "/assets/index-abc.css", "text/css" },
        ServeCase { "Woff2BySignature", "/assets/font.woff2", "/assets/font.woff2", "application/font-woff" },
        ServeCase { "WoffBySignature", "/assets/old.woff", "/assets/old.woff", "application/font-woff" },
        ServeCase { "SlashRuns", "//a//b.js", "/a/b.js", "text/javascript" },
        ServeCase { "BackslashSeparates", "/a\\\\b.js", "/a/b.js", "text/javascript" },
        ServeCase { "EncodedBackslashSeparates", "/a%5Cb.js", "/a/b.js", "text/javascript" },
        ServeCase { "DotSegmentsDropped", "/./a/./b.js", "/a/b.js", "text/javascript" },
        ServeCase { "EncodedDotSegmentDropped", "/%2E/notes.txt", "/notes.txt", "text/plain" },
        ServeCase { "DotDotKeptSoNotFound", "/a/../a/b.js", "/index.html", "text/html" },
        ServeCase { "DotDotAtTheStart", "/../notes.txt", "/index.html", "text/html" },
        ServeCase { "InvalidUtf8BecomesReplacement", "/%FF.txt", "/\xEF\xBF\xBD.txt", "text/plain" },
        ServeCase { "LonePercentKept", "/100%.txt", "/100%.txt", "text/plain" },
        ServeCase { "EncodedPercent", "/100%25.txt", "/100%.txt", "text/plain" },
        ServeCase { "Text", "/notes.txt", "/notes.txt", "text/plain" },
        ServeCase { "HtmlContentBeatsExtension", "/report.txt", "/report.txt", "text/html" },
        ServeCase { "Json", "/data.json", "/data.json", "application/json" },
        ServeCase { "NoExtensionCountsAsWhole", "/readme", "/readme", "text/html" }),
    palvo::testing::case_name);

// A stored stream that does not decompress is treated as a missing file.
struct DamageCase : palvo::testing::NamedCase<DamageCase> {
    std::string stored;
    // The size the table records for the file, which a case may set wrong on purpose.
    std::size_t plain_size;
};

std::string const guide_plain = "the guide, in plain words\n";

class DamagedEntry : public testing::TestWithParam<DamageCase> { };

// Only the exact key is damaged. The body must come from "/guide.html" and not from the entry
// page, which shows that the search goes on with the next candidate instead of jumping to the last
// one.
TEST_P(DamagedEntry, FallsThroughToTheNextFallback)
{
    AssetFixture fixture;
    fixture.add("/index.html", plain_files.at("/index.html"))
        .add("/guide.html", "<html>guide page</html>")
        .add_stored("/guide", GetParam().stored, GetParam().plain_size);
    auto table = fixture.table();

    // The table itself must report the damage, since the fallback relies on it.
    EXPECT_FALSE(table.get("/guide").has_value());
    auto response = serve_asset(table, "/guide");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "<html>guide page</html>");
    EXPECT_EQ(response.content_type, "text/html");
}

// The plain text is 26 bytes long. Recording 25 or 27 for an intact stream must be refused just
// like a broken stream, so the recorded size has to match exactly. Two extra bytes after a
// complete stream also count as damage.
INSTANTIATE_TEST_SUITE_P(Config, DamagedEntry,
    testing::Values(DamageCase { "NotBrotli", "this is not a Brotli stream at all", guide_plain.size() },
        DamageCase { "Truncated", palvo::testing::compressed(guide_plain).substr(0, 8), guide_plain.size() },
        DamageCase { "TrailingBytes", palvo::testing::compressed(guide_plain) + "xx", guide_plain.size() },
        DamageCase { "LongerThanRecorded", palvo::testing::compressed(guide_plain), guide_plain.size() - 1 },
        DamageCase { "ShorterThanRecorded", palvo::testing::compressed(guide_plain), guide_plain.size() + 1 },
        DamageCase { "Empty", "", guide_plain.size() }),
    palvo::testing::case_name);

// Keeps log records in memory so that a test can count them. The mutex covers write only; the test
// reads the records after it has put the previous sink back.
class RecordingSink final : public palvo::log::Sink {
public:
    void write(palvo::log::Level level, std::string_view target, std::string_view message) override
    {
        std::lock_guard lock(m_mutex);
        // The texts are copied because the views need not outlive the call.
        records.push_back({ level, std::string(target), std::string(message) });
    }
    struct Record {
        palvo::log::Level level;
        std::string target;
        std::string message;
    };
    std::vector<Record> records;

private:
    std::mutex m_mutex;
};

// The entry page is present but damaged, which must count the same as absent. An existing file is
// still served from the same table.
TEST(ServeAssetWithoutEntryPage, AnswersUnknownPathsWith500AndLogsTheError)
{
    auto sink = std::make_shared<RecordingSink>();
    auto previous = palvo::log::sink();
    palvo::log::set_sink(sink);
    AssetFixture fixture;
    fixture.add("/app-icon.svg", plain_files.at("/app-icon.svg"))
        .add_stored("/index.html", "damaged", plain_files.at("/index.html").size());
    auto table = fixture.table();

    auto missing = serve_asset(table, "/settings");
    auto icon = serve_asset(table, "/app-icon.svg");
    // The previous sink returns before the first check, since a failing ASSERT leaves the test at
    // once and would keep the recording sink installed for later tests.
    palvo::log::set_sink(previous);

    EXPECT_EQ(missing.status, 500);
    EXPECT_EQ(missing.body, "Asset `index.html` not found");
    EXPECT_EQ(missing.access_control_allow_origin, "palvo://localhost");
    // One record for two requests: the damaged page is reported once, and serving the icon logs
    // nothing.
    ASSERT_EQ(sink->records.size(), 1u);
    EXPECT_EQ(sink->records[0].level, palvo::log::Level::Error);
    EXPECT_EQ(sink->records[0].message, "Asset `index.html` not found");
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.body, plain_files.at("/app-icon.svg"));
}

// The root has no special answer of its own; without an entry page it fails like an unknown path.
TEST(ServeAssetWithoutEntryPage, AnswersTheRootWith500WhenTheTableIsEmpty)
{
    FrontendAssetTable empty;
    auto response = serve_asset(empty, "/");
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "Asset `index.html` not found");
    EXPECT_EQ(response.content_type, "text/plain");
}

// The lone byte E9 is Latin-1 for an accented e and is not valid UTF-8. In a page it becomes EF BF
// BD, while the text file passes it through unchanged.
TEST(ServeAssetText, ReadsHtmlAsUtf8AndLeavesOtherFilesAsTheyAre)
{
    AssetFixture fixture;
    fixture.add("/index.html", "<html>caf\xE9</html>").add("/raw.txt", "caf\xE9");
    auto table = fixture.table();

    EXPECT_EQ(serve_asset(table, "/").body, "<html>caf\xEF\xBF\xBD</html>");
    EXPECT_EQ(serve_asset(table, "/raw.txt").body, "caf\xE9");
}

class RoundTrip : public testing::TestWithParam<std::size_t> { };

// Noise is used because it hardly shrinks, so the stored stream is long as well. The sizes sit on
// both sides of 4096 and include an empty file, which must still be found and served as itself.
TEST_P(RoundTrip, ServesExactlyThePlainBytes)
{
    auto plain = palvo::testing::noise(GetParam());
    AssetFixture fixture;
    fixture.add("/index.html", plain_files.at("/index.html")).add("/blob.bin", plain);
    auto table = fixture.table();

    EXPECT_EQ(table.get("/blob.bin").value(), plain);
    auto response = serve_asset(table, "/blob.bin");
    EXPECT_EQ(response.body.size(), GetParam());
    // Comparing inside EXPECT_TRUE keeps up to 100000 bytes of noise out of the failure message.
    EXPECT_TRUE(response.body == plain);
    EXPECT_EQ(response.content_type, "application/octet-stream");
}

// The names are built here because the parameter is a bare size without a case name; 4095 gives
// "Bytes4095".
INSTANTIATE_TEST_SUITE_P(Config, RoundTrip, testing::Values(0, 1, 4095, 4096, 4097, 8192, 100000),
    [](auto const& info) { return "Bytes" + std::to_string(info.param); });

TEST(MakeAssetServer, ServesFromTheTableItWasGiven)
{
    // The fixture is declared before the server and so outlives it, which keeps the table's source
    // in place while requests are answered.
    AssetFixture fixture;
    fixture.add("/index.html", plain_files.at("/index.html"));
    auto server = palvo::config::make_asset_server(fixture.table());

    auto response = server("/index.html?view=easy-mode");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, plain_files.at("/index.html"));
}

} // namespace
