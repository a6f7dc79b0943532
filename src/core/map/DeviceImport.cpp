#include "map/DeviceImport.h"

#include "catalog/UEnOcean_Catalog.h"
#include "common/IntConv.h"
#include "enocean/DeviceLabel.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "map/MapText.h"
#include "map/VariableMap.h"
#include "radio/Telegram.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace tessel {
namespace {

bool isHexDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return hexDigit(c) >= 0; });
}

bool isDecimalDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

DeviceIdReading idOf(std::uint64_t value)
{
    using Kind = DeviceIdReading::Kind;
    if (value > 0xFFFFFFFFull)
        return {Kind::Over32, 0};
    if (value == 0 || value == 0xFFFFFFFFull)
        return {Kind::Reserved, static_cast<std::uint32_t>(value)};
    return {Kind::Ok, static_cast<std::uint32_t>(value)};
}

// Digits already known to be hexadecimal.
DeviceIdReading hexId(QStringView digits)
{
    const std::optional<std::uint64_t> value = parseHexDigits(digits);
    // Labels print the 32-bit ID in a 48-bit field, its first four digits zero; any other twelve
    // digits are a Bluetooth device's address.
    if (value && digits.size() == 12 && *value > 0xFFFFFFFFull)
        return {DeviceIdReading::Kind::Bits48, 0};
    return value ? idOf(*value) : DeviceIdReading{DeviceIdReading::Kind::Over32, 0};
}

// A profile written as one text: A5-02-05, a5-02-05, A50205, A5 02 05.
std::optional<ProfileNumbers> readEep(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        if (c != u'-' && c != u' ' && c != u':' && c != u'.')
            digits += c;
    }
    if (digits.size() != 6 || !isHexDigits(digits))
        return std::nullopt;
    const auto byte = [&](int i) { return hexDigit(digits.at(i)) * 16 + hexDigit(digits.at(i + 1)); };
    return ProfileNumbers{byte(0), byte(2), byte(4)};
}

// "0xA5 : 4BS Telegram" as the map writes a RORG, FUNC or TYPE, or the number alone.
std::optional<int> readNumberWithTitle(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    const QStringView number = (colon < 0 ? text : text.left(colon)).trimmed();
    const std::optional<std::int32_t> value = parseInt32(number);
    if (!value || *value < 0 || *value > 255)
        return std::nullopt;
    return *value;
}

// The warning texts open with a word like "Warning!", which the outcome already says.
QString withoutWarningWord(const QString& text)
{
    static const QRegularExpression opening(QStringLiteral("^\\S+!\\s+"));
    QString plain = text;
    plain.remove(opening);
    return plain;
}

// The first device of each ID in a model that only grows at its end, without reading every ID text
// again for every row of a long list.
class DeviceIndex
{
public:
    explicit DeviceIndex(const TDeviceList& devices)
    {
        for (std::size_t d = 0; d < devices.size(); ++d) {
            if (const std::optional<std::uint32_t> id = deviceIdNumber(devices[d]->Id))
                m_first.try_emplace(*id, static_cast<int>(d));
        }
    }
    int find(std::uint32_t id) const
    {
        const auto it = m_first.find(id);
        return it == m_first.end() ? -1 : it->second;
    }
    void added(std::uint32_t id, int device) { m_first.try_emplace(id, device); }

private:
    std::unordered_map<std::uint32_t, int> m_first;
};

