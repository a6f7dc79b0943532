#include "radio/TelegramDecoder.h"

#include "catalog/UEnOcean_Catalog.h"
#include "map/VariableMap.h"

#include <algorithm>
#include <cmath>

namespace tessel {
namespace {

// Digits after the point that tell two neighbouring raw values apart, at most six.
int decimalsFor(const LinearScale& scale)
{
    const double step = std::abs(scale.scaleWidth / scale.rangeWidth);
    if (step <= 0 || step >= 1)
        return 0;
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
}

QString enumLabel(const std::vector<TEnumItem>& items, std::uint64_t raw)
{
    const auto value = static_cast<double>(raw);
    for (const TEnumItem& item : items) {
        if (!item.min.number || !item.max.number)
            continue;
        const double lo = std::min(*item.min.number, *item.max.number);
        const double hi = std::max(*item.min.number, *item.max.number);
        if (value >= lo && value <= hi)
            return item.description;
    }
    return {};
}

// The named range that scales the raw value, as the VLD profiles give their measured ranges.
const TEnumItem* scaledItem(const std::vector<TEnumItem>& items, std::uint64_t raw)
{
    const auto value = static_cast<double>(raw);
    for (const TEnumItem& item : items) {
        if (!item.isRange() || !linearScale(CatalogSpan{item.min, item.max}, item.scale))
            continue;
        const double lo = std::min(*item.min.number, *item.max.number);
        const double hi = std::max(*item.min.number, *item.max.number);
        if (value >= lo && value <= hi)
            return &item;
    }
    return nullptr;
}

DecodedField decodeField(const TDataField& f, const RadioTelegram& telegram)
{
    DecodedField d;
    d.data = f.Data;
    d.shortcut = f.Shortcut;
    d.bitOffs = f.BitOffs;
    d.bitSize = f.BitSize;
    d.unit = f.Unit;
    d.raw = bitsAt(telegram.payload, f.BitOffs, f.BitSize);
    if (!d.raw)
        return d;
    d.label = enumLabel(f.Enum, *d.raw);
    if (const std::optional<LinearScale> scale = linearScale(f.Range, f.Scale)) {
        d.value = scale->value(static_cast<double>(*d.raw));
        d.decimals = decimalsFor(*scale);
    } else if (const TEnumItem* item = scaledItem(f.Enum, *d.raw)) {
        const LinearScale itemScale = *linearScale(CatalogSpan{item->min, item->max}, item->scale);
        d.value = itemScale.value(static_cast<double>(*d.raw));
        d.decimals = decimalsFor(itemScale);
        if (!item->unit.isEmpty())
            d.unit = item->unit;
    }
    return d;
}

bool hasCondition(const TCase& c, int rorgNum)
{
    return rorgNum == rorg::Vld && c.CaseIdSize > 0;
}

// The one raw value a field allows, when its named values are a single value (a Command ID, a
// message identifier). A one-bit field with one named value is a flag that names only its "true"
// (A5-20's "Service On"), so it never identifies a case.
std::optional<std::uint64_t> fixedValue(const TDataField& f)
{
    if (f.BitSize < 2 || f.Enum.size() != 1 || f.Enum.front().isRange() || !f.Enum.front().min.number)
        return std::nullopt;
    const double v = *f.Enum.front().min.number;
    if (v < 0 || v != std::floor(v) || v > 18446744073709549568.0)
        return std::nullopt;
    return static_cast<std::uint64_t>(v);
}

enum class Evidence { Passed, Failed, None };

Evidence evidenceFor(const TCase& c, const RadioTelegram& telegram)
{
    if (hasCondition(c, telegram.rorg)) {
        const std::optional<std::uint64_t> id = bitsAt(telegram.payload, c.CaseIdOffset, c.CaseIdSize);
        return id && *id == static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.CaseId)) ? Evidence::Passed
                                                                                             : Evidence::Failed;
    }
    bool any = false;
    for (const auto& f : c.List_DataField) {
        const std::optional<std::uint64_t> fixed = fixedValue(*f);
        if (!fixed)
            continue;
        any = true;
        if (bitsAt(telegram.payload, f->BitOffs, f->BitSize) != fixed)
            return Evidence::Failed;
    }
    return any ? Evidence::Passed : Evidence::None;
}

