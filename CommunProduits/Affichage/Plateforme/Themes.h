#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Geometrie.h"

class TControl;
class TStyleEngine;

// Themes are data, not a painting engine: the system colours (installed for CouleurEnRGB) and a
// table of element sizes and margins at 96 dpi. Two are built in, the light one (the platform's
// default colours) and a dark one; others come from theme files, JSON of our own:
//   {"nom": "Bleu", "couleurs": {"clBtnFace": "#F0F0F0", ...},
//    "metriques": {"HauteurElementMenu": 22, ...}}
// at most 64 KiB, unknown keys ignored, colours and metrics missing taken from the light theme; a
// value that is not a "#RRGGBB" colour or a positive size refuses the whole file, the message
// naming its key.
//
// Thread: main thread.

KZ_DECLARER_EXCEPTION(EStyleEngineException, Exception);

inline constexpr size_t kTailleFichierThemeMax = 64 * 1024;
inline constexpr int kNombreCouleursSysteme = 31;

struct TTheme {
  String Nom;
  std::array<uint32_t, kNombreCouleursSysteme> Couleurs{};  // 0x00BBGGRR by system index
  std::map<String, int32_t> Metriques;                      // at 96 dpi
};

// The built-in themes' names.
inline constexpr const char16_t* kThemeClair = u"Clair";
inline constexpr const char16_t* kThemeSombre = u"Sombre";

// A theme file's text; raises EStyleEngineException.
TTheme LireTheme(std::string_view ATexte);

// The elements whose sizes the painters read.
enum TElementTheme : uint8_t { tmPopupItemNormal, tmPopupCheckNormal, tmMenuBarItemNormal };

// The parts of a control a custom theme paints in its own colours; every control starts with all
// three. Stored as the platform's set: one bit per element in declaration order.
using TStyleElements = uint8_t;
inline constexpr TStyleElements seFont = 1;
inline constexpr TStyleElements seClient = 2;
inline constexpr TStyleElements seBorder = 4;

// The colour a painter takes for one part of AControle (seClient its background, seBorder its
// frame, seFont its text): under a custom theme, when the control's StyleElements hold that part,
// the theme's ATheme (a system colour, which the theme resolves); otherwise the control's own
// APropre. The light theme is the system's look: every control keeps its own colours there.
TColor CouleurStyle(const TControl& AControle, TStyleElements APartie, TColor APropre,
                    TColor ATheme);

// The active theme's answers; always enabled, the theme is never off.
class TCustomStyleServices {
 public:
  bool Enabled() const { return true; }
  bool IsSystemStyle() const;
  // The size of AElement at ADpi (0 for a dimension the element leaves free).
  TSize GetElementSize(TElementTheme AElement, int32_t ADpi) const;
  // The same margin on each side, at ADpi.
  int32_t GetElementMargins(TElementTheme AElement, int32_t ADpi) const;
};
TCustomStyleServices& StyleServices();
bool IsThemeActive();

class TStyleManager {
 public:
  // The names of the built-in themes and of those loaded, in that order.
  static std::vector<String> StyleNames();
  static String ActiveStyleName();
  // Raises EStyleEngineException for a name not known.
  static void SetStyle(StringView ANom);
  static bool TrySetStyle(StringView ANom);
  // Registers the file's theme (replacing one of the same name) and returns its name; raises
  // EStyleEngineException.
  static String LoadFromFile(StringView AChemin);
  // The theme of the VCLSTYLE resource ANom (a theme file's bytes).
  static String LoadFromResource(StringView ANom);
  // Any theme but the light one.
  static bool IsCustomStyleActive();
  // The active theme.
  static const TTheme& Actif();
  // Where the program registers its style hooks (CrochetsStyle.h).
  static TStyleEngine* Engine();
};
