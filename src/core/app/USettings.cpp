#include "app/USettings.h"

#include "app/AppValues.h"
#include "common/AtomicFile.h"
#include "common/Log.h"
#include "common/Xml.h"

#include <QFileInfo>

namespace tessel {

namespace {

std::optional<QString> settingText(const pugi::xml_node& root, const char* group, const char* value)
{
    return xml::childText(xml::firstChildElement(root, group), value);
}

bool settingFlag(const pugi::xml_node& root, const char* value)
{
    return settingText(root, "lastinternet", value) == QStringLiteral("1");
}

void setDefaults(AppValues& values)
{
    values.nameConf.clear();
    values.ipAddress = QString::fromLatin1(AppValues::DefaultIpAddress);
    values.language = QStringLiteral("English");
    values.enableInternet = false;
    values.enableUpdate = false;
    values.enableJumpFieldTables = false;
    values.doubleClickAutoSize = false;
    values.lastPort.clear();
}

void addValue(pugi::xml_node parent, const char* name, const QString& text)
{
    parent.append_child(name).append_child(xml::textNodeType(text)).set_value(text.toUtf8().constData());
}

} // namespace

void Read_Setting(AppValues& values)
{
    setDefaults(values);
    const QString path = values.settingsPath();
    if (!QFileInfo(path).isFile())
        return;
    pugi::xml_document doc;
    if (const Result<void> loaded = xml::loadFile(doc, path); !loaded.ok()) {
        // The user is not told (the defaults simply apply), so this is the one trace of it.
        qCInfo(lcXml, "%s refused, defaults used: %s", qUtf8Printable(path), qUtf8Printable(loaded.error().message));
        return;
    }
    // The root is the first top-level node, whatever its name or kind.
    const pugi::xml_node root = doc.first_child();
    values.nameConf = settingText(root, "lastproj", "projectname").value_or(QString());
    values.ipAddress = settingText(root, "lastipadd", "ipaddress").value_or(values.ipAddress);
    values.language = settingText(root, "lastlang", "language").value_or(values.language);
    values.enableInternet = settingFlag(root, "enable_internet");
    values.enableUpdate = settingFlag(root, "enable_update");
    values.enableJumpFieldTables = settingFlag(root, "enable_jump_field_tables");
    values.doubleClickAutoSize = settingFlag(root, "Double_Click_Auto_Size");
    values.lastPort = settingText(root, "lastport", "port").value_or(QString());
}

QByteArray settingsDocument(const AppValues& values)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    addValue(root.append_child("lastproj"), "projectname", values.nameConf);
    addValue(root.append_child("lastipadd"), "ipaddress", values.ipAddress);
    addValue(root.append_child("lastlang"), "language", values.language);
    pugi::xml_node flags = root.append_child("lastinternet");
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    addValue(flags, "enable_internet", flag(values.enableInternet));
    addValue(flags, "enable_update", flag(values.enableUpdate));
    addValue(flags, "enable_jump_field_tables", flag(values.enableJumpFieldTables));
    addValue(flags, "Double_Click_Auto_Size", flag(values.doubleClickAutoSize));
    // Tessel's own element, after the others; absent until a port was used, so that such a file
    // stays as it always was.
    if (!values.lastPort.isEmpty())
        addValue(root.append_child("lastport"), "port", values.lastPort);
    return xml::toBytes(doc);
}

Result<void> Save_Setting(const AppValues& values)
{
    return xml::writeDocument(values.settingsPath(), settingsDocument(values));
}

Result<void> saveLastPort(const AppValues& values)
{
    AppValues stored;
    stored.programFolder = values.programFolder;
    Read_Setting(stored);
    stored.lastPort = values.lastPort;
    return writeFileAtomically(values.settingsPath(), settingsDocument(stored));
}

} // namespace tessel
