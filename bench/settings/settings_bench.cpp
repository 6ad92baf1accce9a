// The settings file with 100 remembered settlements: loading it and a whole update
// (load, apply, write, sync, rename), each measured beside a plain libyaml parse of
// the same text in the same iterations, so the ratio ("x_baseline") holds on any
// machine; and a deeply nested text's refusal beside the reading of a valid one. The update is also set
// beside a bare atomic write of the same bytes, which shows how much of it is the disk's sync rather than our
// code. Last, get_settings (its load and its reply) at 100, 10,000 and 50,000 settlements, each
// size timed in the same iterations: what ten times the settlements costs, as a ratio.
#include "base/atomic_file.h"
#include "settings/settings_commands.h"
#include "settings/settings_file.h"
#include "settings/settings_file_reader.h"
#include "settings/settings_file_writer.h"
#include "settings/settings_json.h"
#include "settings/settings_service.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <yaml.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace palvo::settings;
using Clock = std::chrono::steady_clock;

Settings with_settlements(int count)
{
    Settings settings;
    settings.theme = Theme::Dark;
    for (int i = 0; i < count; ++i) {
        auto key = fmt::format("DEL-{:04}-{}", i * 37, i % 3 == 0 ? "DP-1" : "HDMI-2");
        settings.easy_mode_monitor_recency.push_back(key);
        settings.easy_mode_monitor_settlements[key]
            = { i % 5 == 0 ? std::nullopt : std::optional(EasyModeEdge::Right),
                  { i * 13 - 400, 1080 - i * 7 }, key,
                  i % 2 ? EasyModeSizeState::Collapsed : EasyModeSizeState::Expanded };
        settings.project_order.push_back(i + 1);
    }
    return settings;
}

// A folder of its own with the file written once, removed at the end.
class BenchFile {
public:
    BenchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "palvo-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_folder = pattern;
        text = serialize_settings_file(settings_to_file(with_settlements(100))).value();
        if (!palvo::write_file_atomically(file(), text))
            throw std::runtime_error("cannot write the settings file");
    }
    ~BenchFile() { std::filesystem::remove_all(m_folder); }

    std::filesystem::path file() const { return m_folder / "settings.yaml"; }
    std::string text;

private:
    std::filesystem::path m_folder;
};

// The baseline: libyaml's parser over the text, every event taken and dropped.
std::size_t plain_libyaml_parse(std::string const& text)
{
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<unsigned char const*>(text.data()), text.size());
    std::size_t events = 0;
    for (bool done = false; !done;) {
        yaml_event_t event;
        if (!yaml_parser_parse(&parser, &event))
            break;
        done = event.type == YAML_STREAM_END_EVENT;
        yaml_event_delete(&event);
        ++events;
    }
    yaml_parser_delete(&parser);
    return events;
}

// Times the subject and the baseline alternately in each iteration.
template<typename Subject, typename Baseline>
void compare(benchmark::State& state, Subject subject, Baseline baseline)
{
    Clock::duration subject_time {};
    Clock::duration baseline_time {};
    for (auto _ : state) {
        auto start = Clock::now();
        subject();
        auto middle = Clock::now();
        baseline();
        subject_time += middle - start;
        baseline_time += Clock::now() - middle;
    }
    auto micros = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count()
            / static_cast<double>(state.iterations());
    };
    state.counters["subject_us"] = micros(subject_time);
    state.counters["baseline_us"] = micros(baseline_time);
    state.counters["x_baseline"]
        = micros(baseline_time) > 0 ? micros(subject_time) / micros(baseline_time) : 0;
}

void ParseTextVsPlainLibyaml(benchmark::State& state)
{
    BenchFile bench;
    compare(
        state, [&] { benchmark::DoNotOptimize(deserialize_settings_file(bench.text)); },
        [&] { benchmark::DoNotOptimize(plain_libyaml_parse(bench.text)); });
}
BENCHMARK(ParseTextVsPlainLibyaml);

void LoadVsPlainLibyaml(benchmark::State& state)
{
    BenchFile bench;
    SettingsService service { bench.file() };
    compare(
        state, [&] { benchmark::DoNotOptimize(service.load()); },
        [&] { benchmark::DoNotOptimize(plain_libyaml_parse(bench.text)); });
}
BENCHMARK(LoadVsPlainLibyaml);

