#include "catalog/UEnOcean_Catalog.h"

#include "common/IntConv.h"
#include "common/Xml.h"

#include <QFile>

#include <cstring>

namespace tessel {
namespace {

constexpr std::int32_t rorgRps = 0xF6; // cases told apart by bits of the status byte
constexpr std::int32_t rorgVld = 0xD2; // cases told apart by the value of one data field

bool named(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The readers below leave the target untouched when the element is absent, and return false when
// the element holds anything but one text node: that fails the object being read.
bool readText(const pugi::xml_node& parent, const char* name, QString& target)
{
    const pugi::xml_node element = xml::firstChildElement(parent, name);
    if (!element)
        return true;
    auto text = xml::elementText(element);
    if (!text)
        return false;
    target = std::move(*text);
    return true;
}

// Numbers are read as texts first, so mark-up inside a number fails the same way; a text that is
// not a number gives 0.
bool readNumber(const pugi::xml_node& parent, const char* name, std::int32_t& target, bool* present = nullptr)
{
    const pugi::xml_node element = xml::firstChildElement(parent, name);
    if (present)
        *present = static_cast<bool>(element);
    if (!element)
        return true;
    const auto text = xml::elementText(element);
    if (!text)
        return false;
    target = strToIntDef(*text, 0);
    return true;
}

// Descriptions in real catalogs carry mark-up; such a text is dropped rather than failing the field.
void readLooseText(const pugi::xml_node& parent, const char* name, QString& target)
{
    const pugi::xml_node element = xml::firstChildElement(parent, name);
    if (!element)
        return;
    const pugi::xml_node only = element.first_child();
    if (only && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata))
        target = xml::toQString(only.value());
    else
        target.clear();
}

bool readNumberAndTitle(const pugi::xml_node& element, std::int32_t& number, QString& title)
{
    return readNumber(element, "number", number) && readText(element, "title", title);
}

// Status bits of an RPS telegram: 8-bit working values that carry over between status fields and
// conditions of one case, as the catalog's layout has always been read.
struct RpsWorking
{
    std::uint8_t value = 0;
    std::uint8_t shift = 0;
    std::uint8_t size = 0;
};

bool readRpsCondition(const pugi::xml_node& condition, RpsWorking& w, std::int32_t& caseId)
{
    for (pugi::xml_node field = condition.first_child(); field; field = field.next_sibling()) {
        if (!named(field, "statusfield"))
            continue;
        std::int32_t number = 0;
        bool present = false;
        if (!readNumber(field, "value", number, &present))
            return false;
        if (present)
            w.value = static_cast<std::uint8_t>(number);
        if (w.value == 0)
            continue;
        number = 0;
        if (!readNumber(field, "bitoffs", number, &present))
            return false;
        if (present)
            w.shift = static_cast<std::uint8_t>(7 - number);
        number = 0;
        if (!readNumber(field, "bitsize", number, &present))
            return false;
        if (present)
            w.size = static_cast<std::uint8_t>(number);
        if (w.size != 0) {
            const std::uint32_t bits = std::uint32_t{w.value} << (w.shift % 32u);
            caseId = static_cast<std::int32_t>(static_cast<std::uint32_t>(caseId) + bits);
        }
    }
    return true;
}

bool readVldCondition(const pugi::xml_node& condition, TCase& c)
{
    for (pugi::xml_node field = condition.first_child(); field; field = field.next_sibling()) {
        if (!named(field, "datafield"))
            continue;
        if (!readNumber(field, "value", c.CaseId) || !readNumber(field, "bitoffs", c.CaseIdOffset) ||
            !readNumber(field, "bitsize", c.CaseIdSize))
            return false;
    }
    return true;
}

// The profile element of the program's layout (top level) or of the Alliance's (under the root).
pugi::xml_node profileElement(const pugi::xml_document& doc)
{
    const pugi::xml_node top = xml::topLevelElement(doc, "profile");
    if (top)
        return top;
    return xml::firstChildElement(doc.document_element(), "profile");
}

template <typename Item, typename Pred> const Item* findFirst(const std::vector<std::unique_ptr<Item>>& list, Pred pred)
{
    for (const auto& item : list) {
        if (pred(*item))
            return item.get();
    }
    return nullptr;
}

template <typename Item> int indexOfNumber(const std::vector<std::unique_ptr<Item>>& list, std::int32_t number)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->Number == number)
            return static_cast<int>(i);
    }
    return -1;
}

bool validCaseIndex(const TType& type, std::int32_t caseNum)
{
    return caseNum >= 0 && static_cast<std::size_t>(caseNum) < type.List_Case.size();
}

} // namespace

