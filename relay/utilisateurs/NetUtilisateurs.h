/*
 * Declares the successive stored layouts of a user and the classes that read them into
 * TypeUtilisateur. A class pairs a layout with a TypeSourcesSensiblesUtilisateur, because some
 * versions share a layout yet cipher its values differently. TNetUtilisateurLecture does the
 * reading for all of them, choosing its conversions from the fields and types a layout declares,
 * so changing a type here changes how records are read. TNetUtilisateur, for the current layout,
 * adds the writing. A separate converter cleans up the users once an older file has been read.
 */
#pragma once

#include "relay/base/Fichier/ConvertisseurPostLecture.h"
#include "relay/base/Fichier/Convertisseurs.h"
#include "relay/utilisateurs/ConversionsSecrets.h"
#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

// Carried by the TErreurAbandonLectureArticle that ConvertirDepuisNet raises through AErreur when
// FonctionsDeGenre refuses a kind.
inline constexpr char16_t kMessageGenreUtilisateurAbandonne[] =
    u"Ne gère plus ce genre d'utilisateur";
// The key under which InstancierUtilisateurs adds the converter to a table's converters.
inline constexpr char16_t kNomConvertisseurUtilisateurAvant8_0_9_0[] =
    u"TConvertisseurUtilisateurAvant8_0_9_0";

// The user kinds of records below [7,0,1]; only the super-administrator and the standard user
// are still read.
enum TypeOldGenreUtilisateur : uint8_t {
  // Values run from 0 here to 4 for OGU_Standard.
  OGU_SuperAdministrateur,
  // This kind and the next two are refused on reading, yet they keep their places so that
  // OGU_Standard keeps the value 4.
  OGU_Invite,
  OGU_ENT,
  OGU_SSO,
  OGU_Standard
};
KZ_DECRIRE_ENUMERATION(TypeOldGenreUtilisateur, OGU_SuperAdministrateur, OGU_Invite, OGU_ENT,
                       OGU_SSO, OGU_Standard)

// A telephone of records below [7,0,1], in clear.
struct TypeNetTelephoneClair {
  // These names carry an F, unlike Indicatif and Numero in the ciphered telephones; the clear
  // branch of ConvertirDepuisNet reads them by these names.
  String FIndicatif;
  String FNumero;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetTelephoneClair, KZ_CHAMP(FIndicatif), KZ_CHAMP(FNumero))

// The stored users, oldest first. NumeroVille, NumeroRegion and NumeroPays hold Idents.
struct TypeNetUtilisateurAvant_6_0_1 {
  // The layout for versions below [6,0,1]. The ident also goes into building the user's secret,
  // converted to int32_t.
  uint32_t Ident = 0;
  // The explicit default matters: a zero value would mean OGU_SuperAdministrateur.
  TypeOldGenreUtilisateur GenreUtilisateur = OGU_Standard;
  String Civilite;
  String Nom;
  String Prenom;
  // No other layout has a field of this name, and its presence is what makes ConvertirDepuisNet
  // build the secret from a login and a password.
  TypeLoginOffusque LoginUtilisateur;
  TypeMotDePasseOffusque MotDePasse;
  // Passed with the login and password to CreerSecretAuthentification, so it lives on inside the
  // secret and not as a field in memory.
  bool MasquerMdP = false;
  bool MDPTemporaire = false;
  bool MDPModifiable = false;
  // Becomes FU_AdminBasePotentiel among the user's functions, whichever of the two accepted kinds
  // the user has.
  bool AdminPotentiel = false;
  // Being a String, this field marks the whole layout as clear: the addresses, postcode, email and
  // telephones are then all ciphered on reading.
  String Adresse1;
  String Adresse2;
  String Adresse3;
  String Adresse4;
  String CodePostal;
  // An ident of a town, turned on reading into the number that the town has in the base's VilleBU
  // table. The region and country below work the same way with their own tables.
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  // Ciphered on reading as a sensitive value, whereas the addresses and postcode take the ordinary
  // ciphering.
  String Email;
  TypeNetTelephoneClair TelephoneFixe;
  TypeNetTelephoneClair TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  // Keeps this type in all the layouts and is copied as it stands in both directions, without
  // passing through the table's cipher.
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetUtilisateurAvant_6_0_1, KZ_CHAMP(Ident),
                          KZ_CHAMP(GenreUtilisateur), KZ_CHAMP(Civilite), KZ_CHAMP(Nom),
                          KZ_CHAMP(Prenom), KZ_CHAMP(LoginUtilisateur), KZ_CHAMP(MotDePasse),
                          KZ_CHAMP(MasquerMdP), KZ_CHAMP(MDPTemporaire), KZ_CHAMP(MDPModifiable),
                          KZ_CHAMP(AdminPotentiel), KZ_CHAMP(Adresse1), KZ_CHAMP(Adresse2),
                          KZ_CHAMP(Adresse3), KZ_CHAMP(Adresse4), KZ_CHAMP(CodePostal),
                          KZ_CHAMP(NumeroVille), KZ_CHAMP(NumeroRegion), KZ_CHAMP(NumeroPays),
                          KZ_CHAMP(Email), KZ_CHAMP(TelephoneFixe), KZ_CHAMP(TelephonePortable),
                          KZ_CHAMP(IdentO365), KZ_CHAMP(AutorisationAccesConsoleHebergement),
                          KZ_CHAMP(MotDePasseTelechargementCertificat),
                          KZ_CHAMP(DateGenerationMotDePasseTelechargementCertificat))

