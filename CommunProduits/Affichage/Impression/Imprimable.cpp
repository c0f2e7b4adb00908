/*
 * Gives a printable its default behaviour: a block of one full page, no header of its own, no
 * notes and an empty document name. For each source, PreparerImpression resets the printable and
 * brings the header and footer models in line with the option identifiers, so it has to run before
 * blocks are laid out. The simulator follows the same path in simulation mode, which leaves the
 * models alone, then undoes its settings.
 */
#include "CommunProduits/Affichage/Impression/Imprimable.h"

#include <algorithm>

#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"

TImprimable::TImprimable(TRapport& ARapport, std::unique_ptr<TOptionsImprimable> AOptions)
    : TObjetInterfacable(false), FRapport(&ARapport), FOptions(std::move(AOptions)) {
  // Only the base part is built at this point: a virtual call made on this pointer during
  // registration would not reach the derived printable.
  FRapport->AjouterImprimable(this);
}

TImprimable::~TImprimable() { FRapport->RetirerImprimable(this); }

bool TImprimable::ModelesModifies() {
  if (FSimulation) return false;
  const uint32_t entete = FOptions->IdentModeleEnteteEtab;
  const uint32_t pied = FOptions->IdentModelePied;
  // Identifier 0 stands for no model. With nothing loaded, option 0 is no change but option 5 is;
  // with model 5 loaded, options 7 and 0 both count as a change.
  return (!FModeleEntete && entete != 0) || (!FModelePied && pied != 0) ||
         (FModeleEntete && FModeleEntete->Identifiant() != entete) ||
         (FModelePied && FModelePied->Identifiant() != pied);
}

int32_t TImprimable::HauteurMinimale(TBlocImpression& ABloc) {
  (void)ABloc;
  return 0;
}

void TImprimable::ImprimerRenvois(TBlocImpression& ABloc, bool AEnBasDePage) {
  (void)ABloc;
  (void)AEnBasDePage;
}

TSize TImprimable::TailleBlocSuivant(bool ANouvellePage, bool AEnRenvois,
                                     TypeOptionsBloc& AOptions) {
  (void)ANouvellePage;
  (void)AEnRenvois;
  AOptions = OptionBloc(obNonAdaptatif);
  return FRapport->DecoupageRegulierDeLaPage(1, 1, &FOptions->GouttieresBlocs);
}

void TImprimable::PreparerImpression(TSourceImprimable* ASource) {
  (void)ASource;
  FRapport->InitProgression(0);
  Reinitialiser();
  // Both models are dropped even when only one changed, so a ChargerModeles that skips identifier
  // 0 leaves no old model behind. The default ChargerModeles loads nothing, and a nonzero
  // identifier then counts as modified again for the next source.
  if (!FSimulation && ModelesModifies()) {
    FModeleEntete = nullptr;
    FModelePied = nullptr;
    ChargerModeles();
  }
}

bool TImprimable::DoitImprimerRenvois() {
  if (!AvecRenvois() || FOptions->RenvoisSontDelegues) return false;
  const TypeGestionRenvoisImp gestion = FOptions->GestionRenvois;
  // Two modes allow notes while content remains; the others, except impRenvoisAucun, wait until
  // EstTermine.
  return gestion == impRenvoisSousBloc || gestion == impRenvoisApresPage ||
         (EstTermine() && gestion != impRenvoisAucun);
}

void TImprimable::ImprimerEntete(TBlocImpression& ABloc, TPoint& AOrigine, TSize& ATaille) {
  (void)ABloc;
  (void)AOrigine;
  (void)ATaille;
}

void TImprimable::LireOptions(const TProprietes& AProprietes) {
  FOptions->LireProps(AProprietes.GetAvecException(u"OptionsImprimable").VProprietes());
}

void TImprimable::EcrireOptions(TProprietes& AProprietes) {
  TProprietes options;
  // Filled apart and added as one level, so an exception in EcrireProps leaves AProprietes as it
  // was.
  FOptions->EcrireProps(options);
  AProprietes.Ajouter(u"OptionsImprimable", std::move(options));
}

