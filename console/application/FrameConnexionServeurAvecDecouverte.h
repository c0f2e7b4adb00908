#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "console/application/FicheSaisieConnexionClient.h"

// A server's address and TCP port edited in place, and the UDP search that fills them; each
// change is reported through the events. The search's settings come from the application's
// IParametresRechercheUDP and go back to it. Main thread.
class TFrame_ConnexionServeurAvecDecouverte : public TKzSkinFrame {
 public:
  KZ_CLASSE(TFrame_ConnexionServeurAvecDecouverte, TKzSkinFrame)
  TFrame_ConnexionServeurAvecDecouverte(TCleComposant ACle, TComponent* AOwner);

  // Shows the search button and its label, and keeps the search's values and texts.
  void ActiverRechercheUDP(bool AAvecNomBase, const TypeFiltresRechercheUDP& AFiltres,
                           StringView ATitre = {}, StringView AConsigne = {});
  // The port's field is empty for 0; the fields and the button enabled only with AModifiable.
  void AfficherValeurs(StringView AAdresse, uint16_t APort, bool AModifiable);

  // The address entry validated: shown trimmed, reported without its spaces when it reads as an
  // IP address, else trimmed as typed; nothing reported for an empty text.
  void AdresseSaisie(StringView ATexte);
  // The port entry validated with APort: reported when it changed and passes the port rules.
  void PortSaisi(uint16_t APort);
  // What the search returned: its host and TCP port reported.
  void ServeurTrouve(const TypeAffichageServeurUDP& AServeur);
  uint16_t GetPort() const { return FPort; }

  void EditAdresseIPClick(TObject* ASender);
  void EditPortTCPClick(TObject* ASender);
  void BtnRechercheUDPClick(TObject* ASender);

  TKzLabel* LabelAdresseIP = nullptr;
  TKzLabel* LabelPortTCP = nullptr;
  TKzLabel* LabelRechercheUDP = nullptr;
  TKzPanelEdit* EditAdresseIP = nullptr;
  TKzPanelEdit* EditPortTCP = nullptr;
  TKzFlatBoutonImage* BtnRechercheUDP = nullptr;

  std::function<void(StringView AAdresse)> SurAdresseModifiee;
  std::function<void(uint16_t APort)> SurPortModifie;
  std::function<void()> SurApresSaisiePort;
  std::function<void()> SurApresSaisie;

 protected:
  void InitialiserFrame() override;

 private:
  void Signaler(const std::function<void()>& AEvenement) const {
    if (AEvenement) AEvenement();
  }

  uint16_t FPort = 0;
  bool FAvecNomBase = false;
  TypeFiltresRechercheUDP FFiltres;
  String FTitreRecherche;
  String FConsigneRecherche;
};
