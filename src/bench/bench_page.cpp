// SPDX-License-Identifier: GPL-3.0-or-later
// The experiment page: the bench, its step buttons and the results table, in drawing order.
#include "app/declaration.h"
#include "art/apparatus.h"
#include "art/arrow.h"
#include "art/results_table.h"

namespace decl {

// Declarations keep the layout of the tables they transcribe.
// clang-format off
namespace {

using F = TmainForm;
using ui::clGray;
using ui::clGrayText;
using ui::clGreen;
using ui::clMaroon;
using ui::clMenuText;
using ui::clWindowFrame;

// A results cell: flat border, five typed characters at most.
ControlDecl cell(ui::TEdit* F::* field, const char* name, int left, int width, int tabOrder,
                 KeyHandler onKeyPress = nullptr) {
  // Only left, width and tab order vary from cell to cell: the shared top of 560 and height of 33
  // keep the row level with the table picture. Five characters leave room for the longest expected
  // answer, "0,05", which has four.
  return {.field = field, .name = name, .parent = &F::GB2, .left = left, .top = 560, .width = width,
          .height = 33, .font = arial(24, clMenuText), .tabOrder = tabOrder, .maxLength = 5, .ctl3d = false,
          .onKeyPress = onKeyPress};
}

// A speed button takes no focus: Alt and its key press it from the keyboard.
ControlDecl stepButton(ui::TSpeedButton* F::* field, const char* name, int left, int top, int width,
                       const char* caption, Handler onClick, char key, bool enabled = false) {
  return {.field = field, .name = name, .parent = &F::GB2, .left = left, .top = top, .width = width,
          .height = 28, .caption = caption, .enabled = enabled, .onClick = onClick, .accessKey = key};
}

ControlDecl picture(ui::TImage* F::* field, const char* name, int left, int top, int width, int height,
                    ui::Picture (*pic)(), const char* said, bool visible = true) {
  return {.field = field, .name = name, .parent = &F::GB2, .left = left, .top = top, .width = width,
          .height = height, .visible = visible, .picture = pic, .autoSize = true, .transparent = true,
          .accessibleName = said};
}

const std::vector<ControlDecl>& declaration() {
  static const std::vector<ControlDecl> d = {
      {.field = &F::GB2, .name = "GB2", .left = 8, .top = 8, .width = 1580, .height = 600,
       .caption = "Определение КПД наклонной плоскости", .font = arial(24, clWindowFrame), .tabOrder = 7},
      {.field = &F::Image5, .name = "Image5", .parent = &F::GB2, .left = 8, .top = 496, .width = 1222,
       .height = 99, .picture = art::resultsTable, .stretch = true, .accessibleName = "Таблица результатов"},
      picture(&F::Image4, "Image4", 1384, 152, 75, 262, art::dynamometerBody, "Динамометр на штативе"),
      {.field = &F::Lbl_rez, .name = "Lbl_rez", .parent = &F::GB2, .left = 256, .top = 32, .width = 636,
       .height = 27, .caption = "Результаты измерений и вычислений занесите в таблицу",
       .font = arial(24, clMaroon), .visible = false},
      {.field = &F::Img_pruz, .name = "Img_pruz", .parent = &F::GB2, .left = 1413, .top = 205, .width = 17,
       .height = 43, .picture = art::spring, .stretch = true, .accessibleName = "Пружина динамометра"},
      picture(&F::Img_ukaz, "Img_ukaz", 1386, 248, 48, 177, art::pointerWithHook, "Указатель и крючок динамометра"),
      stepButton(&F::Btn_brus, "Btn_brus", 1216, 190, 160, "вес бруска", &F::Btn_brusClick, '1', true),
      picture(&F::Img_brus, "Img_brus", 1337, 414, 171, 74, art::hangingBlock, "Брусок"),
      picture(&F::Image6, "Image6", 816, 8, 275, 407, art::stand, "Штатив с лапкой"),
      picture(&F::Image7, "Image7", 15, 152, 1194, 266, art::board, "Наклонная доска"),
      picture(&F::Img_brus_n, "Img_brus_n", 15, 310, 167, 93, art::boardBlock, "Брусок на доске"),
      stepButton(&F::Btn_brus_dviz, "Btn_brus_dviz", 16, 70, 209, "движение тела", &F::Btn_brus_dvizClick, '2'),
      picture(&F::Image9, "Image9", 14, 367, 13, 48, art::startLine, "Черта у нижнего края доски"),
      picture(&F::Img_lin_kor, "Img_lin_kor", 978, 23, 76, 395, art::uprightRuler, "Вертикальная линейка"),
      {.field = &F::Shape4, .name = "Shape4", .parent = &F::GB2, .left = 8, .top = 415, .width = 1100,
       .height = 3, .brushColor = clGrayText, .penColor = clGray},
      stepButton(&F::Btn_h, "Btn_h", 16, 100, 209, "высота", &F::Btn_hClick, '3'),
      stepButton(&F::Btn_h_v, "Btn_h_v", 256, 100, 210, "убрать линейку", &F::Btn_h_vClick, '4'),
      {.field = &F::Rx_zapis, .name = "Rx_zapis", .parent = &F::GB2, .left = 48, .top = 456, .width = 42,
       .height = 38, .visible = false, .animation = art::recordingPointer,
       .accessibleName = "Стрелка над таблицей"},
      picture(&F::Img_din, "Img_din", 168, 248, 324, 118, art::pullingDynamometer, "Динамометр, которым тянут брусок", false),
      picture(&F::Img_lin, "Img_lin", 16, 200, 995, 271, art::longRuler, "Линейка вдоль доски"),
      stepButton(&F::Btn_prov, "Btn_prov", 16, 160, 209, "проверить", &F::Btn_provClick, '7'),
      stepButton(&F::Btn_s, "Btn_s", 16, 130, 209, "пройденный путь", &F::Btn_sClick, '5'),
      stepButton(&F::Btn_s_v, "Btn_s_v", 256, 130, 210, "убрать линейку", &F::Btn_s_vClick, '6'),
      stepButton(&F::Btn_povt, "Btn_povt", 16, 190, 209, "повторить", &F::Btn_povtClick, '8'),
      {.field = &F::Lbl_gotov, .name = "Lbl_gotov", .parent = &F::GB2, .left = 576, .top = 464, .width = 81,
       .height = 29, .caption = "Готово", .font = {"MS Sans Serif", 24, clGreen}, .visible = false},
      {.field = &F::Label9, .name = "Label9", .parent = &F::GB2, .left = 1136, .top = 528, .width = 24,
       .height = 32, .caption = "%", .font = arial(27, clWindowFrame), .transparent = true},
      cell(&F::Edit_kpd, "Edit_kpd", 1104, 97, 6),
      cell(&F::Edit_az, "Edit_az", 880, 97, 5),
      cell(&F::Edit_s, "Edit_s", 640, 97, 4),
      cell(&F::Edit_F, "Edit_F", 448, 97, 3),
      cell(&F::Edit_ap, "Edit_ap", 264, 121, 2),
      cell(&F::Edit_h, "Edit_h", 136, 89, 1),
      cell(&F::Edit_p, "Edit_p", 24, 97, 0, &F::Edit_pKeyPress),
  };
  return d;
}

}  // namespace

// The span points into a static vector that is built on the first call and not changed afterwards,
// so callers may keep it without copying the entries.
std::span<const ControlDecl> benchPage() { return declaration(); }

// clang-format on

}  // namespace decl
