#include "gui/enocean/TFEnOcean_SetAccess2.h"

#include "app/AppValues.h"
#include "catalog/UEnOcean_Catalog.h"
#include "common/AtomicFile.h"
#include "common/ListAt.h"
#include "gui/enocean/TFDeviceImport.h"
#include "gui/enocean/TFEnOcean_Device.h"
#include "gui/enocean/TFEnOcean_Variable.h"
#include "gui/map/TFVariableMap.h"
#include "gui/radio/TFRadioLearn.h"
#include "gui/radio/TFRadioMonitor.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "map/DeviceCsv.h"
#include "map/DeviceImport.h"
#include "map/MapText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessel::gui {

namespace {

const QColor HeaderBlue(166, 202, 240);
const QColor LabelGreen(192, 220, 192);

// Rows of the grid that hold values; 0 and 4 are the merged headers.
constexpr int GridRowHeight = 20;
constexpr int RowRorg = 1;
constexpr int RowFunc = 2;
constexpr int RowType = 3;
constexpr int RowCase = 5;
constexpr int RowVariable = 6;
constexpr int RowPosition = 7;
constexpr int RowBitStart = 8;

QString hex2(int number)
{
    // Negative numbers show their 32-bit pattern, as the catalog's own lists do.
    return QString::number(static_cast<quint32>(number), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

FlatButton* toolButton(const QString& name, QWidget* parent, QStyle::StandardPixmap picture)
{
    auto* b = new FlatButton(name, parent, QApplication::style()->standardIcon(picture));
    b->setFixedSize(TFEnOcean_SetAccess2::ToolButtonSize, TFEnOcean_SetAccess2::ToolButtonSize);
    b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { padding: 2px; text-align: center; }"));
    return b;
}

} // namespace

TFEnOcean_SetAccess2::TFEnOcean_SetAccess2(AppValues& values, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FEnOcean_SetAccess2",
                  .texts = {.caption = TextId::AccessCaption,
                            .description = TextId::AccessDesc,
                            .ok = TextId::AccessOk,
                            .okHint = TextId::AccessOkHint,
                            .cancel = TextId::AccessCancel,
                            .cancelHint = TextId::AccessCancelHint},
                  .fixedButtons = true,
                  // Step 3 and its dialogs keep the language of the start.
                  .languageChange = LanguageChange::AtNextStart},
                 parent),
      m_values(values), m_importChooser([](QWidget* p, const QString& suggested, const QString& filter) {
          return QFileDialog::getOpenFileName(p, QString(), suggested, filter);
      }),
      m_exportChooser([](QWidget* p, const QString& suggested, const QString& filter) {
          return QFileDialog::getSaveFileName(p, QString(), suggested, filter);
      })
{
    FormCreate();
}

TFEnOcean_SetAccess2::~TFEnOcean_SetAccess2()
{
    deleteChildWindows(this);
}

void TFEnOcean_SetAccess2::setDialogs(TFEnOcean_Device* device, TFEnOcean_Variable* variable)
{
    FEnOcean_Device = device;
    FEnOcean_Variable = variable;
}

const TCatalog_EnOcean& TFEnOcean_SetAccess2::catalog() const
{
    return m_values.catalogOrEmpty();
}

void TFEnOcean_SetAccess2::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(buildDevicePart());
    Splitter1->addWidget(buildProfilePart());
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({DevicePanelWidth, ClientWidth - DevicePanelWidth});
    stackChrome(Splitter1, 0);

