#include "DiskFaults.h"
#include "QtPrinters.h"
#include "support/Results.h"

#include "app/AppValues.h"
#include "app/USettings.h"
#include "comm/UParGen.h"
#include "common/AtomicFile.h"
#include "enocean/TEnOcean_Model.h"
#include "image/USaveBincc.h"
#include "update/UBoot.h"

#include <QTemporaryDir>

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace tessel;
using tessel::testing::ScratchDisk;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class Fault { ReadOnly, Full };

// Saves once on a healthy disk, breaks the disk, saves different content again: the second save
// must report an error, keep the first file byte for byte and leave nothing else behind.
struct SaveCase
{
    const char* name;
    QStringList files; // relative to the disk's root
    std::function<QString(const QString& root, int generation)> save;
};

void checkFailedSaveKeepsFiles(const SaveCase& c, Fault fault)
{
    ScratchDisk disk;
    if (!disk.available())
        GTEST_SKIP() << "needs root to mount a private tmpfs";
    ASSERT_EQ(c.save(disk.path(), 1), QString()) << c.name;
    std::vector<QByteArray> before;
    for (const QString& f : c.files) {
        before.push_back(readAll(disk.filePath(f)));
        ASSERT_FALSE(before.back().isEmpty()) << c.name << ' ' << f.toStdString();
    }
    const QStringList entriesBefore = disk.entries();
    if (fault == Fault::ReadOnly)
        ASSERT_TRUE(disk.makeReadOnly());
    else
        disk.fill();

    // The reason names the cause as the system gives it, never a bare "Unknown error".
    const QString reason = c.save(disk.path(), 2);
    const QString cause =
        fault == Fault::ReadOnly ? QStringLiteral("Read-only file system") : QStringLiteral("No space left on device");
    EXPECT_TRUE(reason.contains(cause) || reason.contains(QStringLiteral("cannot be created")))
        << c.name << ": " << reason.toStdString();
    EXPECT_FALSE(reason.contains(QStringLiteral("Unknown error"))) << c.name;
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(readAll(disk.filePath(c.files[int(i)])), before[i]) << c.name << ' ' << c.files[int(i)].toStdString();
    EXPECT_EQ(disk.entries(), entriesBefore) << c.name;
}

SaveCase settingsCase()
{
    return {"Tessel.xml", {QStringLiteral("Tessel.xml")}, [](const QString& root, int generation) {
                AppValues values;
                values.programFolder = root;
                values.nameConf = QStringLiteral("Plant %1").arg(generation);
                // Enough content that a nearly full disk cannot take it.
                values.ipAddress = QString(2000 * generation, u'9');
                return tessel::testing::messageOf(Save_Setting(values));
            }};
}

SaveCase parGenCase()
{
    return {"ParGen.xml", {QStringLiteral("ParGen.xml")}, [](const QString& root, int generation) {
                ParGenValues values;
                values.port = QString(3000 * generation, u'5');
                return tessel::testing::messageOf(
                    Save_ParGen(QDir(root).filePath(QStringLiteral("ParGen.xml")), values));
            }};
}

// A model of some size: a few devices with long keys, so a nearly full disk cannot take it.
void fillModel(TEnOcean_Model& model, int generation)
{
    model.Cancel_Devices_List();
    for (int d = 0; d < 10 * generation; ++d) {
        auto device = std::make_unique<TDevice_EnOcean>();
        device->Id = QString::number(1000 + d);
        device->Key = QString(200, u'k');
        model.DevList.push_back(std::move(device));
    }
}

SaveCase enOceanCase()
{
    return {"EnOcean.xml", {QStringLiteral("EnOcean.xml")}, [](const QString& root, int generation) {
                TEnOcean_Model model;
                fillModel(model, generation);
                return tessel::testing::messageOf(
                    model.saveConfiguration(QDir(root).filePath(QStringLiteral("EnOcean.xml"))));
            }};
}

