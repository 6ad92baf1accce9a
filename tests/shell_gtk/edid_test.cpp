/*
 * Builds 128-byte EDID base blocks by hand and checks the monitor id that edid_hardware_id makes
 * of them. block() gives a valid block, and small helpers each spoil or extend a copy in one way,
 * so a refusal can be traced to a single cause. The id is vendor, product and serial, with the
 * serial text appended when it is not blank.
 */
#include "shell/gtk/edid.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using palvo::shell::gtk::edid_hardware_id;

// A base block of vendor "GSM", product 0x5B09, serial 0x0001E240, with the checksum
// made right; `serial_text` (if any) in the second descriptor.
std::vector<std::uint8_t> block(std::string serial_text = {}, bool fix_checksum = true)
{
    std::vector<std::uint8_t> edid(128, 0);
    std::array<std::uint8_t, 8> header { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };
    std::copy(header.begin(), header.end(), edid.begin());
    // The letters pack as 00111 10011 01101 behind a zero top bit, which is 0x1E6D, high byte
    // first.
    edid[8] = 0x1E; // G S M: 7, 19, 13 in five bits each
    edid[9] = 0x6D;
    // Product and serial are stored low byte first, unlike the vendor: 09 5B reads as 0x5B09, and
    // 40 E2 01 00 as 0x0001E240.
    edid[10] = 0x09;
    edid[11] = 0x5B;
    edid[12] = 0x40;
    edid[13] = 0xE2;
    edid[14] = 0x01;
    edid[15] = 0x00;
    // A monitor-name descriptor first, which is not the serial.
    edid[54 + 3] = 0xFC;
    for (std::size_t i = 0; i < 4; ++i)
        edid[54 + 5 + i] = static_cast<std::uint8_t>("NAME"[i]);
    if (!serial_text.empty()) {
        // Descriptors are 18 bytes long, so the second starts at 54 + 18 = 72. Byte 3 holds its
        // tag, and the text takes 13 bytes from byte 5, padded here with blanks.
        edid[72 + 3] = 0xFF;
        for (std::size_t i = 0; i < 13; ++i)
            edid[72 + 5 + i] = i < serial_text.size() ? static_cast<std::uint8_t>(serial_text[i]) : ' ';
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum += edid[i];
    // All 128 bytes must add up to 0 modulo 256. The outer modulo turns 256 into 0 when the sum is
    // already a multiple; adding 1 makes the checksum wrong on purpose.
    edid[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256 + (fix_checksum ? 0 : 1));
    return edid;
}

struct EdidCase : palvo::testing::NamedCase<EdidCase> {
    std::vector<std::uint8_t> edid;
    std::optional<std::string> expected;
};

class Edid : public testing::TestWithParam<EdidCase> { };

TEST_P(Edid, GivesTheFixedIdForm)
{
    EXPECT_EQ(edid_hardware_id(GetParam().edid), GetParam().expected);
}

std::vector<std::uint8_t> shortened(std::vector<std::uint8_t> edid)
{
    edid.pop_back();
    return edid;
}

std::vector<std::uint8_t> with_extension(std::vector<std::uint8_t> edid)
{
    // The base block stays as it was, so the id must not change.
    edid.resize(256, 0x42);
    return edid;
}

std::vector<std::uint8_t> bad_header(std::vector<std::uint8_t> edid)
{
    edid[1] = 0xFE;
    // Makes up for the 1 taken from the header byte, so the checksum still holds and only the
    // header is wrong.
    edid[127] = static_cast<std::uint8_t>(edid[127] + 1);
    return edid;
}

INSTANTIATE_TEST_SUITE_P(Shell, Edid,
    testing::Values(EdidCase { "WithoutSerialText", block(), "GSM-5B09-0001E240" },
        EdidCase { "WithSerialText", block("  301NTAB8\n  "), "GSM-5B09-0001E240-301NTAB8" },
        EdidCase { "BlankSerialText", block("   \n"), "GSM-5B09-0001E240" },
        EdidCase { "ExtensionBlocksIgnored", with_extension(block()), "GSM-5B09-0001E240" },
        EdidCase { "BadChecksum", block({}, false), std::nullopt },
        EdidCase { "BadHeader", bad_header(block()), std::nullopt },
        EdidCase { "Only127Bytes", shortened(block()), std::nullopt }),
    palvo::testing::case_name);

} // namespace
