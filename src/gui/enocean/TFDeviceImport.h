#pragma once

#include "gui/widgets/DialogBase.h"
#include "map/DeviceImport.h"

class QLabel;
class QListWidget;

namespace tessel::gui {

// The preview of a device list's import: every row with its outcome, before anything changes. OK
// applies the rows that are fine, Cancel nothing; the access window does either on its own model.
class TFDeviceImport : public DialogBase
{
    Q_OBJECT
public:
    TFDeviceImport(const LanguageTable& lang, QWidget* parent);

    // Shows the plan of the file; OK is offered only when some row adds something.
    void showPlan(const QString& file, ImportPlan plan);
    const ImportPlan& plan() const { return m_plan; }

protected:
    void applyControlTexts() override;

private:
    const LanguageTable& m_lang;
    ImportPlan m_plan;
    QString m_file;

    QLabel* L_Import_Summary = nullptr;
    QLabel* L_Import_Columns = nullptr;
    QListWidget* LB_Import_Rows = nullptr;
};

} // namespace tessel::gui
