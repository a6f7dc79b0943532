#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <optional>

class QCommandLineParser;

namespace tessel::cli {

// Exit codes shared by every command.
enum ExitCode { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// A command receives its own arguments with the program name in front (as
// QCommandLineParser expects) and returns the exit code.
using CommandFn = std::function<int(const QStringList& arguments)>;

// Whether a run with these arguments paints (prints a PDF): it then needs a Qt Gui application.
using PaintsFn = std::function<bool(const QStringList& arguments)>;

struct Command
{
    QString summary;
    CommandFn run;
    PaintsFn paints;
};

std::map<QString, Command>& commands();

// Each command file registers itself with a static instance, so adding a command touches no
// other file.
struct Registrar
{
    Registrar(const QString& name, const QString& summary, CommandFn run, PaintsFn paints = {})
    {
        commands()[name] = Command{summary, std::move(run), std::move(paints)};
    }
};

// Prints "error: <message>" on stderr and returns ExitFailure.
int fail(const QString& message);
// Prints a usage message on stderr and returns ExitUsage.
int usage(const QString& message);
// Writes text to stdout as UTF-8.
void out(const QByteArray& data);
// Writes one line to stderr as UTF-8.
void errLine(const QString& line);

// Makes stdout and stderr carry the program's bytes unchanged (UTF-8, "\n" line ends) on every
// system, so that scripts and tests see the same output everywhere. Called once at start-up.
void prepareConsole();

// The folder of the running program's file, known before any Qt application exists.
QString programFolder();

// Parses a command's arguments (the parser must have its help option). Gives the exit code when
// the command is already done: bad usage (2, with the parser's error and help) or --help (0).
std::optional<int> parseArguments(QCommandLineParser& parser, const QStringList& arguments);

} // namespace tessel::cli
