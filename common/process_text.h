// What a program exchanges with its system as text, in UTF-8 on every platform: its
// arguments, environment variables, the user's state folder, file paths, the system's error
// texts, and its standard output and error. The CLI and the core use it so that a Korean
// adapter name, folder or argument works whatever the system's code page is. POSIX hands
// the bytes through (process_text.cpp); Windows converts to and from UTF-16 with the
// wide-character calls (process_text_windows.cpp), which every Windows version has, so the
// CLI needs neither a UTF-8 code page nor a particular Windows release. Thread-safe, except
// UseUtf8StandardStreams.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The program's arguments after its own name, in UTF-8. On Windows they are read again from
// the wide command line (argv holds them in the system's code page, which loses what it
// cannot show); elsewhere they are argv's.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The environment variable's value in UTF-8; "" when it is not set.
std::string EnvironmentText(const char* name);

// The folder where a user's programs keep their state: %LOCALAPPDATA% on Windows
// (%ProgramData% for a process that runs as the system); $XDG_STATE_HOME, else
// $HOME/.local/state elsewhere; "" when the variables are not set.
std::string UserStateFolder();

// A path from UTF-8 text, and back; on Windows through UTF-16, so that every file name
// opens (bytes that are not UTF-8 become U+FFFD there).
std::filesystem::path PathOfText(const std::string& utf8);
std::string TextOfPath(const std::filesystem::path& path);

// The system's text for an error (without a final full stop or line break), in UTF-8: a
// Korean Windows' messages are in Korean, which its code page would garble.
std::string ErrorCodeText(const std::error_code& error);
std::string SystemErrorText(int code);

// Makes standard output and error carry UTF-8 exactly as written: on Windows a stream that
// is redirected to a file or pipe gets the bytes unchanged (binary mode, so "\r\n" stays
// one CR LF), and a stream that is a console shows the text through the console's UTF-16
// calls, readable whatever its code page (949 included). Nothing to do elsewhere. Call it
// once, first in main, before anything is written and before a second thread starts.
void UseUtf8StandardStreams();
