#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/GroupeCaseACocher.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

// The unit of the machine's update service, whose stopped state the frame offers to start.
inline constexpr char16_t kServiceMiseAJour[] = u"MajMorvaneService";

// The state of the local update service and the automatic-update options of one update client:
// every change goes to the client at once. Created while exactly Shift and Ctrl are held, it shows
// the advanced display (a group with two choices) instead of one check box. The frame never
// changes osmDerniereVersion, which it only reads. Main thread.
class TFrameConfigMaj : public TKzSkinFrame {
 public:
  KZ_CLASSE(TFrameConfigMaj, TKzSkinFrame)
  TFrameConfigMaj(TCleComposant ACle, TComponent* AOwner);

  // Connects the client (waiting at most 3000 ms), shows the service's state, the options and
  // the recommended version; called again after the service was started from the link.
  void Initialiser(const IPtr<IClientSvcMaj>& AClient);
  TypeParamClientSvcMaj LireParametres() const;
  // Without the click handlers.
  void AfficherParametres(const TypeParamClientSvcMaj& AParametres);
  void MettreAJourEtats();
  void AfficherMeilleureVersion();

  void SurModifMajAutomatique(TObject* ASender);
  void edHeureMajClick(TObject* ASender);
  // A time of day (fraction of a day) validated in the hour's entry: shown, kept to the nearest
  // minute and sent.
  void HeureSaisie(double AHeure);
  void btnRechercherMajClick(TObject* ASender);
  void btnJournalClick(TObject* ASender);
  void hlActionClick(TObject* ASender);

  bool GetAvance() const { return FAvance; }
  int32_t GetHeure() const { return FHeure; }
  const IPtr<IClientSvcMaj>& GetClient() const { return FClient; }

  TKzLabel* LabelConnecte = nullptr;
  TKzLabel* hlAction = nullptr;
  TKzPanelEdit* edHeureMaj = nullptr;
  TKzCheckBoxGroupBox* gbMajAutomatique = nullptr;
  TKzRadioButton* rbMajHeureFixe = nullptr;
  TKzRadioButton* rbMajDesQuePossible = nullptr;
  TKzSkinPanel* PanelMajHeureFixe = nullptr;
  TKzCheckBox* cbMajHeureFixe = nullptr;
  TKzCheckBox* cbMajDesQuePossible = nullptr;
  TKzCheckBox* cbMajDemarrage = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* btnRechercherMaj = nullptr;
  TKzButton* btnJournal = nullptr;
  TKzLabel* LabelMeilleureVersion = nullptr;

 protected:
  // The hour's box follows its neighbour's caption, whose width changes with the dpi.
  void ChangeScale(int32_t AM, int32_t AD) override;
  void InitialiserFrame() override;
  // The client let go first: it may hold the frame itself (a relay's page is its own client).
  void AvantDestruction() override;

 private:
  void SurDonneesSkin(TObject* ASender);
  // Beside the fixed-hour choice of the display shown.
  void PlacerHeureMaj();
  // Sized to their captions from the left, the journal's after the search's when it shows.
  void PlacerBoutons();
  void AfficherEtatService();

  IPtr<IClientSvcMaj> FClient;
  String FNomProduit;
  bool FHeureFixe = false;
  bool FDerniereVersion = false;
  int32_t FHeure = 0;
  bool FAvance = false;
};
