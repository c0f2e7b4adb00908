#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/GroupeCaseACocher.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "console/application/GestionASConfCommunication.h"
#include "console/application/InstanciateurFrameAS.h"

// How a server publishes itself to its clients: the TCP port clients type with the machine's name,
// the UDP discovery (port and multicast group) and IPv6, with the listeners' activation errors.
// Everything shown comes from the entity's communication-configuration manager, read again after
// each change and at each refresh of the entity; the changes go through that manager too. What
// the descendant says about editing (InformationsEdition) enables the groups. Main thread.
class TFrameParametresPublicationServeurAvecUDP : public TImplemente<TKzSkinFrame, IActualisable> {
 public:
  KZ_CLASSE(TFrameParametresPublicationServeurAvecUDP, TKzSkinFrame)
  static constexpr TColor kCouleurErreurUDP = 0x008CFF;  // orange, RGB 255, 140, 0
  static constexpr intptr_t kTagPortUDP = 0;
  static constexpr intptr_t kTagPortTCP = 1;

  struct TTextes {
    String TitreUDP;
    String CommentaireUDP;
    String TitreTCP;
    String CommentaireTCP;
    String TexteIPv6;
  };

  // AEntite outlives the page; its communication-configuration manager is attached to it.
  TFrameParametresPublicationServeurAvecUDP(TCleComposant ACle, TComponent* AOwner,
                                            TGestionServeurAdministre& AEntite, TTextes ATextes);

  void Actualiser() override;
  // Placed, the TCP group's left column takes the width of its labels.
  void SetParent(TWinControl* AParent) override;

  // The port entry of the panel tagged ATag validated: sent, then the manager and the page read
  // again; a failure shown with its message.
  void PortSaisi(intptr_t ATag, uint16_t APort);
  // The group address typed: refused with its message unless it reads as an address.
  void AdresseMulticastSaisie(StringView ATexte);

  void PanelSaisiePortClick(TObject* ASender);
  void EditAdresseMulticastClick(TObject* ASender);
  void GBConfigurationUDPClick(TObject* ASender);
  void cbIPv6Click(TObject* ASender);
  void BtnRetenterActivationTCPClick(TObject* ASender);
  void PanelConfigurationTCPHautDroiteResize(TObject* ASender);

  TKzSkinPanel* PanelTitreConnexions = nullptr;
  TKzSkinPanel* PanelInformations = nullptr;
  TKzLabel* LabelMessage = nullptr;
  TKzGroupBox* GBConfigurationTCP = nullptr;
  TKzSkinPanel* PanelConfigurationTCPHautGauche = nullptr;
  TKzSkinPanel* PanelConfigurationTCPHautDroite = nullptr;
  TKzLabel* LabelPourInformations = nullptr;
  TKzEdit* EditNomAvecDomaine = nullptr;
  TKzLabel* LabelPortDEcouteTCP = nullptr;
  TKzPanelEdit* PanelSaisiePortDEcouteTCP = nullptr;
  TKzLabel* LabelErreurActivationTCP = nullptr;
  TKzButton* BtnRetenterActivationTCP = nullptr;
  TKzLabel* LabelCommentaireTCP = nullptr;
  TKzCheckBoxGroupBox* GBConfigurationUDP = nullptr;
  TKzLabel* LabelCommentaireUDP = nullptr;
  TKzLabel* LabelPortDEcouteUDP = nullptr;
  TKzPanelEdit* PanelSaisiePortDEcouteUDP = nullptr;
  TKzLabel* LabelAdresseMulticast = nullptr;
  TKzPanelEdit* EditAdresseMulticast = nullptr;
  TKzGroupBox* GBIPv6 = nullptr;
  TKzCheckBox* cbIPv6 = nullptr;

 protected:
  // The message of LabelMessage, whether it shows, and whether the settings may be edited.
  virtual void InformationsEdition(const TypeEtatActivationCommunication& AEtat, String& AMessage,
                                   bool& AAfficherMessage, bool& AEditable) = 0;

  void InitialiserFrame() override;
  void AvantDestruction() override;

 private:
  // A change sent through the manager, then the manager and the page read again.
  template <class TChangement>
  void Changer(TChangement AChangement);
  void AjusterColonnesTCP();

  TGestionServeurAdministre& FEntite;
  TGestionASConfCommunication& FGestion;
  const TTextes FTextes;
  TypeParametresConfCommunication FParametres;
};

// The relay's page: its settings are always editable.
class TFrameParametresPublicationVevezo final : public TFrameParametresPublicationServeurAvecUDP {
 public:
  KZ_CLASSE(TFrameParametresPublicationVevezo, TFrameParametresPublicationServeurAvecUDP)
  using TFrameParametresPublicationServeurAvecUDP::TFrameParametresPublicationServeurAvecUDP;

 protected:
  void InformationsEdition(const TypeEtatActivationCommunication&, String& AMessage,
                           bool& AAfficherMessage, bool& AEditable) override {
    AMessage.clear();
    AAfficherMessage = false;
    AEditable = true;
  }
};

// The page factory of the relay's "PARAMETRESCONNEXION" tab.
class TInstanciateurFrameParametresPublicationVevezo final : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurFrameParametresPublicationVevezo, TInstanciateurFrameAS)
  explicit TInstanciateurFrameParametresPublicationVevezo(TGestionServeurAdministre& AServeur)
      : TInstanciateurFrameAS(AServeur), FServeur(AServeur) {}

  TControl* CreerFrame(TComponent* AOwner) override;

 private:
  TGestionServeurAdministre& FServeur;
};
