/*
 * Carries print settings between a report's options and the selected printer's device mode, and
 * derives page and paper sizes from the printer's device context. AppliquerConfiguration saves the
 * record and the orientation before it writes the options, RestaurerConfiguration puts them back,
 * and ReprendreConfiguration goes the other way, from the printer into the options. The record is
 * reached through TDevModeVerrouille, whose lifetime is that of the lock. The context measures in
 * pixels while the report's paper is in tenths of a millimetre, so a converter stands between the
 * two.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportImprimante.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Impression/UtilitaireImprimante.h"
#include "CommunProduits/Affichage/Plateforme/CapacitesPeripherique.h"

namespace {

// The device name's share of the record: 32 UTF-16 units.
constexpr size_t kTailleNomDevMode = 64;
constexpr int16_t kPapierA4 = 9;
// A4 in tenths of a millimetre, portrait: what the report gets when no printer can tell a size.
constexpr TSize kPapierParDefaut{2100, 2970};

// The selected printer's device mode, locked while this object lives; none when the printer has
// no device mode. A mode that cannot be locked aborts (TUtilitaireGestionImprimante::GetDevMode).
class TDevModeVerrouille {
 public:
  // The lock taken by GetDevMode passes to the returned object, so the address from Octets must
  // not be kept after that object ends.
  static std::optional<TDevModeVerrouille> Lire() {
    HGLOBAL mode = nullptr;
    if (!TUtilitaireGestionImprimante::GetPrinterHandle(mode)) return std::nullopt;
    void* adresse = nullptr;
    TUtilitaireGestionImprimante::GetDevMode(mode, adresse);
    return TDevModeVerrouille(mode, static_cast<uint8_t*>(adresse));
  }
  // The source gives up its handle, otherwise the temporary built in Lire would unlock the record
  // still used by the returned object.
  TDevModeVerrouille(TDevModeVerrouille&& AAutre) noexcept
      : FMode(std::exchange(AAutre.FMode, nullptr)), FOctets(AAutre.FOctets) {}
  TDevModeVerrouille(const TDevModeVerrouille&) = delete;
  TDevModeVerrouille& operator=(const TDevModeVerrouille&) = delete;
  TDevModeVerrouille& operator=(TDevModeVerrouille&&) = delete;
  ~TDevModeVerrouille() {
    if (FMode) GlobalUnlock(FMode);
  }

  uint8_t* Octets() const { return FOctets; }
  int16_t Lire(size_t AOffset) const { return LireChampDevMode(FOctets, AOffset); }
  // Const covers the handle and the address, not the bytes: the write reaches the printer's own
  // record.
  void Ecrire(size_t AOffset, int16_t AValeur) const {
    EcrireChampDevMode(FOctets, AOffset, AValeur);
  }

 private:
  TDevModeVerrouille(HGLOBAL AMode, uint8_t* AOctets) : FMode(AMode), FOctets(AOctets) {}

  HGLOBAL FMode;
  uint8_t* FOctets;
};

// The device context's page, null when the printer cannot be used.
HDC ContexteImprimante() {
  // Only EPrinter means an unusable printer; other exceptions go on to the caller.
  try {
    return Printer()->GetHandle();
  } catch (const EPrinter&) {
    return nullptr;
  }
}

}  // namespace

TCibleRapportImprimante::TCibleRapportImprimante(TRapport& ARapport)
    : TCibleRapport(ARapport, std::make_unique<TOptionsCibleImprimante>()) {}

TSize TCibleRapportImprimante::TailleZoneImprimable() {
  HDC contexte = ContexteImprimante();
  if (!contexte) return {0, 0};
  return {GetDeviceCaps(contexte, HORZRES), GetDeviceCaps(contexte, VERTRES)};
}

void TCibleRapportImprimante::TaillePapierPixels(TSize& ATaille) {
  Rapport().SetTaillePage(TailleZoneImprimable());
  HDC contexte = Rapport().GetPrinterHandle();
  if (OptionsImprimante().FormatPapier != DMPAPER_USER) {
    // The physical size includes the margins the printer cannot reach, unlike the HORZRES and
    // VERTRES area given to the report as its page.
    ATaille = {GetDeviceCaps(contexte, PHYSICALWIDTH), GetDeviceCaps(contexte, PHYSICALHEIGHT)};
    return;
  }
  const std::optional<TDevModeVerrouille> mode = TDevModeVerrouille::Lire();
  // ATaille keeps the caller's value here; AppliquerOrientation passes 0 x 0 and so falls back on
  // the default paper.
  if (!mode) return;
  const int16_t largeur = mode->Lire(kDevModeLargeurPapier);
  const int16_t longueur = mode->Lire(kDevModeLongueurPapier);
  // The two sides of a custom paper are exchanged by hand for landscape: 1000 wide by 1500 long
  // becomes 1500 by 1000.
  const bool paysage = Printer()->GetOrientation() == poLandscape;
  const TConvertisseurUnitesImp convertisseur(ghcImprimante, contexte);
  ATaille = {convertisseur.Convert10eMillimetresEnPixelsX(paysage ? longueur : largeur),
             convertisseur.Convert10eMillimetresEnPixelsY(paysage ? largeur : longueur)};
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImprimante::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcImprimante, Rapport().GetPrinterHandle());
}

void TCibleRapportImprimante::CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                                        std::unique_ptr<TMetafileCanvas>& ACanvas) {
  const TSize taille = TailleZoneImprimable();
  HDC contexte = Rapport().GetPrinterHandle();
  AMetafile = std::make_unique<TMetafile>();
  AMetafile->SetSize(taille.cx, taille.cy);
  ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile,
                                              TConvertisseurUnitesImp::GetResolution(contexte));
  // The recording canvas takes the font density of the printer, so that text is measured in the
  // recording as it is on the printer.
  if (contexte) ACanvas->GetFont()->SetPixelsPerInch(contexte->GetFont()->GetPixelsPerInch());
}

void TCibleRapportImprimante::AppliquerConfiguration() {
  if (const std::optional<TDevModeVerrouille> mode = TDevModeVerrouille::Lire()) {
    if (HDC contexte = Rapport().GetPrinterHandle())
      TDessinImp::AdapterResolutionFont(TConvertisseurUnitesImp::GetResolution(contexte).cy,
                                        Printer()->GetHandle()->GetFont());
    // The copy must precede the writes below, as it is what RestaurerConfiguration puts back. A
    // second call without a restoration in between would save the options written by the first.
    std::copy_n(mode->Octets(), kTailleDevMode, FDevModeSauvegarde.begin());
    FOrientationSauvegarde = Printer()->GetOrientation();
    const TOptionsCibleImprimante& options = OptionsImprimante();
    // Zero copies, quality or paper format means that the printer's own setting stays. Collation
    // and colour have no such value and are written whenever there is a record.
    if (options.NbCopies > 0) mode->Ecrire(kDevModeCopies, static_cast<int16_t>(options.NbCopies));
    if (options.Qualite != 0) mode->Ecrire(kDevModeQualite, options.Qualite);
    mode->Ecrire(kDevModeAssemblage, options.CopiesTriees ? 1 : 0);
    mode->Ecrire(kDevModeCouleur, options.NoirEtBlanc ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR);
    if (options.FormatPapier != 0)
      mode->Ecrire(kDevModePapier, static_cast<int16_t>(options.FormatPapier));
  }
  // The record is already unlocked here, since its object ended with the block above. A refused
  // orientation is not reported at this point; AppliquerOrientation compares the printer's
  // orientation with the wanted one again.
  try {
    Printer()->SetOrientation(Rapport().Options().Orientation);
  } catch (const Exception&) {
  }
  AppliquerOrientation(Rapport().Options().Orientation);
}

void TCibleRapportImprimante::RestaurerConfiguration() {
  // An empty saved device name means nothing to restore, which makes a repeated call harmless.
  if (!DevModeSauvegarde()) return;
  if (const std::optional<TDevModeVerrouille> mode = TDevModeVerrouille::Lire()) {
    // Another printer was chosen since: its record is not ours to overwrite.
    if (std::memcmp(mode->Octets(), FDevModeSauvegarde.data(), kTailleNomDevMode) != 0) {
      // The saved orientation belonged to the former printer as well, so it is dropped and the new
      // printer keeps its own.
      OublierDevMode();
      return;
    }
    std::copy_n(FDevModeSauvegarde.begin(), kTailleDevMode, mode->Octets());
  }
  // Forgotten before the printer is turned, so an exception from SetOrientation does not leave the
  // record to be restored a second time.
  OublierDevMode();
  Printer()->SetOrientation(FOrientationSauvegarde);
}

void TCibleRapportImprimante::AppliquerOrientation(TPrinterOrientation AOrientation) {
  const bool imprimante = TUtilitaireGestionImprimante::ImprimanteParDefautExiste();
  if (imprimante && Printer()->GetOrientation() != AOrientation) {
    Printer()->SetOrientation(AOrientation);
    // The report's handle is renewed after the turn because the paper is measured through it
    // below; it becomes null if the printer can no longer be used.
    Rapport().SetPrinterHandle(ContexteImprimante());
  }
  TSize papier = kPapierParDefaut;
  if (imprimante) {
    TSize pixels{0, 0};
    // This also sets the report's page to the printable area.
    TaillePapierPixels(pixels);
    // A size the printer did not tell leaves the default paper.
    if (pixels.cx > 0 && pixels.cy > 0) {
      const TConvertisseurUnitesImp convertisseur(ghcImprimante, Rapport().GetPrinterHandle());
      // Fractions of a tenth are dropped, 2099.7 giving 2099, whereas ReprendreConfiguration goes
      // through ArrondiPair.
      papier = {static_cast<int32_t>(std::floor(convertisseur.PixelsEn10eMillimetresX(pixels.cx))),
                static_cast<int32_t>(std::floor(convertisseur.PixelsEn10eMillimetresY(pixels.cy)))};
    }
  }
  Rapport().SetTaillePapier(papier);
  OptionsImprimante().CalculerMargesNonImprimable();
}

// The printer's settings win over the options here. Without a device mode the options are not read
// back, but the paper list and the paper size are still refreshed.
void TCibleRapportImprimante::ReprendreConfiguration(bool& AFormatPapierChange) {
  AFormatPapierChange = false;
  TOptionsCibleImprimante& options = OptionsImprimante();
  if (const std::optional<TDevModeVerrouille> mode = TDevModeVerrouille::Lire()) {
    Rapport().SetTaillePapier(
        {mode->Lire(kDevModeLargeurPapier), mode->Lire(kDevModeLongueurPapier)});
    options.NbCopies = mode->Lire(kDevModeCopies);
    options.Qualite = mode->Lire(kDevModeQualite);
    options.CopiesTriees = mode->Lire(kDevModeAssemblage) == 1;
    // The unsigned reading matches the type of FormatPapier: a stored -1 becomes 65535. The
    // comparison has to come before the option is overwritten.
    const auto papier = static_cast<uint16_t>(mode->Lire(kDevModePapier));
    AFormatPapierChange = papier != options.FormatPapier;
    options.FormatPapier = papier;
  }
  // The list is filled first because VerifierFormatPapier judges the format against it.
  RemplirFormatsPapier();
  VerifierFormatPapier();
  HDC contexte = Rapport().GetPrinterHandle();
  TConvertisseurUnitesImp convertisseur(ghcImprimante, contexte);
  // The converter is local, so the former one must be current again before this function returns,
  // or the shared pointer would outlive its object.
  TConvertisseurUnitesImp* precedent = ConvertisseurCourant();
  DefinirConvertisseurCourant(&convertisseur);
  Rapport().SetTaillePapier(
      {ArrondiPair(convertisseur.PixelsEn10eMillimetresX(GetDeviceCaps(contexte, PHYSICALWIDTH))),
       ArrondiPair(
           convertisseur.PixelsEn10eMillimetresY(GetDeviceCaps(contexte, PHYSICALHEIGHT)))});
  DefinirConvertisseurCourant(precedent);
}

void TCibleRapportImprimante::RemplirFormatsPapier() {
  String peripherique, pilote, port;
  HGLOBAL mode = nullptr;
  try {
    Printer()->GetPrinter(peripherique, pilote, port, mode);
  } catch (const EPrinter&) {
    return;
  }
  // Without a buffer the call returns just the number of papers, which sizes both arrays; each
  // name takes a fixed slot of kLongueurNomPapier units.
  const int32_t nombre = DeviceCapabilities(peripherique, port, DC_PAPERS, nullptr);
  if (nombre <= 0) return;
  std::vector<int16_t> numeros(static_cast<size_t>(nombre));
  std::vector<char16_t> noms(static_cast<size_t>(nombre) * kLongueurNomPapier);
  // The count asked again with each list: a printer may change between the calls.
  const int32_t lus =
      std::min({nombre, DeviceCapabilities(peripherique, port, DC_PAPERS, numeros.data()),
                DeviceCapabilities(peripherique, port, DC_PAPERNAMES, noms.data())});
  // The smallest count wins: 12, 12 and 10 keep 10 papers. A failure, -1, in either list leaves
  // the former papers in place.
  if (lus <= 0) return;
  TStringList& papiers = OptionsImprimante().FormatPapierDisponible();
  papiers.Clear();
  for (int32_t i = 0; i < lus; ++i) {
    // A name that fills its slot has no terminating null, hence a search bounded by the slot's
    // end.
    const char16_t* nom = noms.data() + static_cast<size_t>(i) * kLongueurNomPapier;
    papiers.AddObject(String(nom, std::find(nom, nom + kLongueurNomPapier, u'\0')),
                      reinterpret_cast<TObject*>(static_cast<intptr_t>(numeros[i])));
  }
  // Sorting comes last, once each number travels with its name. The number sits in the object
  // pointer itself, which must not be dereferenced.
  papiers.Sort();
}

void TCibleRapportImprimante::VerifierFormatPapier() {
  const TStringList& papiers = OptionsImprimante().FormatPapierDisponible();
  // With no list to compare against, the format is kept as it is.
  if (papiers.GetCount() == 0) return;
  const auto numero = [&papiers](int32_t AIndex) {
    return static_cast<uint16_t>(reinterpret_cast<intptr_t>(papiers.GetObject(AIndex)));
  };
  uint16_t& format = OptionsImprimante().FormatPapier;
  bool avecA4 = false;
  for (int32_t i = 0; i < papiers.GetCount(); ++i) {
    if (numero(i) == format) return;
    avecA4 = avecA4 || numero(i) == kPapierA4;
  }
  // The reference writes straight into the options. After the sort of RemplirFormatsPapier, entry
  // 0 is the first paper by name.
  format = avecA4 ? kPapierA4 : numero(0);
}

// Changes neither the options nor the saved record, and does nothing without a device mode.
void TCibleRapportImprimante::DefinirCopiesTriees(bool ACopiesTriees) {
  if (const std::optional<TDevModeVerrouille> mode = TDevModeVerrouille::Lire())
    mode->Ecrire(kDevModeAssemblage, ACopiesTriees ? 1 : 0);
}
