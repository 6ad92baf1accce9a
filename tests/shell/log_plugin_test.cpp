/*
 * Sends JSON bodies to the log plugin as a page would and checks both the answer and the text that
 * reaches the log file and the console. The fixture installs a file logger with a fixed clock as
 * the process-wide sink, and call() wraps a body in an invocation whose reply is recorded.
 * Accepted bodies answer null, while rejected ones name the faulty argument and log nothing. The
 * tests at the end run initialize() itself against a stub application whose data folder is a
 * temporary one.
 */
#include "shell/log_plugin.h"

#include "base/file_logger.h"
#include "base/log.h"
#include "shell/app.h"
#include "shell/invocation.h"
#include "support/captured_stream.h"
#include "support/case_name.h"
#include "support/found_value_cases.h"
#include "support/recording_reply.h"
#include "support/stub_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace {

using namespace std::chrono_literals;
using palvo::testing::CapturedStream;
using palvo::testing::read_file;
using palvo::testing::RecordingReply;
using palvo::testing::refused_value_cases;
using palvo::testing::RefusedValueCase;
using palvo::testing::StubApp;
using palvo::testing::ValueKind;

// A fixed time makes whole log lines comparable: eight hours, five minutes and nine seconds after
// midnight is printed as [2026-03-01][08:05:09].
constexpr auto march_first = std::chrono::sys_days { std::chrono::year { 2026 } / 3 / 1 } + 8h + 5min + 9s;

class LogPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto logger = palvo::FileLogger::create({
            .folder = m_temp.path(),
            .product_name = "Palvo",
            .clock = [] { return march_first; },
            .console = m_console.get(),
            .errors = m_errors.get(),
        });
        // Must stop here on failure, since the next line dereferences the result.
        ASSERT_TRUE(logger) << logger.error().message;
        palvo::log::set_sink(*logger);
    }
    // The sink is shared by the whole process and writes to streams and a folder owned by this
    // fixture. It is taken out before those members are destroyed, and so that the next test
    // starts without one.
    void TearDown() override { palvo::log::set_sink(nullptr); }

    // The page's call as the shell hands it over; returns whether the plugin took it.
    bool call(std::string_view command, std::string body)
    {
        palvo::shell::Invocation invocation {
            .command = "plugin:log|" + std::string(command),
            .body = std::move(body),
            .reply = m_reply.reply(),
        };
        // The plugin gets the bare command next to the invocation, which carries the full
        // "plugin:log|" name.
        bool handled = m_plugin.handle_command(command, invocation);
        if (!handled) {
            // A plugin that declines must not have touched the reply. The fixture then answers in
            // the shell's place, so the invocation does not end with its reply open.
            EXPECT_FALSE(invocation.reply.answered());
            invocation.reply.resolve("\"unhandled\"");
        }
        return handled;
    }

    // The file takes its name from the product name given to the logger in SetUp.
    std::string logged() const { return read_file(m_temp / "Palvo.log"); }

    palvo::testing::TempDir m_temp;
    CapturedStream m_console;
    CapturedStream m_errors;
    palvo::shell::LogPlugin m_plugin;
    RecordingReply m_reply;
};

struct AcceptedCase : palvo::testing::NamedCase<AcceptedCase> {
    std::string body;
    std::string line; // empty: nothing reaches the outputs
};

// Uses WithParamInterface because LogPluginTest already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class LogCommandAccepts : public LogPluginTest, public ::testing::WithParamInterface<AcceptedCase> { };

TEST_P(LogCommandAccepts, WritesThePageRecordAndAnswersNull)
{
    ASSERT_TRUE(call("log", GetParam().body));
    EXPECT_EQ(m_reply.resolved(), "null");
    EXPECT_EQ(logged(), GetParam().line);
    EXPECT_EQ(m_console.text(), GetParam().line);
}

