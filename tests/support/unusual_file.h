#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace palvo::testing {

// What a person may leave where a program expects its own small regular file.
enum class UnusualFile {
    Fifo,
    CharacterDevice, // a node of the endless zero device
    LinkToADevice, // a symbolic link to /dev/zero
    LinkToAFifo,
    Folder,
    Oversized, // a regular file of 17 MiB
};

std::string_view unusual_file_name(UnusualFile);

// Puts one at the path (its folder must exist). The oversized file begins with
// `head` and is padded with blanks. False when the system refuses (only a
// privileged user may make a device node): the caller skips that case.
bool make_unusual_file(std::filesystem::path const&, UnusualFile, std::string const& head = {});

} // namespace palvo::testing
