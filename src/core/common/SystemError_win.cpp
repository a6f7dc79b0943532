#include "common/SystemError.h"

#include <windows.h>

namespace tessel {

QString systemErrorText(unsigned long error)
{
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD size = ::FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = size > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(size)).trimmed()
                               : QStringLiteral("system error %1").arg(error);
    if (text)
        ::LocalFree(text);
    return message;
}

} // namespace tessel
