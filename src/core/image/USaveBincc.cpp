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

Failure fileFailure(const QString& message, const QString& path)
{
    Failure f = failure(message);
    f.file = native(path);
    return f;
}

struct Previous
{
    bool existed = false;
    QByteArray data;
};

// What the first file held before, so that it can be put back.
Result<Previous> readPrevious(const QString& path)
{
    Previous prev;
    if (!QFileInfo::exists(path))
        return prev;
    QFile file(path);
    const auto refuse = [&] {
        return fileFailure(
            QStringLiteral("\"%1\" cannot be read to keep it safe: %2").arg(native(path), file.errorString()) + Kept,
            path);
    };
    if (!file.open(QIODevice::ReadOnly))
        return refuse();
    prev.existed = true;
    prev.data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refuse();
    return prev;
}

Result<std::unique_ptr<QSaveFile>> stage(const QString& path, const QByteArray& data)
{
    Result<std::unique_ptr<QSaveFile>> staged = stageFile(path, data);
    if (!staged.ok())
        return fileFailure(
            QStringLiteral("\"%1\" cannot be written: %2").arg(native(path), staged.error().message) + Kept, path);
    return staged;
}

} // namespace

Result<void> writeFilePair(const QString& firstPath, const QByteArray& first, const QString& secondPath,
                           const QByteArray& second, const std::function<void()>& beforeSecondCommit)
{
    const Result<Previous> previous = readPrevious(firstPath);
    if (!previous.ok())
        return previous.error();
    // Both new files exist in full beside their targets before anything is replaced; an
    // uncommitted QSaveFile removes its temporary file when it goes.
    Result<std::unique_ptr<QSaveFile>> a = stage(firstPath, first);
    if (!a.ok())
        return a.error();
    Result<std::unique_ptr<QSaveFile>> b = stage(secondPath, second);
    if (!b.ok())
        return b.error();
    if (!a.value()->commit())
        return fileFailure(
            QStringLiteral("\"%1\" cannot be replaced: %2").arg(native(firstPath), a.value()->errorString()) + Kept,
            firstPath);
    if (beforeSecondCommit)
        beforeSecondCommit();
    if (b.value()->commit())
        return {};
    const QString reason =
        QStringLiteral("\"%1\" cannot be replaced: %2").arg(native(secondPath), b.value()->errorString());
    QString undo;
    if (previous.value().existed) {
        if (const Result<void> back = writeFileAtomically(firstPath, previous.value().data); !back.ok())
            undo = back.error().message;
    } else if (!QFile::remove(firstPath)) {
        undo = QStringLiteral("it cannot be removed");
    }
    if (!undo.isEmpty())
        return fileFailure(QStringLiteral("%1; moreover \"%2\" could not be put back (%3): the two files do not "
                                          "belong together and must not be used")
                               .arg(reason, native(firstPath), undo),
                           secondPath);
    return fileFailure(reason + Kept, secondPath);
}

ImageCompiler::ImageCompiler(CaseLookup lookup) : m_lookup(std::move(lookup)) {}

ImageCompiler::ImageCompiler(const TCatalog_EnOcean& catalog) : m_lookup(catalogCaseLookup(catalog)) {}

Result<void> ImageCompiler::Compile_Bin(const QString& parGenPath, const QString& enOceanPath)
{
    m_compiled = false;
    m_bank1.clear();
    m_bank2.clear();
    m_leftOut.clear();

    // The readers stop at the first doubtful value by throwing; the compile ends here either way.
    try {
        QByteArray bank1 = buildParamRecord(parGenPath);
        EnOceanSection section(m_lookup);
        section.Read_EnOcean_Tables(enOceanPath, param::EnOceanSectionAddress);
        std::vector<std::uint8_t> buffer(EnOceanSection::Capacity, 0);
        const std::size_t length = section.Put_EnOcean_Section(buffer, 0);

        m_bank1 = std::move(bank1);
        m_bank2 = QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(length));
        m_leftOut = section.leftOut();
    } catch (const CompileError& e) {
        return failure(e.message());
    }
    m_compiled = true;
    return {};
}

Result<void> ImageCompiler::Save_Bin(const QString& binFolder) const
{
    if (!m_compiled)
        return failure(QStringLiteral("there are no compiled images to write"));
    if (!QDir().mkpath(binFolder))
        return fileFailure(QStringLiteral("the folder \"%1\" cannot be created").arg(native(binFolder)), binFolder);
    const QDir dir(binFolder);
    return writeFilePair(dir.filePath(QStringLiteral("bank1.bin")), m_bank1, dir.filePath(QStringLiteral("bank2.bin")),
                         m_bank2);
}

Result<CompileOutcome> compileConfiguration(const QString& parGenPath, const QString& enOceanPath,
                                            const CaseLookup& lookup, const QString& binFolder,
                                            const ConfirmLeftOut& confirm)
{
    CompileOutcome outcome;
    ImageCompiler compiler(lookup);
    if (const Result<void> compiled = compiler.Compile_Bin(parGenPath, enOceanPath); !compiled.ok()) {
        Failure f = compiled.error();
        f.message = QStringLiteral("The configuration was not compiled and no image was written. %1").arg(f.message);
        return f;
    }
    outcome.leftOut = compiler.leftOut();
    if (!outcome.leftOut.empty() && confirm && !confirm(outcome.leftOut))
        return outcome;
    if (const Result<void> saved = compiler.Save_Bin(binFolder); !saved.ok()) {
        Failure f = saved.error();
        f.message = QStringLiteral("The images were not written: %1.").arg(f.message);
        return f;
    }
    outcome.written = true;
    return outcome;
}

Result<CompileOutcome> compileConfiguration(const QString& parGenPath, const QString& enOceanPath,
                                            const TCatalog_EnOcean& catalog, const QString& binFolder,
                                            const ConfirmLeftOut& confirm)
{
    return compileConfiguration(parGenPath, enOceanPath, catalogCaseLookup(catalog), binFolder, confirm);
}

Result<void> compileConfiguration(const QString& parGenPath, const QString& enOceanPath, const CaseLookup& lookup,
                                  const QString& binFolder)
{
    const Result<CompileOutcome> outcome =
        compileConfiguration(parGenPath, enOceanPath, lookup, binFolder, ConfirmLeftOut());
    if (!outcome.ok())
        return outcome.error();
    return {};
}

Result<void> compileConfiguration(const QString& parGenPath, const QString& enOceanPath,
                                  const TCatalog_EnOcean& catalog, const QString& binFolder)
{
    return compileConfiguration(parGenPath, enOceanPath, catalogCaseLookup(catalog), binFolder);
}

} // namespace tessel
