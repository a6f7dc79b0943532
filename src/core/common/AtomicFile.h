#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace tessel {

// Replaces path with data in one step: the previous file stays intact unless the new one was
// written completely. Returns an empty text on success, else the reason.
QString writeFileAtomically(const QString& path, const QByteArray& data);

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
