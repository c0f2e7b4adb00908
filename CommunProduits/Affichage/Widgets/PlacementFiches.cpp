/*
 * Keeps the placement of windows between runs in a configured key store and puts it back. A save
 * turns the normal rectangle and the maximised state into one text value. A restore parses that
 * value or, failing that, centres the form on a default monitor, then corrects the rectangle
 * against the current desktop before applying it. Both share one process-wide store, so
 * ConfigurerPlacementFiches must run first; until then saving and restoring do nothing.
 * GetDossierSpecial is a separate lookup in the extension dictionary.
 */
#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"

#include <limits>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Base/EntiersDecimaux.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

struct TStorePlacement {
  // Null means that no store is configured; the save, read and restore functions test it before
  // anything else.
  std::unique_ptr<TRegistre> Registre;
  String CleRacine;
};

TStorePlacement& StorePlacement() {
  static TStorePlacement store;
  return store;
}

// With the root key "K\", no sub-key gives "K\Windows", and "A" then "B" give "K\Windows\A\B".
String ClePlacement(std::span<const String> ASousCles) {
  String cle = StorePlacement().CleRacine + u"Windows";
  for (const String& sousCle : ASousCles) cle += u"\\" + sousCle;
  return cle;
}

// Two forms of the same class with the same suffix and sub-keys share one value, so the last one
// saved wins.
String NomValeurPlacement(const TKzSkinForm& AForm, const String& ASuffixe) {
  return String(AForm.ClassName()) + ASuffixe;
}

bool LireEntierPlacement(StringView ATexte, int32_t& AValeur) {
  int64_t valeur = 0;
  // The number is read in 64 bits and then checked, so "3000000000" is refused instead of wrapping
  // to a negative int32_t. AValeur is left untouched on failure.
  if (!LireEntierDecimal(ATexte, int64_t{1} << 32, valeur) ||
      valeur < std::numeric_limits<int32_t>::min() || valeur > std::numeric_limits<int32_t>::max())
    return false;
  AValeur = static_cast<int32_t>(valeur);
  return true;
}

bool LireBooleenPlacement(StringView ATexte, bool& AValeur) {
  int32_t entier = 0;
  // The integer form is tried first and any non-zero number counts as true: "2" gives true, "0"
  // false. The words match whatever their case.
  if (LireEntierPlacement(ATexte, entier)) {
    AValeur = entier != 0;
    return true;
  }
  const String mot = MajusculesInvariantes(ATexte);
  if (mot != u"TRUE" && mot != u"FALSE") return false;
  AValeur = mot == u"TRUE";
  return true;
}

TMonitor* MoniteurPrincipal() { return Screen()->GetMonitors(0); }

// The monitor a form without a kept placement opens on.
TMonitor* MoniteurParDefaut(uint8_t AMode) {
  if (AMode == 1) {
    TCustomForm* principale = Application()->GetMainForm();
    return principale ? Screen()->MonitorFromWindow(principale->GetHandle(), mdPrimary)
                      : MoniteurPrincipal();
  }
  TMonitor* choisi = MoniteurPrincipal();
  // A candidate must have the same dpi and be strictly smaller both ways than the best so far.
  // From a 2560x1440 primary, a 1920x1200 monitor is taken, but a following 1920x1080 one is not,
  // its width being equal.
  if (AMode == 2 && OptionsLibrairies().DemarrerSurPlusPetitEcran)
    for (int32_t i = 0; i < Screen()->MonitorCount(); ++i) {
      TMonitor* autre = Screen()->GetMonitors(i);
      if (autre != choisi && autre->PixelsPerInch() == choisi->PixelsPerInch() &&
          autre->BoundsRect().Width() < choisi->BoundsRect().Width() &&
          autre->BoundsRect().Height() < choisi->BoundsRect().Height())
        choisi = autre;
    }
  return choisi;
}

bool DansRect(const TRect& AInterieur, const TRect& AExterieur) {
  return AInterieur.Left >= AExterieur.Left && AInterieur.Top >= AExterieur.Top &&
         AInterieur.Right <= AExterieur.Right && AInterieur.Bottom <= AExterieur.Bottom;
}

}  // namespace

void ConfigurerPlacementFiches(std::unique_ptr<TRegistre> ARegistre, const String& ACleRacine) {
  StorePlacement() = {std::move(ARegistre), ACleRacine};
}

void AnnulerPlacementFiches() { StorePlacement() = {}; }

void SauverPositionFiche(TKzSkinForm& AForm, std::span<const String> ASousCles,
                         const String& ASuffixe) {
  TRegistre* registre = StorePlacement().Registre.get();
  if (!registre) return;
  TRect rect = AForm.GetBoundsRect();
  bool maximise = false;
  String cle = ClePlacement({});
  TWindowPlacement placement;
  if (GetWindowPlacement(AForm.GetHandle(), placement)) {
    cle = ClePlacement(ASousCles);
    maximise = placement.ShowCmd == SW_SHOWMAXIMIZED;
    // The bounds of a maximised form are those of the maximised window, so the rectangle it
    // returns to is kept instead.
    if (maximise) rect = placement.NormalPosition;
  }
  // Top comes before Left: a normal form at Left 200, Top 100, sized 800x600, is written
  // "0;100;200;700;1000".
  registre->EcrireUserClef(cle, NomValeurPlacement(AForm, ASuffixe),
                           Format(u"%d;%d;%d;%d;%d", {maximise ? 1 : 0, rect.Top, rect.Left,
                                                      rect.Bottom, rect.Right}));
}

