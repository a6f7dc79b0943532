#include "catalog/UEnOcean_Catalog.h"

#include "catalog/CatalogXml.h"
#include "catalog/DataFieldFactsReader.h"
#include "common/IntConv.h"
#include "common/Text.h"
#include "common/Xml.h"

#include <QDir>
#include <QFile>
#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace tessel {
namespace {

constexpr std::int32_t rorgRps = 0xF6; // cases told apart by bits of the status byte
constexpr std::int32_t rorgVld = 0xD2; // cases told apart by the value of one data field

using catalogxml::FirstChildren;
using catalogxml::isElement;
using catalogxml::nameIs;
using catalogxml::textValue;

template <std::size_t N> pugi::xml_node firstChild(const pugi::xml_node& parent, const char (&name)[N])
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (isElement(child, name))
            return child;
    }
    return {};
}

// The readers below take the element (nullptr when absent, leaving the target untouched) and return
// false when it holds anything but one text node: that fails the object being read.
bool readText(const pugi::xml_node* element, QString& target)
{
    if (!element)
        return true;
    const char* text = textValue(*element);
    if (!text)
        return false;
    target = xml::toQString(text);
    return true;
}

// Numbers are read as texts first, so mark-up inside a number fails the same way; a text that is
// not a number gives 0.
bool readNumber(const pugi::xml_node* element, std::int32_t& target)
{
    if (!element)
        return true;
    const char* text = textValue(*element);
    if (!text)
        return false;
    target = xml::int32Of(text).value_or(0);
    return true;
}

// Descriptions in real catalogs carry mark-up; such a text is dropped rather than failing the field.
void readLooseText(const pugi::xml_node* element, QString& target)
{
    if (!element)
        return;
    const char* text = textValue(*element);
    if (text && *text != '\0')
        target = xml::toQString(text);
    else
        target.clear();
}

enum FieldChild {
    FieldReserved,
    FieldData,
    FieldShortcut,
    FieldDescription,
    FieldInfo,
    FieldBitOffs,
    FieldBitSize,
    FieldUnit,
    FieldRange,
    FieldScale,
    FieldEnum,
    FieldChildren
};

constexpr auto fieldSlot = [](const char* name) -> std::size_t {
    switch (name[0]) {
    case 'b':
        return nameIs(name, "bitoffs") ? FieldBitOffs : nameIs(name, "bitsize") ? FieldBitSize : FieldChildren;
    case 'd':
        return nameIs(name, "data") ? FieldData : nameIs(name, "description") ? FieldDescription : FieldChildren;
    case 'e':
        return nameIs(name, "enum") ? FieldEnum : FieldChildren;
    case 'i':
        return nameIs(name, "info") ? FieldInfo : FieldChildren;
    case 'r':
        return nameIs(name, "reserved") ? FieldReserved : nameIs(name, "range") ? FieldRange : FieldChildren;
    case 's':
        return nameIs(name, "shortcut") ? FieldShortcut : nameIs(name, "scale") ? FieldScale : FieldChildren;
    case 'u':
        return nameIs(name, "unit") ? FieldUnit : FieldChildren;
    default:
        return FieldChildren;
    }
};

enum NumberedChild { NumberedNumber, NumberedTitle, NumberedChildren };

constexpr auto numberedSlot = [](const char* name) -> std::size_t {
    return nameIs(name, "number") ? NumberedNumber : nameIs(name, "title") ? NumberedTitle : NumberedChildren;
};

bool readNumberAndTitle(const pugi::xml_node& element, std::int32_t& number, QString& title)
{
    const FirstChildren<NumberedChildren> c(element, numberedSlot);
    return readNumber(c.find(NumberedNumber), number) && readText(c.find(NumberedTitle), title);
}

// A `ref` names its profile as bare hexadecimal numbers ("D2", "01", "00"); nullopt unless all three read.
std::optional<TypeRef> readTypeRef(const pugi::xml_node& ref)
{
    std::array<std::int32_t, 3> numbers{};
    const std::array<const char*, 3> names{"rorg", "func", "type"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const pugi::xml_node child = ref.child(names[i]);
        const pugi::xml_node text = child.first_child();
        if (!child || text.type() != pugi::node_pcdata || text.next_sibling())
            return std::nullopt;
        const std::optional<std::int32_t> n =
            parseInt32(QStringLiteral("0x") + trimText(QString::fromUtf8(text.value())));
        if (!n)
            return std::nullopt;
        numbers[i] = *n;
    }
    return TypeRef{numbers[0], numbers[1], numbers[2]};
}

// The children of a condition's status field or data field.
enum ConditionChild { ConditionValue, ConditionBitOffs, ConditionBitSize, ConditionChildren };

