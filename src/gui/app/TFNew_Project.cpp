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

TFNew_Project::TFNew_Project(AppValues& values, QWidget* parent) : QDialog(parent), m_values(values)
{
    setObjectName(QStringLiteral("FNew_Project"));
    applyWindowLook(this);
    setFixedSize(331, 162);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    P_Title = new TitlePanel(this);
    layout->addWidget(P_Title);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 4, 16, 4);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    body->addWidget(Label1);
    body->addWidget(E_New_Proj);
    layout->addLayout(body);
    layout->addStretch(1);
    P_Button = new ButtonPanel(this);
    Btn_OK = P_Button->Btn_OK;
    Btn_Cancel = P_Button->Btn_Cancel;
    layout->addWidget(P_Button);

    // Enter confirms through the default button, once: the name box passes the key on to it.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    const LanguageTable& lang = m_values.lang;
    setWindowTitle(lang[TextId::NewProjectCaption]);
    P_Title->L_SW_Desc->setText(lang[TextId::NewProjectDesc]);
    Label1->setText(lang[TextId::NewProjectName]);
    Btn_OK->setText(lang[TextId::NewProjectOk]);
    Btn_Cancel->setText(lang[TextId::NewProjectCancel]);
    E_New_Proj->setToolTip(lang[TextId::NewProjectNameHint]);
    Btn_OK->setToolTip(lang[TextId::NewProjectOkHint]);
    Btn_Cancel->setToolTip(lang[TextId::NewProjectCancelHint]);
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