// The bytes a case's message spans: up to the last bit of its fields or its condition.
qsizetype caseBytes(const TCase& c)
{
    std::int64_t bits = c.CaseIdSize > 0 ? std::int64_t{c.CaseIdOffset} + c.CaseIdSize : 0;
    for (const auto& f : c.List_DataField)
        bits = std::max(bits, std::int64_t{f->BitOffs} + f->BitSize);
    return static_cast<qsizetype>((bits + 7) / 8);
}

// Among cases that all fit, those whose messages are as long as the telegram; failing that, those
// whose fields the telegram holds whole. Cases of one length stay as they are.
std::vector<int> byLength(const TType& type, std::vector<int> fits, qsizetype payloadBytes)
{
    auto bytesOf = [&](int i) { return caseBytes(*type.List_Case[static_cast<std::size_t>(i)]); };
    const qsizetype first = bytesOf(fits.front());
    if (std::all_of(fits.begin(), fits.end(), [&](int i) { return bytesOf(i) == first; }))
        return fits;
    std::vector<int> exact;
    std::vector<int> held;
    for (const int i : fits) {
        if (bytesOf(i) == payloadBytes)
            exact.push_back(i);
        if (bytesOf(i) <= payloadBytes)
            held.push_back(i);
    }
    if (!exact.empty())
        return exact;
    return held.empty() ? fits : held;
}

const TDevice_EnOcean* findDevice(const TDeviceList& devices, std::uint32_t id, int& position)
{
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (deviceIdNumber(devices[i]->Id) == id) {
            position = static_cast<int>(i);
            return devices[i].get();
        }
    }
    position = -1;
    return nullptr;
}

} // namespace

QString DecodedField::valueText() const
{
    if (!raw)
        return QStringLiteral("-");
    QString text;
    if (value) {
        text = QString::number(*value, 'f', decimals);
        if (!unit.isEmpty())
            text += QLatin1Char(' ') + unit;
    } else {
        text = QString::number(*raw);
        if (!unit.isEmpty() && label.isEmpty())
            text += QLatin1Char(' ') + unit;
    }
    if (!label.isEmpty())
        text += QStringLiteral(" (%1)").arg(label);
    return text;
}

CaseChoice identifyCase(const TType& type, const RadioTelegram& telegram)
{
    const auto& cases = type.List_Case;
    if (cases.empty())
        return {};
    if (telegram.rorg == rorg::Rps) {
        // A case keeps only the status bits it wants set; the bits that any case of the type looks at
        // tell which of them must be clear, so T21 = 1, NU = 0 does not pass for T21 = 1, NU = 1.
        int mask = 0;
        for (const auto& c : cases)
            mask |= c->CaseId;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if ((telegram.status & mask) == (cases[i]->CaseId & 0xFF))
                return {CaseMatch::Found, static_cast<int>(i), {}};
        }
        return {};
    }
    if (cases.size() == 1 && !hasCondition(*cases.front(), telegram.rorg))
        return {CaseMatch::Found, 0, {}};

    std::vector<int> passed; // cases whose condition or fixed values the telegram carries
    std::vector<int> open;   // cases that say nothing the telegram could be checked against
    for (std::size_t i = 0; i < cases.size(); ++i) {
        switch (evidenceFor(*cases[i], telegram)) {
        case Evidence::Passed:
            passed.push_back(static_cast<int>(i));
            break;
        case Evidence::None:
            open.push_back(static_cast<int>(i));
            break;
        case Evidence::Failed:
            break;
        }
    }
    std::vector<int> fits = passed.empty() ? std::move(open) : std::move(passed);
    if (fits.size() > 1)
        fits = byLength(type, std::move(fits), telegram.payload.size());
    if (fits.empty())
        return {};
    if (fits.size() == 1)
        return {CaseMatch::Found, fits.front(), {}};
    return {CaseMatch::Ambiguous, -1, std::move(fits)};
}

