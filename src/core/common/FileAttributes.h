#pragma once

#include <QString>

namespace tessel {

// Whether a file carries only attributes that let a folder listing offer it: on Windows nothing
// beyond hidden, system, archive, normal, sparse and not-content-indexed (a read-only, temporary,
// compressed, encrypted or offline file and a reparse point are left out); elsewhere a regular file
// that its owner may write, which is what a read-only file means there. Folders are never offered.
bool hasPlainAttributes(const QString& path);

} // namespace tessel
