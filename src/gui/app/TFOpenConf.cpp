#include "gui/app/TFOpenConf.h"

#include "app/AppValues.h"
#include "app/UConfigurations.h"
#include "gui/widgets/Look.h"
#include "lang/TextId.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tessel::gui {

TFOpenConf::TFOpenConf(AppValues& values, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FOpenConf",
                  .texts = {.caption = TextId::OpenProjectCaption,
                            .description = TextId::OpenProjectDesc,
                            .ok = TextId::OpenProjectOk,
                            .okHint = TextId::OpenProjectOkHint,
                            .cancel = TextId::OpenProjectCancel,
                            .cancelHint = TextId::OpenProjectCancelHint}},
                 parent),
      m_values(values)
{
    resize(377, 351);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 4, 16, 4);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    body->addWidget(Label1);
    body->addWidget(ListBox1, 1);
    stackChrome(body);

    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    // A double click opens the configuration, as in any file dialog.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        ListBox1Click();
        accept();
    });
    Set_Lang();
}

void TFOpenConf::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    Label1->setText(lang[TextId::OpenProjectList]);
    ListBox1->setToolTip(lang[TextId::OpenProjectListHint]);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFOpenConf::FormShow()
{
    SL = Load_Existing_Configuration(m_values.projectsFolder);
    {
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(SL);
    }
    Name_Conf.clear();
    // The current name is what follows the PROJECTS folder in the active folder.
    QString current;
    if (!m_values.folderConf.isEmpty())
        current = QDir(m_values.projectsFolder).relativeFilePath(m_values.folderConf);
    int index = Search_Open_Conf(SL, current);
    if (index < 0 && !SL.isEmpty())
        index = 0;
    if (index >= 0) {
        const QSignalBlocker block(ListBox1);
        ListBox1->setCurrentRow(index);
        Name_Conf = SL.at(index);
    }
}

void TFOpenConf::ListBox1Click()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    if (item)
        Name_Conf = item->text();
}

} // namespace tessel::gui
