#include "gui/map/TFVariableMap.h"

#include "app/AppValues.h"
#include "catalog/UEnOcean_Catalog.h"
#include "comm/UParGen.h"
#include "common/AtomicFile.h"
#include "gui/map/MapLayoutView.h"
#include "gui/map/VariableMapModel.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "map/MapText.h"
#include "print/MapPdf.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tessel::gui {
namespace {

constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 560;
constexpr int WarningsHeight = 84;

} // namespace

TFVariableMap::TFVariableMap(AppValues& values, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FVariableMap",
                  .texts = {.caption = TextId::MapTitle, .description = TextId::MapTitle},
                  .buttons = Buttons::OwnButtons},
                 parent),
      m_values(values), m_chooser([](QWidget* p, const QString& suggested, const QString& filter) {
          return QFileDialog::getSaveFileName(p, QString(), suggested, filter);
      })
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 6, 8, 6);
    bodyLayout->setSpacing(4);
    L_Map_Reading = new QLabel(body);
    L_Map_Reading->setObjectName(QStringLiteral("L_Map_Reading"));
    L_Map_Reading->setWordWrap(true);
    bodyLayout->addWidget(L_Map_Reading);
    LB_Map_Warnings = new QListWidget(body);
    LB_Map_Warnings->setObjectName(QStringLiteral("LB_Map_Warnings"));
    LB_Map_Warnings->setFixedHeight(WarningsHeight);
    bodyLayout->addWidget(LB_Map_Warnings);

    Splitter_Map = new QSplitter(Qt::Horizontal, body);
    Splitter_Map->setObjectName(QStringLiteral("Splitter_Map"));
    Splitter_Map->setChildrenCollapsible(false);
    m_model = new VariableMapModel(m_values.lang, this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(VariableMapModel::SortRole);
    ASG_Map = new QTableView(Splitter_Map);
    ASG_Map->setObjectName(QStringLiteral("ASG_Map"));
    ASG_Map->setModel(m_sorted);
    ASG_Map->setSortingEnabled(true);
    ASG_Map->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Map->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_Map->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_Map->verticalHeader()->setDefaultSectionSize(20);
    ASG_Map->horizontalHeader()->setDefaultSectionSize(90);
    SB_Map_Layout = new QScrollArea(Splitter_Map);
    SB_Map_Layout->setObjectName(QStringLiteral("SB_Map_Layout"));
    V_Map_Layout = new MapLayoutView(SB_Map_Layout);
    SB_Map_Layout->setWidget(V_Map_Layout);
    SB_Map_Layout->setWidgetResizable(false);
    Splitter_Map->addWidget(ASG_Map);
    Splitter_Map->addWidget(SB_Map_Layout);
    Splitter_Map->setStretchFactor(0, 1);
    Splitter_Map->setSizes({ClientWidth - 560, 560});
    bodyLayout->addWidget(Splitter_Map, 1);
    L_Map_Written = new QLabel(body);
    L_Map_Written->setObjectName(QStringLiteral("L_Map_Written"));
    // A long folder must not widen the window; the label keeps the whole path selectable.
    L_Map_Written->setWordWrap(true);
    L_Map_Written->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bodyLayout->addWidget(L_Map_Written);
    stackChrome(body, 0);

    Btn_Export_CSV = new FlatButton(QStringLiteral("Btn_Export_CSV"), P_Button);
    Btn_Export_PDF = new FlatButton(QStringLiteral("Btn_Export_PDF"), P_Button);
    Btn_Close = new FlatButton(QStringLiteral("Btn_Close"), P_Button);
    P_Button->addLeft(Btn_Export_CSV);
    P_Button->addLeft(Btn_Export_PDF);
    P_Button->addRight(Btn_Close);
    for (FlatButton* b : {Btn_Export_CSV, Btn_Export_PDF, Btn_Close}) {
        b->setAutoDefault(false);
        b->setMinimumSize(110, 28);
    }

    connect(Btn_Export_CSV, &QPushButton::clicked, this, [this] { exportClicked(false); });
    connect(Btn_Export_PDF, &QPushButton::clicked, this, [this] { exportClicked(true); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(V_Map_Layout, &MapLayoutView::rowClicked, this, &TFVariableMap::selectMapRow);
    connect(ASG_Map->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFVariableMap::tableSelectionChanged);
    connect(LB_Map_Warnings, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < m_map.warnings.size())
            selectMapRow(m_map.warnings[static_cast<std::size_t>(index)].row);
    });

    resize(ClientWidth, ClientHeight);
    Set_Lang();
}

