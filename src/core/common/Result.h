#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace tessel {

// Why an operation of core did not do what it was asked. The message is whole and readable as it
// stands (an error box shows it, the CLI prints it after "error: "); file and line repeat where it
// points to, for callers that place it themselves.
struct Failure
{
    QString message;
    QString file; // the file at fault, in native separators; empty when none is
    int line = 0; // 1-based line in that file, 0 when unknown
    // The language text that answers the failure where one does (a window shows that text instead
    // of the message); -1 when the message is the answer.
    int textIndex = -1;
    // For a caller that must tell failures apart: the value of the module's own enum of reasons;
    // 0 when the module gives none.
    int kind = 0;

    template <class Enum> Enum kindAs() const { return static_cast<Enum>(kind); }
};

// What a fallible operation of core returns: its value, or the Failure that stopped it. Core shows
// no UI and lets no exception out of a module, so this is the one way a failure leaves core.
// value() on a failure, or error() on a success, is a caller's slip (checked in debug builds).
template <class T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    const T& value() const&
    {
        Q_ASSERT(ok());
        return std::get<0>(m_state);
    }
    T& value() &
    {
        Q_ASSERT(ok());
        return std::get<0>(m_state);
    }
    T&& value() &&
    {
        Q_ASSERT(ok());
        return std::get<0>(std::move(m_state));
    }
    const Failure& error() const
    {
        Q_ASSERT(!ok());
        return std::get<1>(m_state);
    }

private:
    std::variant<T, Failure> m_state;
};

template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure; }
    const Failure& error() const
    {
        Q_ASSERT(!ok());
        return *m_failure;
    }

private:
    std::optional<Failure> m_failure;
};

// A failure with only a readable message.
inline Failure failure(QString message)
{
    Failure f;
    f.message = std::move(message);
    return f;
}

} // namespace tessel
