#pragma once

// The remote interface of a relay's login service, as consoles call it, with its records, its two
// exceptions and the byte form of its authentication answer. The relay implements it.
//
// Opaque data, login fingerprints, challenge answers and the answer's channel secret are login
// material: nothing traces or journals their bytes, only their lengths.

#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

using TypeJetonLogin = TGUID;

enum TypeModeDeverrouillageSpecialHebergement : uint8_t { MDSH_Aucun, MDSH_Vesk, MDSH_Academie };
KZ_DECRIRE_ENUMERATION(TypeModeDeverrouillageSpecialHebergement, MDSH_Aucun, MDSH_Vesk,
                       MDSH_Academie)
enum TypeEtatBaseUtilisateurPrete : uint8_t { EBUP_Prete, EBUP_NonConnecte, EBUP_EnAttente };
KZ_DECRIRE_ENUMERATION(TypeEtatBaseUtilisateurPrete, EBUP_Prete, EBUP_NonConnecte, EBUP_EnAttente)

// How the client normalises the login before deriving its key, and the password before digesting
// it (empty: as typed), and the user's salt.
struct TypeReponseIdentificationASUtilisateur {
  TCompareOptions ModeComparaisonLogin;
  TCompareOptions ModeComparaisonMotDePasse;
  TypeMotDePasseOffusque AleaPourEmpreinteMotDePasse;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeReponseIdentificationASUtilisateur, 24, (ModeComparaisonLogin, 0),
                            (ModeComparaisonMotDePasse, 2), (AleaPourEmpreinteMotDePasse, 8))

// What the client deciphers after authentication. Byte form:
//   offset  size  field
//   0       4     IdentUtilisateur, little-endian
//   4       1     NecessiteCreationSuperAdministrateur (0 false, any other byte true)
//   5       rest  SecretChiffrement, the channel secret
// The secret is wiped when the record is dropped.
struct TypeReponseAuthentificationASUtilisateur {
  uint32_t IdentUtilisateur = 0;
  bool NecessiteCreationSuperAdministrateur = false;
  TBytes SecretChiffrement;

  TypeReponseAuthentificationASUtilisateur() = default;
  TypeReponseAuthentificationASUtilisateur(const TypeReponseAuthentificationASUtilisateur&) =
      default;
  TypeReponseAuthentificationASUtilisateur& operator=(
      const TypeReponseAuthentificationASUtilisateur&) = default;
  ~TypeReponseAuthentificationASUtilisateur();

  // The fields, the secret by its length only.
  String TexteTrace() const;
};

inline constexpr size_t kTailleEnTeteReponseAuthentification = 5;

// The console's key of the challenge: from the login as typed and the password's digest salted
// with the user's value (normalised when the relay compares so), under the relay's login mode.
IPtr<IChiffreur> ChiffreurDefiAuthentification(
    const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
    const TypeReponseIdentificationASUtilisateur& AIdentification);

// False for fewer than 5 bytes, AReponse then left empty.
bool LireReponseAuthentification(std::span<const uint8_t> AOctets,
                                 TypeReponseAuthentificationASUtilisateur& AReponse);
TBytes ReponseAuthentificationEnOctets(const TypeReponseAuthentificationASUtilisateur& AReponse);

// A failed login: the message, or "Identifiant ou mot de passe incorrect" when it is empty.
class ESAEchecAuthentification : public EExceptionSerialisable {
 public:
  explicit ESAEchecAuthentification(String AMessage);
  KZ_EXCEPTION_SERIALISABLE(ESAEchecAuthentification, EExceptionSerialisable)
};

// "Vos droits sont insuffisants."
class ESANonAutorise : public EExceptionSerialisable {
 public:
  ESANonAutorise();
  // Made by the class's factory, its message then read.
  explicit ESANonAutorise(String AMessage) : EExceptionSerialisable(std::move(AMessage)) {}
  KZ_EXCEPTION_SERIALISABLE(ESANonAutorise, EExceptionSerialisable)
};

// The calls in this order: AuthentificationNecessaire, InitialiserLogin, IdentifierUtilisateur,
// AuthentifierUtilisateur (its result in the byte form above, ciphered), SeLoguer.
KZ_INTERFACE_INVOCABLE(IServiceASAuthentification, "{35143BFD-4BAD-4E23-8AD2-11427289EE97}",
                       IInterface,
                       (AuthentificationNecessaire, TBytes, (Valeur, bool, ACasHeberge),
                        (Out, TBytes, ADonneesOpaques)),
                       (InitialiserLogin, TBytes),
                       (IdentifierUtilisateur, TypeReponseIdentificationASUtilisateur,
                        (Var, TBytes, ADonneesOpaques), (Const, TBytes, AEmpreinteLoginOffusquee)),
                       (AuthentifierUtilisateur, TBytes, (Var, TBytes, ADonneesOpaques),
                        (Const, TBytes, AReponseDefiAuthentification)),
                       (SeLoguer, bool, (Const, TBytes, ADonneesOpaques),
                        (Out, TypeJetonLogin, AJetonObtenu), (Out, String, AMessageRefus)),
                       (GetModeDeverrouillageSpecialHebergement,
                        TypeModeDeverrouillageSpecialHebergement),
                       (BaseUtilisateursPrete, TypeEtatBaseUtilisateurPrete));

KZ_INTERFACE_INVOCABLE(IServiceASAuthentificationAsync, "{034C78DA-0657-49EB-A164-FBD8377FE47E}",
                       IInterface, (SeDeloguer, void));

// Declares the meta-information of ESAEchecAuthentification, then of ESANonAutorise, so that they
// travel through remote calls.
void EnregistrerExceptionsAuthentification();