// Levels 3, 4 and 5 become INFO, WARN and ERROR. Levels 1 and 2 are valid and still answer null,
// but nothing is written. A location is appended to "webview" after a colon, and null counts as
// absent. Message and location keep their spaces and line breaks, so one record can span two
// lines. The line value 4294967295 is the largest that fits in 32 bits, and the unknown key
// "extra" is ignored.
INSTANTIATE_TEST_SUITE_P(LogPlugin, LogCommandAccepts,
    ::testing::Values(
        AcceptedCase { "InfoWithLocation",
            R"({"level":3,"message":"Palvo frontend diagnostics initialized","location":"palvo://localhost/assets/index-3f2a.js:12:5"})",
            "[2026-03-01][08:05:09][webview:palvo://localhost/assets/index-3f2a.js:12:5][INFO] Palvo "
            "frontend "
            "diagnostics initialized\n" },
        AcceptedCase { "InfoWithoutLocation", R"({"level":3,"message":"hello"})",
            "[2026-03-01][08:05:09][webview][INFO] hello\n" },
        AcceptedCase { "NullLocationIsNone", R"({"level":3,"message":"hello","location":null})",
            "[2026-03-01][08:05:09][webview][INFO] hello\n" },
        AcceptedCase { "Warn", R"({"level":4,"message":"Failed to show main window","location":"main.tsx"})",
            "[2026-03-01][08:05:09][webview:main.tsx][WARN] Failed to show main window\n" },
        AcceptedCase {
            "Error", R"({"level":5,"message":"boom"})", "[2026-03-01][08:05:09][webview][ERROR] boom\n" },
        AcceptedCase { "MessageAndLocationAsSent",
            R"({"level":3,"message":"  two\nlines ","location":" a b "})",
            "[2026-03-01][08:05:09][webview: a b ][INFO]   two\nlines \n" },
        AcceptedCase { "FileLineAndKeyValuesNotShown",
            R"({"level":3,"message":"m","file":"main.tsx","line":4294967295,"keyValues":{"k":"v"},"extra":1})",
            "[2026-03-01][08:05:09][webview][INFO] m\n" },
        AcceptedCase { "TraceIsDropped", R"({"level":1,"message":"from console.log"})", "" },
        AcceptedCase { "DebugIsDropped", R"({"level":2,"message":"from console.debug"})", "" }),
    palvo::testing::case_name);

struct RejectedCase : palvo::testing::NamedCase<RejectedCase> {
    std::string body;
    std::string rejection; // the JSON text of the rejection value
};

class LogCommandRejects : public LogPluginTest, public ::testing::WithParamInterface<RejectedCase> { };

TEST_P(LogCommandRejects, WithTheArgumentTextAndLogsNothing)
{
    // True even for a bad body: the plugin takes the command and rejects it itself, which differs
    // from leaving it to the shell.
    ASSERT_TRUE(call("log", GetParam().body));
    EXPECT_EQ(m_reply.resolved(), std::nullopt);
    EXPECT_EQ(m_reply.rejected(), GetParam().rejection);
    EXPECT_EQ(logged(), "");
    EXPECT_EQ(m_console.text(), "");
}

