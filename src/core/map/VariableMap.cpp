#include "map/VariableMap.h"

#include "catalog/UEnOcean_Catalog.h"
#include "common/IntConv.h"
#include "lang/TextId.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace tessel {
namespace {

// The catalog's objects for one profile entry, found as the access window names them: every RORG
// and FUNC of the numbers in turn, the first hit wins.
struct ProfileInCatalog
{
    const TRorg* rorg = nullptr;
    const TFunc* func = nullptr;
    const TType* type = nullptr;
};

ProfileInCatalog findProfile(const TCatalog_EnOcean& catalog, int rorgNum, int funcNum, int typeNum)
{
    return {catalog.findRorg(rorgNum), catalog.findFunc(rorgNum, funcNum), catalog.findType(rorgNum, funcNum, typeNum)};
}

// The field of the variable's name; where the case holds two of that name (a light sensor's two
// illuminations, each with its own scale), the one at the variable's bits.
const TDataField* findField(const TCase& c, const TVarEnOcean& var)
{
    const TDataField* named = nullptr;
    for (const auto& field : c.List_DataField) {
        if (field->Data != var.Data)
            continue;
        if (field->BitOffs == var.BitOffs)
            return field.get();
        if (!named)
            named = field.get();
    }
    return named;
}

MapRow makeRow(const TDevice_EnOcean& device, const TRorFunTyp& entry, const TVarEnOcean& var,
               const ProfileInCatalog& profile, const TCatalog_EnOcean& catalog)
{
    MapRow row;
    row.idText = device.Id;
    row.id = deviceIdNumber(device.Id);
    row.secureType = device.Secure_Type;
    row.rorg = entry.RorgNum;
    row.func = entry.FuncNum;
    row.type = entry.TypeNum;
    row.rorgTitle = profile.rorg ? profile.rorg->Title : QString();
    row.funcTitle = profile.func ? profile.func->Title : QString();
    row.typeTitle = profile.type ? profile.type->Title : QString();
    row.caseIndex = var.CaseIndex;
    row.data = var.Data;
    row.bitOffs = var.BitOffs;
    row.bitSize = var.BitSize;
    row.position = var.Position;
    row.bitStart = var.BitStart;

    // The image keeps a variable exactly when this look-up finds its case.
    const TCase* c = catalog.Get_CaseObj(entry.RorgNum, entry.FuncNum, entry.TypeNum, var.CaseIndex);
    row.leftOut = c == nullptr;
    if (!profile.type) {
        row.gap = CatalogGap::Profile;
        return row;
    }
    if (!c) {
        row.gap = CatalogGap::Case;
        return row;
    }
    row.caseTitle = c->Title;
    const TDataField* field = findField(*c, var);
    if (!field) {
        row.gap = CatalogGap::Field;
        return row;
    }
    row.shortcut = field->Shortcut;
    row.description = field->Description;
    row.unit = field->Unit;
    row.range = field->Range;
    row.scale = field->Scale;
    row.items = field->Enum;
    return row;
}

void checkIds(const TDeviceList& devices, const std::vector<int>& firstRow, std::vector<MapWarning>& warnings)
{
    // Each device is reported against the first device of its ID only: three of a kind make two
    // warnings, not three.
    std::map<std::uint32_t, int> seen;
    for (std::size_t d = 0; d < devices.size(); ++d) {
        const std::optional<std::uint32_t> id = deviceIdNumber(devices[d]->Id);
        if (!id)
            continue;
        const auto [it, fresh] = seen.emplace(*id, static_cast<int>(d));
        if (fresh)
            continue;
        MapWarning w;
        w.kind = MapWarning::Kind::SameId;
        w.device = it->second;
        w.otherDevice = static_cast<int>(d);
        w.row = firstRow[static_cast<std::size_t>(w.device)];
        w.otherRow = firstRow[d];
        warnings.push_back(w);
    }
}

void checkPlaces(const std::vector<MapRow>& rows, std::vector<MapWarning>& warnings)
{
    std::vector<int> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&rows](int a, int b) {
        return rows[static_cast<std::size_t>(a)].firstBit() < rows[static_cast<std::size_t>(b)].firstBit();
    });

    std::vector<MapWarning> pairs;
    const auto samePlace = [](const MapRow& a, const MapRow& b) {
        return a.position == b.position && a.bitStart == b.bitStart;
    };
    const auto note = [&pairs](MapWarning::Kind kind, int a, int b) {
        MapWarning w;
        w.kind = kind;
        w.row = std::min(a, b);
        w.otherRow = std::max(a, b);
        pairs.push_back(w);
    };
    // A sweep in bit order: only the variables still running at a start can share its bits, so a
    // map of thousands of variables side by side costs one pass.
    std::vector<int> running;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int r = order[k];
        const MapRow& row = rows[static_cast<std::size_t>(r)];
        std::erase_if(running, [&](int a) {
            const MapRow& other = rows[static_cast<std::size_t>(a)];
            return other.endBit() <= row.firstBit() && !samePlace(other, row);
        });
        for (const int a : running) {
            const MapRow& other = rows[static_cast<std::size_t>(a)];
            if (samePlace(other, row))
                note(MapWarning::Kind::SamePlace, a, r);
            else if (other.endBit() > row.firstBit() && row.endBit() > row.firstBit())
                note(MapWarning::Kind::Overlap, a, r);
        }
        running.push_back(r);
    }
    std::sort(pairs.begin(), pairs.end(), [](const MapWarning& a, const MapWarning& b) {
        return std::tie(a.row, a.otherRow) < std::tie(b.row, b.otherRow);
    });
    warnings.insert(warnings.end(), pairs.begin(), pairs.end());
}

} // namespace

