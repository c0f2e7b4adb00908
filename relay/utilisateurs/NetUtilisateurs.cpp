/*
 * Converts user records between their stored layouts and the TypeUtilisateur held in memory. One
 * template reads all the layouts: at compile time it checks which fields a layout has and of which
 * type, and so picks the conversion for the functions, the secret, the second factor and the
 * contact details. Writing exists for the current layout alone and copies values that are already
 * ciphered. Reading can also grant FU_SPRHistorique, the mark that the post-read clean-up at the
 * end later searches for.
 */
#include "relay/utilisateurs/NetUtilisateurs.h"

#include <type_traits>

#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"

namespace {

// Reference and const are stripped before comparing, so a field matches by its bare type however
// the record is passed.
template <class TChamp, class TAttendu>
constexpr bool kEst = std::is_same_v<std::remove_cvref_t<TChamp>, TAttendu>;

// The functions of a user kind of records below [7,0,1]; false for a kind no longer read.
bool FonctionsDeGenre(TypeOldGenreUtilisateur AGenre, bool AAdminPotentiel,
                      TypeFonctionsUtilisateur& AFonctions) {
  // Super-administrators of these records all receive FU_SPRHistorique, which
  // TConvertisseurUtilisateurAvant8_0_9_0 may look up later.
  if (AGenre == OGU_SuperAdministrateur)
    AFonctions = {FU_UtilisateurBase, FU_AdministrateurReseau, FU_SuperAdministrateur,
                  FU_SPRHistorique};
  else if (AGenre == OGU_Standard)
    AFonctions = {FU_UtilisateurBase};
  else
    return false;
  // Added after the assignment, which would otherwise replace it. A standard user with the flag
  // ends with FU_UtilisateurBase and FU_AdminBasePotentiel.
  if (AAdminPotentiel) AFonctions.Inclure(FU_AdminBasePotentiel);
  return true;
}

}  // namespace

