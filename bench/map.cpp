// The variable map of a configuration that fills bank2.bin, written as CSV by tessel-cli map the way
// an integrator would run it (the catalog and EnOcean.xml read, the map built and checked, the file
// written), beside `xmllint --noout` on the same 2 MB catalog: the whole map must stay within three
// times a conforming parse of the catalog alone. The in-process figure shows what the map adds to
// the catalog read.
#include "FullConfiguration.h"

#include "lang/ULanguage.h"
#include "map/MapText.h"
#include "map/VariableMap.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace tessel;
using namespace tessel::bench;

void BM_MapCliCsv(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    const QString out = f.dir.filePath(QStringLiteral("map.csv"));
    for (auto _ : state) {
        QProcess run;
        run.start(QStringLiteral(TESSEL_CLI), {QStringLiteral("map"), QStringLiteral("--catalog"), CatalogPath,
                                               QStringLiteral("--out"), out, f.config});
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            state.SkipWithError(qPrintable(QString::fromLocal8Bit(run.readAllStandardError())));
            break;
        }
    }
    state.counters["bank2_bytes"] = static_cast<double>(f.bank2);
    state.counters["variables"] = static_cast<double>(f.variables);
}
BENCHMARK(BM_MapCliCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work inside one process, without the program start.
void BM_MapInProcess(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    const QString enOcean = QDir(f.config).filePath(QStringLiteral("EnOcean.xml"));
    const LanguageTable english;
    for (auto _ : state) {
        TCatalog_EnOcean catalog;
        catalog.Read_Cat_EnOcean_XML(CatalogPath);
        QFile file(enOcean);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the configuration");
            break;
        }
        TDeviceList devices;
        benchmark::DoNotOptimize(readEnOceanDocument(file.readAll(), devices).complete());
        const VariableMap map = buildVariableMap(devices, catalog);
        benchmark::DoNotOptimize(mapCsv(map, english).size());
    }
}
BENCHMARK(BM_MapInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XmllintCatalog(benchmark::State& state)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint is not installed (libxml2-utils)");
        return;
    }
    for (auto _ : state) {
        QProcess run;
        run.start(xmllint, {QStringLiteral("--noout"), CatalogPath});
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            state.SkipWithError("xmllint refused the catalog");
            break;
        }
    }
}
BENCHMARK(BM_XmllintCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
