#pragma once

#include "common/Result.h"
#include "image/CaseLookup.h"
#include "image/EnOceanSection.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace tessel {

class TCatalog_EnOcean;

// Turns a configuration's ParGen.xml and EnOcean.xml into the two images the gateway runs on,
// bank1.bin (parameter record) and bank2.bin (EnOcean section). Everything a compile builds
// lives in this object, so one compile can never see another's tables.
class ImageCompiler
{
public:
    explicit ImageCompiler(CaseLookup lookup);
    explicit ImageCompiler(const TCatalog_EnOcean& catalog);

    // Builds both images from the project files (a missing file gives its defaults). Doubtful input
    // is a failure naming the file, the element or attribute and, where known, the line; the images
    // of an earlier compile are then dropped.
    Result<void> Compile_Bin(const QString& parGenPath, const QString& enOceanPath);

    // Writes bank1.bin and bank2.bin into binFolder, created when missing. Both files are
    // replaced or neither is: a failure leaves the previous pair as it was.
    Result<void> Save_Bin(const QString& binFolder) const;

    bool isCompiled() const { return m_compiled; }
    const QByteArray& bank1() const { return m_bank1; }
    const QByteArray& bank2() const { return m_bank2; }
    // The variables of the last compile that bank2.bin leaves out.
    const std::vector<LeftOutVariable>& leftOut() const { return m_leftOut; }

private:
    CaseLookup m_lookup;
    QByteArray m_bank1;
    QByteArray m_bank2;
    std::vector<LeftOutVariable> m_leftOut;
    bool m_compiled = false;
};

// Replaces firstPath and secondPath together: both new files are written in full before either
// replaces its predecessor, and when the second cannot take its place the first is put back.
// A failure gives the reason. beforeSecondCommit lets tests fail the last step.
Result<void> writeFilePair(const QString& firstPath, const QByteArray& first, const QString& secondPath,
                           const QByteArray& second, const std::function<void()>& beforeSecondCommit = {});

// What step 4 and `tessel-cli compile` do: compile the two project files with the catalog and
// write both images into binFolder. A failure's message is the one-line reason for the user; then
// no image file was written or replaced.
Result<void> compileConfiguration(const QString& parGenPath, const QString& enOceanPath, const CaseLookup& lookup,
                                  const QString& binFolder);

// A compile that was neither refused nor failed to write.
struct CompileOutcome
{
    std::vector<LeftOutVariable> leftOut;
    bool written = false; // false when the user declined the images that leave variables out
};

// Asked with the variables a compile leaves out, before anything is written, and only when there
// are any; false writes nothing.
using ConfirmLeftOut = std::function<bool(const std::vector<LeftOutVariable>&)>;

// compileConfiguration that also tells what the images leave out and lets the caller decline them.
Result<CompileOutcome> compileConfiguration(const QString& parGenPath, const QString& enOceanPath,
                                            const CaseLookup& lookup, const QString& binFolder,
                                            const ConfirmLeftOut& confirm);
Result<CompileOutcome> compileConfiguration(const QString& parGenPath, const QString& enOceanPath,
                                            const TCatalog_EnOcean& catalog, const QString& binFolder,
                                            const ConfirmLeftOut& confirm);
Result<void> compileConfiguration(const QString& parGenPath, const QString& enOceanPath,
                                  const TCatalog_EnOcean& catalog, const QString& binFolder);

} // namespace tessel