TDeviceList copyDevices(const TDeviceList& devices)
{
    const auto copyList = [](const TRorFunTypList& list) {
        TRorFunTypList copy;
        for (const auto& entry : list) {
            auto e = std::make_unique<TRorFunTyp>();
            e->RorgNum = entry->RorgNum;
            e->FuncNum = entry->FuncNum;
            e->TypeNum = entry->TypeNum;
            for (const auto& v : entry->VariableList)
                e->VariableList.push_back(std::make_unique<TVarEnOcean>(*v));
            copy.push_back(std::move(e));
        }
        return copy;
    };
    TDeviceList copy;
    for (const auto& device : devices) {
        auto d = std::make_unique<TDevice_EnOcean>();
        d->Id = device->Id;
        d->Secure_Type = device->Secure_Type;
        d->Key = device->Key;
        d->KeyBytesStored = device->KeyBytesStored;
        d->RollCode = device->RollCode;
        d->RollCodeAlg = device->RollCodeAlg;
        d->RollCodeTx = device->RollCodeTx;
        d->CMACAlg = device->CMACAlg;
        d->DataCript = device->DataCript;
        d->PTM = device->PTM;
        d->UnidirectionalList = copyList(device->UnidirectionalList);
        d->SmartACKList = copyList(device->SmartACKList);
        copy.push_back(std::move(d));
    }
    return copy;
}

// The column titles of the settings the row gives otherwise than the device has them.
QStringList differingSettings(const TDevice_EnOcean& device, const ImportRequest& r, const LanguageTable& lang)
{
    QStringList differ;
    const auto note = [&](bool differs, int column) {
        if (differs)
            differ.append(sheetColumnTitle(column, lang));
    };
    note(r.secureType && *r.secureType != device.Secure_Type, sheetColumn(MapColumn::Security));
    note(r.key && *r.key != deviceKey(device), sheetColumn(ExtraColumn::Key));
    note(r.rollCode && *r.rollCode != device.RollCode, sheetColumn(ExtraColumn::RollCode));
    note(r.rollCodeAlg && *r.rollCodeAlg != device.RollCodeAlg, sheetColumn(ExtraColumn::RollCodeAlg));
    note(r.rollCodeTx && *r.rollCodeTx != device.RollCodeTx, sheetColumn(ExtraColumn::RollCodeTx));
    note(r.cmacAlg && *r.cmacAlg != device.CMACAlg, sheetColumn(ExtraColumn::CmacAlg));
    note(r.dataCript && *r.dataCript != device.DataCript, sheetColumn(ExtraColumn::DataCript));
    note(r.ptm && *r.ptm != device.PTM, sheetColumn(ExtraColumn::Ptm));
    return differ;
}

TDevice_EnOcean newDevice(const ImportRequest& r)
{
    TDevice_EnOcean device;
    device.Id = deviceIdText(r.id);
    // A key on its own means the device is secured with it.
    device.Secure_Type = r.secureType.value_or(r.key ? 1 : 0);
    if (r.key)
        setDeviceKey(device, *r.key);
    device.RollCode = r.rollCode.value_or(QString());
    device.RollCodeAlg = r.rollCodeAlg.value_or(0);
    device.RollCodeTx = r.rollCodeTx.value_or(0);
    device.CMACAlg = r.cmacAlg.value_or(0);
    device.DataCript = r.dataCript.value_or(0);
    device.PTM = r.ptm.value_or(0);
    return device;
}

Result<void> applyRequest(TEnOcean_Model& model, DeviceIndex& index, const ImportRequest& r)
{
    int device = index.find(r.id);
    if (device < 0) {
        device = model.addDevice(newDevice(r));
        index.added(r.id, device);
    }
    if (!r.profile)
        return {};
    const ModelEdit edit =
        r.variable ? model.addVariable(device, *r.profile, *r.variable) : model.addProfile(device, *r.profile);
    if (!edit.ok())
        return edit.error();
    return {};
}

// One row read on its own, before the configuration is looked at.
struct Draft
{
    ImportRowPlan plan;
    bool positionGiven = false;
    bool bitStartGiven = false;
    int bitSize = 0;
    bool refused() const { return plan.outcome == ImportOutcome::Refused; }
};

class RowReader
{
public:
    RowReader(const DeviceSheet& sheet, const TCatalog_EnOcean& catalog, const LanguageTable& lang)
        : m_sheet(sheet), m_catalog(catalog), m_lang(lang)
    {
    }

