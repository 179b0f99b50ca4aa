// Cost of the theme manager's monitor: every 100 ms it reads the user's light or dark setting from
// the registry store, on the UI thread. Besides time, each benchmark reports the share of the
// 100 ms period that one reading takes (x_period), so a slower store shows as a larger share.
//
// The store is a fresh one in a temporary folder (QOR_REGISTRY_DIR), holding the value.

#include "Vantrel.Utilities.h"

#include "Registry.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr double MonitorPeriodSeconds = 0.1;

/// Reads the setting as the monitor does; with holdHive, while another registry object keeps the
/// user's hive open, as the theme manager does.
void ReadDarkSetting(benchmark::State& state, bool holdHive)
{
    const QTemporaryDir store;
    qputenv("QOR_REGISTRY_DIR", store.path().toLocal8Bit());
    Platform::TRegistry registry;
    registry.SetRootKey(Platform::HKEY_CURRENT_USER);
    registry.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"), true);
    registry.WriteInteger(QStringLiteral("AppsUseLightTheme"), 0);
    if (!holdHive)
        registry.CloseKey();
    for (auto _ : state)
        benchmark::DoNotOptimize(Vantrel::IsAppsDarkTheme());
    state.counters["x_period"] = benchmark::Counter(static_cast<double>(state.iterations()) * MonitorPeriodSeconds,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(ReadDarkSetting, OpeningTheHive, false);
BENCHMARK_CAPTURE(ReadDarkSetting, HiveHeldOpen, true);

} // namespace

BENCHMARK_MAIN();