    connect(Btn_OK, &QPushButton::clicked, this, &TFEnOcean_SetAccess2::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(ClientWidth, ClientHeight);
    Set_Lang();
    Init_Table();
}

QWidget* TFEnOcean_SetAccess2::buildDevicePart()
{
    PEnOcean_ID = new QFrame(this);
    PEnOcean_ID->setObjectName(QStringLiteral("PEnOcean_ID"));
    PEnOcean_ID->setMinimumWidth(120);
    auto* layout = new QVBoxLayout(PEnOcean_ID);
    // The bottom margin matches the variable buttons' panel, so both button rows share one line.
    layout->setContentsMargins(8, 6, 4, 7);
    layout->setSpacing(4);

    L_ID_Devices_List = new QLabel(PEnOcean_ID);
    L_ID_Devices_List->setObjectName(QStringLiteral("L_ID_Devices_List"));
    layout->addWidget(L_ID_Devices_List);

    LB_ID_Devices_List = new QListWidget(PEnOcean_ID);
    LB_ID_Devices_List->setObjectName(QStringLiteral("LB_ID_Devices_List"));
    LB_ID_Devices_List->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_ID_Devices_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_ID_Devices_List->setContextMenuPolicy(Qt::CustomContextMenu);
    LB_ID_Devices_List->viewport()->installEventFilter(this);
    layout->addWidget(LB_ID_Devices_List, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(4);
    Btn_Add_Device = toolButton(QStringLiteral("Btn_Add_Device"), PEnOcean_ID, QStyle::SP_FileDialogNewFolder);
    Btn_Remove_Device = toolButton(QStringLiteral("Btn_Remove_Device"), PEnOcean_ID, QStyle::SP_TrashIcon);
    Btn_Modify_Device = toolButton(QStringLiteral("Btn_Modify_Device"), PEnOcean_ID, QStyle::SP_FileDialogDetailedView);
    for (FlatButton* b : {Btn_Add_Device, Btn_Remove_Device, Btn_Modify_Device}) {
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_DeviceClick(b); });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The menu's captions are fixed; only the buttons' hints follow the language.
    PM_Device_EnOcean = new QMenu(this);
    PM_Device_EnOcean->setObjectName(QStringLiteral("PM_Device_EnOcean"));
    const auto menuItem = [this](const QString& name, const QString& caption, const FlatButton* picture) {
        QAction* action = PM_Device_EnOcean->addAction(picture->icon(), caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, action] { PopUpEnOceanDevice1Click(action); });
        return action;
    };
    AddEnOceanDevice1 =
        menuItem(QStringLiteral("AddEnOceanDevice1"), QStringLiteral("Add EnOcean Device"), Btn_Add_Device);
    RemoveEnOceanDevice1 =
        menuItem(QStringLiteral("RemoveEnOceanDevice1"), QStringLiteral("Remove EnOcean Device"), Btn_Remove_Device);
    ModifyEnOceanDevice1 =
        menuItem(QStringLiteral("ModifyEnOceanDevice1"), QStringLiteral("Modify EnOcean Device"), Btn_Modify_Device);
    connect(LB_ID_Devices_List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PM_Device_EnOcean->popup(LB_ID_Devices_List->viewport()->mapToGlobal(pos)); });
    // Keyboard and mouse alike: the tree always shows the device the list shows selected.
    connect(LB_ID_Devices_List, &QListWidget::itemSelectionChanged, this,
            &TFEnOcean_SetAccess2::LB_ID_Devices_ListClick);
    // A click on the device already selected starts its tree afresh, without a selection.
    connect(LB_ID_Devices_List, &QListWidget::itemClicked, this, &TFEnOcean_SetAccess2::LB_ID_Devices_ListClick);
    return PEnOcean_ID;
}