    Draft read(const CsvRecord& record) const
    {
        Draft draft;
        draft.plan.line = record.line;
        draft.plan.outcome = ImportOutcome::NewDevice; // until the configuration says otherwise
        if (record.unreadable)
            return refuse(draft, m_lang[TextId::ImportUnreadable]);
        ImportRequest& r = draft.plan.request;

        // A label's code gives the ID and, where it prints one, the key; beside an ID or a key of the
        // row's own it must name the same.
        const QString idText = cell(record, MapColumn::Id);
        std::optional<DeviceLabel> label;
        if (const QString code = cell(record, ExtraColumn::Label); !code.isEmpty()) {
            Result<DeviceLabel> read = readLabelText(code, m_lang);
            if (!read.ok())
                return refuse(draft, m_lang[TextId::ImportLabelUnread].arg(read.error().message));
            label = std::move(read).value();
        }
        if (label && idText.isEmpty()) {
            r.id = label->id;
        } else {
            const DeviceIdReading id = readDeviceId(idText);
            switch (id.kind) {
            case DeviceIdReading::Kind::Ok:
                break;
            case DeviceIdReading::Kind::Empty:
                return refuse(draft, m_lang[TextId::ImportNoId]);
            case DeviceIdReading::Kind::NotNumber:
            case DeviceIdReading::Kind::Over32:
            case DeviceIdReading::Kind::Reserved:
                return refuse(draft, m_lang[TextId::ImportIdNot32].arg(idText));
            case DeviceIdReading::Kind::Bits48:
                return refuse(draft, m_lang[TextId::ImportId48].arg(idText));
            }
            r.id = id.id;
            if (label && label->id != r.id)
                return refuse(draft, m_lang[TextId::ImportLabelUnread].arg(
                                         deviceIdText(label->id) + QStringLiteral(" \u2260 ") + deviceIdText(r.id)));
        }
        draft.plan.subject = deviceIdText(r.id);

        if (const std::optional<QString> fault = readSettings(record, r))
            return refuse(draft, *fault);
        if (label && label->key) {
            if (r.key && *r.key != *label->key)
                return refuse(draft,
                              m_lang[TextId::ImportLabelUnread].arg(
                                  sheetColumnTitle(sheetColumn(ExtraColumn::Key), m_lang) + QStringLiteral(" \u2260 ") +
                                  sheetColumnTitle(sheetColumn(ExtraColumn::Label), m_lang)));
            r.key = label->key;
        }
        if (const std::optional<QString> fault = readProfile(record, draft))
            return refuse(draft, *fault);
        return draft;
    }

private:
    template <class Column> QString cell(const CsvRecord& record, Column column) const
    {
        return m_sheet.cell(record, sheetColumn(column));
    }

    static Draft refuse(Draft& draft, const QString& reason)
    {
        draft.plan.outcome = ImportOutcome::Refused;
        draft.plan.reason = reason;
        return draft;
    }

    QString badNumber(int column, const QString& text) const
    {
        return m_lang[TextId::ImportBadNumber].arg(sheetColumnTitle(column, m_lang), text);
    }

    // A whole number from the cell into value; a fault text when the cell holds something else.
    std::optional<QString> readInt(const CsvRecord& record, int column, std::optional<int>& value) const
    {
        const QString text = m_sheet.cell(record, column);
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<std::int32_t> number = parseInt32(text);
        if (!number)
            return badNumber(column, text);
        value = *number;
        return std::nullopt;
    }

    std::optional<QString> readSettings(const CsvRecord& record, ImportRequest& r) const
    {
        if (const QString level = cell(record, MapColumn::Security); !level.isEmpty()) {
            r.secureType = readSecurityLevel(level);
            if (!r.secureType)
                return m_lang[TextId::ImportBadSecurity].arg(level);
        }
        if (const QString key = cell(record, ExtraColumn::Key); !key.isEmpty()) {
            if (keyInputForm(key) == KeyInputForm::TooLongText)
                return m_lang[TextId::ImportBadKey];
            r.key = keyOfInput(key);
        }
        if (const QString rollCode = cell(record, ExtraColumn::RollCode); !rollCode.isEmpty())
            r.rollCode = rollCode;
        const std::pair<ExtraColumn, std::optional<int>*> choices[] = {{ExtraColumn::RollCodeAlg, &r.rollCodeAlg},
                                                                       {ExtraColumn::RollCodeTx, &r.rollCodeTx},
                                                                       {ExtraColumn::CmacAlg, &r.cmacAlg},
                                                                       {ExtraColumn::DataCript, &r.dataCript},
                                                                       {ExtraColumn::Ptm, &r.ptm}};
        for (const auto& [column, value] : choices) {
            if (const std::optional<QString> fault = readInt(record, sheetColumn(column), *value))
                return fault;
        }
        return std::nullopt;
    }

