// Step 4 compiles on every press, after start-up has already loaded the catalog, so the compile
// must stay a small fraction of the catalog load even for a configuration that fills bank2.bin.
// Both are measured here on the 2020 catalog of the shared test data.
#include "catalog/UEnOcean_Catalog.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using tessel::TCatalog_EnOcean;

const QString CatalogPath = QStringLiteral(TESSEL_SHARED_EEP "/eep-viewer-2020.xml");

struct Profile
{
    std::int32_t rorg, func, type;
    int cases;
};

const TCatalog_EnOcean& catalog()
{
    static const TCatalog_EnOcean loaded = [] {
        TCatalog_EnOcean c;
        c.Read_Cat_EnOcean_XML(CatalogPath);
        return c;
    }();
    return loaded;
}

// The four profile types with the most cases: every variable then needs the grouping search.
std::vector<Profile> busiestProfiles()
{
    std::vector<Profile> all;
    for (const auto& r : catalog().List_Rorg)
        for (const auto& f : r->List_Func)
            for (const auto& t : f->List_Type)
                all.push_back({r->Number, f->Number, t->Number, static_cast<int>(t->List_Case.size())});
    std::stable_sort(all.begin(), all.end(), [](const Profile& a, const Profile& b) { return a.cases > b.cases; });
    all.resize(std::min<size_t>(all.size(), 4));
    return all;
}

QString enOceanXml(int devices, int variablesPerProfile)
{
    const std::vector<Profile> profiles = busiestProfiles();
    QString xml = QStringLiteral("<EnOcean><DevicesList>\n");
    for (int d = 0; d < devices; ++d) {
        xml += QStringLiteral("<Device Id=\"%1\" Secure_Type=\"2\" Key=\"0123456789ABCDEF\" RollCode=\"0x1234\" "
                              "RollCodeAlg=\"1\" RollCodeTx=\"1\" CMACAlg=\"1\" DataCript=\"1\" PTM=\"0\">"
                              "<UnidirectionalList>\n")
                   .arg(0x01800000 + d);
        for (const Profile& p : profiles) {
            xml += QStringLiteral("<RorgFuncType RorgNum=\"%1\" FuncNum=\"%2\" TypeNum=\"%3\"><VariablesList>\n")
                       .arg(p.rorg)
                       .arg(p.func)
                       .arg(p.type);
            for (int v = 0; v < variablesPerProfile; ++v)
                xml += QStringLiteral("<Variable CaseInd=\"%1\" Data=\"d\" BitOffs=\"%2\" BitSize=\"8\" "
                                      "Position=\"%3\" BitStart=\"0\"/>\n")
                           .arg(v % std::max(1, p.cases))
                           .arg(v * 8)
                           .arg(d * 100 + v);
            xml += QStringLiteral("</VariablesList></RorgFuncType>\n");
        }
        xml += QStringLiteral("</UnidirectionalList><SmartACKList/><Remote/></Device>\n");
    }
    return xml + QStringLiteral("</DevicesList></EnOcean><!--SW_VERSION = 1.000-->\n");
}

// A configuration folder whose bank2 comes as close to 131072 bytes as whole devices allow.
class FullConfiguration
{
public:
    static constexpr int VariablesPerProfile = 16;

    FullConfiguration()
    {
        int devices = 1;
        write(devices);
        const qsizetype perDevice = compiledSize() - 8;
        devices = static_cast<int>((131072 - 8) / perDevice);
        write(devices);
        m_devices = devices;
        m_size = compiledSize();
    }
    QString parGen() const { return m_dir.filePath(QStringLiteral("ParGen.xml")); }
    QString enOcean() const { return m_dir.filePath(QStringLiteral("EnOcean.xml")); }
    QString bin() const { return m_dir.filePath(QStringLiteral("bin")); }
    int devices() const { return m_devices; }
    qsizetype size() const { return m_size; }

private:
    void write(int devices) const
    {
        QFile f(enOcean());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(enOceanXml(devices, VariablesPerProfile).toUtf8());
    }
    qsizetype compiledSize() const
    {
        tessel::ImageCompiler compiler(catalog());
        if (!compiler.Compile_Bin(parGen(), enOcean()).ok())
            return 0;
        return compiler.bank2().size();
    }

    QTemporaryDir m_dir;
    int m_devices = 0;
    qsizetype m_size = 0;
};

void BM_LoadCatalog(benchmark::State& state)
{
    for (auto _ : state) {
        TCatalog_EnOcean c;
        benchmark::DoNotOptimize(c.Read_Cat_EnOcean_XML(CatalogPath));
        if (c.List_Rorg.empty()) {
            state.SkipWithError("cannot read the catalog");
            break;
        }
    }
}
BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMillisecond);

void BM_CompileFullSection(benchmark::State& state)
{
    const FullConfiguration conf;
    for (auto _ : state) {
        tessel::ImageCompiler compiler(catalog());
        if (!compiler.Compile_Bin(conf.parGen(), conf.enOcean()).ok()) {
            state.SkipWithError("the configuration does not compile");
            break;
        }
        benchmark::DoNotOptimize(compiler.bank2().data());
    }
    state.counters["devices"] = conf.devices();
    state.counters["bank2_bytes"] = static_cast<double>(conf.size());
}
BENCHMARK(BM_CompileFullSection)->Unit(benchmark::kMillisecond);

// What step 4 does before the update window opens: compile and write both files.
void BM_CompileAndSaveFullSection(benchmark::State& state)
{
    const FullConfiguration conf;
    for (auto _ : state) {
        const tessel::Result<void> compiled =
            tessel::compileConfiguration(conf.parGen(), conf.enOcean(), catalog(), conf.bin());
        if (!compiled.ok()) {
            state.SkipWithError(qPrintable(compiled.error().message));
            break;
        }
    }
}
BENCHMARK(BM_CompileAndSaveFullSection)->Unit(benchmark::kMillisecond);

} // namespace