QString numberDisplayText(std::int32_t number, const QString& title)
{
    QString hex = QString::number(static_cast<std::uint32_t>(number), 16).toUpper();
    if (hex.size() < 2)
        hex.prepend(QLatin1Char('0'));
    return QLatin1String("0x") + hex + QLatin1String(" : ") + title;
}

QString caseDisplayText(int position, const QString& title)
{
    return QString::number(position) + QLatin1String(" -> ") + title;
}

QString TDataField::displayText() const
{
    return Data + QLatin1String(" : ") + QString::number(BitOffs) + QLatin1String(", ") + QString::number(BitSize);
}

bool TDataField::Read_DataField_XML(const pugi::xml_node& DataField)
{
    if (xml::firstChildElement(DataField, "reserved"))
        return false;
    if (!readText(DataField, "data", Data) || !readText(DataField, "shortcut", Shortcut))
        return false;
    readLooseText(DataField, "description", Description);
    readLooseText(DataField, "info", Info);
    return readNumber(DataField, "bitoffs", BitOffs) && readNumber(DataField, "bitsize", BitSize);
}

bool TCase::Read_Case_XML(const pugi::xml_node& Case_, std::int32_t Rorg, std::int32_t /*Func*/, std::int32_t /*Type_*/)
{
    if (!readText(Case_, "title", Title))
        return false;
    CaseIdSize = 0;
    CaseIdOffset = 0;
    CaseId = 0;
    RpsWorking rps;
    for (pugi::xml_node child = Case_.first_child(); child; child = child.next_sibling()) {
        if (named(child, "datafield")) {
            auto field = std::make_unique<TDataField>();
            if (field->Read_DataField_XML(child)) {
                DataField_SL.append(field->displayText());
                List_DataField.push_back(std::move(field));
            }
        } else if (named(child, "condition") && (Rorg == rorgRps || Rorg == rorgVld)) {
            CaseId = 0;
            const bool ok = Rorg == rorgRps ? readRpsCondition(child, rps, CaseId) : readVldCondition(child, *this);
            if (!ok)
                return false;
        }
    }
    return true;
}

bool TType::Read_Type_XML(const pugi::xml_node& Type_, std::int32_t Rorg, std::int32_t Func)
{
    if (!readNumberAndTitle(Type_, Number, Title))
        return false;
    bool result = true;
    for (pugi::xml_node child = Type_.first_child(); child; child = child.next_sibling()) {
        if (!named(child, "case"))
            continue;
        auto c = std::make_unique<TCase>();
        result = c->Read_Case_XML(child, Rorg, Func, Number);
        if (result) {
            List_Case.push_back(std::move(c));
            Case_SL.append(caseDisplayText(static_cast<int>(List_Case.size()), List_Case.back()->Title));
        }
    }
    return result;
}

bool TFunc::Read_Func_XML(const pugi::xml_node& Func, std::int32_t Rorg)
{
    if (!readNumberAndTitle(Func, Number, Title))
        return false;
    bool result = true;
    for (pugi::xml_node child = Func.first_child(); child; child = child.next_sibling()) {
        if (!named(child, "type"))
            continue;
        auto type = std::make_unique<TType>();
        result = type->Read_Type_XML(child, Rorg, Number);
        // A type that failed is kept with what it read: its FUNC's own result still tells.
        Type_SL.append(numberDisplayText(type->Number, type->Title));
        List_Type.push_back(std::move(type));
    }
    return result;
}

bool TRorg::Read_Rorg_XML(const pugi::xml_node& Rorg)
{
    if (!readNumberAndTitle(Rorg, Number, Title))
        return false;
    bool result = true;
    for (pugi::xml_node child = Rorg.first_child(); child; child = child.next_sibling()) {
        if (!named(child, "func"))
            continue;
        auto func = std::make_unique<TFunc>();
        result = func->Read_Func_XML(child, Number);
        if (result) {
            Func_SL.append(numberDisplayText(func->Number, func->Title));
            List_Func.push_back(std::move(func));
        }
    }
    return result;
}

bool TCatalog_EnOcean::Read_Cat_EnOcean_XML(const QString& FileName, QString* loadError)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (loadError)
            *loadError = file.exists() ? file.errorString() : QStringLiteral("file does not exist");
        return false;
    }
    // Parsed in place: the buffer outlives the document, and a catalog of megabytes is not copied again.
    QByteArray data = file.readAll();
    file.close();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(data.data(), static_cast<size_t>(data.size()), xml::parseOptions, pugi::encoding_auto);
    if (!parsed) {
        if (loadError)
            *loadError =
                QStringLiteral("%1 (line %2)")
                    .arg(QString::fromUtf8(parsed.description()))
                    .arg(static_cast<qsizetype>(data.left(static_cast<qsizetype>(parsed.offset)).count('\n')) + 1);
        return false;
    }
    const pugi::xml_node profile = profileElement(doc);
    bool result = true;
    for (pugi::xml_node child = profile.first_child(); child; child = child.next_sibling()) {
        if (!named(child, "rorg"))
            continue;
        auto rorg = std::make_unique<TRorg>();
        result = rorg->Read_Rorg_XML(child);
        if (result) {
            Rorg_SL.append(numberDisplayText(rorg->Number, rorg->Title));
            List_Rorg.push_back(std::move(rorg));
        }
    }
    return result;
}

