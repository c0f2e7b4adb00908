#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/OptionsImprimable.h"
#include "CommunProduits/Affichage/Impression/SourceImprimable.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

class TBlocImpression;
class TRapport;

// What a printable asks of its next block; bits 4 and 5 carry no member.
enum TypeOptionBloc : uint8_t {
  // The block goes on a new page.
  obNouvellePage = 0,
  // The block starts at the left edge, below the tallest block of the current line.
  obALaLigne = 1,
  // The free line stays below the whole block instead of moving up to its first free row.
  obNonAdaptatif = 2,
  // Alone, HauteurMinimale is checked against the block height.
  obHauteurMinimale = 3,
  // Nothing to draw: the printable advances, no block is reserved.
  obSauter = 6
};
using TypeOptionsBloc = uint8_t;
constexpr TypeOptionsBloc OptionBloc(TypeOptionBloc AOption) {
  return static_cast<TypeOptionsBloc>(1u << AOption);
}
constexpr bool AvecOptionBloc(TypeOptionsBloc AOptions, TypeOptionBloc AOption) {
  return (AOptions & OptionBloc(AOption)) != 0;
}

// A page header or footer model, known by what the report needs of it.
class IModeleImpression : public IInterface {
 public:
  static constexpr TGUID IID{"{F70108FA-9FC0-4122-AF9A-2021EAB19FD2}"};
  using Parent = IInterface;

  virtual uint32_t Identifiant() = 0;
  // The height the model takes on ACanvas for the width ALargeur.
  virtual int32_t Hauteur(TCanvas* ACanvas, int32_t ALargeur) = 0;
  virtual void Dessiner(TCanvas* ACanvas, const TRect& ARect) = 0;
  virtual void SetContexteModeles(const IPtr<IInterface>& AContexte) = 0;

 protected:
  ~IModeleImpression() = default;
};

// Offered by a printable whose models need a context.
class IImprimableAvecContexteModeles : public IInterface {
 public:
  static constexpr TGUID IID{"{EA42BE3B-B077-43CC-B5C6-5800E58856BE}"};
  using Parent = IInterface;

  virtual IPtr<IInterface> GetContexteModeles() = 0;

 protected:
  ~IImprimableAvecContexteModeles() = default;
};

// Draws one kind of content, block by block, for each source it accepts. Its constructor
// registers it with the report, which frees it with itself (Liberer); freed earlier, it leaves
// the report.
//
// Thread: the main thread.
class TImprimable : public TObjetInterfacable {
 public:
  KZ_CLASSE(TImprimable, TObjetInterfacable)

  // AOptions: the derived printable's options.
  TImprimable(TRapport& ARapport, std::unique_ptr<TOptionsImprimable> AOptions);

  // Draws the next part of the content into the block; true when something was drawn.
  virtual bool Imprimer(TBlocImpression& ABloc, bool ANouvellePage) = 0;
  // Loads the header and footer models.
  virtual void ChargerModeles() {}
  // Whether the models must be loaded again.
  virtual bool ModelesModifies();
  // The least height the next content needs.
  virtual int32_t HauteurMinimale(TBlocImpression& ABloc);
  virtual void ImprimerRenvois(TBlocImpression& ABloc, bool AEnBasDePage);
  // The size and options of the next block: by default the whole page, not adaptive.
  virtual TSize TailleBlocSuivant(bool ANouvellePage, bool AEnRenvois, TypeOptionsBloc& AOptions);
  // Once per source, before its blocks.
  virtual void PreparerImpression(TSourceImprimable* ASource);
  // The printable's own state back to its start.
  virtual void Reinitialiser() {}
  // Done with a source, also on failure.
  virtual void TerminerImpression() {}
  // Moves past the content just handled.
  virtual void Avancer() = 0;
  virtual bool EstTermine() { return true; }
  virtual bool AvecRenvois() { return false; }
  virtual bool DoitImprimerRenvois();
  virtual bool AvecPiedDePage() { return true; }
  // The printable's own header at the top of a page; it may move the origin down and shrink the
  // size.
  virtual void ImprimerEntete(TBlocImpression& ABloc, TPoint& AOrigine, TSize& ATaille);
  // From the level "OptionsImprimable", which must exist.
  virtual void LireOptions(const TProprietes& AProprietes);
  // Into a new level "OptionsImprimable".
  virtual void EcrireOptions(TProprietes& AProprietes);
  // Hands the models context to the loaded models, at each page start.
  virtual void PreparerModeles();
  virtual void PreparerEntete() {}
  // The name of the document the page belongs to; empty by default.
  virtual void NomDocument(int32_t ANumeroPage, String& ANom);
  virtual TPrinterOrientation Orientation();
  virtual bool AvecCadreAdresse() { return false; }
  virtual bool EstCompatible(TSourceImprimable* ASource);

  void SetSourceImprimable(TSourceImprimable* ASource) { FSourceImprimable = ASource; }
  TSourceImprimable* GetSourceImprimable() const { return FSourceImprimable; }
  bool ResteAImprimer();
  // The footer model's height, 0 without one.
  int32_t HauteurPiedPersonnalise(TCanvas* ACanvas, int32_t ALargeur);
  void DessinerPiedPersonnalise(TCanvas* ACanvas, const TRect& ARect);
  // ARect shrunk by the options' text margins, never turned inside out.
  void ReduireRectMargesTexte(TRect& ARect, bool AHorizontal, bool AVertical) const;
  // Inside the text margins; nothing when they leave no room.
  void EcrireTexte(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                   TypeAlignementHorizontal AAlignement, TypeAlignementVertical AAlignementVertical,
                   bool ACouper, StringView ATexteCoupure) const;

  TRapport& Rapport() const { return *FRapport; }
  TOptionsImprimable& Options() const { return *FOptions; }
  bool EnDebut() const { return FEnDebut; }
  void SetEnDebut(bool AEnDebut) { FEnDebut = AEnDebut; }
  // Set while a document name is simulated: the models are left alone.
  bool Simulation() const { return FSimulation; }
  void SetSimulation(bool ASimulation) { FSimulation = ASimulation; }
  const IPtr<IModeleImpression>& ModeleEntete() const { return FModeleEntete; }
  const IPtr<IModeleImpression>& ModelePied() const { return FModelePied; }

 protected:
  ~TImprimable() override;

  IPtr<IModeleImpression> FModeleEntete;
  IPtr<IModeleImpression> FModelePied;

 private:
  bool FSimulation = false;
  TRapport* FRapport;  // outlives the printable
  std::unique_ptr<TOptionsImprimable> FOptions;
  TSourceImprimable* FSourceImprimable = nullptr;  // held by the report while it is printed
  bool FEnDebut = false;
};

// The name of the document a printable gives a source, found before a run.
class TSimulateurNomImprimableAvantLancement {
 public:
  // Both must outlive the simulator.
  TSimulateurNomImprimableAvantLancement(TImprimable& AImprimable, TSourceImprimable* ASource)
      : FImprimable(AImprimable), FSourceImprimable(ASource) {}

  // EAbortImpressionSource when the printable does not print the source.
  String SimulerNomDocument();

 private:
  TImprimable& FImprimable;
  TSourceImprimable* FSourceImprimable;
};
