#pragma once

#include "gui/widgets/DialogBase.h"
#include "map/VariableMap.h"

#include <functional>

class QLabel;
class QListWidget;
class QScrollArea;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

class FlatButton;
class MapLayoutView;
class VariableMapModel;

// The variable map of the access window's devices: the warnings, the table (sorted by Position at
// first) and the layout picture, with export to CSV and PDF. It shows the model it is given, saved
// or not.
class TFVariableMap : public DialogBase
{
    Q_OBJECT
public:
    // Asks where to save: the suggested file and the dialog's filter; an empty answer cancels.
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)>;

    TFVariableMap(AppValues& values, QWidget* parent);
    ~TFVariableMap() override;

    // Builds the map of devices with the program's catalog and shows it.
    void showMap(const TDeviceList& devices);
    const VariableMap& map() const { return m_map; }

    // Tests answer the save question themselves.
    void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }

    // Write the map; a failure is told to the user. True when the file was written.
    bool exportCsv(const QString& path);
    bool exportPdf(const QString& path);

    // The map row shown in the table's selected line, -1 when none.
    int selectedMapRow() const;

protected:
    void applyControlTexts() override;

private:
    void exportClicked(bool pdf);
    void selectMapRow(int row);
    void tableSelectionChanged();
    QString suggestedPath(const char* suffix) const;
    void showWritten(const QString& path);

    AppValues& m_values;
    VariableMap m_map;
    VariableMapModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    PathChooser m_chooser;
    QString m_written; // the last file an export wrote, empty before the first

    QLabel* L_Map_Reading = nullptr;
    QListWidget* LB_Map_Warnings = nullptr;
    QSplitter* Splitter_Map = nullptr;
    QTableView* ASG_Map = nullptr;
    QScrollArea* SB_Map_Layout = nullptr;
    MapLayoutView* V_Map_Layout = nullptr;
    QLabel* L_Map_Written = nullptr;
    FlatButton* Btn_Export_CSV = nullptr;
    FlatButton* Btn_Export_PDF = nullptr;
    FlatButton* Btn_Close = nullptr;
};

} // namespace tessel::gui
