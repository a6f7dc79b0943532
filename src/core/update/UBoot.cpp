#include "update/UBoot.h"

#include "common/AtomicFile.h"
#include "common/Xml.h"

#include <QDir>

#include <pugixml.hpp>

#include <stdexcept>

namespace tessel {

namespace {

// The parts in which the three transfers differ.
struct OperationKind
{
    QString fileName;
    const char* startAddress;
    const char* bankType;
    const char* writeCss;
};

void addText(pugi::xml_node parent, const char* name, const char* text)
{
    parent.append_child(name).text().set(text);
}

void addText(pugi::xml_node parent, const char* name, const QString& text)
{
    parent.append_child(name).text().set(text.toUtf8().constData());
}

void addOperation(pugi::xml_node operations, const OperationKind& kind, bool readBack, bool last)
{
    pugi::xml_node op = operations.append_child("Operation");
    op.append_child("Ope_Protection_Enabled");
    addText(op, "Ope_GoToBoot_Before", "0");
    addText(op, "Ope_GoToApp_Before", "0");
    op.append_child("Ope_IP_Address");
    addText(op, "Ope_Port", "2008");
    addText(op, "Ope_Port_Sec", "2007");
    addText(op, "Ope_Erase_Memory", "0");
    addText(op, "Ope_FileName", kind.fileName);
    addText(op, "Ope_Start_Address", kind.startAddress);
    addText(op, "Ope_Memory_Type", "0");
    addText(op, "Ope_Bank_Type", kind.bankType);
    addText(op, "Ope_Read_Back", readBack ? "1" : "0");
    addText(op, "Ope_Write_CSS", kind.writeCss);
    addText(op, "Ope_Address_CSS", "0x07A00");
    addText(op, "Ope_Command_CSS", "0x02");
    addText(op, "Ope_Write_Internal_Data", "0");
    addText(op, "Ope_WID_Address", "0x07810");
    addText(op, "Ope_WID_Command", "0x02");
    addText(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    // The updater hands the device back to its application only after the last transfer.
    addText(op, "Ope_GoToApp_After", last ? "1" : "0");
}

QString absoluteFile(const QString& folder, const QString& relative)
{
    return QDir::toNativeSeparators(QDir(QDir(folder).absolutePath()).filePath(relative));
}

} // namespace

QString jobFilePath(const QString& programFolder)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Ethernet_Update.xml")));
}

QString firmwarePath(const QString& masterFolder)
{
    return absoluteFile(masterFolder, QStringLiteral("SimQ4710.sim"));
}

bool transfersFirmware(const BootJob& job)
{
    return job.option == FirmwareAndConfiguration || job.option == FirmwareOnly;
}

QByteArray buildJobFile(const BootJob& job)
{
    const bool firmware = transfersFirmware(job);
    const bool configuration = job.option == FirmwareAndConfiguration || job.option == ConfigurationOnly;
    if (!firmware && !configuration)
        throw std::invalid_argument("update option must be 0, 1 or 2");

    pugi::xml_document doc;
    // The updater is a separate program: tell it the encoding of the paths.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    pugi::xml_node root = doc.append_child("Ethernet_Update");
    addText(root, "Version", "1000");
    addText(root, "Title", "Korvan - VUV4710 Ethernet Update");
    addText(root, "IP_Address_Dev", job.ipAddress);
    addText(root, "Application_Port", "10000");
    addText(root, "Boot_Port", "2008");
    addText(root, "Boot_Port_Sec", "2007");
    addText(root, "Address_Protection", "0x07800");
    addText(root.append_child("Protections"), "Protection", "0x4B7");
    pugi::xml_node operations = root.append_child("Operations");

    if (firmware)
        addOperation(operations, {firmwarePath(job.masterFolder), "0x8000", "1", "1"}, job.readBack, !configuration);
    if (configuration) {
        addOperation(operations,
                     {absoluteFile(job.configurationFolder, QStringLiteral("bin/bank1.bin")), "0x07000", "2", "0"},
                     job.readBack, false);
        addOperation(operations,
                     {absoluteFile(job.configurationFolder, QStringLiteral("bin/bank2.bin")), "0x80000", "2", "0"},
                     job.readBack, true);
    }
    return xml::toBytes(doc);
}

Result<void> writeJobFile(const QString& path, const BootJob& job)
{
    const Result<void> written = writeFileAtomically(path, buildJobFile(job));
    if (written.ok())
        return written;
    Failure f = written.error();
    f.message = QStringLiteral("The update job file %1 could not be written: %2")
                    .arg(QDir::toNativeSeparators(path), f.message);
    return f;
}

} // namespace tessel
