// The diagnostic log's sink: one line per record to the console and to a
// size-limited log file that rotates into dated files beside it.
//
// The file is in one of two states. Open: records are appended and the tracked
// size grows (write). Closed: after a failed rotation step, or while a rotation
// runs (rotate); the next record reopens it (open_current) and checks the limit
// again, so a rotation that failed is retried by the record after.
#include "base/file_logger.h"

#include "base/file_reading.h"
#include "base/private_folder.h"
#include "base/system_error.h"
#include "base/try.h"
#include "base/write_all.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace palvo {

namespace {

constexpr std::string_view log_extension = ".log";

std::tm utc_fields(std::chrono::system_clock::time_point time)
{
    auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    std::time_t since_epoch = std::chrono::system_clock::to_time_t(seconds);
    std::tm fields {};
    ::gmtime_r(&since_epoch, &fields);
    return fields;
}

std::string format_line(std::chrono::system_clock::time_point time, log::Level level, std::string_view target,
    std::string_view message)
{
    auto utc = utc_fields(time);
    return fmt::format("[{:04}-{:02}-{:02}][{:02}:{:02}:{:02}][{}][{}] {}\n", utc.tm_year + 1900,
        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, target, log::level_name(level),
        message);
}

std::string rotated_file_name(std::string_view product, std::chrono::system_clock::time_point time)
{
    auto utc = utc_fields(time);
    return fmt::format("{}_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}{}", product, utc.tm_year + 1900,
        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, log_extension);
}

// The date text of a rotated file's name ("<product>_<date text>.log"), or nothing
// when the name is not one of a rotated file. Set-aside ".bak" files never match.
std::optional<std::string> rotated_date_text(std::string_view name, std::string_view product)
{
    if (!name.starts_with(product) || name.substr(product.size()) == log_extension)
        return std::nullopt;
    if (name.size() <= product.size() + 4 || name[product.size()] != '_' || !name.ends_with(log_extension))
        return std::nullopt;
    auto start = product.size() + 1;
    return std::string(name.substr(start, name.size() - start - log_extension.size()));
}

// The log folder and its missing parents, each one new private to the user.
Expected<void> create_log_folder(std::filesystem::path const& folder)
{
    if (auto made = make_private_folders(folder); !made)
        return std::unexpected(Error { fmt::format(
            "failed to create log folder {}: {}", folder.string(), errno_message(made.error().errnum)) });
    return {};
}

} // namespace

Expected<std::shared_ptr<FileLogger>> FileLogger::create(FileLoggerOptions options)
{
    TRY(create_log_folder(options.folder));
    auto logger = std::make_shared<FileLogger>(Passkey {}, std::move(options));
    TRY(logger->m_state.with_lock([&](FileState& state) -> Expected<void> {
        TRY(logger->open_current(state));
        // Past the opening, a failure costs only old files or the rotation; the
        // first record retries what is left undone.
        if (state.size >= logger->m_options.size_limit) {
            if (auto rotated = logger->rotate(state); !rotated)
                logger->report(rotated.error().message, {});
        }
        if (auto pruned = logger->prune(logger->m_options.keep_rotated); !pruned)
            logger->report(pruned.error().message, {});
        return {};
    }));
    return logger;
}

FileLogger::FileLogger(Passkey, FileLoggerOptions options)
    : m_options(std::move(options))
    , m_current_file(m_options.folder / (m_options.product_name + std::string(log_extension)))
{ }

void FileLogger::write(log::Level level, std::string_view target, std::string_view message)
{
    auto line = format_line(m_options.clock(), level, target, message);
    m_state.with_lock([&](FileState& state) {
        if (m_options.console) {
            // A closed or broken console must not stop the file output.
            std::fwrite(line.data(), 1, line.size(), m_options.console);
            std::fflush(m_options.console);
            std::clearerr(m_options.console);
        }
        if (!state.file) {
            if (auto opened = open_current(state); !opened)
                return report(opened.error().message, line);
        }
        if (state.size != 0 && state.size + line.size() > m_options.size_limit) {
            if (auto rotated = rotate(state); !rotated)
                return report(rotated.error().message, line);
        }
        if (auto appended = append(state, line); !appended)
            report(appended.error().message, line);
    });
}