// The requires tests name fields of TNet, and the branches not chosen are never instantiated, so
// one body compiles for layouts that lack those fields. Renaming a field in a layout therefore
// changes the branch taken without a compile error in some cases.
template <class TNet, TypeSourcesSensiblesUtilisateur ASources>
void TNetUtilisateurLecture<TNet, ASources>::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                                                const TNet& ANet,
                                                                TypeUtilisateur& AContenu) {
  TXiClientServeur_& table = *this->Table();
  TBaseXiUTI& base = this->BaseUTI();
  AContenu.Ident = ANet.Ident;
  if constexpr (requires { ANet.GenreUtilisateur; }) {
    // A refused kind stops the conversion at once, with little more than Ident filled in; AErreur
    // tells the caller to abandon the article, so AContenu must not be used.
    if (!FonctionsDeGenre(ANet.GenreUtilisateur, ANet.AdminPotentiel,
                          AContenu.FonctionsUtilisateur)) {
      AErreur =
          CreerReference<IErreur, TErreurAbandonLectureArticle>(kMessageGenreUtilisateurAbandonne);
      return;
    }
  } else {
    AContenu.FonctionsUtilisateur = ANet.FonctionsUtilisateur;
  }
  // Layouts older than TypeNetUtilisateurAvant_8_0_4 have no such field; the set is emptied
  // explicitly so that nothing AContenu held before survives.
  if constexpr (requires { ANet.CaracteristiquesUtilisateur; })
    AContenu.CaracteristiquesUtilisateur = ANet.CaracteristiquesUtilisateur;
  else
    AContenu.CaracteristiquesUtilisateur = {};
  AContenu.Civilite = ANet.Civilite;
  AContenu.Nom = ANet.Nom;
  AContenu.Prenom = ANet.Prenom;

  // Only the oldest layout has a separate login and password. The secret is built from them
  // together with the masking flag and the user's ident; later layouts store a secret that is
  // converted or, from TypeNetUtilisateurAvant_14_0 on, copied.
  if constexpr (requires { ANet.LoginUtilisateur; }) {
    CreerSecretAuthentification(AContenu.SecretAuthentification, ANet.LoginUtilisateur,
                                ANet.MotDePasse, ANet.MasquerMdP, static_cast<int32_t>(ANet.Ident));
  } else if constexpr (kEst<decltype(ANet.SecretAuthentification),
                            TypeNetSecretAuthentificationAvantExpirationMDP>) {
    AContenu.SecretAuthentification =
        ConvertirSecretAuthentificationAvantExpirationMDP(ANet.SecretAuthentification);
  } else if constexpr (kEst<decltype(ANet.SecretAuthentification),
                            TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin>) {
    AContenu.SecretAuthentification =
        ConvertirSecretAuthentificationAvantEmpreinteEmpreinteLogin(ANet.SecretAuthentification);
  } else {
    AContenu.SecretAuthentification = ANet.SecretAuthentification;
  }
  // Records of [7,0,1] to [8,0,0): the historical supervisor is known by its login only.
  if constexpr (
      requires { ANet.FonctionsUtilisateur; } &&
      !requires { ANet.GestionDoubleAuthentification; }) {
    // Must come after the secret is converted, as the login is read from the result, and after the
    // functions are copied, as the mark is added to them.
    if (AContenu.SecretAuthentification.Login.GetLoginEnClair() == u"SPR")
      AContenu.FonctionsUtilisateur.Inclure(FU_SPRHistorique);
  }

  IChiffreurBase& chiffreur = *table.Chiffreur();
  // The order of the tests goes from no field at all, through the types recognised by name, to the
  // remaining type, which the stored form given by ASources splits in two.
  if constexpr (!requires { ANet.GestionDoubleAuthentification; }) {
    AContenu.GestionDoubleAuthentification = {};
  } else if constexpr (kEst<decltype(ANet.GestionDoubleAuthentification),
                            TypeNetGestionDoubleAuthentificationAvantPINTemporaire>) {
    AContenu.GestionDoubleAuthentification =
        ConvertirGestionDoubleAuthentificationAvantPINTemporaire(ANet.GestionDoubleAuthentification,
                                                                 chiffreur);
  } else if constexpr (kEst<decltype(ANet.GestionDoubleAuthentification),
                            TypeNetGestionDoubleAuthentification>) {
    AContenu.GestionDoubleAuthentification =
        LireGestionDoubleAuthentification(ANet.GestionDoubleAuthentification, chiffreur, true);
  } else if constexpr (ASources.DoubleAuthentification) {
    // Taken by the classes from TNetUtilisateurAvant_8_0_11 to TNetUtilisateurAvant_14_0. An
    // exception raised here is not caught, unlike in the next branch, which serves
    // TNetUtilisateurAvant_8_0_10.
    AContenu.GestionDoubleAuthentification = ConvertirGestionDoubleAuthentificationAvant14(
        ANet.GestionDoubleAuthentification, chiffreur, true);
  } else {
    // Values these versions could not decipher are dropped with the whole second factor.
    try {
      AContenu.GestionDoubleAuthentification = ConvertirGestionDoubleAuthentificationAvant14(
          ANet.GestionDoubleAuthentification, chiffreur, false);
    } catch (const Exception&) {
      AContenu.GestionDoubleAuthentification = {};
    }
  }

  // The type of Adresse1 stands for all the contact fields: a layout with a clear address must
  // also have a clear postcode, email and telephones. These values are ciphered here, as memory
  // holds the ciphered form.
  if constexpr (kEst<decltype(ANet.Adresse1), String>) {
    table.ChiffrerChaine(AContenu.Adresse1, ANet.Adresse1);
    table.ChiffrerChaine(AContenu.Adresse2, ANet.Adresse2);
    table.ChiffrerChaine(AContenu.Adresse3, ANet.Adresse3);
    table.ChiffrerChaine(AContenu.Adresse4, ANet.Adresse4);
    table.ChiffrerChaine(AContenu.CodePostal, ANet.CodePostal);
    table.ChiffrerChaineSensible(AContenu.Email, ANet.Email);
    IFournisseurChiffreurs& fournisseur = *table.GetFournisseurChiffreurs();
    AContenu.TelephoneFixe = ChiffrerTelephone(
        TypeTelephone(ANet.TelephoneFixe.FIndicatif, ANet.TelephoneFixe.FNumero), fournisseur);
    AContenu.TelephonePortable = ChiffrerTelephone(
        TypeTelephone(ANet.TelephonePortable.FIndicatif, ANet.TelephonePortable.FNumero),
        fournisseur);
  } else {
    AContenu.Adresse1 = this->LireChaineChiffree(ANet.Adresse1);
    AContenu.Adresse2 = this->LireChaineChiffree(ANet.Adresse2);
    AContenu.Adresse3 = this->LireChaineChiffree(ANet.Adresse3);
    AContenu.Adresse4 = this->LireChaineChiffree(ANet.Adresse4);
    AContenu.CodePostal = this->LireChaineChiffree(ANet.CodePostal);
    // The flag tells whether the stored value is already in sensitive form. For
    // TNetUtilisateurAvant_8_0_12 it is true for the email and false for the telephones.
    AContenu.Email = this->LireChaineChiffreeSensible(ANet.Email, ASources.Email);
    // The pairs hold pointers, so the loop writes straight into AContenu and copies neither
    // telephone.
    for (const auto& [stocke, lu] :
         {std::pair{&ANet.TelephoneFixe, &AContenu.TelephoneFixe},
          std::pair{&ANet.TelephonePortable, &AContenu.TelephonePortable}}) {
      lu->FIndicatif = this->LireChaineChiffreeSensible(stocke->Indicatif, ASources.Telephones);
      lu->FNumero = this->LireChaineChiffreeSensible(stocke->Numero, ASources.Telephones);
    }
  }
  // Records store idents while memory uses the numbers of the base's own tables, so each reference
  // is translated through its table; ConvertirVersNet does the reverse.
  AContenu.NumeroVille = this->NumeroDeIdent(*base.VilleBU, ANet.NumeroVille, AErreur, false);
  AContenu.NumeroRegion = this->NumeroDeIdent(*base.RegionBU, ANet.NumeroRegion, AErreur, false);
  AContenu.NumeroPays = this->NumeroDeIdent(*base.PaysBU, ANet.NumeroPays, AErreur, false);
  AContenu.AutorisationAccesConsoleHebergement = ANet.AutorisationAccesConsoleHebergement;
  AContenu.MotDePasseTelechargementCertificat = ANet.MotDePasseTelechargementCertificat;
  AContenu.DateGenerationMotDePasseTelechargementCertificat =
      ANet.DateGenerationMotDePasseTelechargementCertificat;
  // Not part of any stored layout: a user that has just been read is always marked so.
  AContenu.Synchronise = true;
}

