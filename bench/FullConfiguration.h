#pragma once

// A configuration at the image's size limit, for the benchmarks that time what an engineer waits
// for on the largest plant the gateway takes: 100 devices, each with four 4BS profiles of 16
// variables, 6400 variables and a bank2.bin just under its 131072 bytes, built from the Alliance's
// 2020 catalog of the shared test data.
#include "catalog/UEnOcean_Catalog.h"
#include "enocean/EnOceanFile.h"
#include "image/CaseLookup.h"
#include "image/EnOceanSection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace tessel::bench {

inline const QString CatalogPath = QStringLiteral(TESSEL_SHARED_EEP "/eep-viewer-2020.xml");

// 100 devices, each with four profiles of 16 variables in their first case: 6400 variables and a
// bank2.bin just under its 131072 bytes.
inline constexpr int Devices = 100;
inline constexpr int VariablesPerProfile = 16;

// TESSEL_BENCH_MAP_DIR keeps the configuration in that folder, so the same run can be timed by hand
// (tessel-cli map --catalog ... DIR/config) beside xmllint.
inline QTemporaryDir fixtureDir()
{
    if (const char* env = std::getenv("TESSEL_BENCH_MAP_DIR"); env && *env) {
        QDir().mkpath(QString::fromLocal8Bit(env));
        QTemporaryDir kept(QDir(QString::fromLocal8Bit(env)).filePath(QStringLiteral("map-XXXXXX")));
        kept.setAutoRemove(false);
        return kept;
    }
    return QTemporaryDir();
}

struct Fixture
{
    QTemporaryDir dir = fixtureDir();
    QString config;
    std::size_t bank2 = 0;
    std::size_t variables = 0;
    QString error;

    Fixture()
    {
        TCatalog_EnOcean catalog;
        if (!catalog.Read_Cat_EnOcean_XML(CatalogPath) && catalog.List_Rorg.empty()) {
            error = QStringLiteral("cannot read %1").arg(CatalogPath);
            return;
        }
        // Profiles of the 4BS telegram with their first case's fields, taken in turn.
        struct Profile
        {
            int rorg, func, type;
            std::vector<const TDataField*> fields;
        };
        std::vector<Profile> profiles;
        for (const auto& r : catalog.List_Rorg) {
            if (r->Number != 0xA5)
                continue;
            for (const auto& f : r->List_Func)
                for (const auto& t : f->List_Type) {
                    if (t->List_Case.empty() || t->List_Case[0]->List_DataField.empty())
                        continue;
                    Profile p{r->Number, f->Number, t->Number, {}};
                    for (const auto& field : t->List_Case[0]->List_DataField)
                        p.fields.push_back(field.get());
                    profiles.push_back(std::move(p));
                }
        }
        if (profiles.size() < 4) {
            error = QStringLiteral("the catalog has too few 4BS profiles");
            return;
        }
        TDeviceList devices;
        int position = 0;
        for (int d = 0; d < Devices; ++d) {
            auto device = std::make_unique<TDevice_EnOcean>();
            device->Id = QStringLiteral("0x%1").arg(0x01800000 + d, 8, 16, QLatin1Char('0'));
            for (int e = 0; e < 4; ++e) {
                const Profile& p = profiles[static_cast<std::size_t>((d * 4 + e) % profiles.size())];
                auto entry = std::make_unique<TRorFunTyp>();
                entry->RorgNum = p.rorg;
                entry->FuncNum = p.func;
                entry->TypeNum = p.type;
                for (int v = 0; v < VariablesPerProfile; ++v) {
                    const TDataField& field = *p.fields[static_cast<std::size_t>(v) % p.fields.size()];
                    entry->VariableList.push_back(std::make_unique<TVarEnOcean>(
                        TVarEnOcean{field.Data, field.BitOffs, field.BitSize, position, 0, 0}));
                    position += (field.BitSize + 7) / 8;
                    ++variables;
                }
                device->UnidirectionalList.push_back(std::move(entry));
            }
            devices.push_back(std::move(device));
        }
        config = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(config);
        QFile file(QDir(config).filePath(QStringLiteral("EnOcean.xml")));
        if (!file.open(QIODevice::WriteOnly) || file.write(enOceanDocument(devices)) < 0) {
            error = QStringLiteral("cannot write the configuration");
            return;
        }
        file.close();
        EnOceanSection section(catalogCaseLookup(catalog));
        section.Read_EnOcean_Tables(file.fileName(), 0x80000);
        bank2 = section.byteSize();
    }
};

inline Fixture& fixture()
{
    static Fixture f;
    return f;
}

} // namespace tessel::bench