constexpr auto conditionSlot = [](const char* name) -> std::size_t {
    return nameIs(name, "value")     ? ConditionValue
           : nameIs(name, "bitoffs") ? ConditionBitOffs
           : nameIs(name, "bitsize") ? ConditionBitSize
                                     : ConditionChildren;
};

// Status bits of an RPS telegram: 8-bit working values that start at 0 per case and carry over
// between its status fields and conditions (a field may leave out what the one before gave).
struct RpsWorking
{
    std::uint8_t value = 0;
    std::uint8_t shift = 0;
    std::uint8_t size = 0;
};

bool readRpsCondition(const pugi::xml_node& condition, RpsWorking& w, std::int32_t& caseId)
{
    for (pugi::xml_node field = condition.first_child(); field; field = field.next_sibling()) {
        if (!isElement(field, "statusfield"))
            continue;
        const FirstChildren<ConditionChildren> c(field, conditionSlot);
        const pugi::xml_node* value = c.find(ConditionValue);
        const pugi::xml_node* bitoffs = c.find(ConditionBitOffs);
        const pugi::xml_node* bitsize = c.find(ConditionBitSize);
        std::int32_t number = 0;
        if (!readNumber(value, number))
            return false;
        if (value)
            w.value = static_cast<std::uint8_t>(number);
        if (w.value == 0)
            continue;
        number = 0;
        if (!readNumber(bitoffs, number))
            return false;
        if (bitoffs)
            w.shift = static_cast<std::uint8_t>(7u - static_cast<std::uint32_t>(number)); // no signed overflow
        number = 0;
        if (!readNumber(bitsize, number))
            return false;
        if (bitsize)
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
        if (!isElement(field, "datafield"))
            continue;
        const FirstChildren<ConditionChildren> f(field, conditionSlot);
        if (!readNumber(f.find(ConditionValue), c.CaseId) || !readNumber(f.find(ConditionBitOffs), c.CaseIdOffset) ||
            !readNumber(f.find(ConditionBitSize), c.CaseIdSize))
            return false;
    }
    return true;
}