// The template's body is visible in this source file alone, so each pair of layout and sources
// used by a class in the header needs its line here, or linking fails.
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_6_0_1, kSourcesSensibles>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_7_0_1, kSourcesSensibles>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_0, kSourcesOrdinaires>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_2, kSourcesOrdinaires>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_4, kSourcesOrdinaires>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_5, kSourcesOrdinaires>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_10, kSourcesOrdinaires>;
// This layout is instantiated four times because its versions differ in how the values are
// ciphered, not in their fields.
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_10,
                                      kDoubleAuthentificationSensible>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_10, kTelephonesOrdinaires>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_8_0_10, kSourcesSensibles>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_13_0, kSourcesSensibles>;
template class TNetUtilisateurLecture<TypeNetUtilisateurAvant_14_0, kSourcesSensibles>;
template class TNetUtilisateurLecture<TypeNetUtilisateur, kSourcesSensibles>;

// Needs no cipher: the contact fields are copied in the ciphered form they have in memory. The
// result is always the current layout, whichever one the user was read from.
void TNetUtilisateur::ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeUtilisateur& AContenu,
                                       TypeNetUtilisateur& ANet) {
  TBaseXiUTI& base = BaseUTI();
  ANet.Ident = AContenu.Ident;
  ANet.FonctionsUtilisateur = AContenu.FonctionsUtilisateur;
  ANet.CaracteristiquesUtilisateur = AContenu.CaracteristiquesUtilisateur;
  ANet.Civilite = AContenu.Civilite;
  ANet.Nom = AContenu.Nom;
  ANet.Prenom = AContenu.Prenom;
  ANet.SecretAuthentification = AContenu.SecretAuthentification;
  ANet.GestionDoubleAuthentification =
      EcrireGestionDoubleAuthentification(AContenu.GestionDoubleAuthentification);
  ANet.Adresse1 = CopierChaineChiffreeNet(AContenu.Adresse1);
  ANet.Adresse2 = CopierChaineChiffreeNet(AContenu.Adresse2);
  ANet.Adresse3 = CopierChaineChiffreeNet(AContenu.Adresse3);
  ANet.Adresse4 = CopierChaineChiffreeNet(AContenu.Adresse4);
  ANet.CodePostal = CopierChaineChiffreeNet(AContenu.CodePostal);
  ANet.NumeroVille = IdentDeNumero(*base.VilleBU, AContenu.NumeroVille, AErreur, false);
  ANet.NumeroRegion = IdentDeNumero(*base.RegionBU, AContenu.NumeroRegion, AErreur, false);
  ANet.NumeroPays = IdentDeNumero(*base.PaysBU, AContenu.NumeroPays, AErreur, false);
  ANet.Email = CopierChaineChiffreeSensibleNet(AContenu.Email);
  // Mirrors the loop of the reading side, with the names changing from FIndicatif and FNumero in
  // memory to Indicatif and Numero in the record.
  for (const auto& [memoire, stocke] :
       {std::pair{&AContenu.TelephoneFixe, &ANet.TelephoneFixe},
        std::pair{&AContenu.TelephonePortable, &ANet.TelephonePortable}}) {
    stocke->Indicatif = CopierChaineChiffreeSensibleNet(memoire->FIndicatif);
    stocke->Numero = CopierChaineChiffreeSensibleNet(memoire->FNumero);
  }
  ANet.AutorisationAccesConsoleHebergement = AContenu.AutorisationAccesConsoleHebergement;
  ANet.MotDePasseTelechargementCertificat = AContenu.MotDePasseTelechargementCertificat;
  ANet.DateGenerationMotDePasseTelechargementCertificat =
      AContenu.DateGenerationMotDePasseTelechargementCertificat;
}

IPtr<IResultat> TConvertisseurUtilisateurAvant8_0_9_0::TraiterPostLecture() {
  const IPtr<IServiceUtilisateur> service =
      Supports<IServiceUtilisateur>(FBase.GetService(IServiceUtilisateur::IID));
  // FU_Supprime is handled for any application; the second function is searched for after the
  // first deletion has been asked for.
  std::vector<TypeFonctionUtilisateur> fonctions{FU_Supprime};
  if (FApplicationVornetPrim) fonctions.push_back(FU_SPRHistorique);
  for (const TypeFonctionUtilisateur fonction : fonctions)
    if (const uint32_t numero = FBase.Utilisateur->PremierUtilisateurAvecFonction(fonction))
      service->Supprimer(TNumeroUtilisateur{numero});
  return nullptr;
}
