/*
 * Runs the settings service against real files in a temporary folder and looks at both its answers
 * and what is left on disk. An update loads the current file, applies the named fields and
 * replaces the whole file; if any step fails, the old bytes must survive and no temporary file may
 * remain. The fixture gives each test its own folder and a service on a file that does not exist
 * yet. Later tests cover links, special nodes, changes made under the lock, and
 * init_settings_service, which finds the folder, clears leftovers and registers the service.
 */
#include "settings/settings_service.h"

#include "settings/init_settings_service.h"
#include "settings_printers.h"
#include "shell/fake/fake_app.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace palvo::settings {
namespace {

using palvo::testing::read_file;
using palvo::testing::TempDir;
using palvo::testing::write_file;

// The full text of a save in which no field differs from its default. It is compared byte for
// byte, so a new setting or a changed default has to be entered here too.
constexpr char const* default_file = "locale: en\n"
                                     "theme: system\n"
                                     "project_order: []\n"
                                     "easy_mode_opacity: 100\n"
                                     "easy_mode_monitor_recency: []\n"
                                     "easy_mode_monitor_settlements: {}\n"
                                     "easy_mode_visibility_mode: desktop-attached\n";

// Sorted, because a directory iterator promises no order. Comparing the complete list of names
// also reveals a temporary file that was left behind.
std::vector<std::string> names_in(std::filesystem::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission bits with the set-id and sticky bits, and drops the file type that st_mode
// also holds. A failed stat is reported and gives 0, since the record starts out zeroed.
unsigned permissions_of(std::filesystem::path const& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// The settings file lies two folders below the temporary one and neither folder exists at the
// start, so a test can tell whether the service created them. Tests that need a file call
// write_by_hand first.
class SettingsServiceTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return m_dir / "config" / "ca.brenic.palvo"; }
    std::filesystem::path file() const { return folder() / "settings.yaml"; }

    // Writes the settings file by hand, as a user would.
    void write_by_hand(std::string const& content)
    {
        std::filesystem::create_directories(folder());
        write_file(file(), content);
    }

    // Has to stay above m_service: members are initialized in order of declaration, and file()
    // already uses this folder when the service is built.
    TempDir m_dir;
    SettingsService m_service { file() };
};

// A missing file is not an error. Looking for the outermost folder, config, proves that reading
// created neither the file nor any folder on the way to it.
TEST_F(SettingsServiceTest, ReadingWithNoFileGivesTheDefaultsAndCreatesNothing)
{
    auto loaded = m_service.load();
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_EQ(*loaded, Settings {});
    auto easy = m_service.load_easy_mode_settings();
    ASSERT_TRUE(easy.has_value()) << easy.error().message;
    EXPECT_EQ(*easy, EasyModeSettings {});
    EXPECT_FALSE(std::filesystem::exists(m_dir / "config"));
}

// The folder modes are checked at both levels, since a private inner folder alone would not show
// how its new parent was made. The list of names then shows that only the finished file is left.
TEST_F(SettingsServiceTest, FirstChangeCreatesAPrivateFolderAndFile)
{
    SettingsUpdate update;
    update.theme = Theme::Dark;
    auto updated = m_service.update(update);
    ASSERT_TRUE(updated.has_value()) << updated.error().message();
    EXPECT_EQ(updated->theme, Theme::Dark);
    EXPECT_EQ(permissions_of(m_dir / "config"), 0700u);
    EXPECT_EQ(permissions_of(folder()), 0700u);
    EXPECT_EQ(permissions_of(file()), 0600u);
    EXPECT_EQ(names_in(folder()), std::vector<std::string> { "settings.yaml" });
    auto loaded = m_service.load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, *updated);
}

