#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/configuration/ConfigAdminSysteme.h"
#include "console/configuration/ServicesConfigAdmin.h"

class TFrameConfigAdminWindows;

enum TypeColService : uint8_t { crTitre, crVersion, crEtat, crModeDeDemarrage };
enum TypeListeConfigAdmin : uint8_t { lcaServices, lcaReservations, lcaLiaisons };

// A column of one of the frame's lists: its cells are the frame's.
class TInfoColonneConfigAdmin final : public TKzInfoColonneClientGraphique {
 public:
  KZ_CLASSE(TInfoColonneConfigAdmin, TKzInfoColonneClientGraphique)
  TInfoColonneConfigAdmin(TFrameConfigAdminWindows& AFrame, TypeListeConfigAdmin AListe,
                          uint8_t AColonne, TKzSkinListe& AListeHote);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& ATouche,
                                 bool& AEditer) override;

 private:
  TFrameConfigAdminWindows& FFrame;
  const TypeListeConfigAdmin FListe;
  const uint8_t FColonne;
};

// The content of the administration tool: the maker's services (listed, started, stopped,
// deleted) and the HTTP Server API's reservations and bindings, which Linux lacks. Created with
// the record it first does what the record asks, then shows its pages. Without root it only
// shows, unless its service actions go through the helper. Main thread.
class TFrameConfigAdminWindows : public TKzSkinFrame, public ISortieConfigAdmin {
 public:
  KZ_CLASSE(TFrameConfigAdminWindows, TKzSkinFrame)
  // The message posted to itself for a pending message (WM_USER + 100).
  static constexpr UINT kMessageDiffere = 1124;

  TFrameConfigAdminWindows(TCleComposant ACle, TComponent* AOwner);
  // In a window without skin: the frame's own.
  TFrameConfigAdminWindows(TCleComposant ACle, TComponent* AOwner, TKzSkinData* ASkinData);
  ~TFrameConfigAdminWindows() override;

  // AActionsParAide: counts as administrator, each service change running the helper.
  bool Initialiser(const TypeParamConfigAdminWindows& AParametres,
                   const IPtr<IConfigClientsHttp>& AConfiguration, const IPtr<IAttente>& AAttente,
                   bool AActionsParAide = false);
  void Actualiser();
  // The keys of the form that holds it: F5 refreshes. True when taken.
  bool TraiterRaccourci(TShortCut AShortCut);
  void ActualiserServices();
  bool ChangerEtatService(const TypeInfosServiceNT& AService, uint32_t AEtatDemande);
  void ChangerEtatServiceParNom(StringView ANom, uint32_t AEtatDemande);
  bool ExecuterActionServiceWindows(const TypeParamGestionServiceWindows& AService,
                                    bool AModeSilencieux, bool ASansMessageReussite);
  void AfficherMessageDiffere(StringView ATexte, uint8_t AGenre);

  bool GetAdministrateur() const { return FAdministrateur; }
  const TypeParamConfigAdminWindows& GetParametres() const { return FParametres; }
  TServicesConfigAdmin& Services() { return *FServices; }
  const String& GetMessageDiffere() const { return FMessageDiffere; }

  // The columns' work.
  void DessinerCellule(TypeListeConfigAdmin AListe, uint8_t AColonne, int32_t ARow,
                       const TRect& ARect, TListQovDrawState AState);
  void ListeServicesSurSelection(TObject* ASender);
  void ActionLancerServiceExecute(TObject* ASender);
  void ActionArreterServiceExecute(TObject* ASender);
  void ActionSupprimerServiceExecute(TObject* ASender);
  void ActionsServicesUpdate(TObject* ASender);
  void KzbsSkinButtonRefreshClick(TObject* ASender);
  void SurChangementTypesLiaisons(TObject* ASender);
  void BtnServeurHttpIndisponibleClick(TObject* ASender);
  void BtnFermerClick(TObject* ASender);