struct TypeNetUtilisateurAvant_7_0_1 {
  // The layout from [6,0,1] to below [7,0,1]. It still has a user kind and clear contact details,
  // but the login and password have given way to a single secret.
  uint32_t Ident = 0;
  TypeOldGenreUtilisateur GenreUtilisateur = OGU_Standard;
  String Civilite;
  String Nom;
  String Prenom;
  // This type selects ConvertirSecretAuthentificationAvantExpirationMDP, and is the secret's type
  // up to TypeNetUtilisateurAvant_8_0_10.
  TypeNetSecretAuthentificationAvantExpirationMDP SecretAuthentification;
  bool AdminPotentiel = false;
  // Still a String, so the clear branch of the reading applies to this layout too.
  String Adresse1;
  String Adresse2;
  String Adresse3;
  String Adresse4;
  String CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  String Email;
  TypeNetTelephoneClair TelephoneFixe;
  TypeNetTelephoneClair TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetUtilisateurAvant_7_0_1, KZ_CHAMP(Ident),
                          KZ_CHAMP(GenreUtilisateur), KZ_CHAMP(Civilite), KZ_CHAMP(Nom),
                          KZ_CHAMP(Prenom), KZ_CHAMP(SecretAuthentification),
                          KZ_CHAMP(AdminPotentiel), KZ_CHAMP(Adresse1), KZ_CHAMP(Adresse2),
                          KZ_CHAMP(Adresse3), KZ_CHAMP(Adresse4), KZ_CHAMP(CodePostal),
                          KZ_CHAMP(NumeroVille), KZ_CHAMP(NumeroRegion), KZ_CHAMP(NumeroPays),
                          KZ_CHAMP(Email), KZ_CHAMP(TelephoneFixe), KZ_CHAMP(TelephonePortable),
                          KZ_CHAMP(IdentO365), KZ_CHAMP(AutorisationAccesConsoleHebergement),
                          KZ_CHAMP(MotDePasseTelechargementCertificat),
                          KZ_CHAMP(DateGenerationMotDePasseTelechargementCertificat))

// The ciphered records from [7,0,1]: the parts each version adds are in the layouts below.
struct TypeNetUtilisateurAvant_8_0_0 {
  uint32_t Ident = 0;
  // Replaces both the kind and AdminPotentiel. It is copied without a check, so from this layout
  // on no record is dropped for its kind.
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  // Its login matters twice here: since this layout has functions but no second factor, a user
  // whose clear login is "SPR" is also given FU_SPRHistorique.
  TypeNetSecretAuthentificationAvantExpirationMDP SecretAuthentification;
  // The change of type from String sends the contact fields down the branch that reads ciphered
  // values.
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  // The type alone does not prove a sensitive ciphering: TNetUtilisateurAvant_8_0_0 reads this
  // layout with kSourcesOrdinaires, so the email and telephones are taken as ordinary values.
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetUtilisateurAvant_8_0_0, KZ_CHAMP(Ident),
                          KZ_CHAMP(FonctionsUtilisateur), KZ_CHAMP(Civilite), KZ_CHAMP(Nom),
                          KZ_CHAMP(Prenom), KZ_CHAMP(SecretAuthentification), KZ_CHAMP(Adresse1),
                          KZ_CHAMP(Adresse2), KZ_CHAMP(Adresse3), KZ_CHAMP(Adresse4),
                          KZ_CHAMP(CodePostal), KZ_CHAMP(NumeroVille), KZ_CHAMP(NumeroRegion),
                          KZ_CHAMP(NumeroPays), KZ_CHAMP(Email), KZ_CHAMP(TelephoneFixe),
                          KZ_CHAMP(TelephonePortable), KZ_CHAMP(IdentO365),
                          KZ_CHAMP(AutorisationAccesConsoleHebergement),
                          KZ_CHAMP(MotDePasseTelechargementCertificat),
                          KZ_CHAMP(DateGenerationMotDePasseTelechargementCertificat))