// An update that names no field is still a full write: the comment disappears, the keys take their
// fixed order and the missing ones are added with their defaults.
TEST_F(SettingsServiceTest, UpdateRewritesTheWholeFileInItsOwnForm)
{
    write_by_hand("# my notes\neasy_mode_visibility_mode: desktop-attached\nlocale: en\n");
    auto updated = m_service.update(SettingsUpdate {});
    ASSERT_TRUE(updated.has_value()) << updated.error().message();
    EXPECT_EQ(*updated, Settings {});
    EXPECT_EQ(read_file(file()), default_file);
}

// The theme and the project order come from the file, the locale from the update. The opacity of 5
// is already 20 in the returned settings, so a caller sees the value that a later load gives and
// not the one it asked for.
TEST_F(SettingsServiceTest, UpdateKeepsTheFieldsItDoesNotName)
{
    write_by_hand("theme: dark\nproject_order: [4, 2]\neasy_mode_opacity: 60\n");
    SettingsUpdate update;
    update.locale = Locale::Fr;
    update.easy_mode_opacity = 5;
    auto updated = m_service.update(update);
    ASSERT_TRUE(updated.has_value()) << updated.error().message();
    Settings expected;
    expected.locale = Locale::Fr;
    expected.theme = Theme::Dark;
    expected.project_order = { 4, 2 };
    expected.easy_mode_opacity = 20;
    EXPECT_EQ(*updated, expected);
    EXPECT_EQ(m_service.load().value(), expected);
}

struct BlankCase : palvo::testing::NamedCase<BlankCase> {
    std::string content;
};

// A blank file counts as one without settings, not as a parse error, and loading must not fill it
// with the defaults.
class BlankSettingsFile : public SettingsServiceTest, public ::testing::WithParamInterface<BlankCase> { };

TEST_P(BlankSettingsFile, ReadsAsTheDefaultsAndStaysUntouched)
{
    write_by_hand(GetParam().content);
    auto loaded = m_service.load();
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_EQ(*loaded, Settings {});
    EXPECT_EQ(read_file(file()), GetParam().content);
}

// White space outside ASCII counts as blank too, as do the vertical tab and the form feed.
INSTANTIATE_TEST_SUITE_P(Settings, BlankSettingsFile,
    ::testing::Values(BlankCase { "ZeroBytes", "" },
        BlankCase { "SpacesAndLineBreaks", "  \n\n \r\n\t \x0B\x0C" },
        BlankCase { "UnicodeWhiteSpace", "\xC2\xA0\xE3\x80\x80\xE2\x80\xA8\xC2\x85\n" }),
    palvo::testing::case_name);

// A file the service cannot use: every load and update fails with the same text,
// and the update leaves the bytes exactly as they were.
struct UnusableCase : palvo::testing::NamedCase<UnusableCase> {
    std::string content;
    std::string cause; // after "failed to ... {path}: "
    // Chooses the expected prefix and error kind: Parse for text that was read but not understood,
    // Access when the content could not be obtained as text.
    bool parse;
};

class UnusableSettingsFile : public SettingsServiceTest,
                             public ::testing::WithParamInterface<UnusableCase> { };

// Four ways in are tried: load, update and the two easy-mode calls. The update names a valid
// theme, so its failure can only come from reading the file first. That order protects a user's
// file with a typing error from being replaced by defaults.
TEST_P(UnusableSettingsFile, FailsEveryAccessAndIsNeverRewritten)
{
    write_by_hand(GetParam().content);
    auto expected = std::string(GetParam().parse ? "failed to parse " : "failed to access ") + file().string()
        + ": " + GetParam().cause;

    auto loaded = m_service.load();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().message(), expected);
    EXPECT_EQ(loaded.error().kind, GetParam().parse ? SettingsErrorKind::Parse : SettingsErrorKind::Access);

    SettingsUpdate update;
    update.theme = Theme::Light;
    auto updated = m_service.update(update);
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error().message(), expected);
    EXPECT_EQ(m_service.save_easy_mode_settings({}).error().message, expected);
    EXPECT_EQ(m_service.load_easy_mode_settings().error().message, expected);

    EXPECT_EQ(read_file(file()), GetParam().content);
    EXPECT_EQ(names_in(folder()), std::vector<std::string> { "settings.yaml" });
}