QWidget* TFEnOcean_SetAccess2::buildProfilePart()
{
    auto* part = new QWidget(this);
    part->setObjectName(QStringLiteral("P_EEP"));
    auto* layout = new QVBoxLayout(part);
    // The grid's frame keeps the same distance from the window's right edge as the device list from
    // its left, instead of running under the edge.
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(0);

    CT_Uni_Smart_Remote = new QTabBar(part);
    CT_Uni_Smart_Remote->setObjectName(QStringLiteral("CT_Uni_Smart_Remote"));
    CT_Uni_Smart_Remote->addTab(QStringLiteral("Unidirectional"));
    CT_Uni_Smart_Remote->setFixedHeight(TabStripHeight);
    CT_Uni_Smart_Remote->setExpanding(false);
    CT_Uni_Smart_Remote->setDrawBase(true);
    layout->addWidget(CT_Uni_Smart_Remote);

    Splitter2 = new QSplitter(Qt::Horizontal, part);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);

    TW_UniSmart_EEP = new QTreeWidget(Splitter2);
    TW_UniSmart_EEP->setObjectName(QStringLiteral("TW_UniSmart_EEP"));
    TW_UniSmart_EEP->setColumnCount(1);
    TW_UniSmart_EEP->setHeaderHidden(true);
    TW_UniSmart_EEP->setSelectionMode(QAbstractItemView::SingleSelection);
    TW_UniSmart_EEP->setSelectionBehavior(QAbstractItemView::SelectRows);
    TW_UniSmart_EEP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_UniSmart_EEP->setAllColumnsShowFocus(true);
    TW_UniSmart_EEP->setMinimumWidth(120);
    // The selection stays visible while a dialog or the grid has the focus.
    QPalette treePalette = TW_UniSmart_EEP->palette();
    treePalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         treePalette.color(QPalette::Active, QPalette::Highlight));
    treePalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         treePalette.color(QPalette::Active, QPalette::HighlightedText));
    TW_UniSmart_EEP->setPalette(treePalette);
    // Mouse clicks only: moving the selection with the keys leaves the grid as it is.
    connect(TW_UniSmart_EEP, &QTreeWidget::itemClicked, this, &TFEnOcean_SetAccess2::TW_UniSmart_EEPClick);

    ASG_EEP_Var = new QTableWidget(GridRows, 2, Splitter2);
    ASG_EEP_Var->setObjectName(QStringLiteral("ASG_EEP_Var"));
    ASG_EEP_Var->horizontalHeader()->hide();
    ASG_EEP_Var->verticalHeader()->hide();
    ASG_EEP_Var->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_EEP_Var->setSelectionMode(QAbstractItemView::NoSelection);
    ASG_EEP_Var->setFocusPolicy(Qt::NoFocus);
    // Compact rows, so that all nine fit the window's opening height.
    ASG_EEP_Var->verticalHeader()->setMinimumSectionSize(GridRowHeight);
    ASG_EEP_Var->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    ASG_EEP_Var->setColumnWidth(0, LabelColumnWidth);
    ASG_EEP_Var->setColumnWidth(1, ValueColumnWidth);
    ASG_EEP_Var->setMinimumWidth(120);

    Splitter2->addWidget(TW_UniSmart_EEP);
    Splitter2->addWidget(ASG_EEP_Var);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({TreePanelWidth, ClientWidth - DevicePanelWidth - TreePanelWidth});
    layout->addWidget(Splitter2, 1);

    auto* buttonPanel = new QWidget(part);
    buttonPanel->setObjectName(QStringLiteral("P_Variable_Buttons"));
    buttonPanel->setFixedHeight(VariableButtonsHeight);
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->setContentsMargins(6, 7, 6, 7);
    buttons->setSpacing(4);
    Btn_Add_Variable = toolButton(QStringLiteral("Btn_Add_Variable"), buttonPanel, QStyle::SP_FileDialogNewFolder);
    Btn_Remove_Variable = toolButton(QStringLiteral("Btn_Remove_Variable"), buttonPanel, QStyle::SP_TrashIcon);
    Btn_Modify_Variable =
        toolButton(QStringLiteral("Btn_Modify_Variable"), buttonPanel, QStyle::SP_FileDialogDetailedView);
    for (FlatButton* b : {Btn_Add_Variable, Btn_Remove_Variable, Btn_Modify_Variable}) {
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_VariableClick(b); });
    }
    buttons->addStretch(1);
    // Device lists from and for spreadsheets.
    Btn_Import_Devices = new FlatButton(QStringLiteral("Btn_Import_Devices"), buttonPanel,
                                        QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton));
    Btn_Export_Devices = new FlatButton(QStringLiteral("Btn_Export_Devices"), buttonPanel,
                                        QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));
    for (FlatButton* b : {Btn_Import_Devices, Btn_Export_Devices}) {
        b->setAutoDefault(false);
        b->setFixedHeight(ToolButtonSize);
        buttons->addWidget(b);
    }
    CB_Export_Keys = new QCheckBox(buttonPanel);
    CB_Export_Keys->setObjectName(QStringLiteral("CB_Export_Keys"));
    buttons->addWidget(CB_Export_Keys);
    connect(Btn_Import_Devices, &QPushButton::clicked, this, [this] {
        const QString folder = m_values.folderConf.isEmpty() ? QDir::homePath() : m_values.folderConf;
        const QString path = m_importChooser(this, folder, QStringLiteral("CSV (*.csv *.txt)"));
        if (!path.isEmpty())
            importDevices(path);
    });
    connect(Btn_Export_Devices, &QPushButton::clicked, this, [this] {
        const QString name =
            m_values.nameConf.isEmpty() ? QStringLiteral("Devices") : m_values.nameConf + QStringLiteral("_Devices");
        const QString folder = m_values.folderConf.isEmpty() ? QDir::homePath() : m_values.folderConf;
        const QString path =
            m_exportChooser(this, QDir(folder).filePath(name + QStringLiteral(".csv")), QStringLiteral("CSV (*.csv)"));
        if (!path.isEmpty())
            exportDevices(path);
    });
    // The USB gateway's two windows: senders learned from the air, and the live telegrams decoded.
    Btn_Learn_Devices = new FlatButton(QStringLiteral("Btn_Learn_Devices"), buttonPanel,
                                       QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon));
    Btn_Radio_Monitor = new FlatButton(QStringLiteral("Btn_Radio_Monitor"), buttonPanel,
                                       QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    for (FlatButton* b : {Btn_Learn_Devices, Btn_Radio_Monitor}) {
        b->setAutoDefault(false);
        b->setFixedHeight(ToolButtonSize);
        buttons->addWidget(b);
    }
    connect(Btn_Learn_Devices, &QPushButton::clicked, this, &TFEnOcean_SetAccess2::showLearnDevices);
    connect(Btn_Radio_Monitor, &QPushButton::clicked, this, &TFEnOcean_SetAccess2::showRadioMonitor);
    Btn_Variable_Map = new FlatButton(QStringLiteral("Btn_Variable_Map"), buttonPanel,
                                      QApplication::style()->standardIcon(QStyle::SP_FileDialogListView));
    Btn_Variable_Map->setAutoDefault(false);
    Btn_Variable_Map->setFixedHeight(ToolButtonSize);
    buttons->addWidget(Btn_Variable_Map);
    connect(Btn_Variable_Map, &QPushButton::clicked, this, &TFEnOcean_SetAccess2::showVariableMap);
    layout->addWidget(buttonPanel);
    return part;
}

