// Reading a monitor's identity out of its EDID. Pure, any thread. The form of the id
// is fixed: remembered easy-mode places are keyed by it.
#include "shell/gtk/edid.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace palvo::shell::gtk {

namespace {

constexpr std::size_t block_size = 128;
constexpr std::array<std::uint8_t, 8> header { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };
constexpr std::array<std::size_t, 4> descriptor_offsets { 54, 72, 90, 108 };
constexpr std::uint8_t serial_text_tag = 0xFF;

// The text of the display serial-number descriptor: up to its line feed, spaces trimmed.
std::string serial_text(std::span<std::uint8_t const> block)
{
    for (auto offset : descriptor_offsets) {
        auto descriptor = block.subspan(offset, 18);
        if (descriptor[0] != 0 || descriptor[1] != 0 || descriptor[2] != 0
            || descriptor[3] != serial_text_tag)
            continue;
        std::string text(descriptor.begin() + 5, descriptor.end());
        text = text.substr(0, text.find('\n'));
        auto first = text.find_first_not_of(' ');
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
    return {};
}

} // namespace

std::optional<std::string> edid_hardware_id(std::span<std::uint8_t const> edid)
{
    if (edid.size() < block_size)
        return std::nullopt;
    auto block = edid.first(block_size);
    if (!std::equal(header.begin(), header.end(), block.begin()))
        return std::nullopt;
    if (std::accumulate(block.begin(), block.end(), 0u) % 256 != 0)
        return std::nullopt;
    unsigned vendor = (unsigned(block[8]) << 8) | block[9];
    auto letter = [&](unsigned shift) { return static_cast<char>('A' - 1 + ((vendor >> shift) & 0x1F)); };
    unsigned product = block[10] | (unsigned(block[11]) << 8);
    std::uint32_t serial = block[12] | (std::uint32_t(block[13]) << 8) | (std::uint32_t(block[14]) << 16)
        | (std::uint32_t(block[15]) << 24);
    auto id = fmt::format("{}{}{}-{:04X}-{:08X}", letter(10), letter(5), letter(0), product, serial);
    if (auto text = serial_text(block); !text.empty())
        id += "-" + text;
    return id;
}

} // namespace palvo::shell::gtk
