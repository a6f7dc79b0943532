#include "gui/app/TFDivezaRavaDudo.h"

#include "app/MakerLinks.h"
#include "app/USettings.h"
#include "catalog/UEnOcean_Catalog.h"
#include "enocean/TEnOcean_Model.h"
#include "gui/app/TFNew_Project.h"
#include "gui/app/TFOpenConf.h"
#include "gui/comm/TFParGen.h"
#include "gui/enocean/TFEnOcean_Device.h"
#include "gui/enocean/TFEnOcean_SetAccess2.h"
#include "gui/enocean/TFEnOcean_Variable.h"
#include "gui/lang/QtTranslations.h"
#include "gui/lang/TFAbout.h"
#include "gui/lang/TFSoftOptions.h"
#include "gui/lang/VersionClient.h"
#include "gui/map/TFVariableMap.h"
#include "gui/update/BlockingRun.h"
#include "gui/update/TFBoot.h"
#include "gui/widgets/DialogBase.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "image/USaveBincc.h"
#include "lang/TextId.h"
#include "lang/UVersion.h"
#include "map/VariableMap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace tessel::gui {

namespace {

constexpr int StepButtonLeft = 80;
constexpr int StepButtonWidth = 170;
constexpr int StepButtonHeight = 36;
constexpr int FirstStepTop = 112;
constexpr int StepPitch = 44;
constexpr int MapWarningsLeft = 258;
constexpr int MapWarningsWidth = 150;
constexpr int MapButtonWidth = 130;

QLabel* makeLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TFDivezaRavaDudo::TFDivezaRavaDudo(const QString& programFolder, QWidget* parent) : QWidget(parent)
{
    FormCreate(programFolder);
}

TFDivezaRavaDudo::~TFDivezaRavaDudo()
{
    // Every window borrows m_values.
    deleteChildWindows(this);
}

void TFDivezaRavaDudo::FormCreate(const QString& programFolder)
{
    setObjectName(QStringLiteral("FDivezaRavaDudo"));
    applyWindowLook(this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    layoutControls();

    m_values.initFolders(programFolder);
    m_values.nameConf.clear();
    m_values.readBack = true;
    Read_Setting(m_values);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(60000);
    connect(Timer_Update, &QTimer::timeout, this, &TFDivezaRavaDudo::Timer_UpdateTimer);
    updateTimerState();

    setWindowTitle(QString::fromLatin1(AppValues::MainTitle));
    L_SW_Code->setText(QString::fromLatin1(AppValues::SwCode));
    L_SW_Desc->setText(QString::fromLatin1(AppValues::SwDescription));

    Load_Lang(m_values.lang, m_values);
    // The standard buttons of the message boxes speak the same language as the windows.
    followLanguageInQt(m_values.language);
    m_values.validateRememberedConfiguration();
    Set_Lang();
    m_values.Set_Files();

    // Read once for the whole run; a missing or broken catalog leaves the profile selectors empty,
    // which reportCatalogProblem explains.
    m_values.catalog = std::make_unique<TCatalog_EnOcean>();
    m_catalogFile = QDir(m_values.catalogFolder).filePath(QStringLiteral("eep.xml"));
    const Result<bool> read = m_values.catalog->readCatalog(m_catalogFile);
    if (!read.ok())
        m_catalogError = read.error().message;
    // The texts were set before the catalog was read: without it every variable counted as left out.
    showMapWarnings();
}

void TFDivezaRavaDudo::reportCatalogProblem()
{
    if (m_catalogError.isEmpty())
        return;
    showError(this,
              m_values.lang[TextId::CatalogUnreadable].arg(QDir::toNativeSeparators(m_catalogFile), m_catalogError));
}

void TFDivezaRavaDudo::layoutControls()
{
    QStyle* style = QApplication::style();

    L_SW_Code = makeLabel(QStringLiteral("L_SW_Code"), this);
    makeGreyLabel(L_SW_Code, false, 24);
    L_SW_Code->move(16, 8);
    L_SW_Desc = makeLabel(QStringLiteral("L_SW_Desc"), this);
    makeGreyLabel(L_SW_Desc, true);
    L_SW_Desc->move(16, 42);

    LL_Update = makeLabel(QStringLiteral("LL_Update"), this);
    LL_Update->setGeometry(208, 19, 294, 17);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setOpenExternalLinks(false);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });

