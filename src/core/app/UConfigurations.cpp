#include "app/UConfigurations.h"

#include "lang/TextId.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace tessel {

namespace {

// Only a to z fold: other letters compare as they are, as the open dialog's search always did.
QChar foldAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return QChar(char16_t(u - u'A' + u'a'));
    return c;
}

bool equalAsciiCaseInsensitive(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAsciiLetter(a[i]) != foldAsciiLetter(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool isPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

QString configurationFolder(const QString& projectsFolder, const QString& name)
{
    return QDir::toNativeSeparators(QDir(projectsFolder).filePath(name));
}

CreateResult createConfiguration(const QString& projectsFolder, const QString& name)
{
    if (name.isEmpty())
        return CreateResult::EmptyName;
    if (!isPlainFolderName(name))
        return CreateResult::Failed;
    const QString folder = configurationFolder(projectsFolder, name);
    if (QFileInfo::exists(folder))
        return CreateResult::AlreadyExists;
    for (const QString& existing : Load_Existing_Configuration(projectsFolder)) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return CreateResult::AlreadyExists;
    }
    if (!QDir().mkdir(folder))
        return CreateResult::Failed;
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("bin")));
    return CreateResult::Created;
}

int createResultText(CreateResult result)
{
    switch (result) {
    case CreateResult::Created:
        return -1;
    case CreateResult::EmptyName:
        return TextId::NameEmpty;
    case CreateResult::AlreadyExists:
        return TextId::NameAlreadyExists;
    case CreateResult::Failed:
        return TextId::NameNotValid;
    }
    return TextId::NameNotValid;
}

QStringList Load_Existing_Configuration(const QString& projectsFolder)
{
    QStringList names;
    QDirIterator it(projectsFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    // Windows lists a folder in name order with letters compared without case, and people look for a
    // configuration by name; names equal but for case (possible here) keep a fixed order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

int Search_Open_Conf(const QStringList& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (equalAsciiCaseInsensitive(list.at(i), name))
            return i;
    }
    return -1;
}

} // namespace tessel