bool LirePositionFiche(const TKzSkinForm& AForm, std::span<const String> ASousCles,
                       const String& ASuffixe, TPlacementFiche& APlacement) {
  APlacement = {};
  TRegistre* registre = StorePlacement().Registre.get();
  if (!registre) return false;
  const String texte =
      registre->LireUserClef(ClePlacement(ASousCles), NomValeurPlacement(AForm, ASuffixe));
  if (registre->WasError()) return false;
  const std::vector<String> champs = DecouperChaine(texte, u";", -1, false);
  // Fields are parsed into a local, so a value that fails halfway leaves APlacement zeroed rather
  // than half filled.
  TPlacementFiche lu;
  if (champs.size() != 5 || !LireBooleenPlacement(champs[0], lu.Maximise) ||
      !LireEntierPlacement(champs[1], lu.Rect.Top) || !LireEntierPlacement(champs[2], lu.Rect.Left) ||
      !LireEntierPlacement(champs[3], lu.Rect.Bottom) ||
      !LireEntierPlacement(champs[4], lu.Rect.Right))
    return false;
  lu.Moniteur = Screen()->MonitorFromPoint({lu.Rect.Left, lu.Rect.Top}, mdNull);
  APlacement = lu;
  return true;
}

void CentrerSurMoniteur(TRect& ARect, const TMonitor& AMonitor, const TKzSkinForm& AForm,
                        uint8_t AMode) {
  const TRect zone = AMonitor.WorkareaRect();
  int32_t largeur = 0;
  int32_t hauteur = 0;
  switch (AMode) {
    case 1:
      largeur = AForm.GetWidth();
      hauteur = AForm.GetHeight();
      break;
    case 2:
      largeur = static_cast<int32_t>(0.8 * zone.Width());
      hauteur = static_cast<int32_t>(0.8 * zone.Height());
      break;
    default:
      // Other modes leave ARect exactly as the caller passed it.
      return;
  }
  const TRect ecran = AMonitor.BoundsRect();
  // Mode 2 on a 1920x1080 monitor at the origin with a 1920x1040 work area gives 1536x832, placed
  // at Left 960 - 768 = 192 and Top 520 - 416 = 104.
  ARect = Bounds(ecran.Left + zone.Width() / 2 - largeur / 2,
                 ecran.Top + zone.Height() / 2 - hauteur / 2, largeur, hauteur);
}

void RestaurerPositionFiche(TKzSkinForm& AForm, std::span<const String> ASousCles,
                            const String& ASuffixe, uint8_t AMode) {
  if (!StorePlacement().Registre) return;
  TPlacementFiche lu;
  if (!LirePositionFiche(AForm, ASousCles, ASuffixe, lu)) {
    // Modes that centre nothing keep the form where its own code put it.
    lu = {AForm.GetBoundsRect(), false, MoniteurParDefaut(AMode)};
    CentrerSurMoniteur(lu.Rect, *lu.Moniteur, AForm, AMode);
  }
  TWindowPlacement placement;
  if (!GetWindowPlacement(AForm.GetHandle(), placement)) return;
  const TRect bureau = Screen()->GetDesktopRect();
  const TPoint coin{lu.Rect.Left, lu.Rect.Top};
  // Only the top-left corner decides the monitor, and this choice replaces the one found by the
  // read. A corner outside the desktop, as after a screen is unplugged, moves the rectangle to the
  // primary work area with its size kept: (2000,100)-(2800,700) becomes (0,0)-(800,600) when that
  // area starts at the origin.
  if (PtInRect(bureau, coin)) {
    lu.Moniteur = Screen()->MonitorFromPoint(coin, mdNearest);
  } else {
    lu.Moniteur = MoniteurPrincipal();
    const TRect zone = lu.Moniteur->WorkareaRect();
    lu.Rect = OffsetRect(lu.Rect, zone.Left - lu.Rect.Left, zone.Top - lu.Rect.Top);
  }
  // This must follow the move above, since it tests the corrected rectangle. One that still
  // overflows the desktop is centred again, except in modes that centre nothing.
  if (!DansRect(lu.Rect, bureau)) CentrerSurMoniteur(lu.Rect, *lu.Moniteur, AForm, AMode);
  // The normal rectangle is set even for a maximised form, so that un-maximising it returns there.
  placement.NormalPosition = lu.Rect;
  placement.ShowCmd = lu.Maximise ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  SetWindowPlacement(AForm.GetHandle(), placement);
}

IPtr<IDossierSpecial> GetDossierSpecial(bool AAutoriserNil) {
  return TSingletonDictionnaireExtensions::Get<IDossierSpecial>(AAutoriserNil);
}