struct TypeNetUtilisateurAvant_8_0_2 {
  // The layout from [8,0,0] to below [8,0,2]; it differs from the one before by its second factor.
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDP SecretAuthentification;
  // Its type selects the conversion that goes with it, and its mere presence turns off the search
  // for the "SPR" login.
  TypeNetGestionDoubleAuthentificationAvantPINTemporaire GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetUtilisateurAvant_8_0_2, KZ_CHAMP(Ident),
                          KZ_CHAMP(FonctionsUtilisateur), KZ_CHAMP(Civilite), KZ_CHAMP(Nom),
                          KZ_CHAMP(Prenom), KZ_CHAMP(SecretAuthentification),
                          KZ_CHAMP(GestionDoubleAuthentification), KZ_CHAMP(Adresse1),
                          KZ_CHAMP(Adresse2), KZ_CHAMP(Adresse3), KZ_CHAMP(Adresse4),
                          KZ_CHAMP(CodePostal), KZ_CHAMP(NumeroVille), KZ_CHAMP(NumeroRegion),
                          KZ_CHAMP(NumeroPays), KZ_CHAMP(Email), KZ_CHAMP(TelephoneFixe),
                          KZ_CHAMP(TelephonePortable), KZ_CHAMP(IdentO365),
                          KZ_CHAMP(AutorisationAccesConsoleHebergement),
                          KZ_CHAMP(MotDePasseTelechargementCertificat),
                          KZ_CHAMP(DateGenerationMotDePasseTelechargementCertificat))

struct TypeNetUtilisateurAvant_8_0_4 {
  // The layout from [8,0,2] to below [8,0,4], which adds the user's characteristics and is the
  // last with IdentO365.
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  // Older layouts lack this field, and their users are read with an empty set.
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDP SecretAuthentification;
  TypeNetGestionDoubleAuthentificationAvantPINTemporaire GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetUtilisateurAvant_8_0_4, KZ_CHAMP(Ident),
                          KZ_CHAMP(FonctionsUtilisateur), KZ_CHAMP(CaracteristiquesUtilisateur),
                          KZ_CHAMP(Civilite), KZ_CHAMP(Nom), KZ_CHAMP(Prenom),
                          KZ_CHAMP(SecretAuthentification), KZ_CHAMP(GestionDoubleAuthentification),
                          KZ_CHAMP(Adresse1), KZ_CHAMP(Adresse2), KZ_CHAMP(Adresse3),
                          KZ_CHAMP(Adresse4), KZ_CHAMP(CodePostal), KZ_CHAMP(NumeroVille),
                          KZ_CHAMP(NumeroRegion), KZ_CHAMP(NumeroPays), KZ_CHAMP(Email),
                          KZ_CHAMP(TelephoneFixe), KZ_CHAMP(TelephonePortable), KZ_CHAMP(IdentO365),
                          KZ_CHAMP(AutorisationAccesConsoleHebergement),
                          KZ_CHAMP(MotDePasseTelechargementCertificat),
                          KZ_CHAMP(DateGenerationMotDePasseTelechargementCertificat))

// From here on the layouts differ by the types of their secret and second-factor parts only.
template <class TSecret, class TDoubleAuthentification>
struct TypeNetUtilisateurSansO365 {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  // Three types are used here: two are recognised by name and converted, and
  // TypeSecretAuthentification, the type held in memory, is copied.
  TSecret SecretAuthentification;
  // Also one of three types. For the one before TypeNetGestionDoubleAuthentification, the sources
  // given to the class decide whether values that cannot be read are dropped or raise.
  TDoubleAuthentification GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat;
};
// Takes an alias and not the template itself, because the comma between the template's arguments
// would split the macro's argument in two.
#define KZ_DECRIRE_UTILISATEUR_SANS_O365(Type)                                                     \
  KZ_DECRIRE_ENREGISTREMENT(                                                                       \
      Type, KZ_CHAMP(Ident), KZ_CHAMP(FonctionsUtilisateur),                                       \
      KZ_CHAMP(CaracteristiquesUtilisateur), KZ_CHAMP(Civilite), KZ_CHAMP(Nom), KZ_CHAMP(Prenom),  \
      KZ_CHAMP(SecretAuthentification), KZ_CHAMP(GestionDoubleAuthentification),                   \
      KZ_CHAMP(Adresse1), KZ_CHAMP(Adresse2), KZ_CHAMP(Adresse3), KZ_CHAMP(Adresse4),              \
      KZ_CHAMP(CodePostal), KZ_CHAMP(NumeroVille), KZ_CHAMP(NumeroRegion), KZ_CHAMP(NumeroPays),   \
      KZ_CHAMP(Email), KZ_CHAMP(TelephoneFixe), KZ_CHAMP(TelephonePortable),                       \
      KZ_CHAMP(AutorisationAccesConsoleHebergement), KZ_CHAMP(MotDePasseTelechargementCertificat), \
      KZ_CHAMP(DateGenerationMotDePasseTelechargementCertificat))

