#include "enocean/EnOceanFile.h"

#include "common/Log.h"
#include "common/Xml.h"

#include <QFileInfo>

namespace tessel {

namespace {

void setText(pugi::xml_node element, const char* name, const QString& text)
{
    element.append_attribute(name).set_value(text.toUtf8().constData());
}

void setInt(pugi::xml_node element, const char* name, int value)
{
    element.append_attribute(name).set_value(QByteArray::number(value).constData());
}

void writeEntries(pugi::xml_node list, const TRorFunTypList& entries)
{
    for (const auto& entry : entries) {
        pugi::xml_node e = list.append_child("RorgFuncType");
        setInt(e, "RorgNum", entry->RorgNum);
        setInt(e, "FuncNum", entry->FuncNum);
        setInt(e, "TypeNum", entry->TypeNum);
        pugi::xml_node variables = e.append_child("VariablesList");
        for (const auto& var : entry->VariableList) {
            pugi::xml_node v = variables.append_child("Variable");
            setInt(v, "CaseInd", var->CaseIndex);
            setText(v, "Data", var->Data);
            setInt(v, "BitOffs", var->BitOffs);
            setInt(v, "BitSize", var->BitSize);
            setInt(v, "Position", var->Position);
            setInt(v, "BitStart", var->BitStart);
        }
    }
}

// Reading stops at the first fault; the exception carries the report's fields up to the device
// loop, which drops the half-read device and keeps the ones before it.
struct Stop
{
    EnOceanLoadReport::Fault fault;
    pugi::xml_node element;
    QString attribute;
    QString value;
    QString reason;
};

QString text(const pugi::xml_node& element, const char* name)
{
    return xml::attributeText(element, name).value_or(QString());
}

int integer(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attr = element.attribute(name);
    if (!attr)
        throw Stop{EnOceanLoadReport::Fault::MissingAttribute,
                   element,
                   QString::fromLatin1(name),
                   {},
                   QStringLiteral("the attribute is missing")};
    const std::optional<std::int32_t> value = xml::int32Of(attr.value());
    if (!value)
        throw Stop{EnOceanLoadReport::Fault::NotAnInteger, element, QString::fromLatin1(name),
                   xml::toQString(attr.value()), QStringLiteral("the value is not a whole number")};
    return *value;
}

// Children are taken whatever their names; only elements count, comments and text do not.
void readEntries(const pugi::xml_node& list, TRorFunTypList& entries)
{
    if (!list)
        return;
    for (const pugi::xml_node& e : list.children()) {
        if (e.type() != pugi::node_element)
            continue;
        auto entry = std::make_unique<TRorFunTyp>();
        entry->RorgNum = integer(e, "RorgNum");
        entry->FuncNum = integer(e, "FuncNum");
        entry->TypeNum = integer(e, "TypeNum");
        const pugi::xml_node variables = xml::firstChildElement(e, "VariablesList");
        if (!variables)
            throw Stop{EnOceanLoadReport::Fault::NoVariablesList,
                       e,
                       {},
                       {},
                       QStringLiteral("the profile entry has no VariablesList")};
        for (const pugi::xml_node& v : variables.children()) {
            if (v.type() != pugi::node_element)
                continue;
            auto var = std::make_unique<TVarEnOcean>();
            var->CaseIndex = integer(v, "CaseInd");
            var->Data = text(v, "Data");
            var->BitOffs = integer(v, "BitOffs");
            var->BitSize = integer(v, "BitSize");
            var->Position = integer(v, "Position");
            var->BitStart = integer(v, "BitStart");
            entry->VariableList.push_back(std::move(var));
        }
        entries.push_back(std::move(entry));
    }
}

std::unique_ptr<TDevice_EnOcean> readDevice(const pugi::xml_node& element)
{
    auto device = std::make_unique<TDevice_EnOcean>();
    device->Id = text(element, "Id");
    device->Key = text(element, "Key");
    device->RollCode = text(element, "RollCode");
    device->Secure_Type = integer(element, "Secure_Type");
    device->RollCodeAlg = integer(element, "RollCodeAlg");
    device->RollCodeTx = integer(element, "RollCodeTx");
    device->CMACAlg = integer(element, "CMACAlg");
    device->DataCript = integer(element, "DataCript");
    device->PTM = integer(element, "PTM");
    readEntries(xml::firstChildElement(element, "UnidirectionalList"), device->UnidirectionalList);
    readEntries(xml::firstChildElement(element, "SmartACKList"), device->SmartACKList);
    return device;
}

QString faultText(EnOceanLoadReport::Fault fault)
{
    using Fault = EnOceanLoadReport::Fault;
    switch (fault) {
    case Fault::Unreadable:
        return QStringLiteral("the file cannot be read");
    case Fault::NotWellFormed:
        return QStringLiteral("the file is not well-formed XML");
    case Fault::NoRoot:
        return QStringLiteral("the file has no EnOcean root element");
    case Fault::NoDevicesList:
        return QStringLiteral("the EnOcean element has no DevicesList");
    default:
        return {};
    }
}

} // namespace

QString EnOceanLoadReport::text() const
{
    if (complete())
        return {};
    QString where;
    if (line > 0)
        where += QStringLiteral("line %1").arg(line);
    if (!element.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("element %1").arg(element);
    if (!attribute.isEmpty())
        where += QStringLiteral(", attribute %1").arg(attribute);
    QString cause = reason;
    if (fault == Fault::NotAnInteger) {
        // A hand-edited file may hold anything here; a warning box needs only enough to find it.
        constexpr qsizetype Shown = 40;
        const QString shown = value.size() > Shown ? value.left(Shown) + QStringLiteral("...") : value;
        cause += QStringLiteral(" (\"%1\")").arg(shown);
    }
    const QString file =
        QFileInfo(path).fileName().isEmpty() ? QStringLiteral("EnOcean.xml") : QFileInfo(path).fileName();
    QString sentence = QStringLiteral("%1 was not read to its end").arg(file);
    if (!where.isEmpty())
        sentence += QStringLiteral(" (%1)").arg(where);
    sentence += QStringLiteral(": %1; ").arg(cause);
    if (devicesRead == 0)
        sentence += QStringLiteral("no device was loaded.");
    else if (devicesRead == 1)
        sentence += QStringLiteral("only the device before it was loaded.");
    else
        sentence += QStringLiteral("only the %1 devices before it were loaded.").arg(devicesRead);
    return sentence;
}

QByteArray enOceanDocument(const TDeviceList& devices)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("EnOcean");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.000");
    pugi::xml_node list = root.append_child("DevicesList");
    for (const auto& device : devices) {
        pugi::xml_node d = list.append_child("Device");
        setText(d, "Id", device->Id);
        setInt(d, "Secure_Type", device->Secure_Type);
        setText(d, "Key", device->Key);
        setText(d, "RollCode", device->RollCode);
        setInt(d, "RollCodeAlg", device->RollCodeAlg);
        setInt(d, "RollCodeTx", device->RollCodeTx);
        setInt(d, "CMACAlg", device->CMACAlg);
        setInt(d, "DataCript", device->DataCript);
        setInt(d, "PTM", device->PTM);
        writeEntries(d.append_child("UnidirectionalList"), device->UnidirectionalList);
        writeEntries(d.append_child("SmartACKList"), device->SmartACKList);
        d.append_child("Remote");
    }
    return xml::toBytes(doc);
}

EnOceanLoadReport readEnOceanDocument(const QByteArray& data, TDeviceList& devices, const QString& path)
{
    using Fault = EnOceanLoadReport::Fault;
    EnOceanLoadReport report;
    report.path = path;

    pugi::xml_document doc;
    const Result<void> loaded = xml::loadBuffer(doc, data);
    if (!loaded.ok()) {
        qCInfo(lcXml, "%s refused: %s", qUtf8Printable(path), qUtf8Printable(loaded.error().message));
        report.fault = Fault::NotWellFormed;
        report.line = loaded.error().line;
        // The parser's words without the line it appends, which the report carries on its own.
        QString detail = loaded.error().message;
        const QString lineSuffix = QStringLiteral(" (line %1)").arg(report.line);
        if (detail.endsWith(lineSuffix))
            detail.chop(lineSuffix.size());
        report.reason = faultText(Fault::NotWellFormed) + QStringLiteral(": ") + detail;
        return report;
    }
    const pugi::xml_node root = xml::topLevelElement(doc, "EnOcean");
    if (!root) {
        report.fault = Fault::NoRoot;
        report.reason = faultText(Fault::NoRoot);
        return report;
    }
    const pugi::xml_node list = xml::firstChildElement(root, "DevicesList");
    if (!list) {
        report.fault = Fault::NoDevicesList;
        report.element = QStringLiteral("EnOcean");
        report.line = xml::lineOf(data, root);
        report.reason = faultText(Fault::NoDevicesList);
        return report;
    }

    for (const pugi::xml_node& element : list.children()) {
        if (element.type() != pugi::node_element)
            continue;
        try {
            devices.push_back(readDevice(element));
        } catch (const Stop& s) {
            report.fault = s.fault;
            report.element = xml::toQString(s.element.name());
            report.attribute = s.attribute;
            report.value = s.value;
            report.line = xml::lineOf(data, s.element);
            report.reason = s.reason;
            return report;
        }
        ++report.devicesRead;
    }
    return report;
}

} // namespace tessel
