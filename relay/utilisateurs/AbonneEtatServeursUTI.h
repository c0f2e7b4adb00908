#pragma once

#include "relay/utilisateurs/BaseXiUTI.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/NetBaseUTI.h"

// Applies to a replica the server states that the main server notifies, as in-memory changes of
// the data-server and secondary-server tables. A state rewrites the replica, so it is applied
// only under the sender rule of the command batches (role 8); another sender, or a user GUID of
// another length than 16 bytes, is dropped with one trace line. Registered in the table set's
// objects (owned there) and subscribed to the notifications its endpoint dispatches until freed.
class TAbonneModificationEtatServeursUTI : public TObject {
 public:
  KZ_CLASSE(TAbonneModificationEtatServeursUTI, TObject)

  static constexpr int32_t kRoleServeurPrincipal = 8;

  TAbonneModificationEtatServeursUTI(TBaseXiUTI& ABase, TNetBaseUTI& ANetBase);
  ~TAbonneModificationEtatServeursUTI() override;
  TAbonneModificationEtatServeursUTI(const TAbonneModificationEtatServeursUTI&) = delete;
  TAbonneModificationEtatServeursUTI& operator=(const TAbonneModificationEtatServeursUTI&) = delete;
  // Made, registered and subscribed.
  static TAbonneModificationEtatServeursUTI* Creer(TBaseXiUTI& ABase, TNetBaseUTI& ANetBase);

  void SurModificationEtatServeurDonnees(TNumeroServeurDonnees ANumero, TypeEtatServeur AEtat,
                                         const TBytes& AUtilisePar);
  void SurModificationEtatServeurSecondaire(TNumeroServeurSecondaire ANumero,
                                            TypeEtatServeur AEtat, const TBytes& AUtilisePar);

 private:
  // The counted subscriber the dispatcher holds; it forwards to its owner while that lives.
  class TAbonne;

  // Whether the notification being dispatched may be applied; traced when not.
  bool Acceptable(const TBytes& AUtilisePar, const char16_t* AInterface);
  template <class TTable>
  void Appliquer(TTable* ATable, uint32_t ANumero, TypeEtatServeur AEtat,
                 const TBytes& AUtilisePar);

  TBaseXiUTI& FBase;
  TNetBaseUTI& FNetBase;
  TGestionnaireInvocateursMultiples* FGestionnaire;
  IPtr<TAbonne> FAbonne;
};