void TFEnOcean_SetAccess2::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    L_ID_Devices_List->setText(lang[TextId::DevicesList]);
    Btn_Add_Device->setToolTip(lang[TextId::AddDeviceHint]);
    Btn_Remove_Device->setToolTip(lang[TextId::RemoveDeviceHint]);
    Btn_Modify_Device->setToolTip(lang[TextId::ModifyDeviceHint]);
    Btn_Add_Variable->setToolTip(lang[TextId::AddVariableHint]);
    Btn_Remove_Variable->setToolTip(lang[TextId::RemoveVariableHint]);
    Btn_Modify_Variable->setToolTip(lang[TextId::ModifyVariableHint]);
    Btn_Learn_Devices->setText(lang[TextId::LearnDevices]);
    Btn_Radio_Monitor->setText(lang[TextId::RadioMonitor]);
    Btn_Variable_Map->setText(lang[TextId::MapTitle]);
    Btn_Variable_Map->setMinimumWidth(Btn_Variable_Map->sizeHint().width());
    Btn_Import_Devices->setText(lang[TextId::ImportDevices]);
    Btn_Export_Devices->setText(lang[TextId::ExportDevices]);
    CB_Export_Keys->setText(lang[TextId::ExportWithKeys]);
    for (FlatButton* b : {Btn_Import_Devices, Btn_Export_Devices})
        b->setMinimumWidth(b->sizeHint().width());
}

void TFEnOcean_SetAccess2::importDevices(const QString& path)
{
    const LanguageTable& lang = m_values.lang;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(this, QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
        return;
    }
    const Result<DeviceSheet> sheet = readDeviceSheet(file.readAll(), columnTitleLanguages(m_values.languageFolder));
    if (!sheet.ok()) {
        showError(this, lang[sheet.error().textIndex]);
        return;
    }
    if (!FDeviceImport)
        FDeviceImport = new TFDeviceImport(lang, this);
    FDeviceImport->showPlan(path, planImport(sheet.value(), m_model.DevList, catalog(), lang));
    if (FDeviceImport->exec() != QDialog::Accepted)
        return;
    const Result<int> applied = applyImport(FDeviceImport->plan(), m_model);
    if (!applied.ok())
        showError(this, applied.error().message);
    Show_EnOcean_Device_List();
}