    Btn_Info = new FlatButton(QStringLiteral("Btn_Info"), this, style->standardIcon(QStyle::SP_MessageBoxInformation));
    Btn_Info->setGeometry(516, 8, 50, 50);
    Btn_Opz = new FlatButton(QStringLiteral("Btn_Opz"), this, style->standardIcon(QStyle::SP_FileDialogDetailedView));
    Btn_Opz->setGeometry(574, 8, 50, 50);
    Btn_Close = new FlatButton(QStringLiteral("Btn_Close"), this, style->standardIcon(QStyle::SP_DialogCloseButton));
    Btn_Close->setGeometry(632, 8, 50, 50);
    for (FlatButton* b : {Btn_Info, Btn_Opz, Btn_Close})
        b->setIconSize(QSize(32, 32));

    L_Begin = makeLabel(QStringLiteral("L_Begin"), this);
    makeGreyLabel(L_Begin, true);
    L_Begin->move(16, 84);
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid silver; background: transparent; }"));
    L_Name_Conf = makeLabel(QStringLiteral("L_Name_Conf"), this);
    makeGreyLabel(L_Name_Conf);
    L_Name_Conf->move(87, 75);
    L_Name_Conf_L2 = makeLabel(QStringLiteral("L_Name_Conf_L2"), this);
    makeGreyLabel(L_Name_Conf_L2);
    L_Name_Conf_L2->move(87, 88);

    const auto stepButton = [&](const QString& name, int row, QStyle::StandardPixmap icon) {
        auto* b = new FlatButton(name, this, style->standardIcon(icon));
        b->setGeometry(StepButtonLeft, FirstStepTop + row * StepPitch, StepButtonWidth, StepButtonHeight);
        return b;
    };
    const auto stepLabel = [&](const QString& name, int row) {
        QLabel* l = makeLabel(name, this);
        makeGreyLabel(l, true);
        l->move(16, FirstStepTop + row * StepPitch + 16);
        return l;
    };
    L_Step_1 = stepLabel(QStringLiteral("L_Step_1"), 0);
    Btn_New = stepButton(QStringLiteral("Btn_New"), 0, QStyle::SP_FileIcon);
    Btn_Open = new FlatButton(QStringLiteral("Btn_Open"), this, style->standardIcon(QStyle::SP_DialogOpenButton));
    Btn_Open->setGeometry(258, FirstStepTop, StepButtonWidth, StepButtonHeight);
    L_Step_2 = stepLabel(QStringLiteral("L_Step_2"), 1);
    Btn_Prm_Gen = stepButton(QStringLiteral("Btn_Prm_Gen"), 1, QStyle::SP_DriveNetIcon);
    L_Step_3 = stepLabel(QStringLiteral("L_Step_3"), 2);
    Btn_EnOcean_Access = stepButton(QStringLiteral("Btn_EnOcean_Access"), 2, QStyle::SP_FileDialogListView);
    L_Step_4 = stepLabel(QStringLiteral("L_Step_4"), 3);
    Btn_CreateBin = stepButton(QStringLiteral("Btn_CreateBin"), 3, QStyle::SP_ArrowUp);

    // In the room between the step's button and the maker's address.
    L_Step_4_MapWarnings = makeLabel(QStringLiteral("L_Step_4_MapWarnings"), this);
    L_Step_4_MapWarnings->setGeometry(MapWarningsLeft, Btn_CreateBin->y(), MapWarningsWidth, StepButtonHeight);
    L_Step_4_MapWarnings->setWordWrap(true);
    QPalette warningPalette = L_Step_4_MapWarnings->palette();
    warningPalette.setColor(QPalette::WindowText, QColor(192, 64, 0));
    L_Step_4_MapWarnings->setPalette(warningPalette);
    Btn_Step_4_Map =
        new FlatButton(QStringLiteral("Btn_Step_4_Map"), this, style->standardIcon(QStyle::SP_FileDialogContentsView));
    Btn_Step_4_Map->setGeometry(MapWarningsLeft + MapWarningsWidth + 4, Btn_CreateBin->y(), MapButtonWidth,
                                StepButtonHeight);
    L_Step_4_MapWarnings->hide();
    Btn_Step_4_Map->hide();
    connect(Btn_Step_4_Map, &QPushButton::clicked, this, &TFDivezaRavaDudo::openVariableMap);

    L_Korvan = makeLabel(QStringLiteral("L_Korvan"), this);
    makeGreyLabel(L_Korvan, true);
    L_Korvan->setText(QString::fromLatin1(links::ShownAddress));
    L_Korvan->move(565, L_Step_4->y());
    L_Korvan->setCursor(Qt::PointingHandCursor);
    L_Korvan->installEventFilter(this);

    // Filled rather than drawn as a frame's line: a line one pixel wide falls between the screen's
    // pixels at 150 % and is not painted, a filled pixel covers at least one of them at every scale.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    QPalette linePalette = Shape1->palette();
    linePalette.setColor(QPalette::Window, linePalette.color(QPalette::WindowText));
    Shape1->setPalette(linePalette);
    Shape1->setAutoFillBackground(true);
    Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);

    L_Step_5 = stepLabel(QStringLiteral("L_Step_5"), 4);
    L_Step_6 = stepLabel(QStringLiteral("L_Step_6"), 5);
    L_Step_7 = stepLabel(QStringLiteral("L_Step_7"), 6);
    L_Step_8 = stepLabel(QStringLiteral("L_Step_8"), 7);
    for (QLabel* hidden : {L_Step_5, L_Step_6, L_Step_7, L_Step_8})
        hidden->hide();

    for (FlatButton* b :
         {Btn_New, Btn_Open, Btn_Close, Btn_Info, Btn_Opz, Btn_Prm_Gen, Btn_EnOcean_Access, Btn_CreateBin})
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });

    m_fit.setClientSize(QSize(694, Btn_CreateBin->y() + 152));
}

