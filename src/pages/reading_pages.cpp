// SPDX-License-Identifier: GPL-3.0-or-later
// The three reading pages: title, procedure and control questions. Everything here is
// declared data; nothing on these pages reacts to the pupil.
#include "app/declaration.h"
#include "art/formula.h"
#include "art/title_art.h"

namespace decl {

// Declarations keep the layout of the tables they transcribe.
// clang-format off
namespace {

using F = TmainForm;
using ui::clGray;
using ui::clMaroon;
using ui::clMenuText;
using ui::clWindowFrame;
using ui::clWindowText;

// One unbroken paragraph: its lines come from the word wrap in bodyText, so the label's width
// decides where they end.
constexpr const char* kAim =
    "Определить КПД наклонной плоскости, убедиться на опыте в том, что полезная работа, выполненная с помощью простого механизма (наклонной плоскости), меньше полной (затраченной).";
constexpr const char* kEquipment =
    "Доска, динамометр, измерительная линейка, брусок, штатив, транспортир из школьного набора.";
// Adjacent literals join into one string, so each step but the last must carry its own "\r\n";
// without it two steps would run together. The two formulas are the ones behind kAnswerKey: 1,8 *
// 0,05 = 0,09 and 1,4 * 0,25 = 0,35, whose ratio rounds to 26 %.
constexpr const char* kProcedure =
    "С помощью динамометра определите вес бруска Р." "\r\n"
    "Закрепите доску в лапке штатива в наклонном положении под углом 30 градусов." "\r\n"
    "Положите брусок на доску, прикрепив к нему динамометр. Перемещайте брусок с постоянной скоростью вверх по наклонной доске." "\r\n"
    "Измерьте силу тяги F." "\r\n"
    "Измерьте с помощью линейки перемещение в, которое проделал брусок, и высоту h, на которую он был поднят." "\r\n"
    "Вычислите полезную работу по формуле Ап = Ph, а также затраченную работу по формуле Аз = Fs.";
// Two line breaks in a row leave a blank line between questions.
constexpr const char* kQuestions =
    "1.  Какую работу называют полезной, а какую - полной?" "\r\n"
    "" "\r\n"
    "2.  Как изменится КПД механизма, если уменьшить трение в его узлах?" "\r\n"
    "" "\r\n"
    "3.  Почему невозможно построить машину с КПД, равным 100 %?";

ControlDecl heading(ui::TLabel* F::* field, const char* name, int left, int top, int width, const char* text) {
  return {.field = field, .name = name, .parent = &F::GB1, .left = left, .top = top, .width = width, .height = 27,
          .caption = text, .font = arial(24, clMaroon)};
}

// The heights passed in are whole multiples of a heading's 27 pixels: 54 is two lines, 108 four,
// 297 eleven. Count the lines again when a text or a width changes, and adjust the frame around it
// too.
ControlDecl bodyText(ui::TLabel* F::* field, const char* name, int left, int top, int width, int height,
                     const char* text) {
  return {.field = field, .name = name, .parent = &F::GB1, .left = left, .top = top, .width = width,
          .height = height, .caption = text, .font = arial(24, clMenuText), .wordWrap = true};
}

// Unlike the label helpers this one takes the page, since frames stand on GB0, GB1 and GB3. A
// frame is listed before what it surrounds, which matters most for the bsSolid one, as its filled
// inside would otherwise lie over the text.
ControlDecl frame(ui::TShape* F::* field, const char* name, ui::TGroupBox* F::* page, int left, int top, int width,
                  int height, ui::Color pen, ui::TBrushStyle brush) {
  return {.field = field, .name = name, .parent = page, .left = left, .top = top, .width = width, .height = height,
          .brushStyle = brush, .penColor = pen};
}

// A page has no parent entry and shares left 8, top 8 and height 600 with the bench page, so the
// pages lie on the same spot. The declared width is 0, so as declared a page takes up no room
// across.
ControlDecl page(ui::TGroupBox* F::* field, const char* name, const char* caption, int tabOrder) {
  return {.field = field, .name = name, .left = 8, .top = 8, .width = 0, .height = 600, .caption = caption,
          .font = arial(24, clWindowFrame), .tabOrder = tabOrder};
}

}  // namespace

std::span<const ControlDecl> titlePage() {
  static const std::vector<ControlDecl> d = {
      page(&F::GB0, "GB0", "Лабораторная работа", 0),
      frame(&F::Shape1, "Shape1", &F::GB0, 22, 38, 280, 180, clWindowFrame, ui::TBrushStyle::bsClear),
      {.field = &F::Image1, .name = "Image1", .parent = &F::GB0, .left = 24, .top = 40, .width = 276, .height = 176,
       .picture = art::illustration, .autoSize = true, .transparent = true,
       .accessibleName = "Рисунок: пираты вкатывают бочки по сходням на корабль"},
      {.field = &F::Image2, .name = "Image2", .parent = &F::GB0, .left = 312, .top = 64, .width = 430, .height = 94,
       .picture = art::titleLettering, .autoSize = true, .transparent = true},
      {.field = &F::Label1, .name = "Label1", .parent = &F::GB0, .left = 20, .top = 222, .width = 219, .height = 21,
       .caption = "Разработка: incline-lab", .font = {"Arial Unicode MS", 16, clWindowFrame},
       .transparent = true},
  };
  return d;
}

std::span<const ControlDecl> procedurePage() {
  static const std::vector<ControlDecl> d = {
      page(&F::GB1, "GB1", "Ход работы", 8),
      frame(&F::Shape2, "Shape2", &F::GB1, 24, 226, 745, 71, clGray, ui::TBrushStyle::bsClear),
      frame(&F::Shape3, "Shape3", &F::GB1, 24, 52, 745, 125, clGray, ui::TBrushStyle::bsClear),
      heading(&F::Label2, "Label2", 8, 24, 145, "Цель работы"),
      heading(&F::Label3, "Label3", 8, 192, 163, "Оборудование"),
      heading(&F::Label4, "Label4", 800, 24, 129, "Ход работы"),
      bodyText(&F::Label5, "Label5", 32, 56, 729, 108, kAim),
      bodyText(&F::Label6, "Label6", 792, 56, 702, 297, kProcedure),
      bodyText(&F::Label7, "Label7", 32, 232, 729, 54, kEquipment),
      bodyText(&F::Label8, "Label8", 792, 400, 438, 54, "Определите КПД наклонной плоскости по формуле:"),
      {.field = &F::Image3, .name = "Image3", .parent = &F::GB1, .left = 1240, .top = 392, .width = 238,
       .height = 86, .picture = art::formula, .autoSize = true,
       .accessibleName = "Формула: η = Aп / Aз · 100 %"},
  };
  return d;
}

std::span<const ControlDecl> questionsPage() {
  // Label44 is written out because bodyText would put it on GB1 and in another colour. It lies
  // wholly inside Shape10, with room left below the text.
  static const std::vector<ControlDecl> d = {
      page(&F::GB3, "GB3", "Контрольные вопросы", 6),
      frame(&F::Shape10, "Shape10", &F::GB3, 24, 32, 700, 361, clGray, ui::TBrushStyle::bsSolid),
      {.field = &F::Label44, .name = "Label44", .parent = &F::GB3, .left = 48, .top = 40, .width = 530, .height = 216,
       .caption = kQuestions, .font = arial(24, clWindowText), .wordWrap = true},
  };
  return d;
}

// clang-format on

}  // namespace decl