// The first save after a reading that stopped early also keeps the previous file as .bak.
SaveCase enOceanBackupCase()
{
    return {
        "EnOcean.xml after a partial read", {QStringLiteral("EnOcean.xml")}, [](const QString& root, int generation) {
            const QString path = QDir(root).filePath(QStringLiteral("EnOcean.xml"));
            if (generation == 1) {
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly))
                    return f.errorString();
                f.write("<EnOcean><DevicesList><Device Id=\"1\" Secure_Type=\"x\"/></DevicesList></EnOcean>" +
                        QByteArray(3000, ' '));
                return QString();
            }
            TEnOcean_Model model;
            (void)model.Load_Configuration(path);
            fillModel(model, generation);
            return tessel::testing::messageOf(model.saveConfiguration(path));
        }};
}

SaveCase imagePairCase()
{
    return {"bank1.bin and bank2.bin",
            {QStringLiteral("bin/bank1.bin"), QStringLiteral("bin/bank2.bin")},
            [](const QString& root, int generation) {
                static QTemporaryDir inputs;
                const QString parGen = QDir(inputs.path()).filePath(QStringLiteral("ParGen.xml"));
                ParGenValues values;
                values.bytes[ParGenValues::FirstIp + 3] = QString::number(generation);
                if (const Result<void> saved = Save_ParGen(parGen, values); !saved.ok())
                    return saved.error().message;
                const CaseLookup noCases = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
                    return std::optional<CaseIdent>();
                };
                return tessel::testing::messageOf(
                    compileConfiguration(parGen, QDir(inputs.path()).filePath(QStringLiteral("EnOcean.xml")), noCases,
                                         QDir(root).filePath(QStringLiteral("bin"))));
            }};
}

SaveCase jobFileCase()
{
    return {"Ethernet_Update.xml", {QStringLiteral("Ethernet_Update.xml")}, [](const QString& root, int generation) {
                BootJob job;
                job.ipAddress = QStringLiteral("127.0.0.%1").arg(generation);
                job.masterFolder = QDir(root).filePath(QString(1000 * generation, u'm'));
                job.configurationFolder = QDir(root).filePath(QStringLiteral("PROJECTS/Plant"));
                return tessel::testing::messageOf(writeJobFile(jobFilePath(root), job));
            }};
}

class FailingDisk : public ::testing::TestWithParam<Fault>
{
};

TEST_P(FailingDisk, EveryProjectFileSurvives)
{
#ifdef _WIN32
    GTEST_SKIP() << "a failing disk is a tmpfs in a private mount namespace, which only Linux offers";
#endif
    for (const SaveCase& c :
         {settingsCase(), parGenCase(), enOceanCase(), enOceanBackupCase(), imagePairCase(), jobFileCase()}) {
        SCOPED_TRACE(c.name);
        checkFailedSaveKeepsFiles(c, GetParam());
        if (::testing::Test::IsSkipped())
            return;
    }
}

// A disk with a little room takes part of a write without an error; the reason must still be the
// system's, found by the write that fails next.
TEST(NearlyFullDisk, PartialWriteNamesTheCause)
{
#ifdef _WIN32
    GTEST_SKIP() << "a failing disk is a tmpfs in a private mount namespace, which only Linux offers";
#endif
    ScratchDisk disk;
    if (!disk.available())
        GTEST_SKIP() << "needs root to mount a private tmpfs";
    const QString path = disk.filePath(QStringLiteral("bank2.bin"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArray(100, 'a')).ok());
    disk.fill();
    QFile filler(disk.filePath(QStringLiteral(".filler")));
    ASSERT_TRUE(filler.resize(filler.size() - 3 * 4096));

    const QString reason = tessel::testing::messageOf(writeFileAtomically(path, QByteArray(64 * 1024, 'b')));
    EXPECT_TRUE(reason.contains(QStringLiteral("No space left on device"))) << reason.toStdString();
    EXPECT_EQ(readAll(path), QByteArray(100, 'a'));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingDisk, ::testing::Values(Fault::ReadOnly, Fault::Full),
                         [](const auto& info) { return info.param == Fault::ReadOnly ? "ReadOnly" : "Full"; });

} // namespace
