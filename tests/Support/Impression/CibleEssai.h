#pragma once

#include <memory>

#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Impression/OptionsRapport.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"

// A target that keeps the pages in memory, on paper of 8 x 10 inches at 600 dpi (4800 x 6000
// pixels, the printable area the whole sheet), and counts its runs.
class TCibleEssai : public TCibleRapport {
 public:
  static constexpr TSize kPapierPortrait{4800, 6000};

  explicit TCibleEssai(TRapport& ARapport,
                       std::unique_ptr<TOptionsCible> AOptions = std::make_unique<TOptionsCible>())
      : TCibleRapport(ARapport, std::move(AOptions)) {}

  void TaillePapierPixels(TSize& ATaille) override {
    ATaille = TailleZoneImprimable();
    Rapport().SetTaillePage(ATaille);
  }
  TSize TailleZoneImprimable() override {
    return FOrientation == poPortrait ? kPapierPortrait
                                      : TSize{kPapierPortrait.cy, kPapierPortrait.cx};
  }
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override {
    return std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
  }
  void CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                 std::unique_ptr<TMetafileCanvas>& ACanvas) override {
    const TSize taille = TailleZoneImprimable();
    AMetafile = std::make_unique<TMetafile>();
    AMetafile->SetSize(taille.cx, taille.cy);
    ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile);
  }
  void AppliquerOrientation(TPrinterOrientation AOrientation) override {
    FOrientation = AOrientation;
  }
  bool Lancer() override {
    ++Lancements;
    PagesAuLancement = Rapport().GetNumeroDernierePage();
    return true;
  }

  int32_t Lancements = 0;
  int32_t PagesAuLancement = 0;

 private:
  TPrinterOrientation FOrientation = poPortrait;
};

// An e-mail target standing in for the products' own, with its delivery mode.
class TCibleEssaiMail : public TImplemente<TCibleEssai, ICibleRapportMail> {
 public:
  explicit TCibleEssaiMail(TRapport& ARapport) : TImplemente(ARapport) {}
  TOptionsCibleMail& GetOptionsMail() override { return OptionsMail; }

  TOptionsCibleMail OptionsMail;
};

// Options that leave the whole sheet to the printables: portrait, no margin, no header, no
// footer, no notice.
inline void OptionsPageNue(TOptionsRapport& AOptions) {
  AOptions.Orientation = poPortrait;
  AOptions.MargesPage = TMarges(0, 0, 0, 0);
  AOptions.AvecDate = false;
  AOptions.AvecPage = false;
  AOptions.AvecBase = false;
  AOptions.AvecNomEtab = false;
  AOptions.AvecPied = false;
  AOptions.AvecCopyright = false;
  AOptions.PolicePied.TailleSouhaitee = 0;
  AOptions.MargePiedPage = TMargeVerticale(0);
}

// The target made, put in the report's list under its kind and made current.
template <class T = TCibleEssai>
T& InstallerCibleEssai(TRapport& ARapport, TypeCibleRapport ATypeCible = impCibleImprimante) {
  TPossede<T> cible = CreerPossede<T>(ARapport);
  T& reference = *cible;
  ARapport.ListeCibles().AjouterCible(std::move(cible), ATypeCible);
  ARapport.SetCibleCourante(&reference, ATypeCible);
  return reference;
}
