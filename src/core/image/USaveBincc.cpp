#include "image/USaveBincc.h"

#include "common/AtomicFile.h"
#include "image/CompileError.h"
#include "image/EnOceanSection.h"
#include "image/ParamRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace tessel {
namespace {

const QString Kept = QStringLiteral("; the previous files were kept");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

struct Previous
{
    bool existed = false;
    QByteArray data;
};

// What the first file held before, so that it can be put back.
Previous readPrevious(const QString& path)
{
    Previous prev;
    if (!QFileInfo::exists(path))
        return prev;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("\"%1\" cannot be read to keep it safe: %2").arg(native(path), file.errorString()) + Kept);
    prev.existed = true;
    prev.data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(
            QStringLiteral("\"%1\" cannot be read to keep it safe: %2").arg(native(path), file.errorString()) + Kept);
    return prev;
}

std::unique_ptr<QSaveFile> stage(const QString& path, const QByteArray& data)
{
    QString reason;
    std::unique_ptr<QSaveFile> file = stageFile(path, data, reason);
    if (!file)
        throw FileError(QStringLiteral("\"%1\" cannot be written: %2").arg(native(path), reason) + Kept);
    return file;
}

} // namespace

void writeFilePair(const QString& firstPath, const QByteArray& first, const QString& secondPath,
                   const QByteArray& second, const std::function<void()>& beforeSecondCommit)
{
    const Previous previous = readPrevious(firstPath);
    // Both new files exist in full beside their targets before anything is replaced; an
    // uncommitted QSaveFile removes its temporary file when it goes.
    const std::unique_ptr<QSaveFile> a = stage(firstPath, first);
    const std::unique_ptr<QSaveFile> b = stage(secondPath, second);
    if (!a->commit())
        throw FileError(QStringLiteral("\"%1\" cannot be replaced: %2").arg(native(firstPath), a->errorString()) +
                        Kept);
    if (beforeSecondCommit)
        beforeSecondCommit();
    if (b->commit())
        return;
    const QString reason = QStringLiteral("\"%1\" cannot be replaced: %2").arg(native(secondPath), b->errorString());
    QString undo;
    if (previous.existed)
        undo = writeFileAtomically(firstPath, previous.data);
    else if (!QFile::remove(firstPath))
        undo = QStringLiteral("it cannot be removed");
    if (!undo.isEmpty())
        throw FileError(QStringLiteral("%1; moreover \"%2\" could not be put back (%3): the two files do not belong "
                                       "together and must not be used")
                            .arg(reason, native(firstPath), undo));
    throw FileError(reason + Kept);
}

ImageCompiler::ImageCompiler(CaseLookup lookup) : m_lookup(std::move(lookup)) {}

ImageCompiler::ImageCompiler(const TCatalog_EnOcean& catalog) : m_lookup(catalogCaseLookup(catalog)) {}

void ImageCompiler::Compile_Bin(const QString& parGenPath, const QString& enOceanPath)
{
    m_compiled = false;
    m_bank1.clear();
    m_bank2.clear();
    m_leftOut.clear();

    QByteArray bank1 = buildParamRecord(parGenPath);
    EnOceanSection section(m_lookup);
    section.Read_EnOcean_Tables(enOceanPath, param::EnOceanSectionAddress);
    std::vector<std::uint8_t> buffer(EnOceanSection::Capacity, 0);
    const std::size_t length = section.Put_EnOcean_Section(buffer, 0);

    m_bank1 = std::move(bank1);
    m_bank2 = QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(length));
    m_leftOut = section.leftOut();
    m_compiled = true;
}

void ImageCompiler::Save_Bin(const QString& binFolder) const
{
    if (!m_compiled)
        throw FileError(QStringLiteral("there are no compiled images to write"));
    if (!QDir().mkpath(binFolder))
        throw FileError(QStringLiteral("the folder \"%1\" cannot be created").arg(native(binFolder)));
    const QDir dir(binFolder);
    writeFilePair(dir.filePath(QStringLiteral("bank1.bin")), m_bank1, dir.filePath(QStringLiteral("bank2.bin")),
                  m_bank2);
}

CompileOutcome compileConfiguration(const QString& parGenPath, const QString& enOceanPath, const CaseLookup& lookup,
                                    const QString& binFolder, const ConfirmLeftOut& confirm)
{
    CompileOutcome outcome;
    ImageCompiler compiler(lookup);
    try {
        compiler.Compile_Bin(parGenPath, enOceanPath);
    } catch (const CompileError& e) {
        outcome.error =
            QStringLiteral("The configuration was not compiled and no image was written. %1").arg(e.message());
        return outcome;
    }
    outcome.leftOut = compiler.leftOut();
    if (!outcome.leftOut.empty() && confirm && !confirm(outcome.leftOut))
        return outcome;
    try {
        compiler.Save_Bin(binFolder);
    } catch (const FileError& e) {
        outcome.error = QStringLiteral("The images were not written: %1.").arg(e.message());
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

CompileOutcome compileConfiguration(const QString& parGenPath, const QString& enOceanPath,
                                    const TCatalog_EnOcean& catalog, const QString& binFolder,
                                    const ConfirmLeftOut& confirm)
{
    return compileConfiguration(parGenPath, enOceanPath, catalogCaseLookup(catalog), binFolder, confirm);
}

QString compileConfiguration(const QString& parGenPath, const QString& enOceanPath, const CaseLookup& lookup,
                             const QString& binFolder)
{
    return compileConfiguration(parGenPath, enOceanPath, lookup, binFolder, ConfirmLeftOut()).error;
}

QString compileConfiguration(const QString& parGenPath, const QString& enOceanPath, const TCatalog_EnOcean& catalog,
                             const QString& binFolder)
{
    return compileConfiguration(parGenPath, enOceanPath, catalogCaseLookup(catalog), binFolder);
}

} // namespace tessel
