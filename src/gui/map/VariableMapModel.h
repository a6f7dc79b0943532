#pragma once

#include "map/MapText.h"
#include "map/VariableMap.h"

#include <QAbstractTableModel>

#include <vector>

namespace tessel {
class LanguageTable;
}

namespace tessel::gui {

// The rows of a variable map for a table view: the texts of the CSV, numbers where a column holds
// numbers so that sorting orders them as numbers, and rows named by a warning tinted.
class VariableMapModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The role that gives a cell's sort key, and the one that gives a row's map index.
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int MapRowRole = Qt::UserRole + 1;

    VariableMapModel(const LanguageTable& lang, QObject* parent);

    // The map must live as long as the model shows it.
    void setMap(const VariableMap* map);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const LanguageTable& m_lang;
    const VariableMap* m_map = nullptr;
    std::vector<bool> m_warned;
    QStringList m_titles;
};

} // namespace tessel::gui