namespace {

// The entries of the device's profiles that match the telegram's RORG, read from `source` (the
// telegram itself, or the one inside a verified secured telegram).
void decodeEntries(DecodedTelegram& decoded, const RadioTelegram& source, const TDevice_EnOcean& device,
                   const TCatalog_EnOcean& catalog)
{
    for (std::size_t e = 0; e < device.UnidirectionalList.size(); ++e) {
        const TRorFunTyp& entry = *device.UnidirectionalList[e];
        if (entry.RorgNum != source.rorg)
            continue;
        DecodedEntry out;
        out.entry = static_cast<int>(e);
        out.profile = ProfileNumbers{entry.RorgNum, entry.FuncNum, entry.TypeNum};
        const TType* type = catalog.findType(out.profile.rorgNum, out.profile.funcNum, out.profile.typeNum);
        if (!type) {
            out.outcome = DecodedEntry::Outcome::NotInCatalog;
            decoded.entries.push_back(std::move(out));
            continue;
        }
        out.typeTitle = type->Title;
        if (decoded.teachIn.isTeachIn()) {
            out.outcome = DecodedEntry::Outcome::TeachIn;
            decoded.entries.push_back(std::move(out));
            continue;
        }
        const CaseChoice choice = identifyCase(*type, source);
        if (choice.match != CaseMatch::Found) {
            out.outcome =
                choice.match == CaseMatch::None ? DecodedEntry::Outcome::NoCase : DecodedEntry::Outcome::AmbiguousCase;
            out.candidateCases = choice.candidates;
            for (const int i : choice.candidates)
                out.candidateTexts.append(type->Case_SL.value(i));
            decoded.entries.push_back(std::move(out));
            continue;
        }
        out.caseIndex = choice.index;
        const TCase& c = *type->List_Case[static_cast<std::size_t>(choice.index)];
        out.caseTitle = c.Title;
        for (const auto& field : c.List_DataField) {
            DecodedField f = decodeField(*field, source);
            for (const auto& var : entry.VariableList) {
                if (var->CaseIndex == choice.index && var->Data == f.data) {
                    f.exposed = true;
                    f.position = var->Position;
                    f.bitStart = var->BitStart;
                    break;
                }
            }
            out.fields.push_back(std::move(f));
        }
        decoded.entries.push_back(std::move(out));
    }
}

} // namespace

DecodedTelegram decodeTelegram(const RadioTelegram& telegram, const TDeviceList& devices,
                               const TCatalog_EnOcean& catalog)
{
    DecodedTelegram decoded;
    decoded.telegram = telegram;
    decoded.teachIn = recognizeTeachIn(telegram);
    if (const TDevice_EnOcean* device = findDevice(devices, telegram.senderId, decoded.device))
        decodeEntries(decoded, telegram, *device, catalog);
    return decoded;
}

DecodedTelegram TelegramDecoder::decode(const RadioTelegram& telegram, const TDeviceList& devices,
                                        const TCatalog_EnOcean& catalog)
{
    DecodedTelegram decoded;
    decoded.telegram = telegram;
    const TDevice_EnOcean* device = findDevice(devices, telegram.senderId, decoded.device);
    decoded.secure = m_security.process(telegram, device);
    const bool isSecured = telegram.rorg == rorg::Secure || telegram.rorg == rorg::SecureEncapsulated;
    if (isSecured) {
        // Only what verified is read: the bytes of a secured telegram are no profile's fields.
        if (!decoded.secure || !decoded.secure->inner)
            return decoded;
        const RadioTelegram& inner = *decoded.secure->inner;
        decoded.teachIn = recognizeTeachIn(inner);
        if (device)
            decodeEntries(decoded, inner, *device, catalog);
        return decoded;
    }
    decoded.teachIn = recognizeTeachIn(telegram);
    if (device)
        decodeEntries(decoded, telegram, *device, catalog);
    return decoded;
}

} // namespace tessel
