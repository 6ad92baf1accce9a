#pragma once

#include <filesystem>
#include <string>

namespace palvo::testing {

// A fresh folder under the test temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    std::filesystem::path const& path() const { return m_path; }
    std::filesystem::path operator/(std::string const& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

std::string read_file(std::filesystem::path const&);
void write_file(std::filesystem::path const&, std::string const& content);

} // namespace palvo::testing
