// Serving the embedded pages: every file, decompressed per request as the shell
// gets it, against the baseline of copying the same plain files out of memory (what
// an uncompressed table would cost), measured in the same run. Also prints the size
// of the table beside the reference build's 1,342,980 plain / 523,333 stored bytes.
#include "config/asset_server.h"
#include "config/embedded_frontend_assets.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using palvo::config::embedded_frontend_assets;

// Kept as doubles so that dividing a byte count by them gives a fraction. The summary in main()
// prints the same two figures as integer literals, so both places must change together.
constexpr double reference_plain_bytes = 1'342'980;
constexpr double reference_stored_bytes = 523'333;

// Sums the sizes the table records for its files, without decompressing anything.
std::size_t plain_total()
{
    std::size_t total = 0;
    for (auto const& file : embedded_frontend_assets().files())
        total += file.plain_size;
    return total;
}

// One iteration serves the whole table, so the reported time is for all files together, not for
// one.
void ServeEveryFile(benchmark::State& state)
{
    auto table = embedded_frontend_assets();
    for (auto _ : state)
        for (auto const& file : table.files()) {
            auto response = palvo::config::serve_asset(table, file.key);
            benchmark::DoNotOptimize(response.body.data());
        }
    // Counts plain bytes, not stored ones, as the copy benchmark does, so both throughput figures
    // have the same base: 10 iterations over 1,000 plain bytes count as 10,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain_total()));
}
BENCHMARK(ServeEveryFile);

void CopyEveryPlainFile(benchmark::State& state)
{
    // The plain files are fetched before the timed loop, so only the copying below is measured.
    std::vector<std::string> plain;
    for (auto const& file : embedded_frontend_assets().files())
        plain.push_back(embedded_frontend_assets().get(file.key).value());
    for (auto _ : state)
        for (auto const& bytes : plain) {
            std::string body = bytes;
            benchmark::DoNotOptimize(body.data());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain_total()));
}
BENCHMARK(CopyEveryPlainFile);

// Passes everything to the usual display reporter and keeps each run's time.
class RecordingReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(Context const& context) override { return m_display->ReportContext(context); }
    void ReportRuns(std::vector<Run> const& runs) override
    {
        // Failed runs and aggregates such as mean or median are skipped. With repetitions, each
        // run overwrites the one before under the same name, so the last one stays.
        for (auto const& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }

    std::map<std::string, double> times;

private:
    // The library picks this reporter from the command-line flags, so a RecordingReporter must be
    // built after benchmark::Initialize.
    std::unique_ptr<benchmark::BenchmarkReporter> m_display { benchmark::CreateDefaultDisplayReporter() };
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; whatever is left stops the program before
    // anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::size_t stored = 0;
    for (auto const& file : embedded_frontend_assets().files())
        stored += file.stored.size();
    auto plain = plain_total();
    fmt::print("assets: {} files, {} plain bytes ({:.3f} of the reference {}), {} stored ({:.3f} of the "
               "reference {})\n",
        embedded_frontend_assets().files().size(), plain, plain / reference_plain_bytes, 1'342'980, stored,
        stored / reference_stored_bytes, 523'333);
    // The reference ratio is 523,333 / 1,342,980, printed as 0.390. An empty table prints 0.000
    // instead of dividing by zero.
    fmt::print("assets: stored / plain {:.3f} (reference {:.3f})\n", plain ? double(stored) / plain : 0.0,
        reference_stored_bytes / reference_plain_bytes);
    // A benchmark filter can leave either case out, and then no ratio is printed. Times of 6 and
    // 0.5 print as 12.0.
    auto serve = reporter.times.find("ServeEveryFile");
    auto copy = reporter.times.find("CopyEveryPlainFile");
    if (serve != reporter.times.end() && copy != reporter.times.end() && copy->second > 0)
        fmt::print("assets: serving every file costs {:.1f} x copying its plain bytes\n",
            serve->second / copy->second);
    return 0;
}
