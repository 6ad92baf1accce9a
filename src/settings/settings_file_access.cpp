// Load and load-apply-save of "settings.yaml", each failure as the settings error
// naming the file (or, when its folder cannot be made, the folder).
#include "settings/settings_file_access.h"

#include "base/file_reading.h"
#include "base/private_folder.h"
#include "base/try.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "settings/settings_file.h"
#include "settings/settings_file_reader.h"
#include "settings/settings_file_writer.h"
#include "settings/settings_update.h"

namespace palvo::settings {

// The counter is held by reference and must outlive this object.
SettingsFileAccess::SettingsFileAccess(
    Key, std::filesystem::path file, WriteBytes write, std::atomic<std::uint64_t>& writes)
    : m_file(std::move(file))
    , m_write(std::move(write))
    , m_writes(writes)
{ }

Expected<Settings, SettingsError> SettingsFileAccess::load() const
{
    // The result has two layers: an error when reading failed, and an empty optional when there is
    // nothing to read, which gives the defaults.
    auto content = read_whole_file(m_file);
    if (!content)
        return std::unexpected(SettingsError::access(m_file, content.error()));
    if (!*content)
        return Settings {};
    auto const& text = **content;
    // Checked before parsing, so bad bytes are reported as an access failure and not as a parse
    // failure.
    if (!is_valid_utf8(text))
        return std::unexpected(SettingsError::access(m_file, "stream did not contain valid UTF-8"));
    if (is_white_space_only(text))
        return Settings {};
    auto settings = deserialize_settings_file(text);
    if (!settings)
        return std::unexpected(SettingsError::parse(m_file, std::move(settings).error().message));
    return std::move(*settings);
}

Expected<Settings, SettingsError> SettingsFileAccess::update(SettingsUpdate update)
{
    // The parameter hides the method's name, hence this->. TRY returns a load error before
    // anything is applied or written.
    return this->update(TRY(load()), std::move(update));
}

Expected<Settings, SettingsError> SettingsFileAccess::update(Settings settings, SettingsUpdate update)
{
    apply_settings_update(settings, std::move(update));

    auto folder = m_file.parent_path();
    if (auto created = make_private_folders(folder); !created)
        return std::unexpected(SettingsError::access(folder, created.error().errnum));
    // The text is made in full before the target is touched, so a writer failure leaves the old
    // file as it was. The settings are copied because they are returned at the end.
    auto text = serialize_settings_file(settings_to_file(settings));
    if (!text)
        return std::unexpected(SettingsError::parse(m_file, std::move(text).error().message));
    // The path written to may differ from m_file, but errors still name m_file.
    auto target = replacement_target(m_file);
    if (!target)
        return std::unexpected(SettingsError::access(m_file, target.error()));
    if (auto writable = check_file_writable(*target); !writable)
        return std::unexpected(SettingsError::access(m_file, writable.error()));
    if (auto replaced = replace_settings_file(*target, *text, m_write); !replaced)
        return std::unexpected(SettingsError::access(m_file, replaced.error()));
    // Counted only after the replacement succeeded, so a failed update leaves the count unchanged.
    // Relaxed order is enough because holders compare counts under the settings lock.
    m_writes.fetch_add(1, std::memory_order_relaxed);
    return settings;
}

} // namespace palvo::settings
