#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace palvo::shell::gtk {

// The hardware id of a monitor from its EDID base block: "{vendor}-{product:04X}-
// {serial:08X}" from bytes 8 to 15 (the vendor as its three PNP letters), followed by
// "-" and the serial-number descriptor's text when there is one. None when the block
// is shorter than 128 bytes or its header or checksum is wrong. Any thread.
std::optional<std::string> edid_hardware_id(std::span<std::uint8_t const> edid);

} // namespace palvo::shell::gtk
