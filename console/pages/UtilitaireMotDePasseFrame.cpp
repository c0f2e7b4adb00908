#include "console/pages/UtilitaireMotDePasseFrame.h"

namespace {

// The lines the options list, each met or not.
void AjouterLignesOptions(TLignesAAfficher& ALignes, TypeOptionsGenerationMotDePasse AOptions,
                          TypesPwdChar AManquants) {
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnChiffre))
    ALignes[TLigneAAfficher::Chiffre] = !AManquants.Contient(tcNum);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUneLettre))
    ALignes[TLigneAAfficher::Lettre] = !AManquants.Contient(tcLet);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial))
    ALignes[TLigneAAfficher::Special] = !AManquants.Contient(tcSpe);
  if (AOptions.Contient(OGMDP_AvecMelangeMinusculeMajuscule))
    ALignes[TLigneAAfficher::MajMin] = !AManquants.Contient(tcMin) && !AManquants.Contient(tcMaj);
}

}  // namespace

TViewerContraintesMDP* TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
    TWinControl* AParent, int32_t ATailleMinMotDePasse,
    TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, bool AChaineInterditesPresente,
    bool AInterdireMDPIdentique) {
  TLignesAAfficher lignes;
  if (ATailleMinMotDePasse > 0) lignes[TLigneAAfficher::Taille] = false;
  AjouterLignesOptions(lignes, AOptionsGenerationMotDePasse, TypesPwdChar());
  if (AChaineInterditesPresente) lignes[TLigneAAfficher::Login] = false;
  if (AInterdireMDPIdentique) lignes[TLigneAAfficher::NouveauMDP] = false;
  // Nothing is checked yet: no line is shown met.
  for (auto& [ligne, respectee] : lignes) respectee = false;

  auto* viewer = CreerComposant<TViewerContraintesMDP>(AParent);
  viewer->SetParent(AParent);
  AfficherContraintes(*viewer, ATailleMinMotDePasse, lignes, false);
  return viewer;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
    int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
    StringView AMotDePasse, std::span<const String> AChainesInterdites, bool AInterdireMDPIdentique,
    bool AMotDePasseIdentique, TViewerContraintesMDP& AFrame) {
  TypesPwdChar manquants;
  bool tropCourt = false;
  bool repetitions = false;
  bool chaines = false;
  const bool valide = VerifContrainte(
      ATailleMinMotDePasse, AOptionsGenerationMotDePasse, AMotDePasse, AChainesInterdites,
      AInterdireMDPIdentique, AMotDePasseIdentique, manquants, tropCourt, repetitions, chaines);
  TLignesAAfficher lignes;
  if (ATailleMinMotDePasse != 0) lignes[TLigneAAfficher::Taille] = !tropCourt;
  AjouterLignesOptions(lignes, AOptionsGenerationMotDePasse, manquants);
  if (!AChainesInterdites.empty()) lignes[TLigneAAfficher::Login] = !chaines;
  if (AInterdireMDPIdentique) lignes[TLigneAAfficher::NouveauMDP] = !AMotDePasseIdentique;
  AfficherContraintes(AFrame, ATailleMinMotDePasse, lignes, true);
  return valide;
}
