#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "console/application/InfoColonneListeServeursUDP.h"
#include "console/application/RechercheServeurParUDP.h"

// "Rechercher un serveur sur le réseau": the servers that answer the UDP discovery on the port
// shown, refreshed every 5 s; the user picks one of a compatible version. The answers' texts are
// drawn as plain text. Main thread.
class TFicheRechercheServeurParUDP : public TKzSkinForm, public IVueRechercheServeurParUDP {
 public:
  KZ_CLASSE(TFicheRechercheServeurParUDP, TKzSkinForm)
  TFicheRechercheServeurParUDP(TCleComposant ACle, TComponent* AOwner);
  ~TFicheRechercheServeurParUDP() override;

  // One search, shown modally: true when a server was picked (AServeur). AParametres receives
  // the form's settings in every case, so that the caller keeps a changed port or group. A
  // set-up that fails shows its message and ends as cancelled. Empty ATitre and AConsigne keep
  // the form's own texts.
  static bool RechercherServeur(TypeParametresRechercheUDPClient& AParametres,
                                const TypeParametresRechercheUDPClient& AParametresParDefaut,
                                IInformationApplication& AInformationApplication,
                                bool AAvecNomBase, int32_t ANbPartiesVersion,
                                const TypeProduitsMorvane& AProduitsCompatibles,
                                const TypeGenresApplicationVesk& AGenresApplicationCompatibles,
                                StringView ALibelleBoutonCreer, TypeAffichageServeurUDP& AServeur,
                                StringView ATitre = {}, StringView AConsigne = {});

  // Before it is shown: the texts, the columns, the port, and the search started (raises its
  // message).
  void Demarrer(const TypeParametresRechercheUDPClient& AParametres,
                const TypeParametresRechercheUDPClient& AParametresParDefaut,
                IInformationApplication& AInformationApplication, bool AAvecNomBase,
                int32_t ANbPartiesVersion, const TypeProduitsMorvane& AProduitsCompatibles,
                const TypeGenresApplicationVesk& AGenresApplicationCompatibles,
                StringView ALibelleBoutonCreer, StringView ATitre, StringView AConsigne);
  // The server of the one row selected; null when not exactly one is.
  const TypeAffichageServeurUDP* ServeurChoisi() const;
  const TypeParametresRechercheUDPClient& GetParametres() const { return FParametres; }
  TRechercheServeurParUDP& Recherche() { return *FRecherche; }

  // The columns' work.
  void DessinerCellule(TypeColListeServeursUDP AColonne, int32_t ARow, TRect& ARect,
                       TListQovDrawState AState);
  void EditerLigne(int32_t ARow);

  void BoutonParametrageClick(TObject* ASender);
  void EditPortUDPExit(TObject* ASender);
  void ListeServeursUDPSurSelection(TObject* ASender);

  TKzSkinPanel* PanelConfiguration = nullptr;
  TKzLabel* LabelConsigne = nullptr;
  TKzEdit* EditPortUDP = nullptr;
  TKzFlatBoutonImage* BoutonParametrage = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* BoutonFermer = nullptr;
  TKzButton* BoutonCreer = nullptr;
  TKzSkinListe* ListeServeursUDP = nullptr;

  // The search's view.
  bool ServeurSelectionne(TXiServeurSignaleUDP::TypeCle& ACle) override;
  void AfficherNombreServeurs(size_t ANombre) override;
  void Selectionner(int64_t ARang) override;
  void SignalerEchec(StringView AMessage) override;

 protected:
  void InitialiserFiche() override;

 private:
  void RedemarrerRecherche();
  int32_t ColonneGrille(TypeColListeServeursUDP AColonne) const;

  TypeParametresRechercheUDPClient FParametres;
  TypeParametresRechercheUDPClient FParametresParDefaut;
  std::unique_ptr<TRechercheServeurParUDP> FRecherche;
};
