// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/version.h"
#include "platform/control_chars.h"
#include "platform/utf8.h"

namespace app {

namespace {

constexpr std::string_view kHelp =
    "Использование: incline-lab [--help | --version]\n"
    "\n"
    "Виртуальная лабораторная работа по физике для 7 класса\n"
    "«Определение КПД наклонной плоскости»: ученик взвешивает брусок динамометром,\n"
    "тянет его вверх по наклонной доске, измеряет высоту и путь линейками,\n"
    "вносит показания и вычисленные значения в таблицу и проверяет их.\n"
    "\n"
    "Без аргументов открывает окно работы (1600 x 720); пока оно открыто, экран\n"
    "переключается в режим 1600 x 900, при закрытии режим возвращается.\n"
    "Программа не читает и не пишет файлов и не обращается к сети.\n"
    "\n"
    "Клавиши: Tab и Shift+Tab переходят между кнопками страниц и клетками таблицы,\n"
    "Enter или пробел нажимают кнопку, Esc закрывает окно. На странице «задание»:\n"
    "  Alt+1  вес бруска\n"
    "  Alt+2  движение тела\n"
    "  Alt+3  высота\n"
    "  Alt+4  убрать линейку (высоты)\n"
    "  Alt+5  пройденный путь\n"
    "  Alt+6  убрать линейку (пути)\n"
    "  Alt+7  проверить\n"
    "  Alt+8  повторить\n"
    "Программой можно пользоваться с экранным диктором (Orca): названия, показания\n"
    "приборов и таблица результатов доступны ему.\n"
    "\n"
    "  -h, --help     показать эту справку и выйти\n"
    "  -V, --version  показать версию и выйти\n";

// The argument as it may be shown in one line: control characters and bytes that are not
// UTF-8 become '?', and a long one is cut after its first kShown characters.
constexpr std::size_t kShown = 64;

std::string printable(std::string_view arg) {
  std::string s;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < arg.size(); ++shown) {
    if (shown == kShown) return s + "…";
    const platform::utf8::Decoded d = platform::utf8::decode(arg.substr(i));
    if (!d.valid) {
      s += '?';  // one a byte
      ++i;
    } else {
      s += platform::isControlChar(d.cp) ? std::string("?") : std::string(arg.substr(i, d.size));
      i += d.size;
    }
  }
  return s;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  // argc may be 0 as well as 1; in neither case is there an argv[1] to read.
  if (argc <= 1) return {};
  const std::string_view first = argv[1];
  if (argc == 2 && (first == "--help" || first == "-h"))
    return {CommandLine::Action::Print, std::string(kHelp), 0};
  if (argc == 2 && (first == "--version" || first == "-V"))
    return {CommandLine::Action::Print, "incline-lab " INCLINE_VERSION "\n", 0};
  // Name the first argument that has no place: the unknown one, or the one after an option.
  const bool firstKnown = first == "--help" || first == "-h" || first == "--version" || first == "-V";
  // A known option gets this far only when argc is above 2, so argv[2] exists: "--help x" names x,
  // while "x --help" names x as the first.
  const std::string_view odd = firstKnown ? std::string_view(argv[2]) : first;
  return {
      CommandLine::Action::Refuse,
      "incline-lab: лишний или неизвестный аргумент «" + printable(odd) + "»; справка: incline-lab --help\n",
      2};
}

std::optional<int> handleCommandLine(int argc, const char* const* argv) {
  const CommandLine c = parseCommandLine(argc, argv);
  if (c.action == CommandLine::Action::Run) return std::nullopt;
  std::FILE* out = c.action == CommandLine::Action::Print ? stdout : stderr;
  const bool written = std::fputs(c.text.c_str(), out) >= 0 && std::fflush(out) == 0;
  // Help or a version that never reached its reader (a full disk, a closed pipe) is a failure.
  if (!written && c.action == CommandLine::Action::Print) {
    std::fprintf(stderr, "incline-lab: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return c.status;
}

}  // namespace app