// Lines and columns count from 1: `theme: ` takes seven characters, so Dark stands at column 8.
// 128 brackets alone pass the depth limit and fail on their type. Behind `theme: ` the mapping is
// already one level, so the 128th bracket, at column 7 + 128 = 135, is level 129 and fails. The
// oversized file holds only blanks and would otherwise read as the defaults. The InvalidUtf8
// literal is split because the f that follows is a hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(Settings, UnusableSettingsFile,
    ::testing::Values(UnusableCase { "InvalidUtf8",
                          "theme: d\xE9"
                          "fault\n",
                          "stream did not contain valid UTF-8", false },
        UnusableCase {
            "TruncatedUtf8", "theme: dark\n\xE6\x9D", "stream did not contain valid UTF-8", false },
        UnusableCase { "UnknownVariant", "theme: Dark\n",
            "unknown variant `Dark`, expected one of `system`, `light`, `dark` at line 1 column 8", true },
        UnusableCase { "OpacityOutOfRange", "locale: fr\neasy_mode_opacity: 256\n",
            "invalid value: integer `256`, expected u8 at line 2 column 20", true },
        UnusableCase { "SyntaxError", "theme: 'dark\n",
            "found unexpected end of stream at line 2 column 1, while scanning a quoted scalar at line 1 "
            "column 8",
            true },
        UnusableCase { "NestedDeepest", std::string(128, '[') + std::string(128, ']'),
            "invalid type: sequence, expected struct SettingsFile at line 1 column 1", true },
        UnusableCase { "NestedTooDeep", "theme: " + std::string(128, '[') + std::string(128, ']'),
            "nesting deeper than 128 levels at line 1 column 135", true },
        UnusableCase {
            "TooLarge", std::string(16 * 1024 * 1024 + 1, ' '), "File too large (os error 27)", false }),
    palvo::testing::case_name);

// The first line takes 12 bytes and the line breaks fill the rest, which gives exactly 16 MiB. The
// limit is therefore inclusive; the TooLarge case is one byte longer and fails.
TEST_F(SettingsServiceTest, AFileOfTheLargestSizeStillReads)
{
    write_by_hand("theme: dark\n" + std::string(16 * 1024 * 1024 - 12, '\n'));
    auto loaded = m_service.load();
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_EQ(loaded->theme, Theme::Dark);
}

// The device never reports an end and its size reads as zero, so a check of the size before
// reading would not stop it. The limit has to apply to the bytes actually read.
TEST_F(SettingsServiceTest, ALinkToAnEndlessDeviceIsReadOnlyUpToTheLimit)
{
    std::filesystem::create_directories(folder());
    std::filesystem::create_symlink("/dev/zero", file());
    auto loaded = m_service.load();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(
        loaded.error().message(), "failed to access " + file().string() + ": File too large (os error 27)");
}

TEST_F(SettingsServiceTest, AFolderAtTheFilePathIsAnAccessError)
{
    // Makes a folder named settings.yaml. It is not a missing file, so load may not answer with
    // the defaults, and update may not put a file in its place.
    std::filesystem::create_directories(file());
    auto expected = "failed to access " + file().string() + ": Is a directory (os error 21)";
    auto loaded = m_service.load();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().message(), expected);
    auto updated = m_service.update({});
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error().message(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

// With a file in the folder's place, nothing can exist at the settings path, so reading gives the
// defaults. Writing needs the folder, and the error therefore names the folder's path instead of
// the file's.
TEST_F(SettingsServiceTest, AFileWhereTheFolderShouldBeReadsAsMissingButCannotBeWritten)
{
    std::filesystem::create_directories(folder().parent_path());
    write_file(folder(), "not a folder");
    auto loaded = m_service.load();
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_EQ(*loaded, Settings {});
    auto updated = m_service.update({});
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error().message(),
        "failed to access " + folder().string() + ": Not a directory (os error 20)");
    EXPECT_EQ(read_file(folder()), "not a folder");
}

