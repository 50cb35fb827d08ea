// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/font_check.h"

#include "ui/font_registry.h"

#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define INCLINE_FONTCONFIG 1
#endif

#include <cstring>

namespace ui {

// Names the font families that texts are drawn with and reports those the system lacks.
// fontWarnings asks fontconfig for each needed family and adds at most one message per family, for
// a missing font or for missing Cyrillic letters. The check is compiled in only where the
// fontconfig header is found; elsewhere the list stays empty, and systemFontsChecked tells the two
// cases apart.
std::span<const FontNeed> fontsDrawnWith() {
  static const FontNeed needs[] = {
      {"Liberation Sans", "fonts-liberation2"},  // "Arial": every caption, cell and label
      {"Liberation Serif", "fonts-liberation2"},
      {"DejaVu Sans", "fonts-dejavu-core"},
  };
  return needs;
}

std::vector<std::string> fontWarnings(std::span<const FontNeed> needs) {
  std::vector<std::string> out;
#ifdef INCLINE_FONTCONFIG
  // Once a font has been registered, the installed ones are not checked.
  if (anyFontRegistered()) return out;
  loadFontConfiguration();
  for (const FontNeed& n : needs) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(n.family));
    // Fontconfig expects both substitutions to be applied before a pattern is matched.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult r = FcResultNoMatch;
    FcPattern* got = FcFontMatch(nullptr, want, &r);
    FcChar8* family = nullptr;
    FcCharSet* chars = nullptr;
    // Matching returns the closest font even when the family is absent, so the name that came back
    // is compared.
    const bool found = got && FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
                       std::strcmp(reinterpret_cast<const char*>(family), n.family) == 0;
    // "Д", "ж", "я": a face without them draws boxes for the whole lesson.
    const bool cyrillic = got && FcPatternGetCharSet(got, FC_CHARSET, 0, &chars) == FcResultMatch &&
                          FcCharSetHasChar(chars, 0x0414) && FcCharSetHasChar(chars, 0x0436) &&
                          FcCharSetHasChar(chars, 0x044F);
    if (!found)
      out.push_back(std::string("the font \"") + n.family +
                    "\" is not installed, so texts are drawn in another " +
                    "and may not fit (install the package " + n.package + ")");
    else if (!cyrillic)
      out.push_back(std::string("the font \"") + n.family +
                    "\" has no Cyrillic letters (install the package " + n.package + ")");
    // `family` and `chars` point into `got`, so it is released only after their last use.
    if (got) FcPatternDestroy(got);
    FcPatternDestroy(want);
  }
#else
  (void)needs;
#endif
  return out;
}

bool systemFontsChecked() {
#ifdef INCLINE_FONTCONFIG
  return true;
#else
  return false;
#endif
}

}  // namespace ui
