#include "enocean/EnOceanFile.h"

#include "common/Log.h"
#include "common/Xml.h"
#include "enocean/DeviceKey.h"

#include <QFileInfo>
#include <QStringList>

namespace tessel {

namespace {

// Tessel's own attribute: the key as 32 hexadecimal digits, for a key that no typed Key text holds.
constexpr const char* KeyHexAttribute = "KeyHex";

void setText(pugi::xml_node element, const char* name, const QString& text)
{
    element.append_attribute(name).set_value(text.toUtf8().constData());
}

void setInt(pugi::xml_node element, const char* name, int value)
{
    element.append_attribute(name).set_value(QByteArray::number(value).constData());
}

struct DeviceKeyAttributes
{
    QString text;
    QString hex; // empty: no KeyHex attribute
};

// A Key text that holds the key stays as it is, so that every file without stored bytes is written
// back byte for byte; stored bytes that a typed text holds become that text; only the rest needs
// KeyHex, with Key left empty.
DeviceKeyAttributes keyAttributes(const TDevice_EnOcean& device)
{
    if (!device.KeyBytesStored || keyBytesOfText(device.Key) == *device.KeyBytesStored)
        return {device.Key, {}};
    if (std::optional<QString> text = keyAsTypedText(*device.KeyBytesStored))
        return {*text, {}};
    return {{}, keyHex(*device.KeyBytesStored, QChar())};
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

// A KeyHex that spells no key is passed over: the device keeps the key of its Key attribute, and the
// report says so. The value itself is a key, so the report never quotes it.
void readKeyHex(const pugi::xml_node& element, TDevice_EnOcean& device,
                std::vector<EnOceanLoadReport::SetAside>& setAside)
{
    const std::optional<QString> hex = xml::attributeText(element, KeyHexAttribute);
    if (!hex)
        return;
    if (const std::optional<KeyBytes> key = keyFromHex(*hex)) {
        device.KeyBytesStored = *key;
        return;
    }
    setAside.push_back({xml::toQString(element.name()), QString::fromLatin1(KeyHexAttribute), 0,
                        QStringLiteral("the value is not 32 hexadecimal digits; the key of the attribute Key is "
                                       "used instead")});
}

std::unique_ptr<TDevice_EnOcean> readDevice(const pugi::xml_node& element,
                                            std::vector<EnOceanLoadReport::SetAside>& setAside)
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
    readKeyHex(element, *device, setAside);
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

namespace {

QString placeText(int line, const QString& element, const QString& attribute)
{
    QString where;
    if (line > 0)
        where += QStringLiteral("line %1").arg(line);
    if (!element.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("element %1").arg(element);
    if (!attribute.isEmpty())
        where += QStringLiteral(", attribute %1").arg(attribute);
    return where;
}

} // namespace

QString EnOceanLoadReport::text() const
{
    const QString file =
        QFileInfo(path).fileName().isEmpty() ? QStringLiteral("EnOcean.xml") : QFileInfo(path).fileName();
    QStringList sentences;
    if (!complete())
        sentences.append(stopText(file));
    for (const SetAside& s : setAside)
        sentences.append(QStringLiteral("%1 (%2): %3.").arg(file, placeText(s.line, s.element, s.attribute), s.reason));
    return sentences.join(u' ');
}

QString EnOceanLoadReport::stopText(const QString& file) const
{
    const QString where = placeText(line, element, attribute);
    QString cause = reason;
    if (fault == Fault::NotAnInteger) {
        // A hand-edited file may hold anything here; a warning box needs only enough to find it.
        constexpr qsizetype Shown = 40;
        const QString shown = value.size() > Shown ? value.left(Shown) + QStringLiteral("...") : value;
        cause += QStringLiteral(" (\"%1\")").arg(shown);
    }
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
        const DeviceKeyAttributes key = keyAttributes(*device);
        setText(d, "Key", key.text);
        setText(d, "RollCode", device->RollCode);
        setInt(d, "RollCodeAlg", device->RollCodeAlg);
        setInt(d, "RollCodeTx", device->RollCodeTx);
        setInt(d, "CMACAlg", device->CMACAlg);
        setInt(d, "DataCript", device->DataCript);
        setInt(d, "PTM", device->PTM);
        if (!key.hex.isEmpty())
            setText(d, KeyHexAttribute, key.hex);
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
        const std::size_t setAsideBefore = report.setAside.size();
        try {
            devices.push_back(readDevice(element, report.setAside));
            for (std::size_t i = setAsideBefore; i < report.setAside.size(); ++i)
                report.setAside[i].line = xml::lineOf(data, element);
        } catch (const Stop& s) {
            // The device is dropped, and with it what it set aside.
            report.setAside.resize(setAsideBefore);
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
