#include "app/AppValues.h"

#include "app/UConfigurations.h"
#include "catalog/UEnOcean_Catalog.h"

#include <QDir>
#include <QFileInfo>

namespace tessel {

AppValues::AppValues() = default;
AppValues::~AppValues() = default;

void Load_Lang(LanguageTable& table, AppValues& values)
{
    values.language = Load_Lang(table, values.languageFolder, values.language);
}

void AppValues::initFolders(const QString& folder)
{
    programFolder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    const QDir dir(programFolder);
    masterFolder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("MASTER")));
    projectsFolder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("PROJECTS")));
    languageFolder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("LANGUAGE")));
    catalogFolder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("CAT_EnOcean")));
    for (const QString& sub : {masterFolder, projectsFolder, languageFolder, catalogFolder}) {
        if (!QFileInfo(sub).isDir())
            QDir().mkdir(sub);
    }
}

const TCatalog_EnOcean& AppValues::catalogOrEmpty() const
{
    static const TCatalog_EnOcean empty;
    return catalog ? *catalog : empty;
}

QString AppValues::settingsPath() const
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Tessel.xml")));
}

void AppValues::Set_Files()
{
    if (folderConf.isEmpty()) {
        parGenPath.clear();
        enOceanPath.clear();
        return;
    }
    const QDir dir(folderConf);
    parGenPath = QDir::toNativeSeparators(dir.filePath(QStringLiteral("ParGen.xml")));
    enOceanPath = QDir::toNativeSeparators(dir.filePath(QStringLiteral("EnOcean.xml")));
}

void AppValues::setActiveConfiguration(const QString& name)
{
    nameConf = name;
    folderConf = name.isEmpty() ? QString() : configurationFolder(projectsFolder, name);
}

void AppValues::validateRememberedConfiguration()
{
    if (!nameConf.isEmpty() && isPlainFolderName(nameConf) &&
        QFileInfo(configurationFolder(projectsFolder, nameConf)).isDir()) {
        setActiveConfiguration(nameConf);
        return;
    }
    setActiveConfiguration(QString());
}

} // namespace tessel