// A value of the wrong kind gives "invalid type", an integer out of range "invalid value"; 3.0 is
// a wrong kind although it is whole. Arguments are read in a fixed order, so a body with both a
// bad level and a bad message reports the level. An array has no keys and therefore reports level
// as missing. Integers too long for any built-in type, such as 400 nines, must come back digit for
// digit, whereas 1e3 is shown as 1000.0. Backslashes are doubled because the rejection is itself
// JSON text.
INSTANTIATE_TEST_SUITE_P(LogPlugin, LogCommandRejects,
    ::testing::Values(
        RejectedCase { "LevelZero", R"({"level":0,"message":"m"})",
            R"("invalid args `level` for command `log`: invalid value: integer `0`, expected a log level from 1 to 5")" },
        RejectedCase { "LevelSix", R"({"level":6,"message":"m"})",
            R"("invalid args `level` for command `log`: invalid value: integer `6`, expected a log level from 1 to 5")" },
        RejectedCase { "LevelNegative", R"({"level":-1,"message":"m"})",
            R"("invalid args `level` for command `log`: invalid value: integer `-1`, expected a log level from 1 to 5")" },
        RejectedCase { "LevelHuge", R"({"level":18446744073709551615,"message":"m"})",
            R"("invalid args `level` for command `log`: invalid value: integer `18446744073709551615`, expected a log level from 1 to 5")" },
        RejectedCase { "LevelWithFraction", R"({"level":3.0,"message":"m"})",
            R"("invalid args `level` for command `log`: invalid type: floating point `3.0`, expected a log level from 1 to 5")" },
        RejectedCase { "LevelAsText", R"({"level":"3","message":"m"})",
            R"("invalid args `level` for command `log`: invalid type: string \"3\", expected a log level from 1 to 5")" },
        RejectedCase { "LevelNull", R"({"level":null,"message":"m"})",
            R"("invalid args `level` for command `log`: invalid type: null, expected a log level from 1 to 5")" },
        RejectedCase { "LevelMissing", R"({"message":"m"})",
            R"("invalid args `level` for command `log`: command log missing required key level")" },
        RejectedCase { "LevelReadBeforeMessage", R"({"level":9,"message":7})",
            R"("invalid args `level` for command `log`: invalid value: integer `9`, expected a log level from 1 to 5")" },
        RejectedCase { "MessageNotText", R"({"level":3,"message":7})",
            R"("invalid args `message` for command `log`: invalid type: integer `7`, expected a string")" },
        RejectedCase { "MessageMissing", R"({"level":3})",
            R"("invalid args `message` for command `log`: command log missing required key message")" },
        RejectedCase { "LocationNotText", R"({"level":3,"message":"m","location":["a"]})",
            R"("invalid args `location` for command `log`: invalid type: sequence, expected a string")" },
        RejectedCase { "FileNotText", R"({"level":3,"message":"m","file":true})",
            R"("invalid args `file` for command `log`: invalid type: boolean `true`, expected a string")" },
        RejectedCase { "LineNegative", R"({"level":3,"message":"m","line":-1})",
            R"("invalid args `line` for command `log`: invalid value: integer `-1`, expected u32")" },
        RejectedCase { "LinePastU32", R"({"level":3,"message":"m","line":4294967296})",
            R"("invalid args `line` for command `log`: invalid value: integer `4294967296`, expected u32")" },
        RejectedCase { "KeyValuesNotMap", R"({"level":3,"message":"m","keyValues":"k=v"})",
            R"("invalid args `keyValues` for command `log`: invalid type: string \"k=v\", expected a map")" },
        RejectedCase { "KeyValueNotText", R"({"level":3,"message":"m","keyValues":{"k":{}}})",
            R"("invalid args `keyValues` for command `log`: invalid type: map, expected a string")" },
        RejectedCase { "BodyNotObject", R"([3,"m"])",
            R"("invalid args `level` for command `log`: command log missing required key level")" },
        // The found texts are those of every command's readers.
        RejectedCase { "LevelAsTextWithControlCharacters", R"({"level":"\u0001\u007f\u0085","message":"m"})",
            R"("invalid args `level` for command `log`: invalid type: string \"\\u{1}\\u{7f}\\u{85}\", expected a log level from 1 to 5")" },
        RejectedCase { "LevelOfFourHundredNines",
            R"({"level":)" + std::string(400, '9') + R"(,"message":"m"})",
            R"("invalid args `level` for command `log`: invalid value: integer `)" + std::string(400, '9')
                + R"(`, expected a log level from 1 to 5")" },
        RejectedCase { "LineBelowEveryInteger",
            R"({"level":3,"message":"m","line":-)" + std::string(30, '9') + "}",
            R"("invalid args `line` for command `log`: invalid value: integer `-)" + std::string(30, '9')
                + R"(`, expected u32")" },
        RejectedCase { "LineWithExponent", R"({"level":3,"message":"m","line":1e3})",
            R"("invalid args `line` for command `log`: invalid type: floating point `1000.0`, expected u32")" }),
    palvo::testing::case_name);

