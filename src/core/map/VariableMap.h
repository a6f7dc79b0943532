#pragma once

#include "catalog/CatalogFacts.h"
#include "enocean/TDevice_EnOcean.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessel {

class TCatalog_EnOcean;

// What the catalog lacks for a variable, from the outside in: without the profile there is no case,
// without the case no field.
enum class CatalogGap { None, Profile, Case, Field };

// The linear reading of a field's raw value: value = scaleMin + (raw - rangeMin) * scaleWidth /
// rangeWidth. Only made when all four bounds are numbers and the raw range has a width.
struct LinearScale
{
    double rangeMin = 0;
    double rangeWidth = 1; // never 0
    double scaleMin = 0;
    double scaleWidth = 0;

    double value(double raw) const { return scaleMin + (raw - rangeMin) * scaleWidth / rangeWidth; }
};

std::optional<LinearScale> linearScale(const CatalogSpan& range, const CatalogSpan& scale);

// One exposed variable with everything an integrator needs to read it. Positions name the variable
// in the model (device in DevList, entry in UnidirectionalList, variable in VariableList).
struct MapRow
{
    int device = 0;
    int entry = 0;
    int variable = 0;

    QString idText;                  // the ID as typed
    std::optional<std::uint32_t> id; // the ID as the image holds it; nullopt when it is no device ID
    int secureType = 0;

    int rorg = 0;
    int func = 0;
    int type = 0;
    QString rorgTitle; // the catalog's titles, empty when it lacks them
    QString funcTitle;
    QString typeTitle;
    int caseIndex = 0; // from 0, as stored; shown from 1
    QString caseTitle;

    QString data; // as the variable names its field
    QString shortcut;
    QString description;
    int bitOffs = 0; // the variable's own copies, as the image takes them
    int bitSize = 0;
    int position = 0;
    int bitStart = 0;

    QString unit;
    CatalogSpan range;
    CatalogSpan scale;
    std::vector<TEnumItem> items;

    CatalogGap gap = CatalogGap::None;
    // The image leaves the variable out: its profile or case is not in the catalog.
    bool leftOut = false;

    // The first bit the variable occupies when a Position is read as eight bits, Bit Start 0 first.
    std::int64_t firstBit() const { return std::int64_t{position} * 8 + bitStart; }
    // One past its last bit; a field without bits occupies none.
    std::int64_t endBit() const { return firstBit() + (bitSize > 0 ? bitSize : 0); }
};

struct MapWarning
{
    enum class Kind {
        SamePlace,        // two variables start at the same Position and Bit Start
        Overlap,          // two variables share bits
        LeftOut,          // the image leaves a variable out
        NegativePosition, // a Position below 0
        SameId            // two devices hold the same 32-bit ID
    };
    Kind kind = Kind::SamePlace;
    // Rows involved: two for SamePlace and Overlap, one for LeftOut and NegativePosition, the first
    // row of each device (or -1 for a device without variables) for SameId.
    int row = -1;
    int otherRow = -1;
    // For SameId, the positions of the two devices in DevList.
    int device = -1;
    int otherDevice = -1;
};

struct VariableMap
{
    std::vector<MapRow> rows; // device and list order
    std::vector<MapWarning> warnings;
    // IDs as typed, per device, for warnings about devices without variables.
    std::vector<QString> deviceIds;
};

// The map of the devices' unidirectional profiles with the placement checks. Never refuses: a
// layout that looks wrong may be meant, so it only warns.
VariableMap buildVariableMap(const TDeviceList& devices, const TCatalog_EnOcean& catalog);

// The map's warnings by kind, as the main window counts them before an update.
struct MapWarningCounts
{
    int samePlace = 0;
    int overlap = 0;
    int sameId = 0;
    int leftOut = 0;
    int negativePosition = 0;

    int total() const { return samePlace + overlap + sameId + leftOut + negativePosition; }
    bool operator==(const MapWarningCounts&) const = default;
};

MapWarningCounts countWarnings(const VariableMap& map);

// A variable about to be placed, as the variable dialog holds it.
struct PlannedPlace
{
    int position = 0;
    int bitStart = 0;
    int bitSize = 0;
    // The map's row of the variable being changed, which is not in the way of itself; -1 when adding.
    int replacesRow = -1;
};

// The map's rows the planned variable would meet, by the map's own place check: SamePlace or
// Overlap with the other row in row, in row order.
std::vector<MapWarning> placeClashes(const VariableMap& map, const PlannedPlace& planned);

// A sentence for the variable dialog: its language text, and the other variable's row (-1 for one
// about the Position text itself).
struct PlaceNote
{
    int textIndex = -1;
    int otherRow = -1;
};

// What the dialog says about a Position text and Bit Start for a field of bitSize bits: a text
// that is no whole number (stored as 0), else every row the place would meet. An empty text is
// not placed yet and has no notes.
std::vector<PlaceNote> placeNotes(const VariableMap& map, QStringView positionText, int bitStart, int bitSize,
                                  int replacesRow);

// The lowest Position at which the planned variable (its Bit Start and bits as given) starts after
// every bit that the map's other variables occupy.
int nextFreePosition(const VariableMap& map, const PlannedPlace& planned);

} // namespace tessel
