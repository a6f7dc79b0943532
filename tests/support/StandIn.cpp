// A stand-in for the programs that Tessel starts (the updater above all), for tests on every system.
// A test copies it to the name it needs and puts a list of actions beside the copy, in a file of the
// same name with the extension ".do" (Ethernet_Update.exe reads Ethernet_Update.do). One action a
// line, done in order; relative names are taken from the current folder, as a program would:
//
//   record FILE          write the current folder, then each argument as "[argument]", a line each
//   copy FROM TO         copy a file, replacing TO
//   write FILE [TEXT]    write TEXT and a line end, replacing FILE
//   append FILE [TEXT]   add TEXT and a line end to FILE
//   sleep MS             wait MS milliseconds
//   exit N               end at once with status N
//   signal N             end by signal N (where the system has signals)
//
// Blank lines and lines starting with '#' are skipped. A list that ends without "exit" ends with
// status 0. An action that fails, or one that is not known, ends the stand-in with status 125 and a
// line on standard error, so that a mistake in a test never passes for the behaviour it wanted.
// It uses the standard library only: a copy must start on its own, with no libraries beside it.

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int FailureStatus = 125;

std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#ifdef _WIN32
std::string utf8(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}
#endif

fs::path ownPath(const char* argv0)
{
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD size = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size > 0 && size < buffer.size())
        return fs::path(buffer.substr(0, size));
#else
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        return self;
#endif
    return fs::absolute(argv0);
}

// The arguments as the program received them, in UTF-8; on Windows from the wide command line, which
// is what a Windows program such as the real updater reads.
std::vector<std::string> arguments(int argc, char** argv)
{
    std::vector<std::string> result;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i)
        result.push_back(utf8(wide[i]));
    ::LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        result.emplace_back(argv[i]);
#endif
    return result;
}

struct Failure
{
    std::string what;
};

std::string restOfLine(std::istringstream& in)
{
    std::string text;
    std::getline(in >> std::ws, text);
    return text;
}

std::string word(std::istringstream& in, const std::string& action)
{
    std::string w;
    if (!(in >> w))
        throw Failure{action + " lacks an operand"};
    return w;
}

int number(std::istringstream& in, const std::string& action)
{
    const std::string text = word(in, action);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw Failure{action + ": '" + text + "' is not a number"};
    return value;
}

fs::path pathOf(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Binary mode, so that a line ends in "\n" on every system.
void writeText(const std::string& file, const std::string& text, std::ios::openmode mode)
{
    std::ofstream out(pathOf(file), std::ios::binary | mode);
    out << text;
    if (!out.flush())
        throw Failure{"cannot write " + file};
}

// Does one action; returns the status to end with, or nothing to go on.
std::optional<int> perform(const std::string& line, const std::vector<std::string>& args)
{
    std::istringstream in(line);
    std::string action;
    in >> action;
    if (action.empty() || action[0] == '#')
        return std::nullopt;
    if (action == "record") {
        const std::string file = word(in, action);
        std::string text = utf8(fs::current_path()) + '\n';
        for (const std::string& a : args)
            text += '[' + a + "]\n";
        writeText(file, text, std::ios::trunc);
    } else if (action == "copy") {
        const std::string from = word(in, action);
        const std::string to = word(in, action);
        std::error_code error;
        fs::copy_file(pathOf(from), pathOf(to), fs::copy_options::overwrite_existing, error);
        if (error)
            throw Failure{"cannot copy " + from + " to " + to + ": " + error.message()};
    } else if (action == "write" || action == "append") {
        const std::string file = word(in, action);
        writeText(file, restOfLine(in) + '\n', action == "write" ? std::ios::trunc : std::ios::app);
    } else if (action == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(number(in, action)));
    } else if (action == "exit") {
        return number(in, action);
    } else if (action == "signal") {
        const int signal = number(in, action);
#ifdef _WIN32
        throw Failure{"signal " + std::to_string(signal) + ": this system has no signals"};
#else
        std::cout.flush();
        ::kill(::getpid(), signal);
        // A signal that does not end the program is a mistake in the test.
        throw Failure{"signal " + std::to_string(signal) + " did not end the program"};
#endif
    } else {
        throw Failure{"unknown action '" + action + "'"};
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path actionsPath = ownPath(argc > 0 ? argv[0] : "tessel_standin");
    actionsPath.replace_extension(".do");
    std::ifstream actions(actionsPath, std::ios::binary);
    if (!actions) {
        std::cerr << "tessel_standin: cannot read " << utf8(actionsPath) << '\n';
        return FailureStatus;
    }
    const std::vector<std::string> args = arguments(argc, argv);
    std::string line;
    while (std::getline(actions, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        try {
            if (const std::optional<int> status = perform(line, args))
                return *status;
        } catch (const Failure& failure) {
            std::cerr << "tessel_standin: " << failure.what << '\n';
            return FailureStatus;
        } catch (const std::exception& e) {
            std::cerr << "tessel_standin: " << line << ": " << e.what() << '\n';
            return FailureStatus;
        }
    }
    return 0;
}
