#pragma once

#include "base/error.h"

#include <filesystem>
#include <string>

namespace palvo::settings {

enum class SettingsErrorKind {
    Access, // the file or its folder could not be read or written
    Parse, // the file's text is not a settings file, or the writer failed
};

// The failure of a settings operation: what went wrong, on which path, and why.
struct SettingsError {
    SettingsErrorKind kind;
    std::filesystem::path path;
    std::string cause;

    static SettingsError access(std::filesystem::path, int errnum);
    static SettingsError access(std::filesystem::path, std::string cause);
    static SettingsError parse(std::filesystem::path, std::string message);

    // "failed to access {}: {}" or "failed to parse {}: {}".
    std::string message() const;

    // The settings and easy-mode commands answer with the text unchanged.
    operator Error() const { return Error { message() }; }
};

} // namespace palvo::settings