void TImprimable::PreparerModeles() {
  IPtr<IImprimableAvecContexteModeles> avecContexte =
      Supports<IImprimableAvecContexteModeles>(this);
  // Without the interface, loaded models keep the context they already have.
  if (!avecContexte) return;
  const IPtr<IInterface> contexte = avecContexte->GetContexteModeles();
  if (FModeleEntete) FModeleEntete->SetContexteModeles(contexte);
  if (FModelePied) FModelePied->SetContexteModeles(contexte);
}

void TImprimable::NomDocument(int32_t ANumeroPage, String& ANom) {
  (void)ANumeroPage;
  ANom.clear();
}

TPrinterOrientation TImprimable::Orientation() { return FRapport->GetSauvegardeOrientation(); }

bool TImprimable::EstCompatible(TSourceImprimable* ASource) {
  (void)ASource;
  return true;
}

bool TImprimable::ResteAImprimer() {
  return !EstTermine() || (AvecRenvois() && !FOptions->RenvoisSontDelegues);
}

int32_t TImprimable::HauteurPiedPersonnalise(TCanvas* ACanvas, int32_t ALargeur) {
  return FModelePied ? FModelePied->Hauteur(ACanvas, ALargeur) : 0;
}

void TImprimable::DessinerPiedPersonnalise(TCanvas* ACanvas, const TRect& ARect) {
  if (FModelePied) FModelePied->Dessiner(ACanvas, ARect);
}

void TImprimable::ReduireRectMargesTexte(TRect& ARect, bool AHorizontal, bool AVertical) const {
  const TMarges& marges = FOptions->MargesTexte;
  if (AHorizontal) {
    ARect.Left += marges.GaucheEnPixels();
    // The bound is the left edge already moved: with Left 0, Right 100 and margins of 60, Left
    // becomes 60 and Right max(60, 40) = 60, an empty rectangle rather than a reversed one.
    ARect.Right = std::max(ARect.Left, ARect.Right - marges.DroiteEnPixels());
  }
  if (AVertical) {
    ARect.Top += marges.HautEnPixels();
    ARect.Bottom = std::max(ARect.Top, ARect.Bottom - marges.BasEnPixels());
  }
}

void TImprimable::EcrireTexte(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                              TypeAlignementHorizontal AAlignement,
                              TypeAlignementVertical AAlignementVertical, bool ACouper,
                              StringView ATexteCoupure) const {
  TRect rect = ARect;
  ReduireRectMargesTexte(rect, true, true);
  if (rect.Top >= rect.Bottom || rect.Left >= rect.Right) return;
  TDessinImp::EcrireTexte(ACanvas, rect, ATexte, AAlignement, AAlignementVertical, ACouper,
                          ATexteCoupure);
}

String TSimulateurNomImprimableAvantLancement::SimulerNomDocument() {
  // Without a generation, the default printer's resolution for the time of the simulation.
  std::unique_ptr<TConvertisseurUnitesImp> temporaire;
  // A converter that is already current stays in place; only one installed here is removed
  // afterwards.
  if (!ConvertisseurCourant()) {
    temporaire = std::make_unique<TConvertisseurUnitesImp>(ghcImprimante, kContexteNonDonne);
    DefinirConvertisseurCourant(temporaire.get());
  }
  FImprimable.SetSimulation(true);
  // Needed on each path below, success included. The current converter is cleared while temporaire
  // still owns it, so no dangling pointer remains, and TerminerImpression runs last, with no
  // source set.
  auto nettoyer = [&] {
    FImprimable.SetSimulation(false);
    if (temporaire) DefinirConvertisseurCourant(nullptr);
    FImprimable.SetSourceImprimable(nullptr);
    FImprimable.TerminerImpression();
  };
  if (!FImprimable.EstCompatible(FSourceImprimable)) {
    nettoyer();
    throw EAbortImpressionSource(String());
  }
  String nom;
  try {
    // The source and the prepared state come first because an overridden NomDocument may depend on
    // them.
    FImprimable.SetSourceImprimable(FSourceImprimable);
    FImprimable.PreparerImpression(FSourceImprimable);
    FImprimable.NomDocument(0, nom);
  } catch (...) {
    nettoyer();
    throw;
  }
  nettoyer();
  return nom;
}