int TCatalog_EnOcean::Get_RorgNum_Index(std::int32_t RorgNum) const
{
    return indexOfNumber(List_Rorg, RorgNum);
}

int TCatalog_EnOcean::Get_FuncNum_Index(std::int32_t RorgNum, std::int32_t FuncNum) const
{
    const int r = Get_RorgNum_Index(RorgNum);
    return r < 0 ? -1 : indexOfNumber(List_Rorg[static_cast<std::size_t>(r)]->List_Func, FuncNum);
}

int TCatalog_EnOcean::Get_TypeNum_Index(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const
{
    const int r = Get_RorgNum_Index(RorgNum);
    if (r < 0)
        return -1;
    const TRorg& rorg = *List_Rorg[static_cast<std::size_t>(r)];
    const int f = indexOfNumber(rorg.List_Func, FuncNum);
    return f < 0 ? -1 : indexOfNumber(rorg.List_Func[static_cast<std::size_t>(f)]->List_Type, TypeNum);
}

int TCatalog_EnOcean::Get_DataField_Index(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum,
                                          std::int32_t CaseNum, const QString& Data) const
{
    const int r = Get_RorgNum_Index(RorgNum);
    if (r < 0)
        return -1;
    const TRorg& rorg = *List_Rorg[static_cast<std::size_t>(r)];
    const int f = indexOfNumber(rorg.List_Func, FuncNum);
    if (f < 0)
        return -1;
    const TType* type = findFirst(rorg.List_Func[static_cast<std::size_t>(f)]->List_Type,
                                  [&](const TType& t) { return t.Number == TypeNum && validCaseIndex(t, CaseNum); });
    if (!type)
        return -1;
    const auto& fields = type->List_Case[static_cast<std::size_t>(CaseNum)]->List_DataField;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->Data == Data)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Walks every matching RORG and, inside each, every matching FUNC, in list order; the first object
// that visit accepts is the answer.
template <typename Visit>
auto searchAllParents(const std::vector<std::unique_ptr<TRorg>>& rorgs, std::int32_t RorgNum, std::int32_t FuncNum,
                      Visit visit) -> decltype(visit(std::declval<const TFunc&>()))
{
    for (const auto& rorg : rorgs) {
        if (rorg->Number != RorgNum)
            continue;
        for (const auto& func : rorg->List_Func) {
            if (func->Number != FuncNum)
                continue;
            if (auto hit = visit(*func))
                return hit;
        }
    }
    return {};
}

} // namespace

const TCase* TCatalog_EnOcean::Get_CaseObj(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum,
                                           std::int32_t CaseNum) const
{
    return searchAllParents(List_Rorg, RorgNum, FuncNum, [&](const TFunc& func) -> const TCase* {
        const TType* type = findFirst(
            func.List_Type, [&](const TType& t) { return t.Number == TypeNum && validCaseIndex(t, CaseNum); });
        return type ? type->List_Case[static_cast<std::size_t>(CaseNum)].get() : nullptr;
    });
}

QString TCatalog_EnOcean::Get_Rorg_Name_Str(std::int32_t RorgNum) const
{
    const TRorg* rorg = findFirst(List_Rorg, [&](const TRorg& r) { return r.Number == RorgNum; });
    return rorg ? numberDisplayText(RorgNum, rorg->Title) : QString();
}

QString TCatalog_EnOcean::Get_Func_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum) const
{
    const TFunc* func = searchAllParents(List_Rorg, RorgNum, FuncNum, [](const TFunc& f) { return &f; });
    return func ? numberDisplayText(FuncNum, func->Title) : QString();
}

QString TCatalog_EnOcean::Get_Type_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const
{
    const TType* type = searchAllParents(List_Rorg, RorgNum, FuncNum, [&](const TFunc& func) {
        return findFirst(func.List_Type, [&](const TType& t) { return t.Number == TypeNum; });
    });
    return type ? numberDisplayText(TypeNum, type->Title) : QString();
}

QString TCatalog_EnOcean::Get_Case_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum,
                                            std::int32_t CaseNum) const
{
    const TCase* c = Get_CaseObj(RorgNum, FuncNum, TypeNum, CaseNum);
    return c ? caseDisplayText(CaseNum + 1, c->Title) : QString();
}

} // namespace tessel
