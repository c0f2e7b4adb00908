#pragma once

// The interlocutor that a program links to a connector: it gives each channel that opens an
// intermediary and declares its routes over it. The connector's subscriber list holds only its
// delegate, which reaches it through its indirect reference; Fermer unsubscribes it, lets go of
// the intermediaries that never received anything and detaches the connector.
// Thread: the application's.

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"

class TInterlocuteurServiceCommunication : public TInterlocuteur {
 public:
  KZ_CLASSE(TInterlocuteurServiceCommunication, TInterlocuteur)

  TInterlocuteurServiceCommunication(int32_t ARoles,
                                     const IPtr<IConnecteurServiceCommunication>& AConnecteur,
                                     const IPtr<IRefJsonObject>& AInfoProtection, bool AIsolation,
                                     const TGUID* PIdIsolation,
                                     TypeClasseFormatSerialisation AClasseFormat);

  void Fermer() override;

  // The delegate's events.
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal);
  void TraiterErreur(const String& AMessage, TypeGraviteErreurCommunication AGravite);
  IPtr<IAbonneInterlocuteur> Abonnes() {
    return GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  }

  const TListeIntermediaires& GetListeIntermediaires() const { return FListeIntermediaires; }

 protected:
  ~TInterlocuteurServiceCommunication() override;

 private:
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  TListeIntermediaires FListeIntermediaires;
  IPtr<IReferenceIndirecte<TInterlocuteurServiceCommunication>> FReference;
  IPtr<IAbonneCommunication> FDelegueAbonne;
  IPtr<TAiguillageIntermediaires> FAiguillage;
};

// The error kinds that subscribers hear for an error of the gravity.
TypeGenresErreurInterlocuteur GenresErreurDeGravite(TypeGraviteErreurCommunication AGravite);
