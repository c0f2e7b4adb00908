#pragma once

// A channel between two interlocutors, in memory: what one side hands its end waits in that end's
// queue until the test pumps it to the interlocutor on the other side, as arriving through the
// other side's end. Each end has its own protection description and records what it carried.

#include <deque>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

class TBoutCanalMemoire
    : public TImplemente<TObjetInterfacable, IIntermediaire, IIntermediaireCommunication> {
 public:
  KZ_CLASSE(TBoutCanalMemoire, TObjetInterfacable)
  explicit TBoutCanalMemoire(TJson AInfo)
      : TImplemente(true), FInfo(NouveauRefJsonObject(std::move(AInfo))) {}

  struct TMessage {
    TGUID Source;
    TGUID Cible;
    int32_t NumeroEchange;
    int32_t Autorisations;
    TBytes Octets;
  };

  IPtr<IRefJsonObject> GetInfoProtection() override { return FInfo; }
  void TraiterMessage(const IPtr<IIntermediaire>&, const TGUID& AIdSource, const TGUID& AIdCible,
                      int32_t ANumeroEchange, int32_t AAutorisations,
                      std::span<const uint8_t> AOctets) override {
    const TMessage message{AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                           TBytes(AOctets.begin(), AOctets.end())};
    Envoyes.push_back(message);
    if (Ouvert) FFile.push_back(message);
  }
  void SetCle(const TBytes& ACle) override { Cle = ACle; }
  void Deconnecter() override { ++Deconnexions; }

  // Delivers the oldest queued message to the other side; false when none waits.
  bool LivrerUn() {
    if (FFile.empty()) return false;
    const TMessage message = std::move(FFile.front());
    FFile.pop_front();
    const IPtr<IInterlocuteur> destinataire = AutreBout->Proprietaire;
    if (destinataire)
      destinataire->TraiterMessage(IPtr<IIntermediaire>(static_cast<IIntermediaire*>(AutreBout)),
                                   message.Source, message.Cible, message.NumeroEchange,
                                   message.Autorisations, message.Octets);
    return true;
  }
  size_t EnAttente() const { return FFile.size(); }

  // The interlocutor this end belongs to; the other end delivers to it.
  IPtr<IInterlocuteur> Proprietaire;
  TBoutCanalMemoire* AutreBout = nullptr;
  bool Ouvert = true;
  std::vector<TMessage> Envoyes;
  TBytes Cle;
  int Deconnexions = 0;

 private:
  IPtr<IRefJsonObject> FInfo;
  std::deque<TMessage> FFile;
};

struct TCanalInterlocuteursMemoire {
  TCanalInterlocuteursMemoire(const IPtr<IInterlocuteur>& AGauche, TJson AInfoGauche,
                              const IPtr<IInterlocuteur>& ADroite, TJson AInfoDroite)
      : Gauche(CreerReference<TBoutCanalMemoire>(std::move(AInfoGauche))),
        Droite(CreerReference<TBoutCanalMemoire>(std::move(AInfoDroite))) {
    Gauche->Proprietaire = AGauche;
    Droite->Proprietaire = ADroite;
    Gauche->AutreBout = Droite.get();
    Droite->AutreBout = Gauche.get();
  }
  TCanalInterlocuteursMemoire(const TCanalInterlocuteursMemoire&) = delete;
  TCanalInterlocuteursMemoire& operator=(const TCanalInterlocuteursMemoire&) = delete;
  ~TCanalInterlocuteursMemoire() { Couper(); }

  // Delivers in arrival order, both ways, until nothing waits.
  void Pomper() {
    while (Gauche->LivrerUn() || Droite->LivrerUn()) {
    }
  }
  // Nothing more goes through; the ends let go of their interlocutors.
  void Couper() {
    Gauche->Ouvert = Droite->Ouvert = false;
    Gauche->Proprietaire = nullptr;
    Droite->Proprietaire = nullptr;
  }

  IPtr<TBoutCanalMemoire> Gauche;
  IPtr<TBoutCanalMemoire> Droite;
};
