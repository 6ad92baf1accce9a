#pragma once

#include "db/migration.h"
#include "db/value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::testing {

// GLib's SHA-384: a digest computed apart from the build's.
db::Blob sha384(std::string_view text);
std::string hex(std::span<std::uint8_t const> bytes);

// A migration a test makes up, with the digest of its own text.
struct MadeMigration {
    std::int64_t version;
    std::string description;
    std::string sql;
    db::Blob checksum;

    MadeMigration(std::int64_t version, std::string description, std::string sql);
    db::Migration view() const { return { version, description, sql, checksum }; }
};

std::vector<db::Migration> views(std::vector<MadeMigration> const& migrations);

} // namespace palvo::testing
