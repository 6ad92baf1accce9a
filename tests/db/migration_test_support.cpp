// Made-up migrations for the runner's tests, checksummed with GLib.
#include "migration_test_support.h"

#include <glib.h>

#include <fmt/format.h>

#include <memory>

namespace palvo::testing {

db::Blob sha384(std::string_view text)
{
    // The checksum object is freed through the pointer's deleter on leaving the function.
    std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum { g_checksum_new(G_CHECKSUM_SHA384),
        &g_checksum_free };
    g_checksum_update(
        checksum.get(), reinterpret_cast<guchar const*>(text.data()), static_cast<gssize>(text.size()));
    // SHA-384 gives 384 / 8 = 48 bytes. The length goes in as the room available and comes back as
    // the bytes written.
    db::Blob digest(48);
    gsize length = digest.size();
    g_checksum_get_digest(checksum.get(), digest.data(), &length);
    digest.resize(length);
    return digest;
}

// Two lowercase digits per byte with a leading zero, so 0x0a becomes "0a"; empty input gives an
// empty text.
std::string hex(std::span<std::uint8_t const> bytes)
{
    std::string text;
    for (auto byte : bytes)
        text += fmt::format("{:02x}", byte);
    return text;
}

// The digest reads this->sql because the parameter of that name has been moved from by then. This
// relies on sql being declared before checksum.
MadeMigration::MadeMigration(std::int64_t version, std::string description, std::string sql)
    : version(version)
    , description(std::move(description))
    , sql(std::move(sql))
    , checksum(sha384(this->sql))
{ }

std::vector<db::Migration> views(std::vector<MadeMigration> const& migrations)
{
    std::vector<db::Migration> result;
    for (auto const& migration : migrations)
        result.push_back(migration.view());
    return result;
}

} // namespace palvo::testing
