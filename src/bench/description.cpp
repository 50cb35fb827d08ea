// SPDX-License-Identifier: GPL-3.0-or-later
// The bench for a pupil who cannot see it: the table's columns, what each instrument reads as
// a sighted pupil reads it from the picture, and what is said when a step or a check ends.
#include <algorithm>
#include <string>

#include "app/unit1.h"
#include "art/apparatus.h"
#include "art/results_table.h"
#include "art/title_art.h"
#include "bench/answer_key.h"
#include "ui/accessibility.h"

namespace {

// Fifths of a newton as the scale is read: "1,8 Н".
std::string newtons(int fifths) {
  std::string s = std::to_string(fifths / 5);
  if (fifths % 5) {
    s += ',';
    s += std::to_string(fifths % 5 * 2);
  }
  s += " Н";
  return s;
}

// A length of the answer key, in metres with a decimal comma, as the ruler shows it: "5 см".
std::string centimetres(std::string_view metres) {
  const std::size_t comma = metres.find(',');
  std::string digits(metres.substr(0, comma));
  std::string frac(comma == std::string_view::npos ? std::string_view() : metres.substr(comma + 1));
  frac.resize(std::max<std::size_t>(frac.size(), 2), '0');
  digits.append(frac, 0, 2);
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  if (frac.size() > 2) {
    digits += ',';
    digits.append(frac, 2);
  }
  digits += " см";
  return digits;
}

}  // namespace

void DescribeBench(TmainForm& f) {
  f.Image2->AccessibleName = art::titleLetteringText();
  f.Image5->AccessibleColumns = art::resultsTableColumns();
  f.Image4->AccessibleDescription = [&f] {
    return "показывает " + newtons(art::hangingDynamometerFifths(f.Img_ukaz->Top() - f.Image4->Top()));
  };
  f.Img_din->AccessibleDescription = [] { return "показывает " + newtons(art::pullingDynamometerFifths()); };
  f.Img_lin_kor->AccessibleDescription = [] {
    return "верхний край доски на высоте " + centimetres(bench::kAnswerKey[1]);
  };
  f.Img_lin->AccessibleDescription = [] {
    return "путь бруска по доске " + centimetres(bench::kAnswerKey[4]);
  };
  // The column the recording pointer stands over, by where it is.
  f.Rx_zapis->AccessibleDescription = [&f] {
    const int x = f.Rx_zapis->Left() + f.Rx_zapis->Width() / 2 - f.Image5->Left();
    for (const auto& c : f.Image5->AccessibleColumns)
      if (x >= c.left && x <= c.right) return "над столбцом «" + c.heading + "»";
    return std::string();
  };
}

void AnnounceReading(ui::TControl* instrument) {
  ui::AccessibleModel::announce(instrument->AccessibleName + ": " + instrument->AccessibleDescription());
}

void AnnounceCheck() {
  TmainForm& f = *mainForm;
  ui::AccessibleModel* m = f.accessibility();
  if (!m) return;
  int right = 0;
  std::string wrong;
  for (ui::TEdit* cell : {f.Edit_p, f.Edit_h, f.Edit_ap, f.Edit_F, f.Edit_s, f.Edit_az, f.Edit_kpd}) {
    if (cell->Font().Color == ui::clGreen) {
      ++right;
      continue;
    }
    if (!wrong.empty()) wrong += "; ";
    wrong += m->name(m->nodeOf(cell));
  }
  std::string s = "Верно " + std::to_string(right) + " из 7";
  if (!wrong.empty()) s += ". Ошибка: " + wrong;
  ui::AccessibleModel::announce(s);
}
