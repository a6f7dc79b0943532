#include "FuzzSupport.h"

#include "catalog/UEnOcean_Catalog.h"
#include "image/USaveBincc.h"

#include <QFileInfo>

using namespace tessel;

namespace {

const TCatalog_EnOcean& catalog()
{
    static const TCatalog_EnOcean loaded = [] {
        TCatalog_EnOcean c;
        c.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/image/eep.xml"));
        return c;
    }();
    return loaded;
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

} // namespace

// The input is a configuration folder: ParGen.xml, a separator line, EnOcean.xml. Without the
// separator the whole input is EnOcean.xml and ParGen.xml is missing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    static const QByteArray separator("\n----8<----\n");
    const qsizetype cut = input.indexOf(separator);
    const QString folder = fuzz::scratch().path();
    const QString parGen = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    const QString enOcean = QDir(folder).filePath(QStringLiteral("EnOcean.xml"));
    const QString bin = QDir(folder).filePath(QStringLiteral("bin"));
    QFile::remove(parGen);
    QDir(bin).removeRecursively();
    QByteArray enOceanBytes = input;
    if (cut >= 0) {
        const QByteArray parGenBytes = input.left(cut);
        fuzz::writeScratch(QStringLiteral("ParGen.xml"), reinterpret_cast<const uint8_t*>(parGenBytes.constData()),
                           size_t(parGenBytes.size()));
        enOceanBytes = input.mid(cut + separator.size());
    }
    fuzz::writeScratch(QStringLiteral("EnOcean.xml"), reinterpret_cast<const uint8_t*>(enOceanBytes.constData()),
                       size_t(enOceanBytes.size()));

    const Result<void> compiled = compileConfiguration(parGen, enOcean, catalog(), bin);
    const qint64 bank1 = fileSize(QDir(bin).filePath(QStringLiteral("bank1.bin")));
    const qint64 bank2 = fileSize(QDir(bin).filePath(QStringLiteral("bank2.bin")));
    if (compiled.ok()) {
        fuzz::require(bank1 == 2048, "bank1.bin is not 2048 bytes");
        fuzz::require(bank2 >= 8 && bank2 <= 131072 && bank2 % 4 == 0, "bank2.bin size out of its bounds");
    } else {
        // A refused compile writes nothing.
        fuzz::require(bank1 < 0 && bank2 < 0, "an image was written although the compile was refused");
    }
    return 0;
}
