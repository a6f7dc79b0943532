#pragma once

#include <QString>
#include <QStringList>

namespace tessel {

// A configuration name must name exactly one folder directly under PROJECTS.
bool isPlainFolderName(const QString& name);

// PROJECTS folder + separator + name.
QString configurationFolder(const QString& projectsFolder, const QString& name);

enum class CreateResult {
    Created,
    EmptyName,     // TextId::NameEmpty
    AlreadyExists, // TextId::NameAlreadyExists
    Failed,        // TextId::NameNotValid
};

// Creates PROJECTS/name with its "bin" sub-folder. A name that is not a plain folder name fails
// without touching anything outside PROJECTS; a name equal to an existing folder but for letter
// case counts as existing, so configurations stay portable to file systems that ignore case.
CreateResult createConfiguration(const QString& projectsFolder, const QString& name);

// The language text that answers a failed creation (-1 for success).
int createResultText(CreateResult result);

// Names of the folders in PROJECTS, in name order with letters compared without case.
QStringList Load_Existing_Configuration(const QString& projectsFolder);

// Index of the first entry equal to name when the letters a to z are compared without regard
// to case, or -1.
int Search_Open_Conf(const QStringList& list, const QString& name);

} // namespace tessel
