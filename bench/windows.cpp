// What the engineer waits for in step 3 on the largest plant the gateway takes (6400 variables, a
// bank2.bin just under its limit): opening the access window (EnOcean.xml read and listed), choosing a
// device and one of its profiles, opening the variable map, and OK (EnOcean.xml written). Each must
// stay under the 100 ms a person notices. Step 4's compile is timed in bench_compile.
#include "FullConfiguration.h"

#include "app/AppValues.h"
#include "gui/enocean/TFEnOcean_Device.h"
#include "gui/enocean/TFEnOcean_SetAccess2.h"
#include "gui/enocean/TFEnOcean_Variable.h"
#include "gui/map/TFVariableMap.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tessel;
using namespace tessel::bench;
using namespace tessel::gui;

QApplication& application()
{
    // The windows are timed on Qt's offscreen platform, as the window tests run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_windows";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The access window over the full configuration, with the program's values as step 3 sees them.
struct Step3
{
    AppValues values;
    std::unique_ptr<TFEnOcean_SetAccess2> window;
    QString error;

    Step3()
    {
        (void)application();
        Fixture& f = fixture();
        if (!f.error.isEmpty()) {
            error = f.error;
            return;
        }
        values.catalog = std::make_unique<TCatalog_EnOcean>();
        values.catalog->Read_Cat_EnOcean_XML(CatalogPath);
        values.enOceanPath = QDir(f.config).filePath(QStringLiteral("EnOcean.xml"));
        values.nameConf = QStringLiteral("config");
        values.folderConf = f.config;
        window = std::make_unique<TFEnOcean_SetAccess2>(values, nullptr);
        auto* device = new TFEnOcean_Device(values, window.get());
        auto* variable = new TFEnOcean_Variable(values, window->model(), window.get());
        window->setDialogs(device, variable);
    }

    template <typename T> T* child(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
};

Step3& step3()
{
    static Step3 s;
    return s;
}

bool ready(benchmark::State& state, const Step3& s)
{
    if (!s.error.isEmpty())
        state.SkipWithError(qPrintable(s.error));
    return s.error.isEmpty();
}

void BM_OpenAccessWindow(benchmark::State& state)
{
    Step3& s = step3();
    if (!ready(state, s))
        return;
    for (auto _ : state) {
        s.window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        s.window->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["devices"] = static_cast<double>(s.window->devList().size());
}
BENCHMARK(BM_OpenAccessWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChooseDevice(benchmark::State& state)
{
    Step3& s = step3();
    if (!ready(state, s))
        return;
    s.window->show();
    auto* list = s.child<QListWidget>("LB_ID_Devices_List");
    int row = 0;
    for (auto _ : state) {
        list->setCurrentRow(row);
        QCoreApplication::processEvents();
        row = (row + 37) % list->count();
    }
    s.window->hide();
}
BENCHMARK(BM_ChooseDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChooseProfile(benchmark::State& state)
{
    Step3& s = step3();
    if (!ready(state, s))
        return;
    s.window->show();
    s.child<QListWidget>("LB_ID_Devices_List")->setCurrentRow(0);
    auto* tree = s.child<QTreeWidget>("TW_UniSmart_EEP");
    QList<QTreeWidgetItem*> profiles;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        profiles.append(*it);
    int i = 0;
    for (auto _ : state) {
        tree->setCurrentItem(profiles.at(i));
        QCoreApplication::processEvents();
        i = (i + 1) % static_cast<int>(profiles.size());
    }
    s.window->hide();
}
BENCHMARK(BM_ChooseProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenVariableMap(benchmark::State& state)
{
    Step3& s = step3();
    if (!ready(state, s))
        return;
    s.window->show();
    TFVariableMap map(s.values, s.window.get());
    for (auto _ : state) {
        map.showMap(s.window->devList());
        map.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        map.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(map.map().rows.size());
    s.window->hide();
}
BENCHMARK(BM_OpenVariableMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveAccessWindow(benchmark::State& state)
{
    Step3& s = step3();
    if (!ready(state, s))
        return;
    s.window->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!s.window->model().saveConfiguration(s.values.enOceanPath).ok()) {
            state.SkipWithError("EnOcean.xml could not be written");
            break;
        }
    }
    s.window->hide();
}
BENCHMARK(BM_SaveAccessWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
