#include "gui/app/TFNew_Project.h"

#include "app/AppValues.h"
#include "app/UConfigurations.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tessel::gui {

TFNew_Project::TFNew_Project(AppValues& values, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FNew_Project",
                  .texts = {.caption = TextId::NewProjectCaption,
                            .description = TextId::NewProjectDesc,
                            .ok = TextId::NewProjectOk,
                            .okHint = TextId::NewProjectOkHint,
                            .cancel = TextId::NewProjectCancel,
                            .cancelHint = TextId::NewProjectCancelHint}},
                 parent),
      m_values(values)
{
    setFixedSize(331, 162);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 4, 16, 4);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    body->addWidget(Label1);
    body->addWidget(E_New_Proj);
    body->addStretch(1);
    stackChrome(body);

    // Enter confirms through the default button, once: the name box passes the key on to it.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    Label1->setText(lang[TextId::NewProjectName]);
    E_New_Proj->setToolTip(lang[TextId::NewProjectNameHint]);
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const QString name = E_New_Proj->text();
    const CreateResult result = createConfiguration(m_values.projectsFolder, name);
    if (result != CreateResult::Created) {
        showError(this, m_values.lang[createResultText(result)]);
        return;
    }
    m_values.setActiveConfiguration(name);
    m_values.Set_Files();
    accept();
}

} // namespace tessel::gui
