#pragma once

#include <QString>

#include <stdexcept>

namespace tessel {

// A compile that stops because its input is doubtful. The text names the file, the element or
// attribute and, where known, the line, so the user can find and mend the input.
class CompileError : public std::runtime_error
{
public:
    explicit CompileError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tessel
