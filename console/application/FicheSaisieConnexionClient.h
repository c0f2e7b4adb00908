#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Objets/Declarations/RechercheUDPClient.h"
#include "console/application/ServeursSignalesUDP.h"

// The filters the UDP search passes to its compatibility evaluation.
struct TypeFiltresRechercheUDP {
  int32_t NbPartiesVersion = 0;
  TypeProduitsMorvane Produits;
  TypeGenresApplicationVesk GenresApplication;
};

// The connection of a server administered at a distance: its host name or address, its TCP port
// (forbidden ports refused) and its description, typed or picked by the UDP search. Main thread.
class TFicheSaisieConnexionClient : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheSaisieConnexionClient, TKzSkinForm)
  TFicheSaisieConnexionClient(TCleComposant ACle, TComponent* AOwner);

  // Shown modally to change a server; true when validated: AHote the trimmed host, APort the
  // trimmed port read, ADescription the field, or the one given when the search picked the
  // server. AGenreProduit gets the picked server's product when host or port changed (zero when
  // none was picked). AParametres receives the settings the search ended with in every case.
  static bool SaisirConnexion(IInformationApplication& AInformationApplication,
                              TypeParametresRechercheUDPClient& AParametres,
                              const TypeParametresRechercheUDPClient& AParametresParDefaut,
                              bool AAvecRecherche, const TypeFiltresRechercheUDP& AFiltres,
                              std::vector<uint16_t> APortsInterdits, String& AHote,
                              uint16_t& APort, String& ADescription,
                              TypeProduitMorvane& AGenreProduit);

  // The captions, the search panel, the height and the fields; then the OK state.
  void Initialiser(IInformationApplication& AInformationApplication,
                   const TypeParametresRechercheUDPClient& AParametres,
                   const TypeParametresRechercheUDPClient& AParametresParDefaut,
                   bool AAvecRecherche, const TypeFiltresRechercheUDP& AFiltres,
                   std::vector<uint16_t> APortsInterdits, bool AModification, StringView AHote,
                   uint16_t APort, StringView ADescription);
  const TypeParametresRechercheUDPClient& GetParametres() const { return FParametres; }
  // The server the search picked, while the fields still show it.
  const std::optional<TypeAffichageServeurUDP>& ServeurChoisi() const { return FServeurChoisi; }
  // What the search returned: the fields filled and the form closed with OK.
  void ServeurTrouve(const TypeAffichageServeurUDP& AServeur);

  void SaisieChange(TObject* ASender);
  void EditPortExit(TObject* ASender);
  void EditNomDHoteExit(TObject* ASender);
  void BtnRechercherServeurUDPClick(TObject* ASender);

  TKzSkinPanel* PanelSaisieManuelle = nullptr;
  TKzLabel* LabelExplications = nullptr;
  TKzLabel* LabelNomDomaine = nullptr;
  TKzEdit* EditNomDHote = nullptr;
  TKzLabel* LabelPort = nullptr;
  TKzEdit* EditPort = nullptr;
  TKzLabel* LabelDescription = nullptr;
  TKzEdit* EditDescription = nullptr;
  TKzSkinPanel* PanelRechercheUDP = nullptr;
  TKzLabel* LabelRechercherServeurUDP = nullptr;
  TKzFlatBoutonImage* BtnRechercherServeurUDP = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* BtnValider = nullptr;
  TKzButton* BtnAnnuler = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  TKzSkinPanel* Panneau(TAlign AAlign, int32_t AHauteur);

  IInformationApplication* FInformationApplication = nullptr;
  TypeParametresRechercheUDPClient FParametres;
  TypeParametresRechercheUDPClient FParametresParDefaut;
  TypeFiltresRechercheUDP FFiltres;
  std::vector<uint16_t> FPortsInterdits;
  std::optional<TypeAffichageServeurUDP> FServeurChoisi;
  bool FChoisiParRecherche = false;
};