void UpdateVsPlainLibyaml(benchmark::State& state)
{
    BenchFile bench;
    SettingsService service { bench.file() };
    SettingsUpdate update;
    compare(
        state,
        [&] {
            update.easy_mode_opacity = update.easy_mode_opacity.value_or(20) == 20 ? 90 : 20;
            benchmark::DoNotOptimize(service.update(update));
        },
        [&] { benchmark::DoNotOptimize(plain_libyaml_parse(bench.text)); });
}
BENCHMARK(UpdateVsPlainLibyaml);

void UpdateVsBareAtomicWrite(benchmark::State& state)
{
    BenchFile bench;
    SettingsService service { bench.file() };
    auto other = bench.file().parent_path() / "plain.yaml";
    compare(
        state, [&] { benchmark::DoNotOptimize(service.update({})); },
        [&] { benchmark::DoNotOptimize(palvo::write_file_atomically(other, bench.text)); });
}
BENCHMARK(UpdateVsBareAtomicWrite);

// A 100 KB text of brackets nested past the limit, refused, beside a valid text of
// the same size read whole: the refusal must not cost more than the reading.
std::string valid_text_of(std::size_t bytes)
{
    for (int count = 100;; count += 50) {
        auto text = serialize_settings_file(settings_to_file(with_settlements(count))).value();
        if (text.size() >= bytes)
            return text;
    }
}

void DeepTextRefusedVsValidText(benchmark::State& state)
{
    auto valid = valid_text_of(100 * 1024);
    auto deep = "theme: " + std::string(valid.size() - 7, '[');
    if (deserialize_settings_file(deep).has_value() || !deserialize_settings_file(valid).has_value())
        throw std::runtime_error("the deep text must be refused and the valid one read");
    compare(
        state, [&] { benchmark::DoNotOptimize(deserialize_settings_file(deep)); },
        [&] { benchmark::DoNotOptimize(deserialize_settings_file(valid)); });
}
BENCHMARK(DeepTextRefusedVsValidText);

// Only settlements, as a desktop whose work areas come and go leaves them.
Settings with_only_settlements(int count)
{
    Settings settings;
    for (int i = 0; i < count; ++i) {
        auto key = fmt::format("DEL-{:06}-{}@{}x{}", i, i % 3 == 0 ? "DP-1" : "HDMI-2", 1920 - i % 7, 1040);
        settings.easy_mode_monitor_settlements[key]
            = { i % 5 == 0 ? std::nullopt : std::optional(EasyModeEdge::Right),
                  { i % 1000 - 400, 1080 - i % 900 }, key,
                  i % 2 ? EasyModeSizeState::Collapsed : EasyModeSizeState::Expanded };
    }
    return settings;
}

// The command as a page calls it: the file loaded and the reply written.
void get_settings_answered(SettingsService& service)
{
    auto settings = get_settings(service);
    if (!settings || !serialize_settings(*settings))
        throw std::runtime_error("get_settings failed");
}

void GetSettingsBySettlementCount(benchmark::State& state)
{
    constexpr std::array<int, 3> counts { 100, 10'000, 50'000 };
    std::string pattern = (std::filesystem::temp_directory_path() / "palvo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    std::filesystem::path folder = pattern;
    std::vector<std::unique_ptr<SettingsService>> services;
    for (int count : counts) {
        auto file = folder / fmt::format("settings-{}.yaml", count);
        auto text = serialize_settings_file(settings_to_file(with_only_settlements(count))).value();
        if (!palvo::write_file_atomically(file, text))
            throw std::runtime_error("cannot write the settings file");
        services.push_back(std::make_unique<SettingsService>(file));
    }
    std::array<Clock::duration, 3> took {};
    for (auto _ : state) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            auto start = Clock::now();
            get_settings_answered(*services[i]);
            took[i] += Clock::now() - start;
        }
    }
    std::filesystem::remove_all(folder);
    auto ms = [&](std::size_t i) {
        return std::chrono::duration<double, std::milli>(took[i]).count()
            / static_cast<double>(state.iterations());
    };
    state.counters["ms_100"] = ms(0);
    state.counters["ms_10000"] = ms(1);
    state.counters["ms_50000"] = ms(2);
    // What each tenfold costs, from 100 to 10,000 and from 10,000 to 50,000 (linear: 10).
    state.counters["per_10x_from_100"] = std::sqrt(ms(1) / ms(0));
    state.counters["per_10x_from_10000"] = std::pow(ms(2) / ms(1), 1.0 / std::log10(5.0));
}
BENCHMARK(GetSettingsBySettlementCount)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