TFVariableMap::~TFVariableMap()
{
    // The view and the model point into m_map; let go of it before it goes.
    V_Map_Layout->setMap(nullptr);
    m_model->setMap(nullptr);
}

void TFVariableMap::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    L_Map_Reading->setText(lang[TextId::MapReading]);
    Btn_Export_CSV->setText(lang[TextId::MapExportCsv]);
    Btn_Export_PDF->setText(lang[TextId::MapExportPdf]);
    Btn_Close->setText(lang[TextId::MapClose]);
    showWritten(m_written);
}

void TFVariableMap::showWritten(const QString& path)
{
    m_written = path;
    // Until the first export the line takes no room, so the window keeps its layout.
    L_Map_Written->setVisible(!path.isEmpty());
    L_Map_Written->setText(path.isEmpty() ? QString()
                                          : m_values.lang[TextId::MapWritten].arg(QDir::toNativeSeparators(path)));
}

void TFVariableMap::showMap(const TDeviceList& devices)
{
    V_Map_Layout->setMap(nullptr);
    m_model->setMap(nullptr);
    m_map = buildVariableMap(devices, m_values.catalogOrEmpty());
    showWritten(QString());
    m_model->setMap(&m_map);
    V_Map_Layout->setMap(&m_map);

    LB_Map_Warnings->clear();
    for (const MapWarning& w : m_map.warnings) {
        auto* item = new QListWidgetItem(warningText(m_map, w, m_values.lang), LB_Map_Warnings);
        item->setForeground(QColor(192, 0, 0));
    }
    if (m_map.warnings.empty())
        LB_Map_Warnings->addItem(m_values.lang[TextId::MapNoWarnings]);

    // Position order first, Bit Start within a Position; the sort keeps the list order for ties.
    ASG_Map->sortByColumn(static_cast<int>(MapColumn::Position), Qt::AscendingOrder);
}

int TFVariableMap::selectedMapRow() const
{
    const QModelIndexList rows = ASG_Map->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().data(VariableMapModel::MapRowRole).toInt();
}

void TFVariableMap::selectMapRow(int row)
{
    if (row < 0)
        return;
    const QModelIndex index = m_sorted->mapFromSource(m_model->index(row, 0));
    if (!index.isValid())
        return;
    ASG_Map->selectRow(index.row());
    ASG_Map->scrollTo(index);
}

void TFVariableMap::tableSelectionChanged()
{
    const int row = selectedMapRow();
    V_Map_Layout->setSelectedRow(row);
    const QRect bar = V_Map_Layout->barRect(row);
    if (!bar.isEmpty())
        SB_Map_Layout->ensureVisible(bar.center().x(), bar.center().y(), 20, bar.height());
}

QString TFVariableMap::suggestedPath(const char* suffix) const
{
    const QString name = m_values.nameConf.isEmpty() ? QStringLiteral("VariableMap")
                                                     : m_values.nameConf + QStringLiteral("_VariableMap");
    const QString folder = m_values.folderConf.isEmpty() ? QDir::homePath() : m_values.folderConf;
    return QDir(folder).filePath(name + QLatin1String(suffix));
}

void TFVariableMap::exportClicked(bool pdf)
{
    const QString path = pdf ? m_chooser(this, suggestedPath(".pdf"), QStringLiteral("PDF (*.pdf)"))
                             : m_chooser(this, suggestedPath(".csv"), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (pdf)
        exportPdf(path);
    else
        exportCsv(path);
}

bool TFVariableMap::exportCsv(const QString& path)
{
    const Result<void> written = writeFileAtomically(path, mapCsv(m_map, m_values.lang));
    if (!written.ok()) {
        showError(this,
                  m_values.lang[TextId::MapWriteFailed].arg(QDir::toNativeSeparators(path), written.error().message));
        return false;
    }
    showWritten(path);
    return true;
}

bool TFVariableMap::exportPdf(const QString& path)
{
    const ParGenValues pargen = Load_ParGen(m_values.parGenPath).values;
    print::MapPrintHeader header;
    header.configuration = m_values.nameConf;
    header.date = QDateTime::currentDateTime();
    header.modbusAddress =
        QStringLiteral("%1.%2.%3.%4").arg(pargen.bytes[0], pargen.bytes[1], pargen.bytes[2], pargen.bytes[3]);
    header.modbusPort = pargen.port;
    const Result<void> written = print::writeMapPdf(path, m_map, m_values.lang, header);
    if (!written.ok()) {
        showError(this,
                  m_values.lang[TextId::MapWriteFailed].arg(QDir::toNativeSeparators(path), written.error().message));
        return false;
    }
    showWritten(path);
    return true;
}

} // namespace tessel::gui