bool TFEnOcean_SetAccess2::exportDevices(const QString& path)
{
    const LanguageTable& lang = m_values.lang;
    const bool withKeys = CB_Export_Keys->isChecked();
    const Result<void> written = writeFileAtomically(path, devicesCsv(m_model.DevList, catalog(), lang, withKeys));
    if (!written.ok()) {
        showError(this, lang[TextId::FileWriteFailed].arg(QDir::toNativeSeparators(path), written.error().message));
        return false;
    }
    if (withKeys)
        showWarning(this, lang[TextId::ExportKeysWarning]);
    return true;
}

void TFEnOcean_SetAccess2::showVariableMap()
{
    if (!FVariableMap)
        FVariableMap = new TFVariableMap(m_values, this);
    FVariableMap->showMap(m_model.DevList);
    FVariableMap->exec();
}

void TFEnOcean_SetAccess2::showLearnDevices()
{
    // Made once and kept, so the senders heard stay listed between openings; the port closes with it.
    if (!FRadioLearn)
        FRadioLearn = new TFRadioLearn(m_values, m_model, this);
    FRadioLearn->exec();
    Show_EnOcean_Device_List();
}

void TFEnOcean_SetAccess2::showRadioMonitor()
{
    if (!FRadioMonitor)
        FRadioMonitor = new TFRadioMonitor(m_values, m_model.DevList, this);
    FRadioMonitor->exec();
}

void TFEnOcean_SetAccess2::Init_Table()
{
    const LanguageTable& lang = m_values.lang;
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem();
            item->setFlags(Qt::ItemIsEnabled);
            ASG_EEP_Var->setItem(row, column, item);
        }
        const bool header = row == 0 || row == 4;
        QTableWidgetItem* label = ASG_EEP_Var->item(row, 0);
        label->setText(lang[TextId::GridEep + row]);
        label->setBackground(header ? HeaderBlue : LabelGreen);
        if (header) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            ASG_EEP_Var->setSpan(row, 0, 1, 2);
        }
    }
}

void TFEnOcean_SetAccess2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFEnOcean_SetAccess2::FormShow()
{
    m_model.Cancel_Devices_List();
    const EnOceanLoadReport report = m_model.Load_Configuration(m_values.enOceanPath);
    Show_EnOcean_Device_List();
    if (report.whole())
        return;
    // Saving would replace the file with the devices read before the fault, or without the values
    // set aside; the user must know before editing, and where the previous content will be kept.
    QString backup = m_model.pendingBackupPath();
    if (backup.isEmpty())
        backup = TEnOcean_Model::backupPathFor(m_values.enOceanPath);
    const int warning = report.complete() ? TextId::NetworkSetAside : TextId::NetworkReadInPart;
    const QString text = m_values.lang[warning].arg(report.text(), QDir::toNativeSeparators(backup));
    // Shown once the window is on screen, so that the box stands over it.
    QTimer::singleShot(0, this, [this, text] {
        if (isVisible())
            showWarning(this, text);
    });
}

TDevice_EnOcean* TFEnOcean_SetAccess2::deviceAt(int index)
{
    return m_model.device(index);
}

int TFEnOcean_SetAccess2::selectedDevice() const
{
    const QList<QListWidgetItem*> selected = LB_ID_Devices_List->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = LB_ID_Devices_List->row(selected.first());
    return row >= 0 && static_cast<std::size_t>(row) < m_model.DevList.size() ? row : -1;
}

TRorFunTyp* TFEnOcean_SetAccess2::selectedEntry()
{
    TDevice_EnOcean* device = deviceAt(selectedDevice());
    return device ? itemAt(device->UnidirectionalList, Ind_EEP) : nullptr;
}

void TFEnOcean_SetAccess2::Show_EnOcean_Device_List()
{
    {
        const QSignalBlocker blocker(LB_ID_Devices_List);
        LB_ID_Devices_List->clear();
        for (const auto& device : m_model.DevList)
            LB_ID_Devices_List->addItem(device->Id);
        LB_ID_Devices_List->setCurrentRow(-1);
        LB_ID_Devices_List->clearSelection();
    }
    Show_EnOcean_TreeView_Uni_SAck(-1);
    Find_Selected_EEP_Var();
    Show_EnOcean_ASG_EEP_Var();
}

