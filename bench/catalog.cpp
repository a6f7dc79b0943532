// Start-up reads the profile catalog before the main window shows, so its load time is felt on
// every start. The catalog is given by TESSEL_BENCH_CATALOG (default: the 2020 catalog in the
// shared test data); each figure is taken on it (argument 1) and on a catalog ten times its profiles
// (argument 10). The parse-only figure shows what the reader adds on top of the XML parser; the
// xmllint figure is the yardstick for a conforming read of the same bytes, timed as a whole run
// of `xmllint --noout` the way a user would start it; `tessel-cli catalog` on the same file stays
// within 1.2 times that run.
#include "catalog/UEnOcean_Catalog.h"
#include "common/Xml.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace {

QString catalogPath()
{
    if (const char* env = std::getenv("TESSEL_BENCH_CATALOG"); env && *env)
        return QString::fromLocal8Bit(env);
    return QStringLiteral(TESSEL_SHARED_EEP "/eep-viewer-2020.xml");
}

// The catalog with the content of its profile element repeated `times` times, written once per run.
QString catalogTimes(int times)
{
    if (times == 1)
        return catalogPath();
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (const auto it = made.find(times); it != made.end())
        return it->second;
    QFile in(catalogPath());
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = in.readAll();
    const qsizetype open = data.indexOf("<profile>");
    const qsizetype close = data.lastIndexOf("</profile>");
    if (open < 0 || close < open)
        return {};
    const qsizetype from = open + qsizetype(sizeof("<profile>") - 1);
    QByteArray out = data.left(from);
    for (int i = 0; i < times; ++i)
        out += data.mid(from, close - from);
    out += data.mid(close);
    const QString path = dir.filePath(QStringLiteral("catalog-x%1.xml").arg(times));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        return {};
    made[times] = path;
    return path;
}

// The bytes of the catalog the benchmark's argument asks for; the benchmark is skipped without them.
std::optional<QByteArray> catalogBytes(benchmark::State& state)
{
    QFile file(catalogTimes(static_cast<int>(state.range(0))));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the catalog");
        return std::nullopt;
    }
    return file.readAll();
}

void BM_ReadCatalog(benchmark::State& state)
{
    const QString path = catalogTimes(static_cast<int>(state.range(0)));
    const qint64 bytes = QFile(path).size();
    for (auto _ : state) {
        tessel::TCatalog_EnOcean catalog;
        const tessel::Result<bool> read = catalog.readCatalog(path);
        benchmark::DoNotOptimize(read.ok());
        const QString error = read.ok() ? QString() : read.error().message;
        if (!read.ok() || catalog.List_Rorg.empty()) {
            state.SkipWithError(qPrintable(QStringLiteral("cannot read %1: %2").arg(path, error)));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadCatalog)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The well-formedness check and the DOM as the loading helper runs them, without the reader.
void BM_LoadBuffer(benchmark::State& state)
{
    const std::optional<QByteArray> read = catalogBytes(state);
    if (!read)
        return;
    const QByteArray& data = *read;
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(tessel::xml::loadBuffer(doc, data).ok());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_LoadBuffer)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The well-formedness check on its own, the part of the load that the DOM does not do.
void BM_ConformingCheck(benchmark::State& state)
{
    const std::optional<QByteArray> read = catalogBytes(state);
    if (!read)
        return;
    const QByteArray& data = *read;
    for (auto _ : state)
        benchmark::DoNotOptimize(tessel::xml::conformingCheck(data).ok());
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ConformingCheck)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseOnly(benchmark::State& state)
{
    const std::optional<QByteArray> read = catalogBytes(state);
    if (!read)
        return;
    const QByteArray& data = *read;
    for (auto _ : state) {
        QByteArray copy = data;
        copy.detach();
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer_inplace(copy.data(), static_cast<size_t>(copy.size()), tessel::xml::parseOptions));
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ParseOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XmllintNoout(benchmark::State& state)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint is not installed (libxml2-utils)");
        return;
    }
    const QString path = catalogTimes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QProcess run;
        run.start(xmllint, {QStringLiteral("--noout"), path});
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            state.SkipWithError("xmllint refused the catalog");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_XmllintNoout)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
