// Start-up reads the profile catalog before the main window shows, so its load time is felt on
// every start. The catalog is given by TESSEL_BENCH_CATALOG (default: the 2020 catalog in the
// shared test data); the parse-only figure shows what the reader adds on top of the XML parser.
#include "catalog/UEnOcean_Catalog.h"
#include "common/Xml.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QString catalogPath()
{
    if (const char* env = std::getenv("TESSEL_BENCH_CATALOG"); env && *env)
        return QString::fromLocal8Bit(env);
    return QStringLiteral(TESSEL_SHARED_EEP "/eep-viewer-2020.xml");
}

void BM_ReadCatalog(benchmark::State& state)
{
    const QString path = catalogPath();
    const qint64 bytes = QFile(path).size();
    for (auto _ : state) {
        tessel::TCatalog_EnOcean catalog;
        QString error;
        benchmark::DoNotOptimize(catalog.Read_Cat_EnOcean_XML(path, &error));
        if (!error.isEmpty() || catalog.List_Rorg.empty()) {
            state.SkipWithError(qPrintable(QStringLiteral("cannot read %1: %2").arg(path, error)));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadCatalog)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state)
{
    QFile file(catalogPath());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the catalog");
        return;
    }
    const QByteArray data = file.readAll();
    for (auto _ : state) {
        QByteArray copy = data;
        copy.detach();
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer_inplace(copy.data(), static_cast<size_t>(copy.size()), tessel::xml::parseOptions));
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

} // namespace
