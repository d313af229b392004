#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panel/panel_layout.h"

namespace tillview {

// The program's title: the panel's caption, and the caption of its message box.
inline constexpr std::string_view kProgramTitle =
    "    ARCO  :  il piccolo grande Registratore di Cassa";

// A colour as the panel names it: either red, green and blue, or one of the desktop's own
// colours, which the window toolkit resolves.
struct Color {
  enum class Source : std::uint8_t { Rgb, WindowBackground, WindowText };

  Source From = Source::Rgb;
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;

  static constexpr Color FromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {Source::Rgb, red, green, blue};
  }
  static constexpr Color WindowBackground() { return {Source::WindowBackground, 0, 0, 0}; }
  static constexpr Color WindowText() { return {Source::WindowText, 0, 0, 0}; }

  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kLightGrey = Color::FromRgb(192, 192, 192);
inline constexpr Color kBlack = Color::FromRgb(0, 0, 0);
inline constexpr Color kWhite = Color::FromRgb(255, 255, 255);

// What the engine may change on a label: the rest of its look is fixed by the window.
struct LabelData {
  std::string Caption;
  bool Visible = true;
  Color BackColor = Color::WindowBackground();
  Color ForeColor = Color::WindowText();

  friend bool operator==(const LabelData&, const LabelData&) = default;
};

// Positions are in twips (1/1440 inch, 15 to a pixel), from the panel's client area.
struct ImageData {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  bool Visible = false;

  friend bool operator==(const ImageData&, const ImageData&) = default;
};

struct TextBoxData {
  std::string Text;
  bool Visible = false;
  Color BackColor = kWhite;
  Color ForeColor = Color::WindowText();

  friend bool operator==(const TextBoxData&, const TextBoxData&) = default;
};

// Whether the register's device is there, as the library's return codes tell it.
enum class LinkState : std::uint8_t {
  NotOpened,  // before the link is opened
  Present,    // the device answers
  Away,       // the device went away; the library looks for it again
};

// The lamp on the printer's cover: the link at a glance.
struct LinkLampData {
  LinkState State = LinkState::NotOpened;
  std::string Port;           // "COM2"
  std::string Device;         // what the port leads to, as the library names it; empty if unknown
  double Since = 0.0;         // the time of day (seconds since midnight) the state began
  std::uint32_t Refused = 0;  // keys refused while the device was away: each makes the lamp blink

  friend bool operator==(const LinkLampData&, const LinkLampData&) = default;
};

// What the mirror tells the cashier beside the register's display, in a line of its own under it:
// what the register's display does not say. The window words it; the next key the mirror takes
// puts it away.
struct CashierNotice {
  enum class Kind : std::uint8_t {
    kNone,
    kNoSuchArticle,  // an article code not in the table went on to the register's own table
    kSaleLost,       // the register went away mid-sale and came back without it: cleared
    kSaleSwitched,   // another register was chosen mid-sale: the panel's sale was cleared
  };

  Kind What = Kind::kNone;
  std::string Code;  // the article code, as typed or scanned, for kNoSuchArticle

  friend bool operator==(const CashierNotice&, const CashierNotice&) = default;
};

// The panel's controls as plain data: the engine writes them exactly as the register's behaviour
// says, and the window applies them to its widgets each time events are pumped.
struct Panel {
  LabelData Display{"1234567890", true, Color::WindowBackground(), Color::WindowText()};
  LabelData Simbolo{"C   ", true, Color::WindowBackground(), Color::WindowText()};
  LabelData Scontrino{"         MY TILL ", true, Color::WindowBackground(),
                      Color::FromRgb(0, 0, 192)};
  LabelData Label1{"Label1", false, Color::WindowBackground(), Color::WindowText()};
  ImageData Dito{kDitoArea.Left, kDitoArea.Top, false};
  bool VideoNormalState = false;  // set when StartUp restores the panel from minimised/maximised
  LinkLampData LinkLamp;

  CashierNotice Notice;

  // Trouble with the shop's journal, in words; empty while it works.
  std::string JournalStatus;

  // The demonstration's banner window and its one text box.
  bool BannerVisible = false;
  TextBoxData Pubblicita{"Elenco di caratteristiche", false, kWhite, Color::WindowText()};

  friend bool operator==(const Panel&, const Panel&) = default;
};

}  // namespace tillview
