#include "image/EnOceanSection.h"

#include "common/IntConv.h"
#include "common/Xml.h"
#include "enocean/TDevice_EnOcean.h"
#include "image/CompileError.h"
#include "image/ProjectXml.h"

#include <array>

namespace tessel {
namespace {

// Attribute values go into a one-line message: quote them short and without control characters.
QString shown(const QString& value)
{
    QString text = value.left(40);
    for (QChar& c : text) {
        if (c.unicode() < 32)
            c = u'?';
    }
    if (value.size() > text.size())
        text += QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(text);
}

std::uint32_t low32(std::int64_t v)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu);
}

std::uint8_t low8(std::uint32_t v)
{
    return static_cast<std::uint8_t>(v & 0xFFu);
}

} // namespace

// Reads the device list of EnOcean.xml. Every doubtful value stops the compile with the place it
// was found: the gateway must never run an image built from a partly understood file.
class EnOceanSection::Reader
{
public:
    Reader(const ProjectXml& file, const CaseLookup& lookup, std::vector<LeftOutVariable>& leftOut)
        : m_file(file), m_lookup(lookup), m_leftOut(leftOut)
    {
    }

    void readDevices(const pugi::xml_node& devicesList, std::vector<TEnOcean_ID_Info>& devices) const
    {
        // Only elements are devices (as for the access window): a comment in the list is no device.
        for (const pugi::xml_node& node : devicesList.children()) {
            if (node.type() == pugi::node_element)
                devices.push_back(readDevice(node));
        }
    }

private:
    [[noreturn]] void refuse(const pugi::xml_node& node, const QString& what) const
    {
        throw CompileError(QStringLiteral("In %1, %2.").arg(m_file.where(node), what));
    }

    QString elementName(const pugi::xml_node& node) const
    {
        return QStringLiteral("<%1>").arg(xml::toQString(node.name()));
    }

    QString text(const pugi::xml_node& node, const char* attr) const
    {
        const std::optional<QString> value = xml::attributeText(node, attr);
        if (!value)
            refuse(
                node,
                QStringLiteral("the element %1 has no attribute \"%2\"").arg(elementName(node), QLatin1String(attr)));
        return *value;
    }

    std::int64_t int64(const pugi::xml_node& node, const char* attr) const
    {
        const std::optional<std::int64_t> number = parseAttribute<std::int64_t>(node, attr, parseInt64);
        if (!number)
            refuse(node, QStringLiteral("the attribute \"%1\" of the element %2 is %3, which is not an integer")
                             .arg(QLatin1String(attr), elementName(node), shown(text(node, attr))));
        return *number;
    }

    // Integer attributes are read by the thousand in a full configuration: a short ASCII value is
    // converted from a stack copy instead of a heap-allocated text. Other values take the long way,
    // with the same result.
    template <typename Int, typename Parse>
    std::optional<Int> parseAttribute(const pugi::xml_node& node, const char* attr, Parse parse) const
    {
        const pugi::xml_attribute a = node.attribute(attr);
        if (!a)
            refuse(
                node,
                QStringLiteral("the element %1 has no attribute \"%2\"").arg(elementName(node), QLatin1String(attr)));
        const char* value = a.value();
        std::array<char16_t, 32> wide{};
        std::size_t n = 0;
        for (; value[n] != 0; ++n) {
            const auto c = static_cast<unsigned char>(value[n]);
            if (n == wide.size() || c >= 0x80)
                return parse(QString::fromUtf8(value));
            wide[n] = c;
        }
        return parse(QStringView(wide.data(), static_cast<qsizetype>(n)));
    }

    std::uint32_t u32(const pugi::xml_node& node, const char* attr) const { return low32(int64(node, attr)); }

    std::uint8_t u8(const pugi::xml_node& node, const char* attr) const { return low8(u32(node, attr)); }

    TEnOcean_ID_Info readDevice(const pugi::xml_node& node) const
    {
        TEnOcean_ID_Info device;
        // Keeping the low 32 bits of a larger number would quietly address another device.
        const std::int64_t id = int64(node, "Id");
        if (id < 0 || id > HighestDeviceId)
            refuse(node, QStringLiteral("the attribute \"Id\" of the element %1 is %2, which is not a device ID "
                                        "(0 to 4294967295)")
                             .arg(elementName(node), shown(text(node, "Id"))));
        device.Id = low32(id);
        device.SecurityOption = u32(node, "Secure_Type");
        readSecurity(node, device);
        if (const pugi::xml_node list = xml::firstChildElement(node, "UnidirectionalList")) {
            for (const pugi::xml_node& profile : list.children()) {
                if (profile.type() == pugi::node_element)
                    device.UniEepTable.push_back(readProfile(device.Id, profile));
            }
        }
        return device;
    }