std::optional<LinearScale> linearScale(const CatalogSpan& range, const CatalogSpan& scale)
{
    if (!range.numeric() || !scale.numeric())
        return std::nullopt;
    const double width = *range.max.number - *range.min.number;
    if (width == 0)
        return std::nullopt;
    return LinearScale{*range.min.number, width, *scale.min.number, *scale.max.number - *scale.min.number};
}

VariableMap buildVariableMap(const TDeviceList& devices, const TCatalog_EnOcean& catalog)
{
    VariableMap map;
    std::size_t variables = 0;
    for (const auto& device : devices) {
        for (const auto& entry : device->UnidirectionalList)
            variables += entry->VariableList.size();
    }
    map.rows.reserve(variables);
    std::vector<int> firstRow(devices.size(), -1);
    for (std::size_t d = 0; d < devices.size(); ++d) {
        const TDevice_EnOcean& device = *devices[d];
        map.deviceIds.push_back(device.Id);
        for (std::size_t e = 0; e < device.UnidirectionalList.size(); ++e) {
            const TRorFunTyp& entry = *device.UnidirectionalList[e];
            const ProfileInCatalog profile = findProfile(catalog, entry.RorgNum, entry.FuncNum, entry.TypeNum);
            for (std::size_t v = 0; v < entry.VariableList.size(); ++v) {
                MapRow row = makeRow(device, entry, *entry.VariableList[v], profile, catalog);
                row.device = static_cast<int>(d);
                row.entry = static_cast<int>(e);
                row.variable = static_cast<int>(v);
                if (firstRow[d] < 0)
                    firstRow[d] = static_cast<int>(map.rows.size());
                map.rows.push_back(std::move(row));
            }
        }
    }

    checkIds(devices, firstRow, map.warnings);
    for (std::size_t r = 0; r < map.rows.size(); ++r) {
        const MapRow& row = map.rows[r];
        if (row.leftOut)
            map.warnings.push_back({MapWarning::Kind::LeftOut, static_cast<int>(r), -1, row.device, -1});
        if (row.position < 0)
            map.warnings.push_back({MapWarning::Kind::NegativePosition, static_cast<int>(r), -1, row.device, -1});
    }
    checkPlaces(map.rows, map.warnings);
    return map;
}

std::vector<MapWarning> placeClashes(const VariableMap& map, const PlannedPlace& planned)
{
    std::vector<MapRow> rows;
    std::vector<int> original;
    rows.reserve(map.rows.size() + 1);
    for (std::size_t r = 0; r < map.rows.size(); ++r) {
        if (static_cast<int>(r) == planned.replacesRow)
            continue;
        rows.push_back(map.rows[r]);
        original.push_back(static_cast<int>(r));
    }
    MapRow candidate;
    candidate.position = planned.position;
    candidate.bitStart = planned.bitStart;
    candidate.bitSize = planned.bitSize;
    const int candidateRow = static_cast<int>(rows.size());
    rows.push_back(std::move(candidate));

    std::vector<MapWarning> found;
    checkPlaces(rows, found);
    std::vector<MapWarning> clashes;
    for (const MapWarning& w : found) {
        // The candidate is the last row, so it is always the pair's second.
        if (w.otherRow != candidateRow)
            continue;
        MapWarning clash = w;
        clash.row = original[static_cast<std::size_t>(w.row)];
        clash.otherRow = -1;
        clashes.push_back(clash);
    }
    return clashes;
}

int nextFreePosition(const VariableMap& map, const PlannedPlace& planned)
{
    std::int64_t end = 0;
    for (std::size_t r = 0; r < map.rows.size(); ++r)
        if (static_cast<int>(r) != planned.replacesRow)
            end = std::max({end, map.rows[r].endBit(), map.rows[r].firstBit() + 1});
    // The first whole Position whose Bit Start lies at or past the end.
    const std::int64_t position = std::max<std::int64_t>(0, (end - planned.bitStart + 7) / 8);
    return static_cast<int>(std::min<std::int64_t>(position, std::numeric_limits<std::int32_t>::max()));
}

std::vector<PlaceNote> placeNotes(const VariableMap& map, QStringView positionText, int bitStart, int bitSize,
                                  int replacesRow)
{
    std::vector<PlaceNote> notes;
    if (positionText.isEmpty())
        return notes;
    const std::optional<std::int32_t> position = parseInt32(positionText);
    if (!position) {
        notes.push_back({TextId::PositionNotWholeNumber, -1});
        return notes;
    }
    for (const MapWarning& w : placeClashes(map, {*position, bitStart, bitSize, replacesRow}))
        notes.push_back(
            {w.kind == MapWarning::Kind::SamePlace ? TextId::PlaceSamePlace : TextId::PlaceSharesBits, w.row});
    return notes;
}

MapWarningCounts countWarnings(const VariableMap& map)
{
    MapWarningCounts counts;
    for (const MapWarning& w : map.warnings) {
        switch (w.kind) {
        case MapWarning::Kind::SamePlace:
            ++counts.samePlace;
            break;
        case MapWarning::Kind::Overlap:
            ++counts.overlap;
            break;
        case MapWarning::Kind::SameId:
            ++counts.sameId;
            break;
        case MapWarning::Kind::LeftOut:
            ++counts.leftOut;
            break;
        case MapWarning::Kind::NegativePosition:
            ++counts.negativePosition;
            break;
        }
    }
    return counts;
}

} // namespace tessel
