// The desktop of a shell that has none. Any thread: it keeps no state.
#include "shell/desktop.h"

namespace palvo::shell {

namespace {

// Gives the failing or empty answer to each native call whatever the arguments, so code written
// against Desktop takes its ordinary failure paths. Handles, regions and styles come back as 0,
// lookups as an empty optional and flags as false. no_desktop lends out one shared instance, which
// callers must not delete.
class NoDesktop final : public Desktop {
public:
    std::optional<NativeRect> window_rect(NativeHandle) override { return std::nullopt; }
    std::optional<NativeRect> client_rect(NativeHandle) override { return std::nullopt; }
    std::optional<NativePoint> client_to_screen(NativeHandle, NativePoint) override { return std::nullopt; }
    NativeHandle find_window(std::string_view) override { return 0; }
    NativeHandle find_window_ex(NativeHandle, NativeHandle, std::string_view) override { return 0; }
    bool send_message_timeout(
        NativeHandle, std::uint32_t, std::uint64_t, std::int64_t, std::uint32_t, std::uint32_t) override
    {
        return false;
    }
    std::uint64_t window_style(NativeHandle) override { return 0; }
    std::uint64_t set_window_style(NativeHandle, std::uint64_t) override { return 0; }
    NativeHandle parent(NativeHandle) override { return 0; }
    NativeHandle set_parent(NativeHandle, NativeHandle) override { return 0; }
    bool set_window_position(NativeHandle, NativeHandle, std::int32_t, std::int32_t, std::int32_t,
        std::int32_t, std::uint32_t) override
    {
        return false;
    }
    // False here reads as "was not visible before", not as a failure.
    bool show_window(NativeHandle, int) override { return false; }
    NativeRegion create_round_rect_region(
        std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override
    {
        return 0;
    }
    bool set_window_region(NativeHandle, NativeRegion, bool) override { return false; }
    bool delete_object(NativeRegion) override { return false; }
    // Already empty at index 0, so a loop counting up to the first empty answer ends at once.
    std::optional<DisplayDevice> enum_display_devices(
        std::u16string const&, std::uint32_t, std::uint32_t) override
    {
        return std::nullopt;
    }
};

} // namespace

Desktop& no_desktop()
{
    // Built on the first call, which the language makes safe between threads.
    static NoDesktop desktop;
    return desktop;
}

} // namespace palvo::shell