    void readSecurity(const pugi::xml_node& node, TEnOcean_ID_Info& device) const
    {
        TEnOcean_Security_Info& sec = device.Security_Info;
        if (device.SecurityOption == 0)
            return;
        if (device.SecurityOption == 1) {
            sec.PreSharedKey = key(node);
            return;
        }
        sec.PrivateKey = key(node);
        if (text(node, "RollCode").isEmpty())
            refuse(node, QStringLiteral("the attribute \"RollCode\" of the element %1 is empty; a device with secure "
                                        "type %2 needs its rolling code")
                             .arg(elementName(node))
                             .arg(device.SecurityOption));
        sec.RollingCode = u32(node, "RollCode");
        sec.RLCAlgorithm = u8(node, "RollCodeAlg");
        sec.RLCTx = u8(node, "RollCodeTx");
        sec.MACAlgorithm = u8(node, "CMACAlg");
        sec.DataEncryption = Map_Data_Encryption(u32(node, "DataCript"));
        sec.SenderIsPTM = u8(node, "PTM");
    }

    // The key as the model has it: KeyHex when the device carries it, else the Key text one byte per
    // character. A KeyHex that spells no key stops the compile, as any doubtful value does: falling
    // back to Key would send the gateway a key the file does not mean. The message never quotes it.
    KeyBytes key(const pugi::xml_node& node) const
    {
        if (const std::optional<QString> hex = xml::attributeText(node, "KeyHex")) {
            if (const std::optional<KeyBytes> bytes = keyFromHex(*hex))
                return *bytes;
            refuse(node, QStringLiteral("the attribute \"KeyHex\" of the element %1 is not a key of 32 hexadecimal "
                                        "digits")
                             .arg(elementName(node)));
        }
        return keyBytesOfText(text(node, "Key"));
    }

    TEnOcean_Eep_Info readProfile(std::uint32_t deviceId, const pugi::xml_node& node) const
    {
        TEnOcean_Eep_Info eep;
        eep.Rorg = u32(node, "RorgNum");
        const auto rorg = static_cast<std::int32_t>(eep.Rorg);
        const auto func = static_cast<std::int32_t>(u32(node, "FuncNum"));
        const auto type = static_cast<std::int32_t>(u32(node, "TypeNum"));
        const pugi::xml_node variables = xml::firstChildElement(node, "VariablesList");
        if (!variables)
            refuse(node, QStringLiteral("the element %1 has no child element <VariablesList>").arg(elementName(node)));
        for (const pugi::xml_node& var : variables.children()) {
            if (var.type() == pugi::node_element)
                addVariable(eep, {deviceId, rorg, func, type, 0, {}, 0}, var);
        }
        return eep;
    }

    void addVariable(TEnOcean_Eep_Info& eep, LeftOutVariable place, const pugi::xml_node& node) const
    {
        // A case index that is missing or no number reads as the first case.
        const std::int32_t caseIndex =
            node.attribute("CaseInd") ? parseAttribute<std::int32_t>(node, "CaseInd", parseInt32).value_or(0) : 0;
        TEnOcean_Var_Info var;
        var.BitSize = u32(node, "BitSize");
        var.BitOffset = u32(node, "BitOffs");
        var.Position = u32(node, "Position");
        var.Size = u32(node, "BitStart");

        // A variable whose case the catalog does not know has nothing the gateway could match.
        const std::optional<CaseIdent> ident =
            m_lookup ? m_lookup(place.rorg, place.func, place.type, caseIndex) : std::nullopt;
        if (!ident) {
            place.caseIndex = caseIndex;
            place.data = xml::attributeText(node, "Data").value_or(QString());
            place.position = var.Position;
            m_leftOut.push_back(std::move(place));
            return;
        }
        for (TEnOcean_Case_Info& c : eep.CaseTable) {
            if (c.InCaseIdSize == ident->size && c.InCaseIdOffset == ident->offset && c.InCase == ident->id) {
                c.InVarTable.push_back(var);
                return;
            }
        }
        TEnOcean_Case_Info& c = eep.CaseTable.emplace_back();
        c.InCaseIdSize = ident->size;
        c.InCaseIdOffset = ident->offset;
        c.InCase = ident->id;
        c.InVarTable.push_back(var);
    }

    const ProjectXml& m_file;
    const CaseLookup& m_lookup;
    std::vector<LeftOutVariable>& m_leftOut;
};

void EnOceanSection::Read_EnOcean_Tables(const QString& enOceanPath, std::uint32_t base)
{
    m_devices.clear();
    m_leftOut.clear();
    ProjectXml file;
    if (file.load(enOceanPath)) {
        const pugi::xml_node root = xml::topLevelElement(file.doc, "EnOcean");
        if (const pugi::xml_node list = root ? xml::firstChildElement(root, "DevicesList") : pugi::xml_node())
            Reader(file, m_lookup, m_leftOut).readDevices(list, m_devices);
    }
    const std::size_t size = byteSize();
    if (size > Capacity)
        throw CompileError(QStringLiteral("The devices of the file \"%1\" need an EnOcean section of %2 bytes; the "
                                          "gateway holds at most %3. Remove devices, profiles or variables.")
                               .arg(file.path)
                               .arg(size)
                               .arg(Capacity));
    assignAddresses(base);
}

} // namespace tessel
