// Captured console streams for tests that check what a component printed.
#include "support/captured_stream.h"

#include <stdexcept>

namespace palvo::testing {

CapturedStream::CapturedStream()
    : m_file(std::tmpfile())
{
    if (!m_file)
        throw std::runtime_error("tmpfile failed");
}

std::string CapturedStream::text() const
{
    std::fflush(m_file.get());
    long end = std::ftell(m_file.get());
    std::string content(static_cast<std::size_t>(end), '\0');
    std::rewind(m_file.get());
    auto read = std::fread(content.data(), 1, content.size(), m_file.get());
    content.resize(read);
    std::fseek(m_file.get(), 0, SEEK_END);
    return content;
}

} // namespace palvo::testing