TEST_F(SettingsServiceTest, APathThatIsNotUtf8IsShownWithReplacementCharacters)
{
    auto odd = m_dir
        / "bad\xFF"
          "name";
    // A folder at the file path is an easy way to make load fail and so produce a message that
    // contains the path. The byte 0xFF is allowed in a Linux file name but not in UTF-8; the
    // message shows U+FFFD for it, the bytes EF BF BD.
    std::filesystem::create_directories(odd / "settings.yaml");
    SettingsService service { odd / "settings.yaml" };
    auto loaded = service.load();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().message(),
        "failed to access " + m_dir.path().string()
            + "/bad\xEF\xBF\xBDname/settings.yaml: Is a directory (os error 21)");
}

// Replacing a file by renaming another over it needs write permission on the folder only, so the
// file's own mode would not prevent it. The service has to respect the mode itself, or a file that
// was locked on purpose would be replaced.
TEST_F(SettingsServiceTest, AReadOnlyFileCanBeReadButNotChanged)
{
    write_by_hand("theme: dark\n");
    ASSERT_EQ(::chmod(file().c_str(), 0444), 0);
    auto loaded = m_service.load();
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_EQ(loaded->theme, Theme::Dark);

    SettingsUpdate update;
    update.theme = Theme::Light;
    auto updated = m_service.update(update);
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error().message(),
        "failed to access " + file().string() + ": Permission denied (os error 13)");
    EXPECT_EQ(read_file(file()), "theme: dark\n");
    EXPECT_EQ(names_in(folder()), std::vector<std::string> { "settings.yaml" });
}

// The second constructor argument stands in for the writing step: it gets the open descriptor and
// all the bytes, and returns an errno value on failure. This one really writes the first half
// before it fails, as a disk error could. The old content survives only if those bytes went to
// another file.
TEST_F(SettingsServiceTest, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporaryFile)
{
    write_by_hand("theme: dark\n");
    std::size_t offered = 0;
    SettingsService service { file(),
        [&](int fd, std::string_view bytes) -> std::expected<void, int> {
            offered = bytes.size();
            auto half = bytes.substr(0, bytes.size() / 2);
            if (::write(fd, half.data(), half.size()) != static_cast<ssize_t>(half.size()))
                return std::unexpected(errno);
            return std::unexpected(EIO);
        } };
    SettingsUpdate update;
    update.theme = Theme::Light;
    auto updated = service.update(update);
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error().message(),
        "failed to access " + file().string() + ": Input/output error (os error 5)");
    // Proves that the replacement writer was reached; an earlier failure would leave the old file
    // intact as well.
    EXPECT_GT(offered, 0u);
    EXPECT_EQ(read_file(file()), "theme: dark\n");
    EXPECT_EQ(names_in(folder()), std::vector<std::string> { "settings.yaml" });
    // The same service still works after a failed write.
    EXPECT_EQ(service.load().value().theme, Theme::Dark);
}

// Renaming the new file over the link would turn the link into a regular file and leave the target
// with the old settings. The link has to be followed first, and the target's folder must end up
// without a temporary file.
TEST_F(SettingsServiceTest, ASymbolicLinkStaysAndItsTargetIsReplaced)
{
    auto target = m_dir / "dotfiles" / "palvo.yaml";
    std::filesystem::create_directories(target.parent_path());
    write_file(target, "theme: dark\n");
    std::filesystem::create_directories(folder());
    std::filesystem::create_symlink(target, file());

    SettingsUpdate update;
    update.locale = Locale::Fr;
    ASSERT_TRUE(m_service.update(update).has_value());
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    // The first two lines take 11 + 12 = 23 characters: the new locale, then the theme kept from
    // the target.
    EXPECT_EQ(read_file(target).substr(0, 23), "locale: fr\ntheme: dark\n");
    EXPECT_EQ(names_in(target.parent_path()), std::vector<std::string> { "palvo.yaml" });
}

