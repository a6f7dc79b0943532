#include "gui/lang/TFSoftOptions.h"

#include "app/AppValues.h"
#include "app/MakerLinks.h"
#include "common/FileAttributes.h"
#include "gui/lang/QtTranslations.h"
#include "gui/lang/VersionClient.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>

namespace tessel::gui {

namespace {

constexpr int FlagSize = 48;

// Left, top of each slot's picture and label inside the language tab: two columns of three.
constexpr QPoint PicturePos[TFSoftOptions::SlotsPerPage] = {{24, 40},  {26, 94},  {24, 148},
                                                            {254, 40}, {254, 94}, {254, 148}};
constexpr QPoint LabelPos[TFSoftOptions::SlotsPerPage] = {{80, 56},  {80, 110},  {80, 164},
                                                          {310, 56}, {310, 110}, {310, 164}};

// A flag picture is drawn transparent: the colour of its bottom-left pixel is the background.
QPixmap loadFlag(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    if (pixmap.width() > FlagSize || pixmap.height() > FlagSize)
        pixmap = pixmap.scaled(FlagSize, FlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

QCheckBox* makeCheckBox(const QString& name, QWidget* parent, QPoint pos)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->move(pos);
    return box;
}

} // namespace

TFSoftOptions::TFSoftOptions(AppValues& values, VersionClient& versionClient, std::function<void()> changeLanguage,
                             QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FSoftOptions",
                  .texts = {.caption = TextId::OptionsCaption,
                            .description = TextId::OptionsDesc,
                            .ok = TextId::OptionsOk,
                            .cancel = TextId::OptionsCancel}},
                 parent),
      m_values(values), m_versionClient(versionClient), m_changeLanguage(std::move(changeLanguage))
{
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setFixedSize(509, 373);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    TS_Language = new QWidget();
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options = new QWidget();
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings = new QWidget();
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    stackChrome(PC_Options, 0);

    // Language tab.
    L_Sel_Lang = new QLabel(TS_Language);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->move(12, 11);
    for (int k = 0; k < SlotsPerPage; ++k) {
        I_L[k] = new QLabel(TS_Language);
        I_L[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        I_L[k]->setGeometry(QRect(PicturePos[k], QSize(FlagSize, FlagSize)));
        I_L[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        L_L[k] = new QLabel(TS_Language);
        L_L[k]->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        L_L[k]->move(LabelPos[k]);
        for (QLabel* clickable : {I_L[k], L_L[k]}) {
            clickable->setCursor(Qt::PointingHandCursor);
            clickable->installEventFilter(this);
        }
    }
    QStyle* style = QApplication::style();
    Btn_Prev = new FlatButton(QStringLiteral("Btn_Prev"), TS_Language, style->standardIcon(QStyle::SP_ArrowLeft));
    Btn_Prev->setGeometry(12, 204, 110, 28);
    L_Page_Lang = new QLabel(TS_Language);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    L_Page_Lang->move(220, 212);
    Btn_Next = new FlatButton(QStringLiteral("Btn_Next"), TS_Language, style->standardIcon(QStyle::SP_ArrowRight));
    Btn_Next->setGeometry(379, 205, 110, 28);
    Btn_Next->setLayoutDirection(Qt::RightToLeft);

    // Connection tab.
    CB_En_Con = makeCheckBox(QStringLiteral("CB_En_Con"), TS_Con_Options, {12, 16});
    CB_Update = makeCheckBox(QStringLiteral("CB_Update"), TS_Con_Options, {36, 47});
    Btn_Check_Update = new FlatButton(QStringLiteral("Btn_Check_Update"), TS_Con_Options,
                                      style->standardIcon(QStyle::SP_BrowserReload));
    Btn_Check_Update->setGeometry(36, 78, 200, 30);
    LL_Check_Update = new QLabel(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->move(40, 120);
    LL_Check_Update->setOpenExternalLinks(false);
    LL_Check_Update->hide();

    // Software settings tab.
    CB_Soft_Set_Jump_Table = makeCheckBox(QStringLiteral("CB_Soft_Set_Jump_Table"), TS_Soft_Settings, {12, 16});
    CB_DoubleClick_Auto_Size = makeCheckBox(QStringLiteral("CB_DoubleClick_Auto_Size"), TS_Soft_Settings, {12, 39});

    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    PC_Options->setTabVisible(PC_Options->indexOf(TS_Con_Options), true);
    Set_Lang();
}

void TFSoftOptions::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), lang[TextId::LanguageTab]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), lang[TextId::ConnectionTab]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), lang[TextId::SettingsTab]);
    L_Sel_Lang->setText(lang[TextId::SelectedLanguage] + Language_In_Use);
    L_Page_Lang->setText(lang[TextId::PageOf] + QStringLiteral("1") + lang[TextId::PageSeparator] +
                         QStringLiteral("1"));
    Btn_Prev->setText(lang[TextId::PreviousPage]);
    Btn_Next->setText(lang[TextId::NextPage]);
    CB_En_Con->setText(lang[TextId::EnableInternet]);
    CB_Update->setText(lang[TextId::CheckUpdateAtStart]);
    Btn_Check_Update->setText(lang[TextId::CheckUpdate]);
    CB_Soft_Set_Jump_Table->setText(lang[TextId::EnterJumpsToNextField]);
    CB_DoubleClick_Auto_Size->setText(lang[TextId::AutoSizeColumns]);
    Btn_Check_Update->resize(std::max(200, Btn_Check_Update->sizeHint().width()), Btn_Check_Update->height());
    showCheckOutcome();
    for (QWidget* w : std::initializer_list<QWidget*>{L_Sel_Lang, L_Page_Lang, CB_En_Con, CB_Update,
                                                      CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        w->adjustSize();
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar is not shown anew.
    if (!event->spontaneous())
        FormShow();
}

void TFSoftOptions::FormShow()
{
    Language_In_Use = m_values.language;
    Create_Lang_List();
    Update_CheckBox();
    m_checkOutcome = CheckOutcome::None;
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(m_values.enableInternet);
    CB_Update->setChecked(m_values.enableUpdate);
    CB_Soft_Set_Jump_Table->setChecked(m_values.enableJumpFieldTables);
    CB_DoubleClick_Auto_Size->setChecked(m_values.doubleClickAutoSize);
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages.clear();
    const QDir folder(m_values.languageFolder);
    // The extension is matched as the language is loaded: by its exact name.
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::NoSort);
    for (const QFileInfo& info : files) {
        if (hasPlainAttributes(info.filePath()))
            SL_Languages.append(info.fileName());
    }
    // Names equal but for case (possible on Linux) keep a fixed order between them.
    std::sort(SL_Languages.begin(), SL_Languages.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    Show_Page = 1;
    Update_Lang_Page(1);
}

int TFSoftOptions::pageCount() const
{
    return (static_cast<int>(SL_Languages.size()) + SlotsPerPage - 1) / SlotsPerPage;
}

void TFSoftOptions::showPageCounter()
{
    const LanguageTable& lang = m_values.lang;
    L_Sel_Lang->setText(lang[TextId::SelectedLanguage] + Language_In_Use);
    L_Sel_Lang->adjustSize();
    L_Page_Lang->setText(lang[TextId::PageOf] + QString::number(Show_Page) + lang[TextId::PageSeparator] +
                         QString::number(pageCount()));
    L_Page_Lang->adjustSize();
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const int pages = pageCount();
    Show_Page = Num_Page;
    showPageCounter();
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page != pages);

    const int first = SlotsPerPage * (Num_Page - 1);
    const int onPage = std::clamp(static_cast<int>(SL_Languages.size()) - first, 0, SlotsPerPage);
    const QDir folder(m_values.languageFolder);
    const QPixmap defaultFlag = loadFlag(folder.filePath(QStringLiteral("DefaultFlag.bmp")));
    for (int k = 0; k < SlotsPerPage; ++k) {
        if (k >= onPage) {
            I_L[k]->hide();
            L_L[k]->hide();
            continue;
        }
        const QString name = SL_Languages.at(first + k).chopped(4);
        L_L[k]->setText(name);
        L_L[k]->adjustSize();
        L_L[k]->show();
        // A flag that is there but cannot be read falls back like a missing one.
        QPixmap flag = loadFlag(folder.filePath(name + QStringLiteral(".bmp")));
        if (flag.isNull())
            flag = defaultFlag;
        I_L[k]->setPixmap(flag);
        I_L[k]->setVisible(!flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(FlatButton* sender)
{
    if (sender == Btn_Next) {
        if (Show_Page + 1 <= pageCount())
            ++Show_Page;
    } else if (Show_Page >= 2) {
        --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < SlotsPerPage; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(k);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::LangClick(int slot)
{
    const qsizetype entry = qsizetype(SlotsPerPage) * (Show_Page - 1) + slot;
    if (entry < 0 || entry >= SL_Languages.size())
        return;
    const QString name = SL_Languages.at(entry).chopped(4);
    const LanguageTable& lang = m_values.lang;
    if (!askYesNo(this, lang[TextId::ChangeLanguageFrom] + Language_In_Use + lang[TextId::ChangeLanguageTo] + name +
                            lang[TextId::ChangeLanguageEnd]))
        return;
    Language_In_Use = name;

    // The table takes the new language at once; the setting follows only on OK.
    const QString remembered = m_values.language;
    m_values.language = name;
    Load_Lang(m_values.lang, m_values);
    // Qt's own texts follow the table, which names English when the file has gone meanwhile.
    followLanguageInQt(m_values.language);
    m_values.language = remembered;

    if (m_changeLanguage)
        m_changeLanguage();
    else
        Set_Lang();
    showPageCounter();
}

void TFSoftOptions::Update_CheckBox()
{
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

bool TFSoftOptions::Check_Version()
{
    return m_versionClient.Check_Version();
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_checkOutcome = Check_Version() ? CheckOutcome::Newer : CheckOutcome::NotNewer;
    showCheckOutcome();
    LL_Check_Update->show();
}

void TFSoftOptions::showCheckOutcome()
{
    const LanguageTable& lang = m_values.lang;
    switch (m_checkOutcome) {
    case CheckOutcome::None:
        return;
    case CheckOutcome::Newer:
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(QString::fromLatin1(links::DownloadIndexPage), lang[TextId::OptionsNewVersion].toHtmlEscaped()));
        break;
    case CheckOutcome::NotNewer:
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(lang[TextId::NoUpdateAvailable]);
        break;
    }
    LL_Check_Update->adjustSize();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    if (openUrl)
        openUrl(QUrl(link));
}

void TFSoftOptions::Btn_OKClick()
{
    m_values.language = Language_In_Use;
    m_values.enableInternet = CB_En_Con->isChecked();
    m_values.enableUpdate = CB_Update->isChecked();
    m_values.enableJumpFieldTables = CB_Soft_Set_Jump_Table->isChecked();
    m_values.doubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    // The main window writes the settings file and sets its version timer from these flags.
    accept();
}

} // namespace tessel::gui