void TFDivezaRavaDudo::setVisible(bool visible)
{
    const bool opening = visible && !isVisible();
    if (opening)
        m_fit.beforeShow();
    QWidget::setVisible(visible);
    if (opening)
        m_fit.afterShow();
}

void TFDivezaRavaDudo::createWindows()
{
    FNew_Project = new TFNew_Project(m_values, this);
    FOpenConf = new TFOpenConf(m_values, this);
    HTTP1 = new QNetworkAccessManager(this);
    HTTP1->setObjectName(QStringLiteral("HTTP1"));
    auto* versionClient = new VersionClient(*HTTP1, defaultVersionServiceUrl(), this);
    FAbout = new TFAbout(this);
    FSoftOptions = new TFSoftOptions(
        m_values, *versionClient, [this] { Change_Language(); }, this);
    versionCheck = [this] { return FSoftOptions->Check_Version(); };
    // The windows of the steps follow the options and information windows.
    FParGen = new TFParGen(m_values, this);
    auto* boot = new TFBoot(m_values, this);
    boot->startProgram = [this](const QString& program, const QString& parameters, bool hidden) {
        return Start_Program(program, parameters, hidden);
    };
    FBoot = boot;
    // The EnOcean dialogs read the access window's model, so they follow it; they open over it.
    auto* enOceanAccess = new TFEnOcean_SetAccess2(m_values, this);
    FEnOcean_SetAccess2 = enOceanAccess;
    auto* enOceanDevice = new TFEnOcean_Device(m_values, enOceanAccess);
    FEnOcean_Device = enOceanDevice;
    auto* enOceanVariable = new TFEnOcean_Variable(m_values, enOceanAccess->model(), enOceanAccess);
    FEnOcean_Variable = enOceanVariable;
    enOceanAccess->setDialogs(enOceanDevice, enOceanVariable);
}

