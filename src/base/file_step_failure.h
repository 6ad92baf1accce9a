#pragma once

#include <filesystem>
#include <string_view>

namespace palvo {

// A file-system step that failed, for callers that word their own errors: the step
// ("failed to {step} {path}" names it), the path it concerned and its errno.
struct FileStepFailure {
    std::string_view step;
    std::filesystem::path path;
    int errnum;
};

} // namespace palvo
