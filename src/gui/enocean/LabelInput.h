#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace tessel {
class LanguageTable;
struct DeviceLabel;
} // namespace tessel

namespace tessel::gui {

// The ways a device's label reaches a window: its code pasted into a text box (taken at once) or
// typed there by a scanner (taken with the Enter that ends it),
// a picture dropped on the window or the box, or one chosen from a file. A label that names a device
// goes to the window's taker; one that does not is refused in an error box, and nothing changes.
class LabelInput : public QObject
{
public:
    using Taker = std::function<void(const DeviceLabel&)>;
    // How a picture is asked for; tests answer without a file dialog.
    using PictureChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

    LabelInput(const LanguageTable& lang, QWidget* window, QLineEdit* box, Taker taker);

    bool takeText(const QString& text);
    bool takePicture(const QString& file);
    void choosePicture();
    void setPictureChooser(PictureChooser chooser) { m_chooser = std::move(chooser); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A paste puts a whole code in at once, a scanner one character after the other.
    void onBoxChanged(const QString& text);

    const LanguageTable& m_lang;
    QWidget* m_window;
    QLineEdit* m_box;
    Taker m_taker;
    PictureChooser m_chooser;
    QString m_before;
};

} // namespace tessel::gui
