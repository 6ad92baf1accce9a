#pragma once

#include "shell/desktop.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace palvo::shell::fake {

class FakeApp;

// One native window of the model: a desktop window the test adds, or a fake window's
// native side (its rectangle then lives in the fake window's record).
struct NativeWindowRecord {
    std::string class_name;
    NativeHandle parent { 0 };
    std::uint64_t style { 0 };
    NativeRect rect; // model windows only
    NativeRegion region { 0 };
};

struct RegionRecord {
    NativeRect rect;
    std::int32_t ellipse_width { 0 };
    std::int32_t ellipse_height { 0 };
    bool deleted { false };
    bool operator==(RegionRecord const&) const = default;
};

// UI thread only. The desktop as a model: native windows with classes, parents,
// styles and rectangles; regions; display devices per monitor name. Every call is
// journaled through the app as "desktop.<call> <arguments>" and fails while the
// switch "desktop.<call>" is set; "desktop.set_parent ignored" makes set_parent
// answer success and change nothing.
class FakeDesktop final : public Desktop {
public:
    explicit FakeDesktop(FakeApp&);

    // The model. A window added with a parent is that parent's child, after the others.
    NativeHandle add_window(std::string class_name, NativeHandle parent = 0, NativeRect rect = {});
    // A fake window's native side, made with the window (style WS_POPUP, no class).
    NativeHandle add_fake_window();
    NativeWindowRecord const* record(NativeHandle) const;
    void set_style(NativeHandle, std::uint64_t style);
    std::map<NativeRegion, RegionRecord> const& regions() const { return m_regions; }
    // The devices a name enumerates, in index order; at `failing_index` (if any) the
    // enumeration fails even when devices follow.
    void set_display_devices(std::u16string name, std::vector<DisplayDevice>,
        std::optional<std::uint32_t> failing_index = std::nullopt);

    std::optional<NativeRect> window_rect(NativeHandle) override;
    std::optional<NativeRect> client_rect(NativeHandle) override;
    std::optional<NativePoint> client_to_screen(NativeHandle, NativePoint) override;
    NativeHandle find_window(std::string_view class_name) override;
    NativeHandle find_window_ex(
        NativeHandle parent, NativeHandle child_after, std::string_view class_name) override;
    bool send_message_timeout(NativeHandle, std::uint32_t message, std::uint64_t wparam, std::int64_t lparam,
        std::uint32_t flags, std::uint32_t timeout_ms) override;
    std::uint64_t window_style(NativeHandle) override;
    std::uint64_t set_window_style(NativeHandle, std::uint64_t style) override;
    NativeHandle parent(NativeHandle) override;
    NativeHandle set_parent(NativeHandle, NativeHandle parent) override;
    bool set_window_position(NativeHandle, NativeHandle insert_after, std::int32_t x, std::int32_t y,
        std::int32_t width, std::int32_t height, std::uint32_t flags) override;
    bool show_window(NativeHandle, int command) override;
    NativeRegion create_round_rect_region(std::int32_t left, std::int32_t top, std::int32_t right,
        std::int32_t bottom, std::int32_t ellipse_width, std::int32_t ellipse_height) override;
    bool set_window_region(NativeHandle, NativeRegion, bool redraw) override;
    bool delete_object(NativeRegion) override;
    std::optional<DisplayDevice> enum_display_devices(
        std::u16string const& device_name, std::uint32_t index, std::uint32_t flags) override;

private:
    struct Devices {
        std::vector<DisplayDevice> devices;
        std::optional<std::uint32_t> failing_index;
    };

    // Journals the call; true when its failure switch is set.
    bool failed(std::string_view call, std::string arguments);
    NativeWindowRecord* find(NativeHandle);

    FakeApp& m_app;
    NativeHandle m_next_handle { 0x100 };
    NativeRegion m_next_region { 1 };
    std::map<NativeHandle, NativeWindowRecord> m_windows;
    std::vector<NativeHandle> m_order; // creation order, the order of the searches
    std::map<NativeRegion, RegionRecord> m_regions;
    std::map<std::u16string, Devices> m_devices;
};

} // namespace palvo::shell::fake