using TypeNetUtilisateurAvant_8_0_5 =
    TypeNetUtilisateurSansO365<TypeNetSecretAuthentificationAvantExpirationMDP,
                               TypeNetGestionDoubleAuthentificationAvantPINTemporaire>;
// Covers [8,0,4] to below [8,0,5], with the same secret and second-factor types as the layout
// before it.
KZ_DECRIRE_UTILISATEUR_SANS_O365(TypeNetUtilisateurAvant_8_0_5)
// Also the layout of TypeNetUtilisateurAvant_8_0_11, _8_0_12 and _11_0.
using TypeNetUtilisateurAvant_8_0_10 =
    TypeNetUtilisateurSansO365<TypeNetSecretAuthentificationAvantExpirationMDP,
                               TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp>;
// Described once for four reading classes, which together span [8,0,5] to below [11].
KZ_DECRIRE_UTILISATEUR_SANS_O365(TypeNetUtilisateurAvant_8_0_10)
using TypeNetUtilisateurAvant_13_0 =
    TypeNetUtilisateurSansO365<TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin,
                               TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp>;
// In the table of classes this layout serves [11] to below [12], as version 12 is refused.
KZ_DECRIRE_UTILISATEUR_SANS_O365(TypeNetUtilisateurAvant_13_0)
using TypeNetUtilisateurAvant_14_0 =
    TypeNetUtilisateurSansO365<TypeSecretAuthentification,
                               TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp>;
// Covers [13] to below [14]. The secret is already in its memory type, so the second factor is the
// one part still converted from an older type.
KZ_DECRIRE_UTILISATEUR_SANS_O365(TypeNetUtilisateurAvant_14_0)
using TypeNetUtilisateur =
    TypeNetUtilisateurSansO365<TypeSecretAuthentification, TypeNetGestionDoubleAuthentification>;
KZ_DECRIRE_UTILISATEUR_SANS_O365(TypeNetUtilisateur)
#undef KZ_DECRIRE_UTILISATEUR_SANS_O365

// Whether a class's stored values are already in sensitive form (else in the ordinary ciphered
// form, re-ciphered as sensitive on reading).
struct TypeSourcesSensiblesUtilisateur {
  // Consulted for ciphered layouts; when false, the stored email is taken as an ordinary ciphered
  // value.
  bool Email = true;
  // Applies to both the dialling code and the number of the two telephones.
  bool Telephones = true;
  // Consulted for one type of second factor, the one of TypeNetUtilisateurAvant_8_0_10 to
  // TypeNetUtilisateurAvant_14_0. When false, an exception while converting it leaves the user
  // with an empty second factor instead of failing the read.
  bool DoubleAuthentification = true;
};
// Relies on the defaults above, which are all true.
inline constexpr TypeSourcesSensiblesUtilisateur kSourcesSensibles{};
inline constexpr TypeSourcesSensiblesUtilisateur kSourcesOrdinaires{false, false, false};
// For bases from [8,0,10] to below [8,0,11], where the second factor is sensitive while the email
// and telephones are still ordinary.
inline constexpr TypeSourcesSensiblesUtilisateur kDoubleAuthentificationSensible{false, false,
                                                                                 true};
// For bases from [8,0,11] to below [8,0,12]: the email has joined the second factor, and the
// telephones follow at [8,0,12], where kSourcesSensibles takes over.
inline constexpr TypeSourcesSensiblesUtilisateur kTelephonesOrdinaires{true, false, true};

