#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/Imprimable.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Impression/SourceImprimable.h"

// The printables, sources and footer model of the printing tests: the products' own are not part
// of this system.

// A source with one recipient, named after it. It refuses the target kinds listed, and makes the
// printables raise EAbortImpressionSource with MessageAbandon when that is not empty. After a run
// the report keeps it.
class TSourceEssai : public TImplemente<TSourceImprimable, ISourceImprimableCourrier> {
 public:
  explicit TSourceEssai(StringView ANom, std::vector<TypeCibleRapport> ACiblesRefusees = {})
      : Nom(ANom), CiblesRefusees(std::move(ACiblesRefusees)) {}

  bool EstCompatibleCible(TypeCibleRapport ATypeCible,
                          std::vector<TypeRefusDestinataire>& ARefus) override;
  void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) override {
    ADestinataire.FNom = Nom;
  }
  IPtr<TSourceImprimable> SourcePourRelance() override {
    return ReferenceVers<TSourceImprimable>(static_cast<TSourceImprimable*>(this));
  }

  String Nom;
  std::vector<TypeCibleRapport> CiblesRefusees;
  String MessageAbandon;
};

IPtr<TSourceImprimable> CreerSourceEssai(StringView ANom,
                                         std::vector<TypeCibleRapport> ACiblesRefusees = {});

// A footer model of a given height, which frames its band and writes its identifier in it.
class TModelePiedEssai : public TImplemente<TObjetInterfacable, IModeleImpression> {
 public:
  TModelePiedEssai(uint32_t AIdentifiant, int32_t AHauteur)
      : TImplemente(true), FIdentifiant(AIdentifiant), FHauteur(AHauteur) {}

  uint32_t Identifiant() override { return FIdentifiant; }
  int32_t Hauteur(TCanvas* ACanvas, int32_t ALargeur) override;
  void Dessiner(TCanvas* ACanvas, const TRect& ARect) override;
  void SetContexteModeles(const IPtr<IInterface>& AContexte) override { Contexte = AContexte; }

  IPtr<IInterface> Contexte;

 private:
  uint32_t FIdentifiant;
  int32_t FHauteur;
};

struct TParametresImprimableEssai {
  // Lines per source (once without source).
  int32_t NombreLignes = 10;
  int32_t LignesParBloc = 1;
  int32_t HauteurLigne = 1000;  // pixels
  // 0: the page's width.
  int32_t LargeurBloc = 0;
  TypeOptionsBloc OptionsBloc = 0;
  // Blocks (numbered from 0 for each source) whose lines are passed over without being drawn.
  std::set<int32_t> BlocsVides;
  // The report's when not given.
  std::optional<TPrinterOrientation> Orientation;
  // The document's name without source; a source's is its recipient's name.
  String Nom = u"Texte";
  // A footer model of that height, loaded when the options name model 1.
  int32_t HauteurModelePied = 0;
  // The printable's own header: a band of that height with the document's name, its right third
  // reserved for the page number.
  int32_t HauteurEntete = 0;
  // Each drawn block steps the report's progress, which notices the user's interruption.
  bool Progresser = false;
  // Where each block goes, as "p<page> <left>,<top> <width>x<height> <first line>-<last line>",
  // "vide" in place of the lines for a blank block; not kept when null.
  std::vector<std::string>* Trace = nullptr;
};

// Draws numbered lines ("<name> ligne <n>"), LignesParBloc to a block, the whole block's height
// taken.
class TImprimableTexteEssai : public TImprimable {
 public:
  TImprimableTexteEssai(TRapport& ARapport, TParametresImprimableEssai AParametres);

  bool Imprimer(TBlocImpression& ABloc, bool ANouvellePage) override;
  TSize TailleBlocSuivant(bool ANouvellePage, bool AEnRenvois, TypeOptionsBloc& AOptions) override;
  void PreparerImpression(TSourceImprimable* ASource) override;
  void ImprimerEntete(TBlocImpression& ABloc, TPoint& AOrigine, TSize& ATaille) override;
  void ChargerModeles() override;
  void Reinitialiser() override;
  void Avancer() override;
  bool EstTermine() override { return FLigne >= FParametres.NombreLignes; }
  void NomDocument(int32_t ANumeroPage, String& ANom) override;
  TPrinterOrientation Orientation() override;

  TParametresImprimableEssai& Parametres() { return FParametres; }

 private:
  int32_t LignesDuBloc() const;
  String NomSource();

  TParametresImprimableEssai FParametres;
  int32_t FLigne = 0;
  int32_t FNumeroBloc = 0;
};

// A printable made and registered with the report, which frees it.
TImprimableTexteEssai& CreerImprimableEssai(TRapport& ARapport,
                                            TParametresImprimableEssai AParametres = {});
