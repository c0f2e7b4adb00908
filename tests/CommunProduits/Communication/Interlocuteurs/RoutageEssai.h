/*
 * Lets a test drive a routing object without the rest of an interlocutor around it. The owner
 * holds the routing as a member and hands it a reference to itself, so calls run both ways:
 * interlocutor calls are forwarded to the routing, and the routing's requests come back through
 * IHoteRoutage. Those requests end up in public lists and counters that a test reads directly. The
 * routing is active as soon as the owner is built, and Fermer must end it before the images it
 * made are released.
 */
#pragma once

// A routing on its own: the least interlocutor that owns a routing (TRoutageInterlocuteur, or the
// reference model it is compared with), answers the routing calls through it, and records what
// the routing asks of its owner. Images are real interlocutors unless a descendant makes its own;
// everything else an interlocutor does is refused.

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

namespace RoutageEssai {

// The parameter is the routing under test. It has to offer the members called here (Activer,
// Desactiver, Identite, Accessibles and so on), because the forwarding is resolved at compile time
// and not through a common interface.
template <class TRoutage>
class TProprietaireRoutageDe : public TImplemente<TObjetInterfacable, IInterlocuteur>,
                               public IHoteRoutage {
 public:
  KZ_CLASSE(TProprietaireRoutageDe, TObjetInterfacable)
  explicit TProprietaireRoutageDe(const TypeIdentiteRoutage& AIdentite)
      : TImplemente(true),
        Routage(*this, AIdentite),
        FAbonnes(InstancierInvocateurMultiple(EntreeServiceInvocable<IAbonneInterlocuteur>(),
                                              geiPoursuivre)) {
    // Activation waits for the constructor body. The routing received *this in the initialiser
    // list, when Images, Traces and the counters did not exist yet; from here on a callback finds
    // them built.
    Routage.Activer();
  }

  // IHoteRoutage
  IPtr<IInterlocuteur> InterlocuteurRoute() override { return ReferenceVers<IInterlocuteur>(this); }
  // The image is a full TInterlocuteur flagged as an image, with the roles, protection
  // information, isolation, origin and declarant chosen by the routing. No identifier is passed
  // in, so a test reads it from the image afterwards.
  IPtr<IInterlocuteur> CreerImage(int32_t ARoles, const IPtr<IRefJsonObject>& AInfoProtection,
                                  const TGUID& AIdIsolation, const TGUID& AIdOrig,
                                  const TGUID& AIdDeclarant) override {
    IPtr<IInterlocuteur> image = CreerReference<IInterlocuteur, TInterlocuteur>(
        TypeOptionsInterlocuteur{.Roles = ARoles,
                                 .InfoProtection = AInfoProtection,
                                 .IdIsolation = AIdIsolation,
                                 .EstImage = true,
                                 .IdOrig = AIdOrig,
                                 .IdDeclarant = AIdDeclarant});
    // This extra reference keeps the image alive after the routing has dropped it, so a test can
    // still check that it became inactive. The order of the list is the order of creation.
    Images.push_back(image);
    return image;
  }
  void SurOrigineRetiree() override { ++OriginesRetirees; }
  void SurRoutesRetirees() override { ++Retraits; }
  void Tracer(const String& AMessage) override { Traces.push_back(AMessage); }
  // The branch is decided at compile time, because the address of another routing type need not
  // convert to TRoutageInterlocuteur*. With the reference model the answer is null, so there is
  // nothing to share.
  TRoutageInterlocuteur* RoutagePartageable() override {
    if constexpr (std::is_same_v<TRoutage, TRoutageInterlocuteur>) return &Routage;
    return nullptr;
  }

  // What the routing answers.
  bool EstActif() override { return Routage.EstActif(); }
  TGUID GetIdentifiant() override { return Routage.Identite().Identifiant; }
  TGUID GetIdInterlocuteurOrig() override { return Routage.Identite().IdOrig; }
  TGUID GetIdInterlocuteurDeclarant() override { return TGUID(); }
  int32_t GetRoles() override { return 1; }
  IPtr<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  std::vector<IPtr<IInterlocuteur>> GetInterlocuteursAccessibles() override {
    return Routage.Accessibles();
  }
  std::vector<TGUID> GetIdentifiantsImages() override { return Routage.IdentifiantsImages(); }
  // Counted from the listing: the reference model keeps no count.
  size_t GetNombreImagesAccessibles(int32_t AMasqueRoles) override {
    // count_if gives a signed count, hence the cast. The listing is a temporary vector that lives
    // until the whole expression has been evaluated.
    return static_cast<size_t>(
        std::ranges::count_if(Routage.Accessibles(), [&](const IPtr<IInterlocuteur>& AAccessible) {
          // Roles of 0 match whatever the mask. With a mask of 2, an image with roles 0 counts,
          // one with roles 3 counts (3 & 2 = 2) and one with roles 1 does not (1 & 2 = 0).
          const int32_t roles = AAccessible->GetRoles();
          return AAccessible->EstImage() && (roles == 0 || (roles & AMasqueRoles) != 0);
        }));
  }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(
      const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) override {
    return Routage.InterlocuteursConnectes(AIntermediaire, AAjouterEtape);
  }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectesPar(
      const IPtr<IIntermediaire>& AIntermediaire) override {
    return Routage.InterlocuteursConnectesPar(AIntermediaire);
  }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire,
                                      bool AControleCanal) override {
    Routage.AjouterInterlocuteursConnectes(AInfos, AIntermediaire, AControleCanal);
  }
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire) override {
    Routage.RetirerInterlocuteursConnectes(AInfos, AIntermediaire);
  }
  TypeItineraire GetItineraire(const TGUID& AId) override { return Routage.Itineraire(AId); }
  // Only deactivation has an effect. Passing true is ignored, so an owner that was switched off is
  // not started again through this call.
  void SetActif(bool AActif) override {
    if (!AActif) Routage.Desactiver();
  }
  // The routing stops first, then the images are closed while the list still holds them, and last
  // the references go. A second call finds an empty list and merely deactivates the routing again.
  void Fermer() override {
    Routage.Desactiver();
    for (const IPtr<IInterlocuteur>& image : Images) image->Fermer();
    Images.clear();
  }

  // Nothing else is asked of an owner by its routing.
  void TraiterMessage(const IPtr<IIntermediaire>&, const TGUID&, const TGUID&, int32_t, int32_t,
                      std::span<const uint8_t>) override {
    Refuser();
  }
  TListeProxiesServicesInvocables& GetListeProxies() override { Refuser(); }
  TGestionnaireInvocateursMultiplesCS& GetGestionnaireInvocateursMultiples() override { Refuser(); }
  IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { Refuser(); }
  void SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes>) override { Refuser(); }
  IPtr<IContexteSerialisation> GetContexteSerialisationParent() override { Refuser(); }
  void SetContexteSerialisationParent(IPtr<IContexteSerialisation>) override { Refuser(); }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { Refuser(); }
  // A null answer here, unlike the refusals around it, tells a caller that there is no connector
  // without making the call an error.
  IPtr<IConnecteurInterlocuteur> GetConnecteur() override { return nullptr; }
  bool EstConnecteurActif() override { return false; }
  void ActiverConnecteur(bool) override { Refuser(); }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return nullptr; }
  bool EstImage() override { return false; }
  TGUID GetIdSourceRequeteEnCours() override { Refuser(); }
  int32_t GetNumeroEchangeEnCours() override { Refuser(); }
  TGUID GetIdCibleExclusive() override { Refuser(); }
  void SetIdCibleExclusive(const TGUID&) override { Refuser(); }
  IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { Refuser(); }
  void TraiterRequete(const TGUID&, const TGUID&, int32_t, int32_t, const TGUID&, int32_t, TBytes,
                      TBytes) override {
    Refuser();
  }
  void TraiterReponse(const TGUID&, const TGUID&, int32_t, int32_t, uint8_t, TBytes) override {
    Refuser();
  }
  bool TransmettreRequete(const TGUID&, const TGUID&, int32_t, int32_t,
                          std::span<const uint8_t>) override {
    Refuser();
  }
  bool TransmettreReponse(const TGUID&, const TGUID&, int32_t, int32_t,
                          std::span<const uint8_t>) override {
    Refuser();
  }
  void EnvoyerCleCanal(const TGUID&, const TGUID&, const TGUID&, const TBytes&) override {
    Refuser();
  }
  void EnvoyerFermetureCanal(const TGUID&, const TGUID&, const TGUID&) override { Refuser(); }
  bool AutoriserEnvoiNotification(const TGUID&, int32_t) override { Refuser(); }
  void InterrompreAttente(const TGUID&, const TGUID&, int32_t, int32_t, const String&) override {
    Refuser();
  }
  TBytes ExceptionEnOctets(const std::exception&) override { Refuser(); }
  std::unique_ptr<Exception> OctetsEnException(const TBytes&) override { Refuser(); }
  void BloquerSource(const TGUID&, int32_t, const String&) override { Refuser(); }
  void ChargerProxies(TGestionnaireInvocateursMultiplesCS*) override { Refuser(); }
  void DechargerProxies(TGestionnaireInvocateursMultiplesCS*) override { Refuser(); }
  bool ProxiesCharges() override { return false; }
  // Accepted and ignored, since this owner holds no pending notifications.
  void ViderNotificationsEnAttente() override {}
  void VerifierContraintesApplicatives() override { Refuser(); }
  TBytes ConstruireDonneesAnnexes(int32_t) override { Refuser(); }

  // Declared first, so it is built before the lists and counters below and destroyed after them.
  // Moving it changes when the host callbacks may touch those members.
  TRoutage Routage;
  std::vector<IPtr<IInterlocuteur>> Images;
  std::vector<String> Traces;
  // Counts calls to SurOrigineRetiree, so a test can tell one notice from several, or from none.
  int OriginesRetirees = 0;
  int Retraits = 0;

 private:
  // Because it never returns, the overrides that promise a value or a reference need no return
  // statement. The exception makes an unexpected call visible instead of giving the routing a
  // made-up answer.
  [[noreturn]] static void Refuser() { throw std::logic_error("not asked of a routing's owner"); }

  IPtr<IInvocateurMultipleInterface> FAbonnes;
};

using TProprietaireRoutage = TProprietaireRoutageDe<TRoutageInterlocuteur>;

}  // namespace RoutageEssai
