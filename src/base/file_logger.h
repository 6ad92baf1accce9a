#pragma once

#include "base/error.h"
#include "base/locked.h"
#include "base/log.h"
#include "base/unique_fd.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace palvo {

using LogClock = std::function<std::chrono::system_clock::time_point()>;

struct FileLoggerOptions {
    std::filesystem::path folder; // created with its missing parents
    std::string product_name; // names the current file "<product>.log" and the rotated ones
    std::uint64_t size_limit { 1'000'000 };
    std::size_t keep_rotated { 5 };
    LogClock clock { std::chrono::system_clock::now }; // any thread
    std::FILE* console { stdout }; // borrowed; the first output
    std::FILE* errors { stderr }; // borrowed; where a lost record is reported
};

// Any thread; one mutex serializes both outputs, the tracked size, rotation and
// pruning, so lines never interleave.
//
// Each record becomes one line "[date][time][target][LEVEL] message\n" (UTC),
// written to the console and then appended to "<folder>/<product>.log". Before a
// line would take a non-empty file past the size limit, the file is rotated:
// renamed to "<product>_YYYY-MM-DD_HH-MM-SS.log" after the older rotated files
// are pruned to one fewer than the number kept. A rotated name already taken (a
// second rotation within one second) first moves that file aside to
// "<name>.bak"; set-aside files are never counted or deleted. A failed write or
// rotation step loses that record for the file, is reported on `errors` with the
// record, and leaves the file closed, so the next record opens and retries.
class FileLogger final : public log::Sink {
    struct Passkey { };

public:
    // Creates the folder, opens the file for appending, rotates a file already at
    // the limit and prunes the rotated files to the number kept. Fails only when the
    // folder cannot be created or the file cannot be opened.
    static Expected<std::shared_ptr<FileLogger>> create(FileLoggerOptions);

    FileLogger(Passkey, FileLoggerOptions);

    void write(log::Level, std::string_view target, std::string_view message) override;
    void flush() override;

    std::filesystem::path const& current_file() const { return m_current_file; }

private:
    struct FileState {
        UniqueFd file;
        std::uint64_t size { 0 }; // bytes in the current file, as far as we wrote or found them
    };

    Expected<void> open_current(FileState&) const;
    Expected<void> rotate(FileState&) const;
    Expected<void> prune(std::size_t keep) const;
    Expected<void> append(FileState&, std::string_view line) const;
    void report(std::string_view failure, std::string_view line) const;

    FileLoggerOptions m_options;
    std::filesystem::path m_current_file;
    Locked<FileState> m_state;
};

} // namespace palvo
