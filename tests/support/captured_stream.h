#pragma once

#include "base/c_ptr.h"

#include <cstdio>
#include <memory>
#include <string>

namespace palvo::testing {

// A stdio stream on an anonymous temporary file, standing in for standard
// output or standard error; text() reads back everything written so far.
class CapturedStream {
public:
    CapturedStream();

    std::FILE* get() const { return m_file.get(); }
    std::string text() const;

private:
    CPtr<std::FILE, &std::fclose> m_file;
};

} // namespace palvo::testing
