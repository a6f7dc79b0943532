#include "gui/map/VariableMapModel.h"

#include "lang/ULanguage.h"

#include <QBrush>
#include <QColor>

namespace tessel::gui {
namespace {

const QColor WarnedTint(255, 224, 224);

} // namespace

VariableMapModel::VariableMapModel(const LanguageTable& lang, QObject* parent)
    : QAbstractTableModel(parent), m_lang(lang), m_titles(mapColumnTitles(lang))
{
}

void VariableMapModel::setMap(const VariableMap* map)
{
    beginResetModel();
    m_map = map;
    m_titles = mapColumnTitles(m_lang);
    m_warned.assign(map ? map->rows.size() : 0, false);
    if (map) {
        for (const MapWarning& w : map->warnings) {
            for (const int r : {w.row, w.otherRow}) {
                if (r >= 0 && static_cast<std::size_t>(r) < m_warned.size())
                    m_warned[static_cast<std::size_t>(r)] = true;
            }
        }
    }
    endResetModel();
}

int VariableMapModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_map ? 0 : static_cast<int>(m_map->rows.size());
}

int VariableMapModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : MapColumnCount;
}

QVariant VariableMapModel::data(const QModelIndex& index, int role) const
{
    if (!m_map || !index.isValid())
        return {};
    const MapRow& row = m_map->rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<MapColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return mapCell(row, column, m_lang);
    case Qt::ToolTipRole:
        return column == MapColumn::Enum || column == MapColumn::Description || column == MapColumn::Formula
                   ? QVariant(mapCell(row, column, m_lang))
                   : QVariant();
    case Qt::BackgroundRole:
        return m_warned[static_cast<std::size_t>(index.row())] ? QVariant(QBrush(WarnedTint)) : QVariant();
    case MapRowRole:
        return index.row();
    case SortRole:
        switch (column) {
        case MapColumn::IdDecimal:
            return row.id ? QVariant(qlonglong(*row.id)) : QVariant(qlonglong(-1));
        case MapColumn::Id:
            return row.id ? QVariant(qlonglong(*row.id)) : QVariant(row.idText);
        case MapColumn::Case:
            return row.caseIndex;
        case MapColumn::BitOffset:
            return row.bitOffs;
        case MapColumn::BitSize:
            return row.bitSize;
        // Position sorts by the bit a variable starts at, so Bit Start orders the variables of one
        // Position.
        case MapColumn::Position:
        case MapColumn::FirstBit:
            return qlonglong(row.firstBit());
        case MapColumn::BitStart:
            return row.bitStart;
        default:
            return mapCell(row, column, m_lang);
        }
    default:
        return {};
    }
}

QVariant VariableMapModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_titles.size() ? QVariant(m_titles.at(section)) : QVariant();
}

} // namespace tessel::gui