    std::optional<ProfileNumbers> profileOf(const CsvRecord& record, QString& written, bool& bad) const
    {
        written = cell(record, MapColumn::Eep);
        if (!written.isEmpty()) {
            const std::optional<ProfileNumbers> profile = readEep(written);
            bad = !profile;
            return profile;
        }
        const QString parts[] = {cell(record, MapColumn::Rorg), cell(record, MapColumn::Func),
                                 cell(record, MapColumn::Type)};
        if (parts[0].isEmpty() && parts[1].isEmpty() && parts[2].isEmpty())
            return std::nullopt;
        written = QStringList{parts[0], parts[1], parts[2]}.join(QStringLiteral(" / "));
        const std::optional<int> rorg = readNumberWithTitle(parts[0]);
        const std::optional<int> func = readNumberWithTitle(parts[1]);
        const std::optional<int> type = readNumberWithTitle(parts[2]);
        bad = !rorg || !func || !type;
        if (bad)
            return std::nullopt;
        return ProfileNumbers{*rorg, *func, *type};
    }

    std::optional<QString> readProfile(const CsvRecord& record, Draft& draft) const
    {
        ImportRequest& r = draft.plan.request;
        QString written;
        bool bad = false;
        const std::optional<ProfileNumbers> profile = profileOf(record, written, bad);
        if (bad)
            return m_lang[TextId::ImportBadProfile].arg(written);
        const QString caseText = cell(record, MapColumn::Case);
        const QString caseTitle = cell(record, MapColumn::CaseTitle);
        const QString data = cell(record, MapColumn::Data);
        const QString shortcut = cell(record, MapColumn::Shortcut);
        if (!profile) {
            // A device on its own; a variable needs its profile.
            if (!data.isEmpty() || !shortcut.isEmpty() || !caseText.isEmpty())
                return m_lang[TextId::ImportBadProfile].arg(QString());
            return std::nullopt;
        }
        r.profile = *profile;
        const QString profileName = eepText(profile->rorgNum, profile->funcNum, profile->typeNum);
        draft.plan.subject += u' ' + profileName;
        const TType* type = m_catalog.findType(profile->rorgNum, profile->funcNum, profile->typeNum);
        if (!type)
            return m_lang[TextId::ImportUnknownProfile].arg(profileName);
        if (data.isEmpty() && shortcut.isEmpty()) {
            if (!caseText.isEmpty())
                return m_lang[TextId::ImportCaseWithoutData];
            return std::nullopt;
        }

        // The case, where the row names one: by its number as the map writes it, else by its title.
        std::optional<int> caseIndex;
        const QString caseGiven = caseText.isEmpty() ? caseTitle : caseText;
        if (!caseGiven.isEmpty()) {
            const std::optional<std::int32_t> number = caseText.isEmpty() ? std::nullopt : parseInt32(caseText);
            if (number && *number >= 1 && static_cast<std::size_t>(*number) <= type->List_Case.size())
                caseIndex = *number - 1;
            for (std::size_t c = 0; !number && c < type->List_Case.size() && !caseIndex; ++c) {
                if (type->List_Case[c]->Title.compare(caseGiven, Qt::CaseInsensitive) == 0)
                    caseIndex = static_cast<int>(c);
            }
            if (!caseIndex)
                return m_lang[TextId::ImportUnknownCase].arg(profileName, caseGiven);
        }

        // The field by Data, else by Shortcut (also a shortcut written under Data): exactly first, then
        // regardless of letter case; one hit per case.
        const QString& wanted = data.isEmpty() ? shortcut : data;
        // A case may hold two fields of one name (a light sensor's two illuminations): the row's bit
        // offset, as the map writes it, or else its shortcut tells which one it means.
        std::optional<int> bitOffset;
        if (const std::optional<QString> fault = readInt(record, sheetColumn(MapColumn::BitOffset), bitOffset))
            return fault;
        std::vector<std::pair<int, const TDataField*>> found;
        for (const bool byShortcut : {data.isEmpty(), true}) {
            for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                for (std::size_t c = 0; c < type->List_Case.size(); ++c) {
                    if (caseIndex && static_cast<int>(c) != *caseIndex)
                        continue;
                    const TDataField* hit = nullptr;
                    for (const auto& field : type->List_Case[c]->List_DataField) {
                        if ((byShortcut ? field->Shortcut : field->Data).compare(wanted, sensitivity) != 0)
                            continue;
                        const bool sameBits = bitOffset && field->BitOffs == *bitOffset;
                        const bool sameShortcut =
                            !byShortcut && !shortcut.isEmpty() && field->Shortcut.compare(shortcut, sensitivity) == 0;
                        if (!hit || sameBits || sameShortcut)
                            hit = field.get();
                        if (sameBits)
                            break;
                    }
                    if (hit)
                        found.emplace_back(static_cast<int>(c), hit);
                }
                if (!found.empty())
                    break;
            }
            if (!found.empty())
                break;
        }
        if (found.empty())
            return m_lang[TextId::ImportUnknownField].arg(profileName, wanted);
        if (found.size() > 1) {
            QStringList cases;
            for (const auto& [c, field] : found)
                cases.append(caseDisplayText(c + 1, type->List_Case[static_cast<std::size_t>(c)]->Title));
            return m_lang[TextId::ImportFieldInCases].arg(wanted, profileName, cases.join(QStringLiteral("; ")));
        }