TEST_F(SettingsServiceTest, ALinkToNothingYetStaysAndTheSaveCreatesItsTarget)
{
    auto target = m_dir / "dotfiles" / "palvo.yaml";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::create_directories(folder());
    // A relative link counts from the folder that holds it: two levels up from
    // config/ca.brenic.palvo is the temporary folder, and dotfiles lies there. Resolved against
    // the working directory, the target would be created somewhere else.
    std::filesystem::create_symlink("../../dotfiles/palvo.yaml", file());

    ASSERT_TRUE(m_service.update({}).has_value());
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(read_file(target), default_file);
    EXPECT_EQ(permissions_of(target), 0600u);
}

// A link to something that is not a regular file: reading it gives what it gives,
// but a save would put a regular file in the node's place, so it fails and the
// node stays what it was.
struct NodeCase : palvo::testing::NamedCase<NodeCase> {
    // The file type bits for mknod, compared again with st_mode after the save.
    mode_t type;
};

class SettingsLinkToANode : public SettingsServiceTest, public ::testing::WithParamInterface<NodeCase> { };

TEST_P(SettingsLinkToANode, FailsTheSaveAndLeavesTheNode)
{
    auto node = m_dir / "node";
    // Creating a device usually needs privileges, so the case is skipped where that is refused.
    // The device number has no meaning for the pipe.
    if (::mknod(node.c_str(), GetParam().type | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make the node here: " << std::strerror(errno);
    std::filesystem::create_directories(folder());
    std::filesystem::create_symlink(node, file());

    SettingsUpdate update;
    update.theme = Theme::Dark;
    // The pipe has no writer, so a plain blocking open for reading would hang the test at this
    // call.
    auto updated = m_service.update(update);
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error().message(),
        "failed to access " + file().string() + ": Operation not permitted (os error 1)");
    struct stat info { };
    // Uses lstat to see what stands at this path itself. The type must be unchanged, and the list
    // of names below shows that no temporary file was left beside the node.
    ASSERT_EQ(::lstat(node.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, GetParam().type);
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(names_in(folder()), std::vector<std::string> { "settings.yaml" });
    EXPECT_EQ(names_in(m_dir.path()), (std::vector<std::string> { "config", "node" }));
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsLinkToANode,
    ::testing::Values(NodeCase { "CharacterDevice", S_IFCHR }, NodeCase { "Fifo", S_IFIFO }),
    palvo::testing::case_name);

// The easy-mode settings are loaded, another change reaches the file, and only then are they
// saved. The save must put its three fields into the file as it is now, not as it was at the time
// of the load.
TEST_F(SettingsServiceTest, SavingEasyModeSettingsWritesOnlyItsThreeFields)
{
    write_by_hand(
        "theme: dark\nproject_order: [1]\neasy_mode_opacity: 30\neasy_mode_monitor_recency: [old]\n");
    auto easy = m_service.load_easy_mode_settings();
    ASSERT_TRUE(easy.has_value()) << easy.error().message;
    EXPECT_EQ(easy->easy_mode_monitor_recency, std::vector<std::string> { "old" });

    // A project command appends an id while the easy-mode operation runs.
    auto appended = m_service.with_locked_settings([](SettingsFileAccess& file) {
        // Load and update both go through the access object, within one hold of the lock, so no
        // other change can come between reading the list and writing it back.
        auto loaded = file.load().value();
        loaded.project_order.push_back(2);
        SettingsUpdate update;
        update.project_order = loaded.project_order;
        return file.update(update);
    });
    ASSERT_TRUE(appended.has_value()) << appended.error().message();

    easy->easy_mode_monitor_recency = { "new", "old" };
    easy->easy_mode_monitor_settlements
        = { { "new", { EasyModeEdge::Top, { 1, 2 }, "new", EasyModeSizeState::Collapsed } } };
    easy->easy_mode_visibility_mode = EasyModeVisibilityMode::StuckToTop;
    // Had this save restored the file from the time of the first load, the project order would be
    // [1] again; the expected order is 1, 2.
    auto saved = m_service.save_easy_mode_settings(*easy);
    ASSERT_TRUE(saved.has_value()) << saved.error().message;

    Settings expected;
    expected.theme = Theme::Dark;
    expected.project_order = { 1, 2 };
    expected.easy_mode_opacity = 30;
    expected.easy_mode_monitor_recency = easy->easy_mode_monitor_recency;
    expected.easy_mode_monitor_settlements = easy->easy_mode_monitor_settlements;
    expected.easy_mode_visibility_mode = EasyModeVisibilityMode::StuckToTop;
    EXPECT_EQ(m_service.load().value(), expected);
}

// Each append reads the list and writes it back longer by one. If another append came in between,
// one of the two ids would be lost, which the final count reveals.
TEST_F(SettingsServiceTest, LockedChangesFromTwoThreadsLoseNothing)
{
    constexpr int per_thread = 500;
    auto append_ids = [&](ProjectId first) {
        for (ProjectId id = first; id < first + per_thread; ++id) {
            auto result = m_service.with_locked_settings([id](SettingsFileAccess& file) {
                auto loaded = file.load();
                // Hands a load error on as the result. This works because load and update return
                // the same type, which the lambda needs for its two return statements.
                if (!loaded)
                    return loaded;
                SettingsUpdate update;
                update.project_order = loaded->project_order;
                update.project_order->push_back(id);
                return file.update(update);
            });
            // A fatal assertion leaves only this lambda, so it ends the loop of its own thread
            // while the other one continues.
            ASSERT_TRUE(result.has_value()) << result.error().message();
        }
    };
    {
        // The two threads append ids 1 to 500 and 10001 to 10500. The ranges do not overlap, so
        // each id can be traced to its thread. The enclosing block makes both threads finish
        // before the file is read.
        std::jthread one { append_ids, 1 };
        std::jthread two { append_ids, 10001 };
    }
    auto order = m_service.load().value().project_order;
    // Fatal, because the loop below indexes up to 999 and relies on this size.
    ASSERT_EQ(order.size(), 2u * per_thread);
    // The order in which the threads took turns is not fixed. After sorting, index 0 holds 1,
    // index 499 holds 500, index 500 holds 10001 and index 999 holds 10500.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < per_thread; ++i) {
        EXPECT_EQ(order[i], 1 + i);
        EXPECT_EQ(order[per_thread + i], 10001 + i);
    }
}

TEST(InitSettingsService, RegistersTheServiceForTheRoamingFolderAndTouchesNothing)
{
    TempDir dir;
    shell::fake::FakeApp app { { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" }, {} };
    // Set on the fake app, so the service gets a path inside the temporary folder instead of the
    // user's own configuration.
    app.set_environment("XDG_CONFIG_HOME", (dir / "config").string());
    ASSERT_TRUE(init_settings_service(app).has_value());
    auto* service = app.state<SettingsService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->file(), dir / "config" / "ca.brenic.palvo" / "settings.yaml");
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

// A leftover is a regular file whose name is the settings file's name, a dot and exactly six
// letters or digits. The two files of that form must go; everything that differs in name or in
// kind must stay, since it may belong to someone else.
TEST(InitSettingsService, RemovesTheTemporariesAKilledWriteLeftAndNothingElse)
{
    TempDir dir;
    auto folder = dir / "config" / "ca.brenic.palvo";
    // Has the exact form of a leftover's name but is a folder, so the name alone must not decide.
    std::filesystem::create_directories(folder / "settings.yaml.Fo1der");
    auto put = [&](std::string const& name, std::string const& text) { write_file(folder / name, text); };
    put("settings.yaml", "theme: dark\n");
    put("settings.yaml.a1B2c3", "theme: light\n");
    put("settings.yaml.ZZZZZZ", "");
    put("elsewhere.txt", "kept, the link leads here");
    // Neither of this exact form nor a regular file: each stays.
    std::vector<std::string> kept { "settings.yaml.abc12", "settings.yaml.abc1234", "settings.yaml.ab-123",
        "settings.yml.abc123", "other.yaml.abc123", "settings.yaml.abc123.bak", "Settings.yaml.abc123" };
    for (auto const& name : kept)
        put(name, "not ours");
    // Two links with matching names, one to an existing file and one to nothing. A check that
    // followed the first would see a regular file and remove the link, so the entry itself has to
    // be examined.
    std::filesystem::create_symlink(folder / "elsewhere.txt", folder / "settings.yaml.L1nk00");
    std::filesystem::create_symlink(folder / "missing", folder / "settings.yaml.L1nk01");

    shell::fake::FakeApp app { { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" }, {} };
    app.set_environment("XDG_CONFIG_HOME", (dir / "config").string());
    ASSERT_TRUE(init_settings_service(app).has_value());

    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    // Adds the entries that were not made in the loop. The names ending in a1B2c3 and ZZZZZZ are
    // missing from the list because they are the two that have to disappear.
    kept.insert(kept.end(),
        { "elsewhere.txt", "settings.yaml", "settings.yaml.Fo1der", "settings.yaml.L1nk00",
            "settings.yaml.L1nk01" });
    std::ranges::sort(kept);
    EXPECT_EQ(names, kept);
    EXPECT_EQ(read_file(folder / "settings.yaml"), "theme: dark\n");
    EXPECT_EQ(read_file(folder / "elsewhere.txt"), "kept, the link leads here");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "settings.yaml.L1nk00"));
    EXPECT_TRUE(app.state<SettingsService>()->load().has_value());
}

// A relative HOME gives no usable folder, and XDG_CONFIG_HOME is not set on this app. The error
// has to reach the caller unchanged and no service may be registered, so nothing can later work
// with a made-up path.
TEST(InitSettingsService, PassesTheShellsUnknownPathOn)
{
    shell::fake::FakeApp app { { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" }, {} };
    app.set_environment("HOME", "relative/home");
    auto result = init_settings_service(app);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, "unknown path");
    EXPECT_EQ(app.state<SettingsService>(), nullptr);
}

// The count lets a holder of the lock tell whether anyone wrote since it last looked.
TEST_F(SettingsServiceTest, CountsTheWritesThatSucceededAndNothingElse)
{
    EXPECT_EQ(m_service.write_count(), 0u);
    ASSERT_TRUE(m_service.load().has_value());
    SettingsUpdate update;
    update.theme = Theme::Dark;
    ASSERT_TRUE(m_service.update(update).has_value());
    // Counts as a write of its own although it names no value: both saving calls raise the same
    // count.
    ASSERT_TRUE(m_service.save_easy_mode_settings({}).has_value());
    EXPECT_EQ(m_service.write_count(), 2u);
    EXPECT_EQ(
        m_service.with_locked_settings([](SettingsFileAccess& file) { return file.write_count(); }), 2u);

    // A second service on the same file, with a count of its own that starts at zero. Its writing
    // step refuses every time, so the attempt must not be counted.
    SettingsService refusing { file(),
        [](int, std::string_view) -> std::expected<void, int> { return std::unexpected(ENOSPC); } };
    EXPECT_FALSE(refusing.update(update).has_value());
    EXPECT_EQ(refusing.write_count(), 0u);
    // The unknown variant makes the update fail while it reads, before any writing, so the count
    // of the first service stays at 2.
    write_by_hand("theme: Dark\n");
    EXPECT_FALSE(m_service.update(update).has_value());
    EXPECT_EQ(m_service.write_count(), 2u);
}

} // namespace
} // namespace palvo::settings