// Every value of the shared list that an argument does not read, as that argument: the
// answer is the wire reader's text, as for every other command. Strings are left out of the
// text arguments and integers out of the integer ones; location and line also take null.
class LogArgumentRefuses : public LogPluginTest, public ::testing::WithParamInterface<RefusedValueCase> { };

TEST_P(LogArgumentRefuses, EachValueOfAnotherKindWithItsFoundText)
{
    ASSERT_TRUE(call(GetParam().command, GetParam().body));
    // Stops the test when there is no rejection, since the optional is dereferenced next.
    ASSERT_TRUE(m_reply.rejected());
    // Parsed first because the shared cases hold the plain message, while the reply holds it as a
    // quoted JSON string.
    EXPECT_EQ(nlohmann::json::parse(*m_reply.rejected()), nlohmann::json(GetParam().rejection));
    EXPECT_EQ(logged(), "");
}

// The third field supplies the other arguments the command needs, with valid values, so the
// refusal can come from the argument under test alone. The last field names the kinds to leave out
// because the argument reads them. Integers out of range are also refused, but with a different
// text, and have their own rows in the table above.
INSTANTIATE_TEST_SUITE_P(LogPlugin, LogArgumentRefuses,
    ::testing::ValuesIn(refused_value_cases({
        { "Level", "log", R"("message":"m")", "level", "a log level from 1 to 5", { ValueKind::Integer } },
        { "Message", "log", R"("level":3)", "message", "a string", { ValueKind::Text } },
        { "Location", "log", R"("level":3,"message":"m")", "location", "a string",
            { ValueKind::Null, ValueKind::Text } },
        { "Line", "log", R"("level":3,"message":"m")", "line", "u32",
            { ValueKind::Null, ValueKind::Integer } },
    })),
    palvo::testing::case_name);

TEST_F(LogPluginTest, LeavesOtherCommandsToTheShell)
{
    EXPECT_EQ(m_plugin.name(), "log");
    // The body would be valid for "log", so the command name is the sole reason to decline.
    EXPECT_FALSE(call("flush", R"({"level":3,"message":"m"})"));
    EXPECT_EQ(logged(), "");
}

TEST(LogPluginStart, InstallsTheFileInTheLocalDataFolder)
{
    palvo::testing::TempDir temp;
    // The data folder comes from the stub's environment, which keeps the test out of the user's
    // real one.
    StubApp app { { { "XDG_DATA_HOME", temp.path().string() } } };
    palvo::shell::LogPlugin plugin;
    ASSERT_TRUE(plugin.initialize(app));

    palvo::log::info("palvo_lib", "Palvo backend diagnostics initialized");
    // Removed before the temporary folder goes away, as this test has no fixture to do it.
    palvo::log::set_sink(nullptr);
    auto text = read_file(temp / "ca.brenic.palvo" / "logs" / "Palvo.log");
    // Compares just the end of the line, because initialize() is not given the fixed clock and the
    // time in front varies.
    EXPECT_TRUE(text.ends_with("[palvo_lib][INFO] Palvo backend diagnostics initialized\n")) << text;
}

TEST(LogPluginStart, FailsWhenTheLogFolderCannotBeMade)
{
    palvo::testing::TempDir temp;
    // An ordinary file stands where a folder is needed, so creating anything beneath it fails with
    // "Not a directory" whatever the user's rights are.
    palvo::testing::write_file(temp / "file", "");
    StubApp app { { { "XDG_DATA_HOME", (temp / "file").string() } } };
    palvo::shell::LogPlugin plugin;

    auto started = plugin.initialize(app);
    ASSERT_FALSE(started);
    // The message names the whole folder that was wanted, not the part of the path where creation
    // failed.
    EXPECT_EQ(started.error().message,
        "failed to create log folder " + (temp / "file" / "ca.brenic.palvo" / "logs").string()
            + ": Not a directory");
    // A failed start must not leave a sink behind. The check relies on earlier tests in the same
    // process having removed theirs.
    EXPECT_EQ(palvo::log::sink(), nullptr);
}

} // namespace