void TFDivezaRavaDudo::Set_Lang()
{
    const LanguageTable& lang = m_values.lang;
    L_Begin->setText(lang[TextId::Begin]);
    L_Step_1->setText(lang[TextId::Step1]);
    L_Step_2->setText(lang[TextId::Step2]);
    L_Step_3->setText(lang[TextId::Step3]);
    L_Step_4->setText(lang[TextId::Step4]);
    L_Step_5->setText(lang[TextId::Step5]);
    L_Step_6->setText(lang[TextId::Step6]);
    L_Step_7->setText(lang[TextId::Step7]);
    L_Step_8->setText(lang[TextId::Step8]);
    Btn_Info->setToolTip(lang[TextId::InformationHint]);
    Btn_Opz->setToolTip(lang[TextId::OptionsHint]);
    Btn_Close->setToolTip(lang[TextId::CloseHint]);
    Btn_New->setText(lang[TextId::NewConfiguration]);
    Btn_Open->setText(lang[TextId::OpenConfiguration]);
    Btn_CreateBin->setText(lang[TextId::UpdateDevice]);
    Btn_Prm_Gen->setText(lang[TextId::SetCommunication]);
    Btn_EnOcean_Access->setText(lang[TextId::EnOceanAccess]);
    Btn_New->setToolTip(lang[TextId::NewConfigurationHint]);
    Btn_Open->setToolTip(lang[TextId::OpenConfigurationHint]);
    Btn_Prm_Gen->setToolTip(lang[TextId::SetCommunicationHint]);
    Btn_EnOcean_Access->setToolTip(lang[TextId::EnOceanAccessHint]);
    Btn_CreateBin->setToolTip(lang[TextId::UpdateDeviceHint]);
    if (LL_Update->isVisible())
        LL_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(QString::fromLatin1(links::DownloadPage), lang[TextId::NewVersionAvailable].toHtmlEscaped()));
    showActiveConfiguration();
    for (QLabel* l :
         {L_Begin, L_Step_1, L_Step_2, L_Step_3, L_Step_4, L_Name_Conf, L_Name_Conf_L2, L_Korvan, L_SW_Code, L_SW_Desc})
        l->adjustSize();
    // The maker's address may be wider than the room right of its place: it then ends under the close button.
    L_Korvan->move(std::min(565, Btn_Close->geometry().right() - L_Korvan->width()), L_Korvan->y());
}

void TFDivezaRavaDudo::showActiveConfiguration()
{
    const LanguageTable& lang = m_values.lang;
    if (m_values.hasActiveConfiguration()) {
        L_Name_Conf->setText(lang[TextId::OpenedConfiguration]);
        // A long name would run out of its frame: it is cut in the middle there and shown whole on hover.
        const int room = Shape2->geometry().right() - L_Name_Conf_L2->x() - 4;
        L_Name_Conf_L2->setText(L_Name_Conf_L2->fontMetrics().elidedText(m_values.nameConf, Qt::ElideMiddle, room));
        L_Name_Conf_L2->setToolTip(m_values.nameConf);
    } else {
        L_Name_Conf->setText(lang[TextId::NoConfigurationOpened]);
        L_Name_Conf_L2->setText(lang[TextId::OpenOrCreateHint]);
        L_Name_Conf_L2->setToolTip(QString());
    }
    L_Name_Conf->adjustSize();
    L_Name_Conf_L2->adjustSize();
    showMapWarnings();
}

void TFDivezaRavaDudo::showMapWarnings()
{
    MapWarningCounts counts;
    if (m_values.hasActiveConfiguration()) {
        TEnOcean_Model model;
        // What could be read is what step 4 compiles; a damaged file is step 3's and step 4's to report.
        (void)model.Load_Configuration(m_values.enOceanPath);
        counts = countWarnings(buildVariableMap(model.DevList, m_values.catalogOrEmpty()));
    }
    const LanguageTable& lang = m_values.lang;
    const bool shown = counts.total() > 0;
    L_Step_4_MapWarnings->setVisible(shown);
    Btn_Step_4_Map->setVisible(shown);
    L_Step_4_MapWarnings->setText(shown ? lang[TextId::MapWarningCount].arg(counts.total()) : QString());
    const QString details = lang[TextId::MapWarningDetails]
                                .arg(counts.samePlace)
                                .arg(counts.overlap)
                                .arg(counts.sameId)
                                .arg(counts.leftOut)
                                .arg(counts.negativePosition);
    L_Step_4_MapWarnings->setToolTip(shown ? details : QString());
    Btn_Step_4_Map->setText(lang[TextId::MapTitle]);
    Btn_Step_4_Map->setToolTip(shown ? details : QString());
}

void TFDivezaRavaDudo::openVariableMap()
{
    if (!m_values.hasActiveConfiguration())
        return;
    // The window and the devices it shows live only for this look: nothing outlives this call.
    TEnOcean_Model model;
    (void)model.Load_Configuration(m_values.enOceanPath);
    TFVariableMap map(m_values, this);
    map.showMap(model.DevList);
    map.exec();
}

void TFDivezaRavaDudo::Change_Language()
{
    Set_Lang();
    DialogBase::applyLanguageChange(m_values.lang);
}

