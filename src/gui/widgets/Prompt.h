#pragma once

#include <QString>
#include <QStringList>

#include <deque>

class QWidget;

namespace tessel::gui {

enum class Answer { Ok, Yes, No, Cancel };

// Every message box of the program goes through this seam, so tests can answer it without a
// modal loop.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual void error(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    virtual Answer yesNo(QWidget* parent, const QString& text) = 0;
    virtual Answer yesNoCancel(QWidget* parent, const QString& text) = 0;
};

// The prompter in use: message boxes unless a test installed another one.
Prompter& prompter();
// Installs p (not owned) for the rest of the run; nullptr restores the message boxes.
void setPrompter(Prompter* p);

inline void showError(QWidget* parent, const QString& text)
{
    prompter().error(parent, text);
}
inline void showWarning(QWidget* parent, const QString& text)
{
    prompter().warning(parent, text);
}
inline bool askYesNo(QWidget* parent, const QString& text)
{
    return prompter().yesNo(parent, text) == Answer::Yes;
}
inline Answer askYesNoCancel(QWidget* parent, const QString& text)
{
    return prompter().yesNoCancel(parent, text);
}

// For tests: records every prompt and answers questions from a queue (No when it is empty).
class RecordingPrompter : public Prompter
{
public:
    struct Entry
    {
        QString kind; // "error", "warning", "yesno", "yesnocancel"
        QString text;
    };

    RecordingPrompter() { setPrompter(this); }
    ~RecordingPrompter() override { setPrompter(nullptr); }

    void error(QWidget*, const QString& text) override { m_entries.push_back({QStringLiteral("error"), text}); }
    void warning(QWidget*, const QString& text) override { m_entries.push_back({QStringLiteral("warning"), text}); }
    Answer yesNo(QWidget*, const QString& text) override
    {
        m_entries.push_back({QStringLiteral("yesno"), text});
        return next();
    }
    Answer yesNoCancel(QWidget*, const QString& text) override
    {
        m_entries.push_back({QStringLiteral("yesnocancel"), text});
        return next();
    }

    void queue(Answer a) { m_answers.push_back(a); }
    const std::deque<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    QStringList texts() const
    {
        QStringList all;
        for (const Entry& e : m_entries)
            all.append(e.text);
        return all;
    }

private:
    Answer next()
    {
        if (m_answers.empty())
            return Answer::No;
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }

    std::deque<Entry> m_entries;
    std::deque<Answer> m_answers;
};

} // namespace tessel::gui