// Reads users stored as TNet; what each field becomes follows from its stored type. Below
// [7,0,1] an unhandled user kind drops the article (kMessageGenreUtilisateurAbandonne).
template <class TNet, TypeSourcesSensiblesUtilisateur ASources>
class TNetUtilisateurLecture : public TNetXiBaseUtilisateursType<TypeUtilisateur, TNet> {
  using Base = TNetXiBaseUtilisateursType<TypeUtilisateur, TNet>;

 public:
  KZ_CLASSE(TNetUtilisateurLecture, Base)
  using Base::Base;

 protected:
  // Defined in the source file, which instantiates the template for a fixed list of pairs; a class
  // using a new pair needs a new line there.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TNet& ANet,
                          TypeUtilisateur& AContenu) override;
};

// The class for versions from [14] on, placed last in kClassesUtilisateurs without a threshold.
class TNetUtilisateur : public TNetUtilisateurLecture<TypeNetUtilisateur, kSourcesSensibles> {
 public:
  KZ_CLASSE(TNetUtilisateur, TNetUtilisateurLecture)
  using TNetUtilisateurLecture::TNetUtilisateurLecture;

 protected:
  // The counterpart of ConvertirDepuisNet, overridden here alone, so the classes made by the macro
  // below define no writing of their own.
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeUtilisateur& AContenu,
                        TypeNetUtilisateur& ANet) override;
};

// Makes one named class per range of versions. Sources is needed besides TNet because four of the
// classes share the layout TypeNetUtilisateurAvant_8_0_10, and inheriting the constructors lets
// them be created like the current class.
#define KZ_CLASSE_UTILISATEUR_ANCIEN(Nom, TNet, Sources)     \
  class Nom : public TNetUtilisateurLecture<TNet, Sources> { \
   public:                                                   \
    KZ_CLASSE(Nom, TNetUtilisateurLecture)                   \
    using TNetUtilisateurLecture::TNetUtilisateurLecture;    \
  };
// A name gives the version below which the class applies, its lower bound being the threshold
// before it: TNetUtilisateurAvant_8_0_12 reads [8,0,11] but not [8,0,12]. For the first two
// classes the sources change nothing, as their contact fields are clear and they have no second
// factor.
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_6_0_1, TypeNetUtilisateurAvant_6_0_1,
                             kSourcesSensibles)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_7_0_1, TypeNetUtilisateurAvant_7_0_1,
                             kSourcesSensibles)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_0, TypeNetUtilisateurAvant_8_0_0,
                             kSourcesOrdinaires)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_2, TypeNetUtilisateurAvant_8_0_2,
                             kSourcesOrdinaires)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_4, TypeNetUtilisateurAvant_8_0_4,
                             kSourcesOrdinaires)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_5, TypeNetUtilisateurAvant_8_0_5,
                             kSourcesOrdinaires)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_10, TypeNetUtilisateurAvant_8_0_10,
                             kSourcesOrdinaires)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_11, TypeNetUtilisateurAvant_8_0_10,
                             kDoubleAuthentificationSensible)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_12, TypeNetUtilisateurAvant_8_0_10,
                             kTelephonesOrdinaires)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_11_0, TypeNetUtilisateurAvant_8_0_10,
                             kSourcesSensibles)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_13_0, TypeNetUtilisateurAvant_13_0,
                             kSourcesSensibles)
KZ_CLASSE_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_14_0, TypeNetUtilisateurAvant_14_0,
                             kSourcesSensibles)
#undef KZ_CLASSE_UTILISATEUR_ANCIEN

// After a file older than [8,0,9] is read: deletes through the users service the first user
// marked deleted and, for the PKW_VORNETPRIM application, the first historical supervisor.
class TConvertisseurUtilisateurAvant8_0_9_0
    : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  KZ_CLASSE(TConvertisseurUtilisateurAvant8_0_9_0, TObjetInterfacable)

  // ABase is not owned; the dictionary that receives the converter owns it.
  TConvertisseurUtilisateurAvant8_0_9_0(TBaseXiUTI& ABase, bool AApplicationVornetPrim)
      : TImplemente(true), FBase(ABase), FApplicationVornetPrim(AApplicationVornetPrim) {}

  // Raises when the base has no users service.
  IPtr<IResultat> TraiterPostLecture() override;

 private:
  // Held by reference, so the base must outlive the converter. The users and the service are
  // looked up when the converter runs, not when it is built.
  TBaseXiUTI& FBase;
  // Fixed when the table is created; when false, TraiterPostLecture searches for FU_Supprime
  // alone.
  bool FApplicationVornetPrim;
};