void TFDivezaRavaDudo::Btn_Click(QPushButton* sender)
{
    if (sender == Btn_New) {
        Create_New_Project();
    } else if (sender == Btn_Open) {
        Open_Project();
    } else if (sender == Btn_Close) {
        close();
    } else if (sender == Btn_Info) {
        if (FAbout)
            FAbout->exec();
    } else if (sender == Btn_Opz) {
        if (FSoftOptions && FSoftOptions->exec() == QDialog::Accepted) {
            Save_Setting();
            updateTimerState();
        }
    } else if (!m_values.hasActiveConfiguration()) {
        showError(this, m_values.lang[TextId::ProjectNotValid]);
    } else if (sender == Btn_Prm_Gen) {
        if (FParGen)
            FParGen->exec();
    } else if (sender == Btn_EnOcean_Access) {
        if (FEnOcean_SetAccess2)
            FEnOcean_SetAccess2->exec();
        showMapWarnings();
    } else if (sender == Btn_CreateBin) {
        Update_Device();
    }
}

void TFDivezaRavaDudo::Create_New_Project()
{
    if (FNew_Project && FNew_Project->exec() == QDialog::Accepted)
        showActiveConfiguration();
}

void TFDivezaRavaDudo::Open_Project()
{
    if (!FOpenConf || FOpenConf->exec() != QDialog::Accepted)
        return;
    m_values.setActiveConfiguration(FOpenConf->Name_Conf);
    showActiveConfiguration();
    m_values.Set_Files();
}

void TFDivezaRavaDudo::Update_Device()
{
    // The images are rebuilt from the project files on every press; a refusal or a failed write
    // keeps the update window closed, so the gateway is never updated with stale or doubtful images.
    const auto confirm = [this](const std::vector<LeftOutVariable>& leftOut) {
        // A long list (every variable, without a catalog) is cut so that the box still fits a screen.
        constexpr std::size_t Shown = 20;
        QStringList lines;
        for (std::size_t i = 0; i < std::min(leftOut.size(), Shown); ++i)
            lines.append(leftOutValues(leftOut[i]));
        if (leftOut.size() > Shown)
            lines.append(QStringLiteral("... (+%1)").arg(leftOut.size() - Shown));
        const QString list = QStringLiteral("\n\n") + lines.join(u'\n') + QStringLiteral("\n\n");
        return askYesNo(this, m_values.lang[TextId::WriteWithoutVariables].arg(list));
    };
    const Result<CompileOutcome> compiled =
        compileConfiguration(m_values.parGenPath, m_values.enOceanPath, *m_values.catalog,
                             QDir(m_values.folderConf).filePath(QStringLiteral("bin")), confirm);
    if (!compiled.ok()) {
        showError(this, compiled.error().message);
        return;
    }
    if (!compiled.value().written)
        return;
    if (auto* boot = qobject_cast<TFBoot*>(FBoot)) {
        boot->setMode(TFBoot::NetworkMode);
        boot->exec();
    }
}

ProgramRun TFDivezaRavaDudo::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    return runProgramBlockingInput(NomeSW, Parameter, tipo);
}

void TFDivezaRavaDudo::updateTimerState()
{
    // Enabling a running timer must not restart its count-down.
    if (m_values.versionCheckEnabled()) {
        if (!Timer_Update->isActive())
            Timer_Update->start();
    } else {
        Timer_Update->stop();
    }
}

void TFDivezaRavaDudo::Timer_UpdateTimer()
{
    Timer_Update->stop();
    const bool newer = versionCheck ? versionCheck() : false;
    if (newer) {
        LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(QString::fromLatin1(links::DownloadPage),
                                    m_values.lang[TextId::NewVersionAvailable].toHtmlEscaped()));
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    Timer_Update->setInterval(7200000);
    Timer_Update->start();
}

bool TFDivezaRavaDudo::Save_Setting()
{
    const Result<void> saved = tessel::Save_Setting(m_values);
    if (saved.ok())
        return true;
    showError(this, m_values.lang[TextId::SettingsWriteFailed].arg(QDir::toNativeSeparators(m_values.settingsPath()),
                                                                   saved.error().message));
    return false;
}

void TFDivezaRavaDudo::closeEvent(QCloseEvent* event)
{
    // Closing always ends the program; a settings file that cannot be written is reported
    // but does not keep the user in.
    Save_Setting();
    event->accept();
}

bool TFDivezaRavaDudo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == L_Korvan && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(links::ProductPage)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessel::gui
