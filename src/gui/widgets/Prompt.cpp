#include "gui/widgets/Prompt.h"

#include "app/AppValues.h"

#include <QApplication>
#include <QMessageBox>

namespace tessel::gui {
namespace {

// Message boxes carry the software code; setting it as the application's display name instead
// would append it to every window title.
QString boxTitle()
{
    return QString::fromLatin1(AppValues::SwCode);
}

class MessageBoxPrompter : public Prompter
{
public:
    void error(QWidget* parent, const QString& text) override
    {
        QMessageBox::critical(parent, boxTitle(), text, QMessageBox::Ok);
    }
    void warning(QWidget* parent, const QString& text) override
    {
        QMessageBox::warning(parent, boxTitle(), text, QMessageBox::Ok);
    }
    Answer yesNo(QWidget* parent, const QString& text) override
    {
        return QMessageBox::question(parent, boxTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
                       QMessageBox::Yes
                   ? Answer::Yes
                   : Answer::No;
    }
    Answer yesNoCancel(QWidget* parent, const QString& text) override
    {
        switch (QMessageBox::question(parent, boxTitle(), text,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
};

MessageBoxPrompter& messageBoxes()
{
    static MessageBoxPrompter instance;
    return instance;
}

Prompter* current = nullptr;

} // namespace

Prompter& prompter()
{
    return current ? *current : messageBoxes();
}

void setPrompter(Prompter* p)
{
    current = p;
}

} // namespace tessel::gui
