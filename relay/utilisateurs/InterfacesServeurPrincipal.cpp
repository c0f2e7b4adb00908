/*
 * Prepares the main server's interfaces for remote calls and converts the authentication answer
 * between its struct and its bytes. The module's initialiser runs both registration functions,
 * which can also be called on their own. The login service's description is built separately, on
 * request, because some of its methods need authorisations of their own. The specialisations at
 * the end choose how the two callbacks handed to the main server are marshalled.
 */
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

#include <algorithm>

#include "CommunProduits/Communication/Rappels/SerialisateurParametreCallback.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/Xi/SerialisateurNumeroArticleDeClasse.h"

void EnregistrerInterfacesServeurPrincipal() {
  // The initialiser of a local static runs once per process, even if several threads arrive
  // together; later calls register nothing. Should a registration throw, the static stays unset
  // and the next call starts the list again.
  static const bool enregistre = [] {
    TRegistreServicesInvocables::Enregistrer<ICallbackFinFabricationFlux>();
    TRegistreServicesInvocables::Enregistrer<IServiceRecupBaseUtilisateurs>();
    TRegistreServicesInvocables::Enregistrer<IServiceImportBaseUtilisateurs>();
    TRegistreServicesInvocables::Enregistrer<IServiceSignalementNetBaseDistante>();
    TRegistreServicesInvocables::Enregistrer<INotifieurCSModificationDonneesRAMUTI>();
    TRegistreServicesInvocables::Enregistrer<IServiceServeurDonnees>();
    TRegistreServicesInvocables::Enregistrer<IServiceUtilisateur>();
    TRegistreServicesInvocables::Enregistrer<IServiceAffectationUtilisateur>();
    TRegistreServicesInvocables::Enregistrer<INotifCSInfosPublicationEnCours>();
    TRegistreServicesInvocables::Enregistrer<INotifCSDeconnexion>();
    TRegistreServicesInvocables::Enregistrer<ICallbackRaisonDeconnexion>();
    TRegistreServicesInvocables::Enregistrer<IServiceSignalementCallbackRaisonDeconnexion>();
    TRegistreServicesInvocables::Enregistrer<ICallbackPasserelleLogin>();
    TRegistreServicesInvocables::Enregistrer<IServiceSignalementCallbackPasserelle>();
    TRegistreServicesInvocables::Enregistrer<IServiceLogin>();
    TRegistreServicesInvocables::Enregistrer<IServiceLoginVesk>();
    TRegistreServicesInvocables::Enregistrer<IServiceLoginClientsServeursSecondaires>();
    // The row services' descriptions name it: a peer's proxies of them are read back.
    TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurNumeroArticleDeClasse>();
    return true;
  }();
  (void)enregistre;
}

IPtr<IInfoServiceInvocable> DescriptionServiceLoginVesk() {
  // Each call builds a new description, so the flags below are set on an object that belongs to
  // this call.
  const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<IServiceLoginVesk>::Declaration(), 0);
  // Methods are found by their text, so renaming one in the interface's declaration still compiles
  // here: keep these names and the declaration in step.
  for (const StringView methode :
       {u"InitialiserLogin", u"IdentifierUtilisateur", u"AuthentifierUtilisateur"})
    info->ChercherMethode(methode)->SetAutorisationsSpeciales(kAutorisationsSansCleSession);
  info->ChercherMethode(u"SeLoguer")
      ->SetAutorisationsSpeciales(kAutorisationsLoginSansDonneesAnnexes);
  return info;
}

namespace {

// Shared by the reader and the writer, so that both place the secret at the same offset.
constexpr size_t kTailleEnTeteReponse = 5;

}  // namespace

bool LireReponseAuthentificationUtilisateur(std::span<const uint8_t> AOctets,
                                            TypeReponseAuthentificationUtilisateur& AReponse) {
  // Cleared before the length check, so a refused answer leaves default values and not those of an
  // earlier login.
  AReponse = {};
  // Exactly five bytes are accepted and give an empty secret.
  if (AOctets.size() < kTailleEnTeteReponse) return false;
  AReponse.GenreUtilisateur = AOctets[0];
  // Each byte is widened to uint32_t before its shift; as a promoted int, a top byte of 0x80 or
  // more would reach the sign bit. Bytes 01 02 00 00 give 0x0201, that is 513.
  AReponse.IdentUtilisateur = uint32_t(AOctets[1]) | uint32_t(AOctets[2]) << 8 |
                              uint32_t(AOctets[3]) << 16 | uint32_t(AOctets[4]) << 24;
  AReponse.SecretChiffrement.assign(AOctets.begin() + kTailleEnTeteReponse, AOctets.end());
  return true;
}

TBytes ReponseAuthentificationUtilisateurEnOctets(
    const TypeReponseAuthentificationUtilisateur& AReponse) {
  const uint32_t ident = AReponse.IdentUtilisateur;
  // Sized once: GCC's array-bounds analysis misreads an insert after a five-byte initialiser.
  TBytes octets(kTailleEnTeteReponse + AReponse.SecretChiffrement.size());
  octets[0] = AReponse.GenreUtilisateur;
  // Lowest byte first, whatever the machine's byte order: 513 is written 01 02 00 00, which the
  // reader above turns back into 513.
  for (int i = 0; i < 4; ++i) octets[1 + i] = uint8_t(ident >> (8 * i));
  std::copy(AReponse.SecretChiffrement.begin(), AReponse.SecretChiffrement.end(),
            octets.begin() + kTailleEnTeteReponse);
  return octets;
}

// Without a static guard, unlike the other registration function: each call reaches the registry.
void EnregistrerServiceChiffrementAsymServeurPrincipal() {
  TRegistreServicesInvocables::Enregistrer<IServiceChiffrementAsymSecretChiffrementSymetrique>();
}

const TModule ModuleInterfacesServeurPrincipal{
    "InterfacesServeurPrincipal",
    [] {
      EnregistrerInterfacesServeurPrincipal();
      EnregistrerServiceChiffrementAsymServeurPrincipal();
    },
    nullptr};

// Like the gateway's specialisation below, it passes the supplier on as received and leaves the
// choice to TChoixRappelAutorise.
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackRaisonDeconnexion>>(
    IFournisseurSerialisateurs* AFournisseur) {
  return TChoixRappelAutorise<IPtr<ICallbackRaisonDeconnexion>, 0>::Choisir(AFournisseur);
}

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackPasserelleLogin>>(
    IFournisseurSerialisateurs* AFournisseur) {
  return TChoixRappelAutorise<IPtr<ICallbackPasserelleLogin>, 0>::Choisir(AFournisseur);
}