        TVarEnOcean variable;
        variable.CaseIndex = found.front().first;
        variable.Data = found.front().second->Data;
        // The catalog's bits of today, as the variable dialog takes them when a variable is added.
        variable.BitOffs = found.front().second->BitOffs;
        variable.BitSize = found.front().second->BitSize;
        draft.bitSize = variable.BitSize;

        std::optional<int> position;
        std::optional<int> bitStart;
        if (const std::optional<QString> fault = readInt(record, sheetColumn(MapColumn::Position), position))
            return fault;
        if (const std::optional<QString> fault = readInt(record, sheetColumn(MapColumn::BitStart), bitStart))
            return fault;
        if (bitStart && (*bitStart < 0 || *bitStart > 7))
            return m_lang[TextId::ImportBadBitStart].arg(*bitStart);
        draft.positionGiven = position.has_value();
        draft.bitStartGiven = bitStart.has_value();
        variable.Position = position.value_or(0);
        variable.BitStart = bitStart.value_or(0);
        r.variable = variable;
        return std::nullopt;
    }

    const DeviceSheet& m_sheet;
    const TCatalog_EnOcean& m_catalog;
    const LanguageTable& m_lang;
};

MapRow placeOnly(const MapRow& row)
{
    MapRow place;
    place.position = row.position;
    place.bitStart = row.bitStart;
    place.bitSize = row.bitSize;
    return place;
}

// The map's place check for the candidate, asked of the rows whose bits could meet it only: a list
// of thousands of rows would otherwise have the whole map copied and sorted for each of them.
std::vector<MapWarning> clashesOf(const VariableMap& places, const MapRow& candidate)
{
    VariableMap nearby;
    std::vector<int> original;
    const std::int64_t first = candidate.firstBit();
    const std::int64_t end = std::max(candidate.endBit(), first + 1);
    for (std::size_t r = 0; r < places.rows.size(); ++r) {
        const MapRow& row = places.rows[r];
        if (row.firstBit() == first || (row.firstBit() < end && first < std::max(row.endBit(), row.firstBit() + 1))) {
            nearby.rows.push_back(row);
            original.push_back(static_cast<int>(r));
        }
    }
    std::vector<MapWarning> clashes =
        placeClashes(nearby, {candidate.position, candidate.bitStart, candidate.bitSize, -1});
    for (MapWarning& w : clashes)
        w.row = original[static_cast<std::size_t>(w.row)];
    return clashes;
}