// The profile element of the program's layout (top level) or of the Alliance's (under the root).
pugi::xml_node profileElement(const pugi::xml_document& doc)
{
    const pugi::xml_node top = firstChild(doc, "profile");
    if (top)
        return top;
    return firstChild(doc.document_element(), "profile");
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

// Display texts are built for every object read; formatting the numbers on the stack keeps each
// text to one allocation.
namespace {

struct Digits
{
    char text[16];
    std::size_t size = 0;
    QLatin1StringView view() const { return QLatin1StringView(text, static_cast<qsizetype>(size)); }
};

Digits decimal(std::int32_t value)
{
    Digits d;
    d.size = static_cast<std::size_t>(std::to_chars(d.text, d.text + sizeof d.text, value).ptr - d.text);
    return d;
}

// Upper-case, at least two digits; a negative number shows its 32-bit pattern.
Digits hexadecimal(std::int32_t value)
{
    Digits d;
    if (static_cast<std::uint32_t>(value) < 0x10u)
        d.text[d.size++] = '0';
    d.size = static_cast<std::size_t>(
        std::to_chars(d.text + d.size, d.text + sizeof d.text, static_cast<std::uint32_t>(value), 16).ptr - d.text);
    for (std::size_t i = 0; i < d.size; ++i) {
        if (d.text[i] >= 'a' && d.text[i] <= 'f')
            d.text[i] = static_cast<char>(d.text[i] - 'a' + 'A');
    }
    return d;
}

} // namespace

QString numberDisplayText(std::int32_t number, const QString& title)
{
    return QLatin1StringView("0x") % hexadecimal(number).view() % QLatin1StringView(" : ") % title;
}

QString caseDisplayText(int position, const QString& title)
{
    return decimal(position).view() % QLatin1StringView(" -> ") % title;
}

QString TDataField::displayText() const
{
    return Data % QLatin1StringView(" : ") % decimal(BitOffs).view() % QLatin1StringView(", ") %
           decimal(BitSize).view();
}

namespace {

// Reads the profiles of one document. Its facts reader shares what it has read between all the data
// fields of the document, so a reader serves one document and is dropped with it.
class ProfileReader
{
public:
    bool readRorg(TRorg& rorg, const pugi::xml_node& element);
    bool readFunc(TFunc& func, const pugi::xml_node& element, std::int32_t rorg);
    bool readType(TType& type, const pugi::xml_node& element, std::int32_t rorg);
    bool readCase(TCase& c, const pugi::xml_node& element, std::int32_t rorg);
    bool readDataField(TDataField& field, const FirstChildren<FieldChildren>& children);

private:
    DataFieldFactsReader m_facts;
};

bool ProfileReader::readDataField(TDataField& field, const FirstChildren<FieldChildren>& children)
{
    if (children.has(FieldReserved))
        return false;
    if (!readText(children.find(FieldData), field.Data) || !readText(children.find(FieldShortcut), field.Shortcut))
        return false;
    readLooseText(children.find(FieldDescription), field.Description);
    readLooseText(children.find(FieldInfo), field.Info);
    if (!readNumber(children.find(FieldBitOffs), field.BitOffs) ||
        !readNumber(children.find(FieldBitSize), field.BitSize))
        return false;
    DataFieldFacts facts = m_facts.read(
        DataFieldFactElements{children[FieldUnit], children[FieldRange], children[FieldScale], children[FieldEnum]});
    field.Unit = std::move(facts.unit);
    field.Range = std::move(facts.range);
    field.Scale = std::move(facts.scale);
    field.Enum = std::move(facts.items);
    return true;
}

bool ProfileReader::readCase(TCase& c, const pugi::xml_node& element, std::int32_t rorg)
{
    // The title is read first wherever it stands; the fields are counted on the way for their lists.
    pugi::xml_node title;
    bool titled = false;
    qsizetype fields = 0;
    catalogxml::forEachChildElement(element, [&](const pugi::xml_node& child, const char* name) {
        if (nameIs(name, "datafield")) {
            ++fields;
        } else if (!titled && nameIs(name, "title")) {
            title = child;
            titled = true;
        }
    });
    if (!readText(titled ? &title : nullptr, c.Title))
        return false;
    c.CaseIdSize = 0;
    c.CaseIdOffset = 0;
    c.CaseId = 0;
    c.List_DataField.reserve(c.List_DataField.size() + static_cast<std::size_t>(fields));
    c.DataField_SL.reserve(c.DataField_SL.size() + fields);
    const bool conditions = rorg == rorgRps || rorg == rorgVld;
    RpsWorking rps;
    for (pugi::xml_node child = element.first_child();; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_null)
            break;
        if (type != pugi::node_element)
            continue;
        const char* name = child.name();
        if (nameIs(name, "datafield")) {
            // A reserved field is left out before anything is made for it.
            const FirstChildren<FieldChildren> children(child, fieldSlot);
            if (children.has(FieldReserved))
                continue;
            auto field = std::make_unique<TDataField>();
            if (readDataField(*field, children)) {
                c.DataField_SL.append(field->displayText());
                c.List_DataField.push_back(std::move(field));
            }
        } else if (conditions && nameIs(name, "condition")) {
            c.CaseId = 0;
            const bool ok = rorg == rorgRps ? readRpsCondition(child, rps, c.CaseId) : readVldCondition(child, c);
            if (!ok)
                return false;
        }
    }
    return true;
}

bool ProfileReader::readType(TType& type, const pugi::xml_node& element, std::int32_t rorg)
{
    if (!readNumberAndTitle(element, type.Number, type.Title))
        return false;
    bool result = true;
    catalogxml::forEachChildElement(element, [&](const pugi::xml_node& child, const char* name) {
        if (nameIs(name, "ref")) {
            if (!type.Ref)
                type.Ref = readTypeRef(child);
            return;
        }
        if (!nameIs(name, "case"))
            return;
        auto c = std::make_unique<TCase>();
        result = readCase(*c, child, rorg);
        if (result) {
            type.List_Case.push_back(std::move(c));
            type.Case_SL.append(caseDisplayText(static_cast<int>(type.List_Case.size()), type.List_Case.back()->Title));
        }
    });
    return result;
}

bool ProfileReader::readFunc(TFunc& func, const pugi::xml_node& element, std::int32_t rorg)
{
    if (!readNumberAndTitle(element, func.Number, func.Title))
        return false;
    bool result = true;
    catalogxml::forEachChildElement(element, [&](const pugi::xml_node& child, const char* name) {
        if (!nameIs(name, "type"))
            return;
        auto type = std::make_unique<TType>();
        result = readType(*type, child, rorg);
        // A type that failed is kept with what it read: its FUNC's own result still tells.
        func.Type_SL.append(numberDisplayText(type->Number, type->Title));
        func.List_Type.push_back(std::move(type));
    });
    return result;
}

bool ProfileReader::readRorg(TRorg& rorg, const pugi::xml_node& element)
{
    if (!readNumberAndTitle(element, rorg.Number, rorg.Title))
        return false;
    bool result = true;
    catalogxml::forEachChildElement(element, [&](const pugi::xml_node& child, const char* name) {
        if (!nameIs(name, "func"))
            return;
        auto func = std::make_unique<TFunc>();
        result = readFunc(*func, child, rorg.Number);
        if (result) {
            rorg.Func_SL.append(numberDisplayText(func->Number, func->Title));
            rorg.List_Func.push_back(std::move(func));
        }
    });
    return result;
}

} // namespace

