#pragma once

#include "common/Result.h"

#include <QString>

namespace tessel::testing {

// The reason of a failure, or an empty text for a success, so that a test compares or prints it in
// one expression.
template <class T> QString messageOf(const Result<T>& result)
{
    return result.ok() ? QString() : result.error().message;
}

// What Read_Cat_EnOcean_XML answers, together with the reason of a file that could not be read.
template <class Catalog> bool readCatalog(Catalog& catalog, const QString& path, QString* error)
{
    const Result<bool> read = catalog.readCatalog(path);
    if (error)
        *error = messageOf(read);
    return read.ok() && read.value();
}

} // namespace tessel::testing
