// SPDX-License-Identifier: GPL-3.0-or-later
// The program's arguments: what runs the window, what prints and ends, and what is refused.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/version.h"

namespace {

using Action = app::CommandLine::Action;

// The strings in args must outlive the parseCommandLine call, because argv only points into them.
// Slot 0 holds the program name, so the arguments under test start at index 1, as in a real main.
app::CommandLine parse(std::vector<std::string> args) {
  std::vector<const char*> argv = {"incline-lab"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

long lines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

TEST(CommandLineTest, NoArgumentsRunsTheWindow) {
  const app::CommandLine c = parse({});
  EXPECT_EQ(c.action, Action::Run);
  EXPECT_EQ(c.text, "");
}

TEST(CommandLineTest, VersionIsTheProjectsOwn) {
  for (const char* opt : {"--version", "-V"}) {
    const app::CommandLine c = parse({opt});
    EXPECT_EQ(c.action, Action::Print) << opt;
    EXPECT_EQ(c.status, 0) << opt;
    EXPECT_EQ(c.text, std::string("incline-lab ") + INCLINE_VERSION + "\n") << opt;
  }
}

TEST(CommandLineTest, HelpNamesTheWorkAndBothOptions) {
  for (const char* opt : {"--help", "-h"}) {
    const app::CommandLine c = parse({opt});
    EXPECT_EQ(c.action, Action::Print) << opt;
    EXPECT_EQ(c.status, 0) << opt;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(c.text.rfind("Использование: incline-lab", 0), 0u) << c.text;
    // The comma matters: a bare "-h" would also be found inside "--help", so the short option
    // could vanish from the text unnoticed.
    for (const char* part : {"КПД наклонной плоскости", "--help", "--version", "-h,", "-V,"})
      EXPECT_NE(c.text.find(part), std::string::npos) << part;
    EXPECT_EQ(c.text.back(), '\n');
  }
}

TEST(CommandLineTest, AnythingElseIsRefusedInOneLineNamingTheArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // the argument the line must name
  };
  const Case cases[] = {
      {{"--verbose"}, "«--verbose»"},
      {{"-x"}, "«-x»"},
      {{"help"}, "«help»"},
      {{"--HELP"}, "«--HELP»"},
      {{"--help=1"}, "«--help=1»"},
      {{"--version", "--help"}, "«--help»"},
      {{"--help", "extra"}, "«extra»"},
      {{"-h", "-h"}, "«-h»"},
      {{"file.txt", "--help"}, "«file.txt»"},
      {{"-"}, "«-»"},
      {{"--"}, "«--»"},
      {{""}, "«»"},
      {{"two\nlines\r"}, "«two?lines?»"},
      // A huge one is cut, at a character, and bytes that are no UTF-8 are not echoed.
      {{std::string(100000, 'x')}, "«" + std::string(64, 'x') + "…»"},
      {{std::string(63, 'x') + "ыы"}, "«" + std::string(63, 'x') + "ы…»"},
      {{"a\xff\xc3"}, "«a??»"},
  };
  for (const Case& k : cases) {
    const app::CommandLine c = parse(k.args);
    SCOPED_TRACE(k.named);
    EXPECT_EQ(c.action, Action::Refuse);
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(lines(c.text), 1);
    EXPECT_EQ(c.text.back(), '\n');
    EXPECT_EQ(c.text.rfind("incline-lab: ", 0), 0u) << c.text;
    EXPECT_NE(c.text.find(k.named), std::string::npos) << c.text;
    EXPECT_LT(c.text.size(), 400u);
  }
}

}  // namespace