  TKzPageControl* Onglets = nullptr;
  TTabSheet* OngletReservations = nullptr;
  TTabSheet* OngletLiaisons = nullptr;
  TTabSheet* OngletServices = nullptr;
  TKzLabel* LabelExplicationReservations = nullptr;
  TKzSkinListe* ListeReservations = nullptr;
  TKzLabel* LabelExplicationLiaisons = nullptr;
  TKzSkinPanel* PanelCommandesLiaisons = nullptr;
  TKzGroupBox* GroupBoxCreation = nullptr;
  TKzLabel* LabelPortTcp = nullptr;
  TKzEdit* EdPortTcp = nullptr;
  TKzLabel* lbTypeLiaison = nullptr;
  TKzCheckBox* cbHote = nullptr;
  TKzEdit* edHote = nullptr;
  TKzCheckBox* cbDefautIpV4 = nullptr;
  TKzCheckBox* cbDefautIpV6 = nullptr;
  TKzButton* BtnCreerLiaisons = nullptr;
  TKzGroupBox* GroupBoxImport = nullptr;
  TKzLabel* LabelImportCertificats = nullptr;
  TKzButton* BtnAssistantImportCertificats = nullptr;
  TKzSkinListe* ListeLiaisons = nullptr;
  TKzSkinPanel* PanelHautServices = nullptr;
  TKzLabel* LabelTitreListeServices = nullptr;
  TKzButton* KzbsSkinButtonRefresh = nullptr;
  TKzSkinListe* ListeServices = nullptr;
  TKzGroupBox* KzSkinGroupBoxInfoService = nullptr;
  TKzLabel* LabelDescription = nullptr;
  TKzLabel* LabelContenuDescription = nullptr;
  TKzLabel* LabelExecutable = nullptr;
  TKzEdit* EditExecutable = nullptr;
  TActionList* ActionListServices = nullptr;
  TAction* ActionLancerService = nullptr;
  TAction* ActionArreterService = nullptr;
  TAction* ActionSupprimerService = nullptr;
  TKzSkinPanel* PanelBouton = nullptr;
  TKzButton* BtnFermer = nullptr;

 protected:
  void InitialiserFrame() override;
  void WndProc(TMessage& AMessage) override;

  // Messages now through the message service, later through the frame.
  void Afficher(StringView ATexte) override;
  void Differer(StringView ATexte, uint8_t AGenre) override;
  void ApresChangementService() override;

 private:
  void CreerControles();
  TKzSkinListe* CreerListe(TWinControl* AParent);
  void AfficherOngletsServeurHttp(bool AVisibles);
  void ExecuterAction(TypeActionListeServices AAction);
  void MettreAJourListeServices();

  TypeParamConfigAdminWindows FParametres;
  IPtr<IConfigClientsHttp> FConfiguration;
  IPtr<IAttente> FAttente;
  bool FAdministrateur = false;
  bool FActionsParAide = false;
  std::unique_ptr<TConfigAdminSysteme> FSysteme;
  std::unique_ptr<TServicesConfigAdmin> FServices;
  std::vector<TypeReservationUrl> FReservations;
  String FMessageDiffere;
  uint8_t FGenreMessageDiffere = 0;
  bool FMessageEnAttente = false;
};

// The tool in a skinned modal form of the console ("Fermer" closes it, F5 refreshes).
class TFicheConfigAdminWindowsSkinnee : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheConfigAdminWindowsSkinnee, TKzSkinForm)
  TFicheConfigAdminWindowsSkinnee(TCleComposant ACle, TComponent* AOwner);

  // The caption from the record's title, then the frame's Initialiser.
  bool Initialiser(const TypeParamConfigAdminWindows& AParametres,
                   const IPtr<IConfigClientsHttp>& AConfiguration, const IPtr<IAttente>& AAttente,
                   bool AActionsParAide = false);
  bool IsShortCut(TShortCut AShortCut) override;

  TFrameConfigAdminWindows* Frame = nullptr;

 protected:
  void InitialiserFiche() override;
};

// Step 4 of the entry: the form made, initialised, shown modally when there is a page, else the
// pending messages processed; freed in every case.
void AfficherPagesConfigAdminWindows(TControl* AProprietaire,
                                     const TypeParamConfigAdminWindows& AParametres,
                                     const IPtr<IConfigClientsHttp>& AConfiguration,
                                     const IPtr<IAttente>& AAttente, bool AActionsParAide);
