// SPDX-License-Identifier: GPL-3.0-or-later
// The warning for fonts the system lacks.
#include "ui/font_check.h"

#include <gtest/gtest.h>

namespace {

TEST(FontCheck, TheFontsTheProgramDrawsWithAreHere) {
  // The test machine has the packages installed, as the program's own packages require.
  EXPECT_EQ(ui::fontWarnings(ui::fontsDrawnWith()), std::vector<std::string>{});
}

TEST(FontCheck, AMissingFamilyIsNamedWithItsPackage) {
  if (!ui::systemFontsChecked()) GTEST_SKIP() << "the fonts are the program's own here";
  const ui::FontNeed missing[] = {{"Incline Lab Nonexistent Sans", "fonts-incline-nonexistent"},
                                  {"DejaVu Sans", "fonts-dejavu-core"}};
  const std::vector<std::string> w = ui::fontWarnings(missing);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find("\"Incline Lab Nonexistent Sans\" is not installed"), std::string::npos) << w[0];
  EXPECT_NE(w[0].find("install the package fonts-incline-nonexistent"), std::string::npos) << w[0];
}

}  // namespace
