// The files a hand-edited or replaced path may hold, made for the tests that
// prove nothing blocks on them and no read of them grows without bound.
#include "support/unusual_file.h"

#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace palvo::testing {

// Without a default case, compilers can warn when a new kind has no name here.
std::string_view unusual_file_name(UnusualFile kind)
{
    switch (kind) {
    case UnusualFile::Fifo:
        return "Fifo";
    case UnusualFile::CharacterDevice:
        return "CharacterDevice";
    case UnusualFile::LinkToADevice:
        return "LinkToADevice";
    case UnusualFile::LinkToAFifo:
        return "LinkToAFifo";
    case UnusualFile::Folder:
        return "Folder";
    case UnusualFile::Oversized:
        return "Oversized";
    }
    return "Unknown";
}

bool make_unusual_file(std::filesystem::path const& path, UnusualFile kind, std::string const& head)
{
    constexpr std::size_t oversized_bytes = 17 * 1024 * 1024;
    switch (kind) {
    case UnusualFile::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case UnusualFile::CharacterDevice:
        // Major 1, minor 5 is the zero device on Linux.
        return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    case UnusualFile::LinkToADevice:
        // Unlike the calls that return false, this overload throws when the link cannot be made,
        // for instance because the path is taken.
        std::filesystem::create_symlink("/dev/zero", path);
        return true;
    case UnusualFile::LinkToAFifo: {
        // The fifo sits beside the link: for "a/config" it is "a/config.fifo", and the link holds
        // just "config.fifo", which is resolved from the link's own folder.
        auto fifo = path.parent_path() / (path.filename().string() + ".fifo");
        if (::mkfifo(fifo.c_str(), 0600) != 0)
            return false;
        std::filesystem::create_symlink(fifo.filename(), path);
        return true;
    }
    case UnusualFile::Folder:
        // Also false when the folder is there already.
        return std::filesystem::create_directory(path);
    case UnusualFile::Oversized: {
        std::ofstream out(path, std::ios::binary);
        // The min keeps the unsigned subtraction from wrapping. A head of 100 bytes is followed by
        // 17,825,692 blanks; a head longer than the limit is written whole with none.
        out << head << std::string(oversized_bytes - std::min(head.size(), oversized_bytes), ' ');
        return static_cast<bool>(out);
    }
    }
    return false;
}

} // namespace palvo::testing
