#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "console/application/GestionASAdministrationADistance.h"
#include "console/application/InstanciateurFrameAS.h"
#include "console/pages/FicheAjoutPlageIP.h"

class TFrameAdministrationADistance;

// The one column of the blocks' list: its cells, its title and its edits go to the page.
class TInfoColonneKzSkinListe1 final : public TKzInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  KZ_CLASSE(TInfoColonneKzSkinListe1, TKzInfoColonneSuppressionDefinirColonnesAEradiquer)
  TInfoColonneKzSkinListe1(TFrameAdministrationADistance& AFrame, TKzSkinListe& AListe,
                           StringView ANom, int32_t ALargeur, StringView AHint);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                            TListQovDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;

 private:
  TFrameAdministrationADistance& FFrame;
};

// The TCP administration endpoint of a relay on this machine: switched on or off, its port, and
// the blocks of addresses allowed to administer the relay from elsewhere. What is shown comes from
// the entity's remote-administration manager, read again after each change and at each refresh of
// the entity; the changes go straight to the relay's IServiceASAdministrationDistance, the blocks
// always as the whole list. Main thread.
class TFrameAdministrationADistance final : public TImplemente<TKzSkinFrame, IActualisable> {
 public:
  KZ_CLASSE(TFrameAdministrationADistance, TKzSkinFrame)
  static constexpr char16_t kColonneBlocIp[] = u"BlocIp";

  // AEntite outlives the page; its remote-administration manager is attached to it.
  TFrameAdministrationADistance(TCleComposant ACle, TComponent* AOwner,
                                TGestionServeurAdministre& AEntite);

  void Actualiser() override;

  // The port entry validated: sent with the current switch.
  void PortSaisi(uint16_t APort);
  // The block of data row AIndice (from 0) edited in the IP-range dialog, any other index adding
  // one; validated, the whole list is sent.
  void EditerBloc(int32_t AIndice);
  // The block of data row AIndice removed and the whole list sent.
  void SupprimerBloc(int32_t AIndice);
  const TypeEditionBlocsIp& GetEdition() const { return FEdition; }

  void chkAutoriserClick(TObject* ASender);
  void KzPanelEditPortClick(TObject* ASender);
  void btnDefautClick(TObject* ASender);
  void KzSkinListe1Suppression(TObject* ASender);
  void KzSkinListe1Resize(TObject* ASender);
  void KzSkinListe1AccederHint(TObject* ASender, int32_t AColonne, int32_t ALigne,
                               const String& ANomCol, int32_t& ALargeurSup, String& AResultat);
  void KzSkinListe1ForcerHint(TObject* ASender, int32_t ANumLigne, const String& ANomCol,
                              bool& AResultat);
  void KzSkinListe1DragTitle(TObject* ASender, int32_t ACol, int32_t ARow, String& AResultat);

  void DessinerCellule(int32_t ARow, const TRect& ARect, TListQovDrawState AState);
  void DessinerTitre(const TRect& ARect);

  TKzSkinPanel* KzPanelTitre = nullptr;
  TKzCheckBox* chkAutoriser = nullptr;
  TKzSkinPanel* PanelPort = nullptr;
  TKzLabel* lblPort = nullptr;
  TKzPanelEdit* KzPanelEditPort = nullptr;
  TKzLabel* LabelErreurActivation = nullptr;
  TKzSkinPanel* PanelPolitique = nullptr;
  TKzLabel* lblPolitique = nullptr;
  TKzButton* btnDefaut = nullptr;
  TKzLabel* lblInfoSecurite = nullptr;
  TKzSkinListe* KzSkinListe1 = nullptr;
  TKzLabel* LabelAucuneAdresseDefinie = nullptr;
  TKzLabel* LabelExplication = nullptr;

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;

 private:
  // ACall on the relay's service; a failure shown in a box titled ATitre (none: the plain error
  // box). The manager and the page read again in every case.
  template <class TAppel>
  void Appeler(TAppel AAppel, StringView ATitre);
  void EnvoyerBlocs();
  void MettreAJourNombreLignes();
  String TitreErreurActivation() const;

  TGestionServeurAdministre& FEntite;
  TGestionASAdministrationADistance& FGestion;
  TypeEditionBlocsIp FEdition;
  TypeParametresAdministrationDistance FParametres;
};

// The page factory of the relay's "ADMINISTRATIONDISTANCE" tab.
class TInstanciateurFrameAdministrationADistance final : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurFrameAdministrationADistance, TInstanciateurFrameAS)
  explicit TInstanciateurFrameAdministrationADistance(TGestionServeurAdministre& AServeur)
      : TInstanciateurFrameAS(AServeur), FServeur(AServeur) {}

  TControl* CreerFrame(TComponent* AOwner) override;

 private:
  TGestionServeurAdministre& FServeur;
};
