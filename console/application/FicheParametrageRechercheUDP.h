#pragma once

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/Declarations/RechercheUDPClient.h"

// "Paramétrage avancé recherche UDP": the search's UDP port and its two multicast groups, each
// field checked as it is left. Main thread.
class TFicheParametrageRechercheUDP : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheParametrageRechercheUDP, TKzSkinForm)
  TFicheParametrageRechercheUDP(TCleComposant ACle, TComponent* AOwner);

  // Shown modally with AParametres; on "&Valider" the three fields are read into it and the
  // answer is true. A field that does not read raises its message and AParametres is left as
  // it was.
  static bool Parametrer(TypeParametresRechercheUDPClient& AParametres,
                         const TypeParametresRechercheUDPClient& AParametresParDefaut);

  // The fields from the settings: the port (empty for 0), the IPv4 group dotted, the IPv6
  // group compressed.
  void Afficher(const TypeParametresRechercheUDPClient& AParametres);
  // The fields read; raises the message of the first that does not read.
  TypeParametresRechercheUDPClient Lire() const;
  void SetParametresParDefaut(const TypeParametresRechercheUDPClient& AParametres) {
    FParametresParDefaut = AParametres;
  }

  void EditPortExit(TObject* ASender);
  void EditAdresseMulticastIPv4Exit(TObject* ASender);
  void EditAdresseMulticastIPv6Exit(TObject* ASender);
  void BoutonReInitialiserClick(TObject* ASender);

  TKzLabel* LabelPort = nullptr;
  TKzEdit* EditPort = nullptr;
  TKzLabel* LabelAdresseMulticastIPv4 = nullptr;
  TKzEdit* EditAdresseMulticastIPv4 = nullptr;
  TKzLabel* LabelAdresseMulticastIPv6 = nullptr;
  TKzEdit* EditAdresseMulticastIPv6 = nullptr;
  TKzSkinPanel* PanelBtns = nullptr;
  TKzButton* BoutonReInitialiser = nullptr;
  TKzButton* BoutonAnnuler = nullptr;
  TKzButton* BoutonValider = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  // The check of a field left, unless the focus went to one of the buttons that leave it
  // unread; its message shown and the focus given back.
  void VerifierEnSortie(TKzEdit& AEdit, bool AAvecReInitialiser, void (*AVerifier)(StringView));

  TypeParametresRechercheUDPClient FParametresParDefaut;
};
