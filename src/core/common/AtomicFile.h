#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class QSaveFile;

namespace tessel {

// Replaces path with data in one step: the previous file stays intact unless the new one was
// written completely. Returns an empty text on success, else the reason.
QString writeFileAtomically(const QString& path, const QByteArray& data);

// Writes data in full to a temporary file beside path without replacing path yet; commit() on the
// result replaces it in one step, and dropping it leaves path as it was. nullptr, with the reason
// in error, when the disk did not take the whole data.
std::unique_ptr<QSaveFile> stageFile(const QString& path, const QByteArray& data, QString& error);

// Thrown where a failed write must stop an operation (compile, job file); what() is readable.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tessel