QString TFEnOcean_SetAccess2::entryNodeText(const TRorFunTyp& entry)
{
    return QStringLiteral("EEP - RORG : 0x%1 FUNC : 0x%2 TYPE : 0x%3")
        .arg(hex2(entry.RorgNum), hex2(entry.FuncNum), hex2(entry.TypeNum));
}

void TFEnOcean_SetAccess2::Show_EnOcean_TreeView_Uni_SAck(int Ind_Device)
{
    TW_UniSmart_EEP->clear();
    const TDevice_EnOcean* device = deviceAt(Ind_Device);
    if (!device)
        return;
    auto* root = new QTreeWidgetItem(TW_UniSmart_EEP, {QStringLiteral("Unidirectional - EEP List")});
    // Smart-acknowledge entries stay in the model and the file but are never shown.
    for (const auto& entry : device->UnidirectionalList) {
        auto* node = new QTreeWidgetItem(root, {entryNodeText(*entry)});
        for (const auto& variable : entry->VariableList)
            new QTreeWidgetItem(node, {QStringLiteral("Variable - ") + variable->Data});
    }
    TW_UniSmart_EEP->expandAll();
}

void TFEnOcean_SetAccess2::Find_Selected_EEP_Var()
{
    Ind_EEP = -1;
    Ind_Var = -1;
    const QList<QTreeWidgetItem*> selected = TW_UniSmart_EEP->selectedItems();
    QTreeWidgetItem* root = TW_UniSmart_EEP->topLevelItem(0);
    if (selected.isEmpty() || !root)
        return;
    const QTreeWidgetItem* item = selected.first();
    for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* entryNode = root->child(i);
        if (entryNode == item) {
            Ind_EEP = i;
            return;
        }
        for (int j = 0; j < entryNode->childCount(); ++j) {
            if (entryNode->child(j) == item) {
                Ind_EEP = i;
                Ind_Var = j;
                return;
            }
        }
    }
}

void TFEnOcean_SetAccess2::Show_EnOcean_ASG_EEP_Var()
{
    for (int row : {RowRorg, RowFunc, RowType, RowCase, RowVariable, RowPosition, RowBitStart})
        ASG_EEP_Var->item(row, 1)->setText(QString());
    const TRorFunTyp* entry = selectedEntry();
    if (!entry)
        return;
    const TCatalog_EnOcean& cat = catalog();
    ASG_EEP_Var->item(RowRorg, 1)->setText(cat.Get_Rorg_Name_Str(entry->RorgNum));
    ASG_EEP_Var->item(RowFunc, 1)->setText(cat.Get_Func_Name_Str(entry->RorgNum, entry->FuncNum));
    ASG_EEP_Var->item(RowType, 1)->setText(cat.Get_Type_Name_Str(entry->RorgNum, entry->FuncNum, entry->TypeNum));
    const TVarEnOcean* variable = itemAt(entry->VariableList, Ind_Var);
    if (!variable)
        return;
    ASG_EEP_Var->item(RowCase, 1)
        ->setText(cat.Get_Case_Name_Str(entry->RorgNum, entry->FuncNum, entry->TypeNum, variable->CaseIndex));
    ASG_EEP_Var->item(RowVariable, 1)->setText(variable->Data);
    ASG_EEP_Var->item(RowPosition, 1)->setText(QString::number(variable->Position));
    ASG_EEP_Var->item(RowBitStart, 1)->setText(QString::number(variable->BitStart));
}

void TFEnOcean_SetAccess2::refreshDevice(int Ind_Device)
{
    Show_EnOcean_TreeView_Uni_SAck(Ind_Device);
    Find_Selected_EEP_Var();
    Show_EnOcean_ASG_EEP_Var();
}

void TFEnOcean_SetAccess2::LB_ID_Devices_ListClick()
{
    refreshDevice(selectedDevice());
}