MapRow mapRowOf(const ImportRequest& r)
{
    MapRow row;
    row.idText = deviceIdText(r.id);
    row.id = r.id;
    if (r.profile) {
        row.rorg = r.profile->rorgNum;
        row.func = r.profile->funcNum;
        row.type = r.profile->typeNum;
    }
    if (r.variable) {
        row.caseIndex = r.variable->CaseIndex;
        row.data = r.variable->Data;
        row.bitOffs = r.variable->BitOffs;
        row.bitSize = r.variable->BitSize;
        row.position = r.variable->Position;
        row.bitStart = r.variable->BitStart;
    }
    return row;
}

// The variable the configuration holds already for what the request names, or null.
const TVarEnOcean* existingVariable(const TDeviceList& devices, const DeviceIndex& index, const ImportRequest& r)
{
    const int d = index.find(r.id);
    if (d < 0 || !r.profile || !r.variable)
        return nullptr;
    const TDevice_EnOcean& device = *devices[static_cast<std::size_t>(d)];
    const int e = findUniEntry(device, r.profile->rorgNum, r.profile->funcNum, r.profile->typeNum);
    if (e < 0)
        return nullptr;
    for (const auto& v : device.UnidirectionalList[static_cast<std::size_t>(e)]->VariableList) {
        if (v->CaseIndex == r.variable->CaseIndex && v->Data == r.variable->Data)
            return v.get();
    }
    return nullptr;
}

// Every row without a Position takes the next whole one after all bits in use, its Bit Start kept;
// a row naming a variable the configuration has takes that variable's place, as it asks for nothing new.
void assignPositions(std::vector<Draft>& drafts, const VariableMap& map, const TDeviceList& devices,
                     const DeviceIndex& index)
{
    std::int64_t end = 0;
    const auto occupy = [&end](std::int64_t first, int bitSize) {
        end = std::max({end, first + std::max(bitSize, 0), first + 1});
    };
    for (const MapRow& row : map.rows)
        occupy(row.firstBit(), row.bitSize);
    for (const Draft& d : drafts) {
        if (!d.refused() && d.plan.request.variable && d.positionGiven)
            occupy(std::int64_t{d.plan.request.variable->Position} * 8 + d.plan.request.variable->BitStart, d.bitSize);
    }
    for (Draft& d : drafts) {
        if (d.refused() || !d.plan.request.variable || d.positionGiven)
            continue;
        TVarEnOcean& v = *d.plan.request.variable;
        if (const TVarEnOcean* there = existingVariable(devices, index, d.plan.request)) {
            v.Position = there->Position;
            if (!d.bitStartGiven)
                v.BitStart = there->BitStart;
            continue;
        }
        const std::int64_t position = std::max<std::int64_t>(0, (end - v.BitStart + 7) / 8);
        v.Position = static_cast<int>(std::min<std::int64_t>(position, std::numeric_limits<std::int32_t>::max()));
        d.plan.positionAssigned = true;
        occupy(std::int64_t{v.Position} * 8 + v.BitStart, d.bitSize);
    }
}

} // namespace

DeviceIdReading readDeviceId(QStringView input)
{
    using Kind = DeviceIdReading::Kind;
    QStringView text = input.trimmed();
    if (text.isEmpty())
        return {Kind::Empty, 0};
    bool hex = false;
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        hex = true;
        text = text.mid(2);
    }
    // Byte pairs with a separator between them, as labels and Bluetooth addresses print them.
    QString digits = text.toString();
    static const QRegularExpression separator(QStringLiteral("[ :-]"));
    if (digits.contains(separator)) {
        const QStringList pairs = digits.split(separator);
        for (const QString& pair : pairs) {
            if (pair.size() != 2)
                return {Kind::NotNumber, 0};
        }
        digits = pairs.join(QString());
        hex = true;
    }
    if (!isHexDigits(digits))
        return {Kind::NotNumber, 0};
    if (hex || !isDecimalDigits(digits) || digits.size() == 8)
        return hexId(digits);
    if (digits.size() > 20)
        return {Kind::Over32, 0};
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        if (value > 0xFFFFFFFFull)
            return {Kind::Over32, 0};
        value = value * 10 + static_cast<std::uint64_t>(c.unicode() - u'0');
    }
    return idOf(value);
}

