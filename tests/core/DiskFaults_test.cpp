#include "DiskFaults.h"
#include "QtPrinters.h"

#include "app/AppValues.h"
#include "app/USettings.h"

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

    EXPECT_NE(c.save(disk.path(), 2), QString()) << c.name;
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
                return Save_Setting(values);
            }};
}

class FailingDisk : public ::testing::TestWithParam<Fault>
{
};

TEST_P(FailingDisk, SettingsFileSurvives)
{
    checkFailedSaveKeepsFiles(settingsCase(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingDisk, ::testing::Values(Fault::ReadOnly, Fault::Full),
                         [](const auto& info) { return info.param == Fault::ReadOnly ? "ReadOnly" : "Full"; });

} // namespace