bool TDataField::Read_DataField_XML(const pugi::xml_node& DataField)
{
    return ProfileReader().readDataField(*this, FirstChildren<FieldChildren>(DataField, fieldSlot));
}

bool TCase::Read_Case_XML(const pugi::xml_node& Case_, std::int32_t Rorg, std::int32_t /*Func*/, std::int32_t /*Type_*/)
{
    return ProfileReader().readCase(*this, Case_, Rorg);
}

bool TCatalog_EnOcean::Read_Cat_EnOcean_XML(const QString& FileName)
{
    const Result<bool> read = readCatalog(FileName);
    return read.ok() && read.value();
}

Result<bool> TCatalog_EnOcean::readCatalog(const QString& FileName)
{
    const auto refuse = [&FileName](Failure f) {
        f.file = QDir::toNativeSeparators(FileName);
        return f;
    };
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(failure(file.exists() ? file.errorString() : QStringLiteral("file does not exist")));
    const QByteArray data = file.readAll();
    file.close();
    // The profiles are read aside while a large catalog's check still runs, and kept only when the
    // file turns out well-formed.
    std::vector<std::unique_ptr<TRorg>> rorgs;
    QStringList titles;
    bool result = true;
    const auto readProfiles = [&](const pugi::xml_document& doc) {
        ProfileReader reader;
        catalogxml::forEachChildElement(profileElement(doc), [&](const pugi::xml_node& child, const char* name) {
            if (!nameIs(name, "rorg"))
                return;
            auto rorg = std::make_unique<TRorg>();
            result = reader.readRorg(*rorg, child);
            if (result) {
                titles.append(numberDisplayText(rorg->Number, rorg->Title));
                rorgs.push_back(std::move(rorg));
            }
        });
    };
    pugi::xml_document doc;
    const Result<void> loaded = xml::loadBuffer(doc, data, readProfiles);
    if (!loaded.ok())
        return refuse(loaded.error());
    Rorg_SL.append(titles);
    std::move(rorgs.begin(), rorgs.end(), std::back_inserter(List_Rorg));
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

const TRorg* TCatalog_EnOcean::findRorg(std::int32_t RorgNum) const
{
    return findFirst(List_Rorg, [&](const TRorg& r) { return r.Number == RorgNum; });
}

const TFunc* TCatalog_EnOcean::findFunc(std::int32_t RorgNum, std::int32_t FuncNum) const
{
    return searchAllParents(List_Rorg, RorgNum, FuncNum, [](const TFunc& f) { return &f; });
}

const TType* TCatalog_EnOcean::findType(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const
{
    return searchAllParents(List_Rorg, RorgNum, FuncNum, [&](const TFunc& func) {
        return findFirst(func.List_Type, [&](const TType& t) { return t.Number == TypeNum; });
    });
}

const TType* TCatalog_EnOcean::typeCarryingMessages(std::int32_t RorgNum, std::int32_t FuncNum,
                                                    std::int32_t TypeNum) const
{
    const TType* type = findType(RorgNum, FuncNum, TypeNum);
    if (!type || !type->List_Case.empty())
        return nullptr;
    const auto carries = [](const TType* t) { return t && !t->List_Case.empty(); };
    // Only within the FUNC: a TYPE of another FUNC sends other messages, whatever a catalog says.
    if (type->Ref && type->Ref->rorg == RorgNum && type->Ref->func == FuncNum) {
        if (const TType* referred = findType(RorgNum, FuncNum, type->Ref->type); carries(referred))
            return referred;
    }
    if (const TType* zero = findType(RorgNum, FuncNum, 0); carries(zero))
        return zero;
    const TFunc* func = findFunc(RorgNum, FuncNum);
    if (!func)
        return nullptr;
    for (const auto& t : func->List_Type) {
        if (carries(t.get()))
            return t.get();
    }
    return nullptr;
}

QString TCatalog_EnOcean::Get_Rorg_Name_Str(std::int32_t RorgNum) const
{
    const TRorg* rorg = findRorg(RorgNum);
    return rorg ? numberDisplayText(RorgNum, rorg->Title) : QString();
}

QString TCatalog_EnOcean::Get_Func_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum) const
{
    const TFunc* func = findFunc(RorgNum, FuncNum);
    return func ? numberDisplayText(FuncNum, func->Title) : QString();
}

QString TCatalog_EnOcean::Get_Type_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const
{
    const TType* type = findType(RorgNum, FuncNum, TypeNum);
    return type ? numberDisplayText(TypeNum, type->Title) : QString();
}

QString TCatalog_EnOcean::Get_Case_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum,
                                            std::int32_t CaseNum) const
{
    const TCase* c = Get_CaseObj(RorgNum, FuncNum, TypeNum, CaseNum);
    return c ? caseDisplayText(CaseNum + 1, c->Title) : QString();
}

} // namespace tessel
