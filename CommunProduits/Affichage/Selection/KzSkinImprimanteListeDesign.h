#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Widgets/FicheImpression.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/Declarations/Requetes.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

class TImage;
class TKzButton;
class TKzCheckBox;
class TKzComboBox;
class TKzEdit;
class TKzFlatBoutonImage;
class TKzGroupBox;
class TKzLabel;
class TKzNumericEdit;
class TKzPanelTitre;
class TKzRadioButton;
class TKzSkinListeParametrable;
class TKzSkinTransfert;

enum TypeBoutonImpressionListe : uint8_t {
  BoutonFermer,
  BoutonApercu,
  BoutonImprimer,
  BoutonFormatImpression
};
KZ_DECRIRE_ENUMERATION(TypeBoutonImpressionListe, BoutonFermer, BoutonApercu, BoutonImprimer,
                       BoutonFormatImpression)

class TPageControlHacked : public TKzPageControl {
 public:
  KZ_CLASSE(TPageControlHacked, TKzPageControl)
  using TKzPageControl::TKzPageControl;
};

// The settings of a printed list, top to bottom: the data to print, the output group (printer,
// e-mail, PDF, iCal, postal mail), the tabs of page layout and content, the owner's parametrable
// column list and the button band. Every control is a public field named after it; the owner
// reads their values, wires their events, shows the option panel of the chosen output and
// prints. The panel only asks the application's printer whether there is one, and its fonts.
//
// The owner sets the properties, then parents the panel: the first parent fills the font, size
// and copy choices and asks for the content tab's columns (OnDefinirContenuListe). Main thread.
class TKzSkinImprimanteListeDesign
    : public TImplemente<TKzCustomSkinPanel, IPanneauImpressionListe> {
 public:
  KZ_CLASSE(TKzSkinImprimanteListeDesign, TKzCustomSkinPanel)
  using TypeBouton = TypeBoutonImpressionListe;
  using TypeBoutons = TEnsembleDe<TypeBoutonImpressionListe>;
  using TOnClickButton = TDelegue<void(TObject* Sender, uint32_t ANumeroBouton)>;
  using TOnEvenement = TNotifyEvent;
  using TOnDefinirContenuListe = TDelegue<void(TObject* Sender, TKzSkinTransfert* AQovSelection)>;
  using TKzSkinTransfertOnListeChange =
      TDelegue<void(TObject* Sender, TKzSkinTransfert* AQovSelection)>;
  using TKzSkinTransfertOnSurRequetePassage = TDelegue<void(
      TObject* Sender, TKzSkinTransfert* AQovSelection, uint32_t AElement, bool& AResultat)>;
  using TKzSkinTransfertOnSurAutoriserBouton =
      TDelegue<void(TObject* Sender, TKzSkinTransfert* AQovSelection, bool& AResultat)>;
  using TKzSkinTransfertOnSurAutoriserBoutonBas = TKzSkinTransfertOnSurAutoriserBouton;
  using TKzSkinTransfertOnSurAutoriserBoutonHaut = TKzSkinTransfertOnSurAutoriserBouton;
  using TKzSkinTransfertOnClickBouton =
      TDelegue<void(TObject* Sender, TKzSkinTransfert* AQovSelection, uint32_t ANouvelElementInf,
                    uint32_t ANouvelElementSup)>;
  using TKzSkinTransfertOnClickBoutonBas = TKzSkinTransfertOnClickBouton;
  using TKzSkinTransfertOnClickBoutonHaut = TKzSkinTransfertOnClickBouton;

  TKzSkinImprimanteListeDesign(TCleComposant ACle, TComponent* AOwner);

  // The data to print.
  TKzGroupBox* GBRessAImprimer = nullptr;
  TKzSkinPanel* PanelRessAImprimer = nullptr;
  TKzSkinPanel* PanelDetailRessAImprimer = nullptr;
  TKzLabel* LabelTitreDetailRessources = nullptr;
  TKzLabel* LabelDetailRessources = nullptr;
  TKzRadioButton* RBSelection = nullptr;
  TKzRadioButton* RBExtraction = nullptr;
  TKzRadioButton* RBTout = nullptr;
  TKzSkinPanel* PanelSurChoixDonnees = nullptr;
  TKzSkinPanel* PanelSousChoixDonnees = nullptr;
  // The output group.
  TKzGroupBox* GBSortieImpression = nullptr;
  TKzPanelTitre* PanelTypeSortie = nullptr;
  TKzRadioButton* RBSortieImprimante = nullptr;
  TKzRadioButton* RBSortieEmail = nullptr;
  TKzRadioButton* RBSortiePDF = nullptr;
  TKzSkinPanel* PanelImprimante = nullptr;
  TKzSkinPanel* PanelEmail = nullptr;
  TKzSkinPanel* PanelPDF = nullptr;
  TKzRadioButton* RBSortieIcal = nullptr;
  TKzSkinPanel* PanelIcal = nullptr;
  TKzRadioButton* RBSortieMaileva = nullptr;
  TKzSkinPanel* PanelMaileva = nullptr;
  TKzSkinPanel* PanelSousChoixCible = nullptr;
  TKzLabel* LabelImp1 = nullptr;
  TKzLabel* LabelImp2 = nullptr;
  TKzLabel* LabelFormat = nullptr;
  TKzLabel* LabelCopies = nullptr;
  TKzComboBox* ELabelFormat = nullptr;
  TKzComboBox* ELabelCopies = nullptr;
  TKzCheckBox* ImpressionNoirEtBlanc = nullptr;
  TKzFlatBoutonImage* BoutonImprimante = nullptr;
  TKzCheckBox* CBUnDocumentParRessource = nullptr;
  TKzCheckBox* CopiesTriees = nullptr;
  TKzCheckBox* AdapterLisibiliteNoirEtBlanc = nullptr;
  TKzCheckBox* EmailCBAvecPDF = nullptr;
  TKzCheckBox* EmailCBProtegerPDF = nullptr;
  TKzCheckBox* EmailCBPDFImprimable = nullptr;
  TKzCheckBox* EmailCBAvecMhtml = nullptr;
  TKzCheckBox* EmailCBApercu = nullptr;
  TKzCheckBox* EmailCBAjusterDansEditeur = nullptr;
  TKzFlatBoutonImage* EmailBtnPDFOptionsAvancees = nullptr;
  TKzFlatBoutonImage* EmailBtnPDFProtegerAvance = nullptr;
  TKzLabel* EmailLabelJoindre = nullptr;
  TKzLabel* EmailLabelFormat = nullptr;
  TKzSkinPanel* EmailPanelTailleFormat = nullptr;
  TKzSkinPanel* EmailPanelSeparateur = nullptr;
  TKzRadioButton* EmailRBA5 = nullptr;
  TKzRadioButton* EmailRBA4 = nullptr;
  TKzRadioButton* EmailRBA3 = nullptr;
  TKzRadioButton* EmailRBPersonnalise = nullptr;
  TKzLabel* EmailLabelL = nullptr;
  TKzLabel* EmailLabelH = nullptr;
  TKzEdit* EmailEditL = nullptr;
  TKzEdit* EmailEditH = nullptr;
  TKzComboBox* EmailComboL = nullptr;
  TKzComboBox* EmailComboH = nullptr;
  TKzCheckBox* EmailCBAvecIcal = nullptr;
  TKzSkinPanel* EmailPanelIcal = nullptr;
  TKzRadioButton* EmailRBIcalAvecFuseauHoraire = nullptr;
  TKzRadioButton* EmailRBIcalSansFuseauHoraire = nullptr;
  TKzSkinPanel* EmailPanelMode = nullptr;
  TKzCheckBox* EmailModeCBAvecImpression = nullptr;
  TKzRadioButton* EmailModeRBDoubleImpression = nullptr;
  TKzRadioButton* EmailModeRBImpressionSiAucunMail = nullptr;
  TKzSkinPanel* PDFPanelOptions = nullptr;
  TKzSkinPanel* PDFPanelDocParRess = nullptr;
  TKzSkinPanel* PDFPanelProtectionsPDF = nullptr;
  TKzSkinPanel* PDFPanelDossier = nullptr;
  TKzCheckBox* PDFCBOuvertureDossier = nullptr;
  TKzCheckBox* PDFCBProtegerPDF = nullptr;
  TKzCheckBox* PDFCBPDFImprimable = nullptr;
  TKzCheckBox* PDFCBUnDocumentParRessource = nullptr;
  TKzFlatBoutonImage* PDFBtnOptionsPDFAvancees = nullptr;
  TKzFlatBoutonImage* PDFBtnProtegerAvance = nullptr;
  TKzSkinPanel* PDFPanelFormat = nullptr;
  TKzLabel* PDFLabelFormat = nullptr;
  TKzRadioButton* PDFRBA5 = nullptr;
  TKzRadioButton* PDFRBA4 = nullptr;
  TKzRadioButton* PDFRBA3 = nullptr;
  TKzRadioButton* PDFRBPersonnalise = nullptr;
  TKzLabel* PDFLabelL = nullptr;
  TKzLabel* PDFLabelH = nullptr;
  TKzEdit* PDFEditL = nullptr;
  TKzEdit* PDFEditH = nullptr;
  TKzComboBox* PDFComboL = nullptr;
  TKzComboBox* PDFComboH = nullptr;
  TKzCheckBox* IcalCBAvecDateDansNomFichier = nullptr;
  TKzCheckBox* IcalCBOuvertureDossier = nullptr;
  // The tabs.
  TPageControlHacked* PageControle = nullptr;
  TTabSheet* TabMiseEnPage = nullptr;
  TTabSheet* TabContenu = nullptr;
  TTabSheet* TabOptions = nullptr;
  TTabSheet* TabAutresOptions = nullptr;
  TTabSheet* TabParametreEmail = nullptr;
  TKzGroupBox* GBOrientation = nullptr;
  TKzRadioButton* Portrait = nullptr;
  TImage* ImagePortrait = nullptr;
  TKzRadioButton* Paysage = nullptr;
  TImage* ImagePaysage = nullptr;
  TKzGroupBox* GBMarges = nullptr;
  TKzLabel* Haut = nullptr;
  TKzLabel* Bas = nullptr;
  TKzLabel* Gauche = nullptr;
  TKzLabel* Droite = nullptr;
  TKzNumericEdit* EHaut = nullptr;
  TKzNumericEdit* EBas = nullptr;
  TKzNumericEdit* EGauche = nullptr;
  TKzNumericEdit* EDroite = nullptr;
  TKzGroupBox* GBContenu = nullptr;
  TKzSkinPanel* PanelSelection = nullptr;
  TKzGroupBox* GBTitrePage = nullptr;
  TKzSkinPanel* PanelEntete = nullptr;
  TKzLabel* ImpressionEntete = nullptr;
  TKzCheckBox* ImpressionDateEtHeure = nullptr;
  TKzCheckBox* ImpressionNumeroPage = nullptr;
  TKzCheckBox* ImpressionNomEtablissement = nullptr;
  TKzCheckBox* AvecNomBase = nullptr;
  TKzSkinPanel* PanelTitrePage = nullptr;
  TKzLabel* ImpressionTitreDePage = nullptr;
  TKzEdit* ETitre = nullptr;
  TKzCheckBox* ChkTitre = nullptr;
  TKzLabel* FLblChoixEnteteEtab = nullptr;
  TKzComboBox* ChoixEnteteEtablissement = nullptr;
  TKzSkinPanel* PanelPiedDePage = nullptr;
  TKzLabel* ImpressionPiedDePage = nullptr;
  TKzCheckBox* ChkPied = nullptr;
  TKzEdit* EPied = nullptr;
  TKzLabel* FLblChoixPied = nullptr;
  TKzComboBox* ChoixPiedDePagePersonnalise = nullptr;
  TKzSkinTransfert* QovSelection = nullptr;
  TKzSkinPanel* CadreMMP = nullptr;
  TKzGroupBox* GBPolice = nullptr;
  TKzComboBox* EFont = nullptr;
  TKzLabel* TailleFont = nullptr;
  TKzComboBox* ETailleFont = nullptr;
  // Below the tabs, the list and the buttons.
  TKzSkinPanel* PanelSousOnglet = nullptr;
  TKzSkinPanel* PanelSousListe = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* BoutonPreview = nullptr;
  TKzButton* BoutonPrint = nullptr;
  TKzButton* BoutonQuitter = nullptr;
  TKzButton* BoutonFormatImpression = nullptr;

  // Stored for the owner; the panel raises only the content events (see below).
  TOnEvenement OnChkSelectionClick;
  TOnEvenement OnChkExtractionClick;
  TOnEvenement OnChkToutClick;
  TOnEvenement ConfigurationOnClickButton;
  TOnEvenement OnClickUnDocumentParRessourcePDF;
  TOnEvenement OnClickUnDocumentParRessource;
  TOnEvenement OnClickAvecEtab;
  TOnEvenement ChangeCibleOnClick;
  TOnEvenement OptionsPDFOnClick;
  TOnEvenement OptionsMailOnClick;
  TOnClickButton OnClickButton;
  TOnEvenement FormatImpressionOnClickButton;
  TOnEvenement InsererTitreBalisesOnClickButton;
  TOnEvenement PortraitOnClickButton;
  TOnEvenement PaysageOnClickButton;
  TOnEvenement NoirEtBlancOnClickButton;
  TOnEvenement AdapterLisibiliteOnClickButton;
  TOnEvenement CopiesTrieesOnClickButton;
  TOnEvenement MargeHautOnExit;
  TOnEvenement MargeDroiteOnExit;
  TOnEvenement MargeBasOnExit;
  TOnEvenement MargeGaucheOnExit;
  // At the first parent: the owner fills QovSelection with the list's columns.
  TOnDefinirContenuListe OnDefinirContenuListe;
  // QovSelection's own events relayed with the panel as sender; the requests answer true
  // without handler.
  TKzSkinTransfertOnListeChange OnQovSelectionListeChange;
  TKzSkinTransfertOnSurRequetePassage OnQovSelectionSurRequetePassage;
  TKzSkinTransfertOnSurAutoriserBoutonBas OnQovSelectionSurAutoriserBoutonBas;
  TKzSkinTransfertOnSurAutoriserBoutonHaut OnQovSelectionSurAutoriserBoutonHaut;
  // Never raised: the transfer panel's moves reach only a column manager.
  TKzSkinTransfertOnClickBoutonBas OnQovSelectionClickBoutonBas;
  TKzSkinTransfertOnClickBoutonHaut OnQovSelectionClickBoutonHaut;

  // Given by the owner and only parented: it goes to the bottom, above the buttons.
  TKzSkinListeParametrable* GetListeParametrable() const { return FListeParametrable; }
  void SetListeParametrable(TKzSkinListeParametrable* AListe);
  bool GetAvecChoixOrientation() const { return FAvecChoixOrientation; }
  void SetAvecChoixOrientation(bool AValeur);
  bool GetAvecChoixMarges() const { return FAvecChoixMarges; }
  void SetAvecChoixMarges(bool AValeur);
  bool GetAvecChoixPolice() const { return FAvecChoixPolice; }
  void SetAvecChoixPolice(bool AValeur);
  bool GetAvecChoixDonnees() const { return FAvecChoixDonnees; }
  void SetAvecChoixDonnees(bool AValeur);
  bool GetAvecChoixCible() const;
  void SetAvecChoixCible(bool AValeur);
  bool GetAvecChoixInfosPageEntete() const;
  void SetAvecChoixInfosPageEntete(bool AValeur);
  bool GetAvecChoixInfosPageTitreDePage() const;
  void SetAvecChoixInfosPageTitreDePage(bool AValeur);
  bool GetAvecChoixInfosPagePiedDePage() const;
  void SetAvecChoixInfosPagePiedDePage(bool AValeur);
  bool GetAvecOnglets() const;
  void SetAvecOnglets(bool AValeur);
  TypeBoutons GetBoutonsVisible() const { return FBoutonsVisible; }
  void SetBoutonsVisible(TypeBoutons ABoutons);
  bool GetAffichageUnDocumentParRessource() const { return FAffichageUnDocumentParRessource; }
  void SetAffichageUnDocumentParRessource(bool AValeur);
  bool GetAffichagePDFUnDocumentParRessource() const { return FAffichagePDFUnDocumentParRessource; }
  void SetAffichagePDFUnDocumentParRessource(bool AValeur);
  bool GetAffichageEmailApercuDansLeCorpsDuMail() const {
    return FAffichageEmailApercuDansLeCorpsDuMail;
  }
  void SetAffichageEmailApercuDansLeCorpsDuMail(bool AValeur);
  bool GetAffichageAdapterLisibiliteNoirEtBlanc() const {
    return FAffichageAdapterLisibiliteNoirEtBlanc;
  }
  void SetAffichageAdapterLisibiliteNoirEtBlanc(bool AValeur);
  // The content tab and the two option tabs (tabs 1 to 3).
  bool GetContenu_Affichage() const { return FContenu_Affichage; }
  void SetContenu_Affichage(bool AValeur);
  bool GetOptions_Affichage() const { return FOptions_Affichage; }
  void SetOptions_Affichage(bool AValeur);
  bool GetOptions2_Affichage() const { return FOptions2_Affichage; }
  void SetOptions2_Affichage(bool AValeur);
  bool GetB_DetailRessources() const { return FB_DetailRessources; }
  void SetB_DetailRessources(bool AValeur);
  // Spacers' heights; aligned with their margins when not 0.
  int32_t GetHauteurPanelSurChoixDonnees() const;
  void SetHauteurPanelSurChoixDonnees(int32_t AHauteur);
  int32_t GetHauteurPanelSousChoixDonnees() const;
  void SetHauteurPanelSousChoixDonnees(int32_t AHauteur);
  int32_t GetHauteurPanelSousChoixCible() const;
  void SetHauteurPanelSousChoixCible(int32_t AHauteur);
  // Read only in effect: what a write should do is not settled, so it does nothing.
  int32_t GetHauteurPanelSousOnglet() const;
  void SetHauteurPanelSousOnglet(int32_t AHauteur);
  // The size choices; each accepts 1..39 only, so the maximum's default 40 cannot come back.
  int32_t GetTailleFontMin() const { return FTailleFontMin; }
  void SetTailleFontMin(int32_t ATaille);
  int32_t GetTailleFontMax() const { return FTailleFontMax; }
  void SetTailleFontMax(int32_t ATaille);

  // The height the panel needs; the printing form sizes itself with it.
  int32_t GetHauteurIdeale();
  int32_t HauteurUtile() override { return GetHauteurIdeale(); }
  void Arranger();
  void ArrangerTitrePage();
  void PlacerListeParametrable();
  // CopiesTriees and AdapterLisibiliteNoirEtBlanc enabled from the choices they depend on.
  void MettreAJourEtats();
  // The captions from the resource texts.
  virtual void TraduireLibelles();

  void SetParent(TWinControl* AParent) override;

 protected:
  void AfterConstruction() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  void CreerChoixDonnees();
  void CreerMiseEnPage();
  void CreerTitrePage();
  void CreerContenuEtBoutons();
  // The output group (its own unit).
  void CreerSortieImpression();
  void CreerPanelImprimante();
  void CreerPanelEmail();
  void CreerPanelPDF();
  void CreerPanelIcal();
  // AConfiguration: the printer button's hint.
  void TraduireSortieImpression(const String& AConfiguration);
  void RemplirUnites();
  void RemplirPolices();
  void RemplirTailles();
  void MettreAJourCadreMMP();

  // QovSelection's events.
  void QovSelectionListeChange(TObject* ASender);
  void QovSelectionRequetePassage(TObject* ASender, uint32_t AElement, TypeRequete ATypeRequete,
                                  bool& AResultat);
  void QovSelectionAutoriserBoutonBas(TObject* ASender, bool& AResultat);
  void QovSelectionAutoriserBoutonHaut(TObject* ASender, bool& AResultat);

  TKzSkinListeParametrable* FListeParametrable = nullptr;  // the owner's; null once freed
  bool FContenu_Affichage = false;
  bool FOptions_Affichage = false;
  bool FOptions2_Affichage = false;
  bool FAvecChoixOrientation = true;
  bool FAvecChoixMarges = true;
  bool FAvecChoixPolice = true;
  int32_t FTailleFontMin = 1;
  int32_t FTailleFontMax = 40;
  bool FAvecChoixDonnees = true;
  bool FB_DetailRessources = false;
  TypeBoutons FBoutonsVisible;
  bool FAffichagePDFUnDocumentParRessource = false;
  bool FAffichageUnDocumentParRessource = false;
  bool FAffichageEmailApercuDansLeCorpsDuMail = true;
  bool FAffichageAdapterLisibiliteNoirEtBlanc = false;
  // Loaded has run, at the first parent.
  bool FCharge = false;
};