void TFEnOcean_SetAccess2::LB_ID_Devices_ListDblClick()
{
    if (selectedDevice() >= 0)
        Modify_EnOcean_Device();
    else
        Add_EnOcean_Device();
}

void TFEnOcean_SetAccess2::TW_UniSmart_EEPClick()
{
    Find_Selected_EEP_Var();
    Show_EnOcean_ASG_EEP_Var();
}

bool TFEnOcean_SetAccess2::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the list's empty area counts too: it adds a device.
    if (watched == LB_ID_Devices_List->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LB_ID_Devices_ListDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFEnOcean_SetAccess2::Btn_DeviceClick(QPushButton* sender)
{
    if (sender == Btn_Add_Device)
        Add_EnOcean_Device();
    else if (sender == Btn_Remove_Device)
        Remove_EnOcean_Device();
    else if (sender == Btn_Modify_Device)
        Modify_EnOcean_Device();
}

void TFEnOcean_SetAccess2::PopUpEnOceanDevice1Click(QAction* sender)
{
    if (sender == AddEnOceanDevice1)
        Add_EnOcean_Device();
    else if (sender == RemoveEnOceanDevice1)
        Remove_EnOcean_Device();
    else if (sender == ModifyEnOceanDevice1)
        Modify_EnOcean_Device();
}

void TFEnOcean_SetAccess2::Add_EnOcean_Device()
{
    if (!FEnOcean_Device)
        return;
    FEnOcean_Device->Mode = EditMode::Add;
    FEnOcean_Device->setOtherDeviceIds(deviceIdsExcept(-1));
    FEnOcean_Device->prepareAdd();
    if (FEnOcean_Device->exec() != QDialog::Accepted)
        return;
    TDevice_EnOcean device;
    FEnOcean_Device->storeDevice(device);
    m_model.addDevice(std::move(device));
    Show_EnOcean_Device_List();
}

void TFEnOcean_SetAccess2::Remove_EnOcean_Device()
{
    const int index = selectedDevice();
    if (index < 0)
        return;
    if (askYesNoCancel(this, m_values.lang[TextId::RemoveDeviceQuestion]) != Answer::Yes)
        return;
    showRefusal(m_model.removeDevice(index));
    Show_EnOcean_Device_List();
}

void TFEnOcean_SetAccess2::Modify_EnOcean_Device()
{
    TDevice_EnOcean* device = deviceAt(selectedDevice());
    if (!device || !FEnOcean_Device)
        return;
    FEnOcean_Device->Mode = EditMode::Modify;
    FEnOcean_Device->setOtherDeviceIds(deviceIdsExcept(selectedDevice()));
    FEnOcean_Device->loadDevice(*device);
    if (FEnOcean_Device->exec() != QDialog::Accepted)
        return;
    FEnOcean_Device->storeDevice(*device);
    Show_EnOcean_Device_List();
}

QStringList TFEnOcean_SetAccess2::deviceIdsExcept(int index) const
{
    QStringList ids;
    for (int i = 0; const TDevice_EnOcean* device = m_model.device(i); ++i)
        if (i != index)
            ids.append(device->Id);
    return ids;
}

void TFEnOcean_SetAccess2::showRefusal(const ModelEdit& edit)
{
    // The dialogs check the same rules before OK, so a refusal here is a slip that must still not
    // pass unnoticed; a position that names nothing has no text and changed nothing.
    if (!edit.ok() && edit.error().textIndex >= 0)
        showError(this, m_values.lang[edit.error().textIndex]);
}

void TFEnOcean_SetAccess2::Btn_VariableClick(QPushButton* sender)
{
    if (selectedDevice() < 0) {
        showError(this, m_values.lang[TextId::SelectDevice]);
        return;
    }
    if (sender == Btn_Add_Variable)
        Add_Uni_EnOcean_Variable();
    else if (sender == Btn_Remove_Variable)
        Remove_Uni_EnOcean_Variable();
    else if (sender == Btn_Modify_Variable)
        Modify_Uni_EnOcean_Variable();
}

void TFEnOcean_SetAccess2::Add_Uni_EnOcean_Variable()
{
    const int deviceIndex = selectedDevice();
    if (!deviceAt(deviceIndex) || !FEnOcean_Variable)
        return;
    Find_Selected_EEP_Var();
    TFEnOcean_Variable& dialog = *FEnOcean_Variable;
    dialog.ShowData_Uni_Add_Var(deviceIndex, Ind_EEP, Ind_Var);
    dialog.Mode = EditMode::Add;
    if (dialog.exec() != QDialog::Accepted)
        return;
    showRefusal(m_model.addVariable(deviceIndex, dialog.chosenProfile(), dialog.chosenVariable()));
    refreshDevice(deviceIndex);
}

void TFEnOcean_SetAccess2::Remove_Uni_EnOcean_Variable()
{
    const int deviceIndex = selectedDevice();
    TDevice_EnOcean* device = deviceAt(deviceIndex);
    if (!device)
        return;
    Find_Selected_EEP_Var();
    const TRorFunTyp* entry = itemAt(device->UnidirectionalList, Ind_EEP);
    if (entry && Ind_Var < 0) {
        const int text =
            entry->VariableList.empty() ? TextId::RemoveEepQuestion : TextId::RemoveEepAndVariablesQuestion;
        if (askYesNoCancel(this, m_values.lang[text]) == Answer::Yes)
            showRefusal(m_model.removeEntry(deviceIndex, Ind_EEP));
    } else if (entry && itemAt(entry->VariableList, Ind_Var)) {
        if (askYesNoCancel(this, m_values.lang[TextId::RemoveVariableQuestion]) == Answer::Yes)
            showRefusal(m_model.removeVariable(deviceIndex, Ind_EEP, Ind_Var));
    }
    refreshDevice(deviceIndex);
}

void TFEnOcean_SetAccess2::Modify_Uni_EnOcean_Variable()
{
    const int deviceIndex = selectedDevice();
    TDevice_EnOcean* device = deviceAt(deviceIndex);
    if (!device || !FEnOcean_Variable)
        return;
    Find_Selected_EEP_Var();
    const TRorFunTyp* entry = itemAt(device->UnidirectionalList, Ind_EEP);
    if (!entry)
        return;
    TFEnOcean_Variable& dialog = *FEnOcean_Variable;
    if (Ind_Var < 0) {
        // The variables go with the old profile; the question comes before the dialog, so that No
        // ends the flow before anything is chosen.
        if (!entry->VariableList.empty() &&
            askYesNoCancel(this, m_values.lang[TextId::DropEepVariablesQuestion]) != Answer::Yes)
            return;
        dialog.ShowData_Uni_Add_Var(deviceIndex, Ind_EEP, -1);
        dialog.Mode = EditMode::Modify;
        dialog.Modify_EEP_Var = TFEnOcean_Variable::ModifyTarget::Eep;
        if (dialog.exec() != QDialog::Accepted)
            return;
        showRefusal(m_model.changeProfile(deviceIndex, Ind_EEP, dialog.chosenProfile()));
        refreshDevice(deviceIndex);
        return;
    }
    if (!itemAt(entry->VariableList, Ind_Var))
        return;
    dialog.ShowData_Uni_Add_Var(deviceIndex, Ind_EEP, Ind_Var);
    dialog.Mode = EditMode::Modify;
    dialog.Modify_EEP_Var = TFEnOcean_Variable::ModifyTarget::Variable;
    if (dialog.exec() != QDialog::Accepted)
        return;
    showRefusal(m_model.changeVariable(deviceIndex, Ind_EEP, Ind_Var, dialog.chosenVariable()));
    refreshDevice(deviceIndex);
}

void TFEnOcean_SetAccess2::reject()
{
    // Adding a device and removing it again is no change: the model compares by content.
    if (isVisible() && m_model.hasUnsavedChanges() && !askYesNo(this, m_values.lang[TextId::LeaveAccessUnsaved]))
        return;
    QDialog::reject();
}

void TFEnOcean_SetAccess2::Btn_OKClick()
{
    const Result<void> saved = m_model.saveConfiguration(m_values.enOceanPath);
    if (!saved.ok()) {
        // The model stays as it is, so the user can free the file or the disc and press OK again.
        showError(this, m_values.lang[TextId::NetworkSaveFailed].arg(QDir::toNativeSeparators(m_values.enOceanPath),
                                                                     saved.error().message));
        return;
    }
    accept();
}

} // namespace tessel::gui