std::optional<int> readSecurityLevel(QStringView text)
{
    const QStringView level = text.trimmed();
    for (int i = 0; i < static_cast<int>(std::size(SecurityLevelNames)); ++i) {
        if (level.compare(SecurityLevelNames[i], Qt::CaseInsensitive) == 0 || level == QString::number(i))
            return i;
    }
    return std::nullopt;
}

int ImportPlan::count(ImportOutcome outcome) const
{
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [outcome](const ImportRowPlan& r) { return r.outcome == outcome; }));
}

ImportPlan planImport(const DeviceSheet& sheet, const TDeviceList& devices, const TCatalog_EnOcean& catalog,
                      const LanguageTable& lang)
{
    ImportPlan plan;
    plan.ignoredColumns = sheet.ignoredColumns;
    const RowReader reader(sheet, catalog, lang);
    std::vector<Draft> drafts;
    drafts.reserve(sheet.rows.size());
    for (const CsvRecord& record : sheet.rows)
        drafts.push_back(reader.read(record));

    // The configuration as the rows before each one leave it.
    TEnOcean_Model work;
    work.DevList = copyDevices(devices);
    DeviceIndex index(work.DevList);
    // The map names variables in the texts; the place check works on a copy without the names, which
    // it copies in part for every row.
    VariableMap map = buildVariableMap(work.DevList, catalog);
    VariableMap places;
    places.rows.reserve(map.rows.size() + drafts.size());
    for (const MapRow& row : map.rows)
        places.rows.push_back(placeOnly(row));
    assignPositions(drafts, map, work.DevList, index);

    for (Draft& draft : drafts) {
        ImportRowPlan& row = draft.plan;
        const ImportRequest& r = row.request;
        if (draft.refused()) {
            plan.rows.push_back(std::move(row));
            continue;
        }
        MapRow candidate = mapRowOf(r);
        if (r.variable)
            row.subject = variableName(candidate, lang);
        const auto conflict = [&row](const QString& reason) {
            row.outcome = ImportOutcome::Conflict;
            row.reason = reason;
        };
        const int d = index.find(r.id);
        const TDevice_EnOcean* device = work.device(d);
        row.outcome = ImportOutcome::NewDevice;
        if (device) {
            row.outcome = ImportOutcome::Identical;
            const QStringList differ = differingSettings(*device, r, lang);
            if (!differ.isEmpty())
                conflict(lang[TextId::ImportOtherSettings].arg(deviceIdText(r.id), differ.join(QStringLiteral(", "))));
        }
        if (device && r.profile && row.outcome == ImportOutcome::Identical) {
            const int e = findUniEntry(*device, r.profile->rorgNum, r.profile->funcNum, r.profile->typeNum);
            const TRorFunTyp* entry = e >= 0 ? device->UnidirectionalList[static_cast<std::size_t>(e)].get() : nullptr;
            if (!entry && profileEntryCount(*device) >= MaxProfileEntries) {
                row.outcome = ImportOutcome::Refused;
                row.reason = lang[TextId::ImportFifthProfile].arg(deviceIdText(r.id));
            } else if (!entry) {
                row.outcome = ImportOutcome::NewProfile;
            } else if (r.variable) {
                row.outcome = ImportOutcome::NewVariable;
                for (std::size_t v = 0; v < entry->VariableList.size(); ++v) {
                    const TVarEnOcean& there = *entry->VariableList[v];
                    if (there.CaseIndex != r.variable->CaseIndex || there.Data != r.variable->Data)
                        continue;
                    // Its bits are the catalog's of the day it was added: a row cannot say otherwise.
                    if (there.Position == r.variable->Position && there.BitStart == r.variable->BitStart) {
                        row.outcome = ImportOutcome::Identical;
                    } else {
                        MapRow existing = candidate;
                        existing.position = there.Position;
                        existing.bitStart = there.BitStart;
                        conflict(lang[TextId::ImportVariableElsewhere].arg(deviceIdText(r.id),
                                                                           variableName(existing, lang)));
                    }
                    break;
                }
            }
        }
        const bool adds = row.outcome == ImportOutcome::NewDevice || row.outcome == ImportOutcome::NewProfile ||
                          row.outcome == ImportOutcome::NewVariable;
        if (adds && r.variable) {
            // The map's own place check, against the configuration and the rows gone in before.
            if (candidate.position < 0) {
                map.rows.push_back(candidate);
                conflict(withoutWarningWord(warningText(
                    map, {MapWarning::Kind::NegativePosition, static_cast<int>(map.rows.size()) - 1, -1, -1, -1},
                    lang)));
                map.rows.pop_back();
            } else {
                const std::vector<MapWarning> clashes = clashesOf(places, candidate);
                if (!clashes.empty()) {
                    map.rows.push_back(candidate);
                    MapWarning w = clashes.front();
                    w.otherRow = static_cast<int>(map.rows.size()) - 1;
                    conflict(withoutWarningWord(warningText(map, w, lang)));
                    map.rows.pop_back();
                }
            }
        }
        if (row.adds()) {
            if (const Result<void> applied = applyRequest(work, index, r); !applied.ok()) {
                row.outcome = ImportOutcome::Refused;
                row.reason = applied.error().textIndex >= 0 ? lang[applied.error().textIndex] : applied.error().message;
            } else if (r.variable) {
                places.rows.push_back(placeOnly(candidate));
                map.rows.push_back(std::move(candidate));
            }
        }
        plan.rows.push_back(std::move(row));
    }
    return plan;
}

