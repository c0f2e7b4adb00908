#include "CommunProduits/Securite/Droits/UtilitaireMotDePasse.h"

#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"

bool TUtilitaireMotDePasse::VerifContrainte(
    int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
    StringView AMotDePasse, std::span<const String> AChainesInterdites, bool AInterdireMDPIdentique,
    bool AMotDePasseIdentique, TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
    bool& AErrRepetitions, bool& AErrChaines) {
  TypesPwdChar obligatoires;
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecAuMoinsUneLettre))
    obligatoires.Inclure(tcLet);
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecAuMoinsUnChiffre))
    obligatoires.Inclure(tcNum);
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial))
    obligatoires.Inclure(tcSpe);
  if (AOptionsGenerationMotDePasse.Contient(OGMDP_AvecMelangeMinusculeMajuscule)) {
    obligatoires.Inclure(tcMin);
    obligatoires.Inclure(tcMaj);
  }
  TypeEnsemble<String> interdites;
  interdites.CreerDepuisTableau(AChainesInterdites);
  const bool valide = TCustomCodage::VerifierString(
      AMotDePasse, ATailleMinMotDePasse, false, obligatoires,
      std::span<const String>(interdites.Elements.Donnees(),
                              static_cast<size_t>(interdites.Nombre)),
      kOccurencesSansLimite, AErrTypesManquants, AErrTropCourt, AErrRepetitions, AErrChaines);
  return valide && !(AInterdireMDPIdentique && AMotDePasseIdentique);
}
