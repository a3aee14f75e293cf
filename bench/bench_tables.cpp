/*
 * Times the loading of the game's data tables in two ways: straight from the source assets folder,
 * and through the start-up call. Both fill the static tables of DataTableManager, which each
 * iteration loads again and the final clear empties. A failed load marks the run as an error with
 * the first message.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "data/DataTableManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

const std::string kShippedData = std::string(CRYPTWAKE_SOURCE_ASSETS) + "/data";

// All 24 shipped tables read, split, converted and stored, as at start-up but without the
// localisation pass.
void LoadShippedTables(benchmark::State& state) {
    const DataTableManager::TableSource source = DataTableManager::folderSource(kShippedData);
    std::size_t rows = 0;
    for (auto _ : state) {
        const DataLoadResult result = DataTableManager::load(source, false);
        if (!result.ok)
            state.SkipWithError(result.errors.front().c_str());
        // Overwritten rather than summed, so the counter shows the rows of one load, however many
        // iterations ran.
        rows = result.rows;
        benchmark::DoNotOptimize(DataTableManager::gunTable.size());
    }
    state.counters["rows"] = static_cast<double>(rows);
    DataTableManager::clear();
}
BENCHMARK(LoadShippedTables)->Unit(benchmark::kMillisecond);

// The start-up call itself: the resources "data/NAME" and the localisation pass.
void InitFromResources(benchmark::State& state) {
    platform::Log::setQuiet(true);
    // A fixed language keeps the localisation pass the same on every machine.
    platform::Device::setLanguageCode("en");
    platform::Resources::setAssetsDir(CRYPTWAKE_SOURCE_ASSETS);
    for (auto _ : state) {
        const DataLoadResult result = DataTableManager::init();
        if (!result.ok)
            state.SkipWithError(result.errors.front().c_str());
        benchmark::DoNotOptimize(DataTableManager::localTable.size());
    }
    DataTableManager::clear();
}
BENCHMARK(InitFromResources)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
