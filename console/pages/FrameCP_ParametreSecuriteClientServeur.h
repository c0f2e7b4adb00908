#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/ServicesServeur/SourceJournalEvenements.h"
#include "console/coquille/ServiceActualisation.h"
#include "console/pages/FicheAjoutPlageIP.h"
#include "console/pages/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "console/pages/GestionCacheParametresSecurite.h"

class TFicheParametreSecuriteClientServeur;

// The single column of every block list: its cells, its title and its edit go to the page.
class TInfoColonneListeCommune final : public TKzInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  KZ_CLASSE(TInfoColonneListeCommune, TKzInfoColonneSuppressionDefinirColonnesAEradiquer)
  TInfoColonneListeCommune(TFicheParametreSecuriteClientServeur& AFiche, TKzSkinListe& AListe);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                            TListQovDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

 private:
  TFicheParametreSecuriteClientServeur& FFiche;
  TKzSkinListe& FListe;
};

// The connection-security settings of one server: its level, its privileged addresses, the
// controlled or forbidden ones by the default mode, and for the application kinds given the
// addresses each may connect from, with forbidden pairs. The page keeps nothing between two
// loads: it reads everything from the server, and any change writes all four settings back at
// once (no OK button). Loading never writes; a refresh is skipped while an edit is open. A second
// tab shows the security control panel, a third the server's "SECURITE" events. Main thread.
class TFicheParametreSecuriteClientServeur
    : public TImplemente<TKzSkinFrame, ISourceJournalEvenements, IActualisable> {
 public:
  KZ_CLASSE(TFicheParametreSecuriteClientServeur, TKzSkinFrame)
  TFicheParametreSecuriteClientServeur(TCleComposant ACle, TComponent* AOwner);

  // Once, after construction. ACache (not owned) outlives the page; the sessions and the wait
  // service are only handed on to the event viewer.
  void Initialiser(TGestionCacheParametresSecurite* ACache,
                   IPtr<IInformationApplication> AInformationApplication,
                   IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente,
                   const TypeGenresApplicationVesk& AGenresAffiches, StringView ACleAide);

  // The server's journal through the journal provider of the cache's interlocutor; null without
  // it.
  IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  IDocumentXml ExtraireJournal(const String& ACategories) override;
  void Actualiser() override;

  void ChargerParametres();
  void MettreAJourAffichage();
  // Row counts from the blocks, selections emptied.
  void AjusterNombreLignes();

  void PanelPrincipalPostInitSkinData(TObject* ASender);
  void ChangerLeNiveauDeSecurite(TObject* ASender);
  void SurModificationCheckBox(TObject* ASender);
  void SurCheckBoxClick(TObject* ASender);
  void PageControlSecuriteChange(TObject* ASender);
  void ListesSurCreation(TObject* ASender, bool& AResultat);
  void ListesSurSuppression(TObject* ASender);
  void ListesSurAccederHint(TObject* ASender, int32_t AColonne, int32_t ALigne,
                            const String& ANomCol, int32_t& ALargeurSup, String& AResultat);
  void ListesSurForcerHint(TObject* ASender, int32_t ANumLigne, const String& ANomCol,
                           bool& AResultat);
  void ListesSurAccederInfoFantome(TObject* ASender, int32_t ACol, int32_t ARow, String& AResultat);
  void ListeResize(TObject* ASender);
  void KzSkinPanelTopResize(TObject* ASender);
  void KzSkinPanelPriviligiesResize(TObject* ASender);
  void GroupBoxAdresseApplicationsResize(TObject* ASender);
  void SurModificationDonnees(TObject* ASender);
  // The viewer on the server's "SECURITE" events.
  void AfficherJournalSecurite(TObject* ASender);

  // What the column asks of its list: the cell of data row ARow (grid row), the title, the edit.
  void DessinerCelluleListe(TKzSkinListe& AListe, int32_t ARow, const TRect& ARect,
                            TListQovDrawState AState);
  void DessinerTitreListe(TKzSkinListe& AListe, const TRect& ARect);
  // The IP range dialog on the block of grid row ARow (a new block on any other row).
  void EditerBloc(TKzSkinListe& AListe, int32_t ARow);

  // The blocks being edited of a kind of list.
  const TypeEditionBlocsIp& GetBlocs(TypeParametreSecuriteClientServeur AGenre) const {
    return FBlocs[AGenre];
  }
  // The kind the list edits now, from its grid's tag.
  static TypeParametreSecuriteClientServeur GenreListe(const TKzSkinListe& AListe);
  bool GetParametresCoherents() const { return FParametresCoherents; }
  // The mask the check boxes give, bit 0x2 clear.
  TypeParametreInterdictionApplication MasqueInterdictions() const;

  TKzPanelTitre* QovPanelTitre = nullptr;
  TKzSkinPanel* KzSkinPanelTop = nullptr;
  TKzGroupBox* GroupBoxNiveauSecurite = nullptr;
  TKzTrackBar* TrackBarNiveauSecurite = nullptr;
  TKzLabel* LabelTexteNiveauDesactive = nullptr;
  TKzLabel* LabelTexteNiveauFaible = nullptr;
  TKzLabel* LabelTexteNiveauMoyen = nullptr;
  TKzLabel* LabelTexteNiveauEleve = nullptr;
  TKzLabel* LabelTitreTexteNiveauSecurite = nullptr;
  TKzLabel* LabelProtectionDesIdentifiants = nullptr;
  TKzLabel* LabeljournalisationSaturation = nullptr;
  TKzLabel* LabelLimitationDuNombreDeTentative = nullptr;
  TKzPageControl* PageControlSecurite = nullptr;
  TTabSheet* TabSheetTouteConnexion = nullptr;
  TTabSheet* TabSheetVoirLesConnexions = nullptr;
  TTabSheet* TabSheetJournalEvenements = nullptr;
  TKzSkinPanel* PanelVoirLesConnexions = nullptr;
  TKzSkinPanel* PanelJournalEvenements = nullptr;
  TKzButton* BoutonJournalEvenements = nullptr;
  TKzGroupBox* KzSkinGroupBoxAdressesIP = nullptr;
  TKzLabel* LabelAvertissementParametresIncoherents = nullptr;
  TKzLabel* LabelInfoFonctionnementMode = nullptr;
  TKzSkinPanel* KzSkinPanelChoixMode = nullptr;
  TKzRadioButton* RadioButtonInterdireParDefaut = nullptr;
  TKzRadioButton* RadioButtonControlerParDefaut = nullptr;
  TKzSkinPanel* KzSkinPanelListes = nullptr;
  TKzSkinPanel* KzSkinPanelPriviligies = nullptr;
  TKzLabel* LabelAdressesPrivilegiees = nullptr;
  TKzLabel* LabelInfoPrivilegiees = nullptr;
  TKzSkinListe* ListeAdressesPrivilegieesClient = nullptr;
  TKzSkinPanel* KzSkinPanelControles = nullptr;
  TKzLabel* LabelAdressesControlees = nullptr;
  TKzLabel* LabelInfoControlees = nullptr;
  TKzSkinListe* ListeAdressesControleesOuInterditesClient = nullptr;
  TKzCheckBox* CheckBoxAdresseApplication = nullptr;
  TKzGroupBox* GroupBoxAdresseApplications = nullptr;
  TKzSkinPanel* PanelServeur = nullptr;
  TKzLabel* LabelAutoriserServeur = nullptr;
  TKzSkinListe* ListeIPServeurAutorisees = nullptr;
  TKzLabel* LabelInterdireCesAdressesPour = nullptr;
  TKzCheckBox* CheckBoxServeurInterdireClient = nullptr;
  TKzCheckBox* CheckBoxServeurInterdireServiceWeb = nullptr;
  TKzCheckBox* CheckBoxServeurInterdireEchangeData = nullptr;
  TKzCheckBox* CheckBoxServeurInterdireServeurhttp = nullptr;
  TKzSkinPanel* PanelVevezo = nullptr;
  TKzLabel* LabelAutoriserVevezo = nullptr;
  TKzSkinListe* ListeIPVevezoAutorisees = nullptr;
  TKzCheckBox* CheckBoxVevezoInterdireClient = nullptr;
  TKzSkinPanel* PanelServeurHttp = nullptr;
  TKzLabel* LabelAutoriserPointNet = nullptr;
  TKzSkinListe* ListeIPPointNetAutorisees = nullptr;
  TKzCheckBox* CheckBoxPointNetInterdireClient = nullptr;
  TKzSkinPanel* PanelServiceWeb = nullptr;
  TKzLabel* LabelAutoriserServiceWeb = nullptr;
  TKzSkinListe* ListeIPServiceWebAutorisees = nullptr;
  TKzCheckBox* CheckBoxServiceWebInterdireClient = nullptr;
  TKzSkinPanel* PanelEchangeData = nullptr;
  TKzLabel* LabelAutoriserEchangeData = nullptr;
  TKzSkinListe* ListeIPEchangeDataAutorisees = nullptr;
  TKzCheckBox* CheckBoxEchangeDataInterdireClient = nullptr;

  // The control panel of the connections' tab, once set up.
  TFrameCP_PanneauControleSecuriteClientServeur* GetPanneauControle() const {
    return FPanneauControle;
  }

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;

 private:
  void CreerControles();
  TKzSkinListe* CreerListe(TWinControl* AParent);
  void InitialiserTextes();
  void InitialiserListes();
  void SignalerModification();
  void AfficherPanneauControle();
  void SurRafraichirPanneau(TObject* ASender);
  void SurDebloquerIPSuspendues(TObject* ASender);
  std::array<TKzSkinListe*, 7> Listes() const;
  // The block of grid row ARow of AListe; null outside its blocks.
  const TypeBlocIp* BlocDeLigne(const TKzSkinListe& AListe, int32_t ARow, int32_t& AIndice) const;
  int32_t NombreApplicationsVisibles() const;

  TGestionCacheParametresSecurite* FCacheParametres = nullptr;  // not owned
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
  TypeGenresApplicationVesk FGenresAffiches;
  std::array<TypeEditionBlocsIp, 9> FBlocs;
  bool FParametresCoherents = false;
  std::array<std::array<String, 4>, 4> FTextesNiveaux;
  TNotifyEvent FSurModification;
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneauControle = nullptr;  // a child
  // The IP range dialog is open: a refresh must not reload under it.
  bool FEditionEnCours = false;
};