void FileLogger::flush()
{
    // The file is written without a buffer of ours; only the console holds one.
    // No lock of ours: the fatal path may flush while a write holds it.
    if (m_options.console)
        std::fflush(m_options.console);
}

Expected<void> FileLogger::open_current(FileState& state) const
{
    // Only a regular file takes the log: a FIFO or a device there would block or swallow it.
    auto file = open_regular_file(m_current_file, O_WRONLY | O_APPEND | O_CREAT, 0600);
    struct stat info { };
    if (!file || ::fstat(file->get(), &info) != 0)
        return std::unexpected(Error { fmt::format("failed to open log file {}: {}", m_current_file.string(),
            errno_message(file ? errno : file.error())) });
    state.file = std::move(*file);
    state.size = static_cast<std::uint64_t>(info.st_size);
    return {};
}

Expected<void> FileLogger::rotate(FileState& state) const
{
    state.file.reset();
    state.size = 0;

    struct stat info { };
    if (::lstat(m_current_file.c_str(), &info) != 0) {
        if (errno == ENOENT) // removed behind our back: nothing to keep
            return open_current(state);
        return std::unexpected(Error {
            fmt::format("failed to rotate log file {}: {}", m_current_file.string(), errno_message(errno)) });
    }

    // One fewer than kept: the file about to be rotated takes the last place.
    TRY(prune(std::max<std::size_t>(m_options.keep_rotated, 1) - 1));

    auto rotated = m_options.folder / rotated_file_name(m_options.product_name, m_options.clock());
    if (::lstat(rotated.c_str(), &info) == 0) {
        auto set_aside = rotated.string() + ".bak";
        if (::rename(rotated.c_str(), set_aside.c_str()) != 0)
            return std::unexpected(Error { fmt::format("failed to rename log file {} to {}: {}",
                rotated.string(), set_aside, errno_message(errno)) });
    }
    if (::rename(m_current_file.c_str(), rotated.c_str()) != 0)
        return std::unexpected(Error { fmt::format("failed to rename log file {} to {}: {}",
            m_current_file.string(), rotated.string(), errno_message(errno)) });
    return open_current(state);
}

Expected<void> FileLogger::prune(std::size_t keep) const
{
    struct Rotated {
        std::string date_text;
        std::filesystem::path path;
    };
    std::vector<Rotated> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_options.folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_directory(ignored))
            continue;
        if (auto date_text = rotated_date_text(entry->path().filename().string(), m_options.product_name))
            files.push_back({ std::move(*date_text), entry->path() });
    }
    if (error)
        return std::unexpected(Error {
            fmt::format("failed to list log folder {}: {}", m_options.folder.string(), error.message()) });
    if (files.size() <= keep)
        return {};

    std::ranges::sort(files, [](Rotated const& a, Rotated const& b) {
        return std::tie(a.date_text, a.path) < std::tie(b.date_text, b.path);
    });
    for (std::size_t i = 0; i < files.size() - keep; ++i) {
        if (::unlink(files[i].path.c_str()) != 0 && errno != ENOENT)
            return std::unexpected(Error { fmt::format(
                "failed to delete old log file {}: {}", files[i].path.string(), errno_message(errno)) });
    }
    return {};
}

Expected<void> FileLogger::append(FileState& state, std::string_view line) const
{
    if (auto written = write_all_bytes(state.file.get(), line); !written)
        return std::unexpected(Error { fmt::format(
            "failed to write log file {}: {}", m_current_file.string(), errno_message(written.error())) });
    state.size += line.size();
    return {};
}

void FileLogger::report(std::string_view failure, std::string_view line) const
{
    if (!m_options.errors)
        return;
    auto text = line.empty() ? fmt::format("{}\n", failure)
                             : fmt::format("{}; record not written to the log file: {}", failure, line);
    std::fwrite(text.data(), 1, text.size(), m_options.errors);
    std::fflush(m_options.errors);
}

} // namespace palvo
