#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

namespace tessel {

// Replaces path with data in one step: the previous file stays intact unless the new one was
// written completely. The failure's message is the system's reason alone, for the caller to frame.
Result<void> writeFileAtomically(const QString& path, const QByteArray& data);

// Writes data in full to a temporary file beside path without replacing path yet; commit() on the
// result replaces it in one step, and dropping it leaves path as it was. A failure, with the
// system's reason as its message, when the disk did not take the whole data.
Result<std::unique_ptr<QSaveFile>> stageFile(const QString& path, const QByteArray& data);

} // namespace tessel