Result<int> applyImport(const ImportPlan& plan, TEnOcean_Model& model)
{
    int applied = 0;
    DeviceIndex index(model.DevList);
    for (const ImportRowPlan& row : plan.rows) {
        if (!row.adds())
            continue;
        if (const Result<void> done = applyRequest(model, index, row.request); !done.ok()) {
            Failure f = done.error();
            f.message = QStringLiteral("line %1: %2").arg(row.line).arg(f.message);
            f.line = row.line;
            return f;
        }
        ++applied;
    }
    return applied;
}

QString importRowText(const ImportRowPlan& row, const LanguageTable& lang)
{
    QString outcome;
    switch (row.outcome) {
    case ImportOutcome::NewDevice:
        outcome = lang[TextId::ImportNewDevice].arg(row.subject);
        break;
    case ImportOutcome::NewProfile:
        outcome = lang[TextId::ImportNewProfile].arg(row.subject);
        break;
    case ImportOutcome::NewVariable:
        outcome = lang[TextId::ImportNewVariable].arg(row.subject);
        break;
    case ImportOutcome::Identical:
        outcome = lang[TextId::ImportIdentical].arg(row.subject);
        break;
    case ImportOutcome::Conflict:
        outcome = lang[TextId::ImportConflict].arg(row.reason);
        break;
    case ImportOutcome::Refused:
        outcome = lang[TextId::ImportRefused].arg(
            row.subject.isEmpty() ? row.reason : row.subject + QStringLiteral(": ") + row.reason);
        break;
    }
    return lang[TextId::ImportLine].arg(row.line).arg(outcome);
}

QString importSummaryText(const ImportPlan& plan, const LanguageTable& lang)
{
    QString text = lang[TextId::ImportSummary];
    for (const ImportOutcome o : {ImportOutcome::NewDevice, ImportOutcome::NewProfile, ImportOutcome::NewVariable,
                                  ImportOutcome::Identical, ImportOutcome::Conflict, ImportOutcome::Refused})
        text = text.arg(plan.count(o));
    return text;
}

} // namespace tessel
