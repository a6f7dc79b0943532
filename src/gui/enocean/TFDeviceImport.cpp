#include "gui/enocean/TFDeviceImport.h"

#include "gui/widgets/Look.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tessel::gui {
namespace {

constexpr int ClientWidth = 900;
constexpr int ClientHeight = 480;

QColor outcomeColour(ImportOutcome outcome)
{
    switch (outcome) {
    case ImportOutcome::Conflict:
    case ImportOutcome::Refused:
        return QColor(192, 0, 0);
    case ImportOutcome::Identical:
        return QColor(110, 110, 110);
    case ImportOutcome::NewDevice:
    case ImportOutcome::NewProfile:
    case ImportOutcome::NewVariable:
        break;
    }
    return QColor(0, 0, 0);
}

} // namespace

TFDeviceImport::TFDeviceImport(const LanguageTable& lang, QWidget* parent)
    : DialogBase(lang,
                 {.objectName = "FDeviceImport",
                  .texts = {.caption = TextId::ImportDevices,
                            .description = TextId::ImportDevices,
                            .ok = TextId::AccessOk,
                            .cancel = TextId::AccessCancel},
                  .fixedButtons = true,
                  .languageChange = LanguageChange::AtNextStart},
                 parent),
      m_lang(lang)
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    L_Import_Summary = new QLabel(body);
    L_Import_Summary->setObjectName(QStringLiteral("L_Import_Summary"));
    L_Import_Summary->setWordWrap(true);
    L_Import_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(L_Import_Summary);
    L_Import_Columns = new QLabel(body);
    L_Import_Columns->setObjectName(QStringLiteral("L_Import_Columns"));
    L_Import_Columns->setWordWrap(true);
    layout->addWidget(L_Import_Columns);
    LB_Import_Rows = new QListWidget(body);
    LB_Import_Rows->setObjectName(QStringLiteral("LB_Import_Rows"));
    LB_Import_Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_Import_Rows->setWordWrap(true);
    layout->addWidget(LB_Import_Rows, 1);
    stackChrome(body, 0);

    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(ClientWidth, ClientHeight);
    Set_Lang();
}

void TFDeviceImport::showPlan(const QString& file, ImportPlan plan)
{
    m_file = file;
    m_plan = std::move(plan);
    LB_Import_Rows->clear();
    for (const ImportRowPlan& row : m_plan.rows) {
        auto* item = new QListWidgetItem(importRowText(row, m_lang), LB_Import_Rows);
        item->setForeground(outcomeColour(row.outcome));
    }
    Btn_OK->setEnabled(
        std::any_of(m_plan.rows.begin(), m_plan.rows.end(), [](const ImportRowPlan& row) { return row.adds(); }));
    applyControlTexts();
}

void TFDeviceImport::applyControlTexts()
{
    L_Import_Summary->setText(m_file.isEmpty() ? QString()
                                               : QDir::toNativeSeparators(m_file) + QStringLiteral(": ") +
                                                     importSummaryText(m_plan, m_lang));
    L_Import_Columns->setVisible(!m_plan.ignoredColumns.isEmpty());
    L_Import_Columns->setText(
        m_lang[TextId::ImportColumnsIgnored].arg(m_plan.ignoredColumns.join(QStringLiteral(", "))));
}

} // namespace tessel::gui
