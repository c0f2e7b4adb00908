/*
 * Runs the page that edits a server's access security: the control level, the blocks of IP
 * addresses by kind, and the check boxes that forbid some applications some addresses.
 * InitialiserFrame builds the controls empty; Initialiser must follow it to give the cache, the
 * texts and the first load. ChargerParametres copies the server's values into FBlocs and the
 * controls, MettreAJourAffichage derives captions, list kinds and row counts from them, and a user
 * change goes through SignalerModification to SurModificationDonnees, which writes the whole state
 * back. FSurModification is the shared switch: while it is empty, nothing is written. Each list
 * finds its blocks in FBlocs through the Tag of its inner list.
 */
#include "console/pages/FrameCP_ParametreSecuriteClientServeur.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceFournisseurJournalEvenements.h"
#include "console/pages/FicheModaleJournalEvenements.h"

KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Titre, u"Paramètres de sécurité");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, OngletAdresses,
                    u"Gestion des adresses");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, OngletConnexions,
                    u"Voir les connexions");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, OngletJournal,
                    u"Journal des évènements de sécurité");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, NiveauSecurite,
                    u"Niveau de contrôle des adresses IP non privilégiées");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Desactive, u"Désactivé");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Faible, u"Faible");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Moyen, u"Moyen");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Eleve, u"Élevé");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, NiveauFaible, u"Niveau faible");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, NiveauMoyen, u"Niveau moyen");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, NiveauEleve, u"Niveau élevé");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, AucuneProtection,
                    u"Aucune protection des identifiants et mots de passe");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, AucuneJournalisation,
                    u"Aucune journalisation de la saturation UDP du serveur");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, AucuneLimitation,
                    u"Aucune protection contre les tentatives de saturation UDP du serveur "
                    u"(dénis de service)");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Protection,
                    u"Protection des identifiants et mots de passe des utilisateurs");
// Appended to Protection after a space in InitialiserTextes, like the two texts below, so it must
// read as the end of that sentence.
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Blocage1Sur5,
                    u"(1 minute de blocage après 5 essais)");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Blocage1Sur3,
                    u"(1 minute de blocage après 3 essais)");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Blocage5Sur3,
                    u"(5 minutes de blocage après 3 essais)");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Journalisation30,
                    u"Journalisation de la saturation UDP du serveur et de la liste des dernières "
                    u"connexions TCP toutes les 30 minutes");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Journalisation10,
                    u"Journalisation de la saturation UDP du serveur et de la liste des dernières "
                    u"connexions TCP toutes les 10 minutes");
// InitialiserTextes adds the figure of the level at the end, (200), (100) or (50), so the sentence
// must be able to run on into a parenthesis.
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Limitation,
                    u"Limitation du nombre de tentatives de connexion UDP par seconde");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, Incoherents,
                    u"Attention ! Aucun client ne pourra se connecter avec ces paramètres.");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, AdressesPrivilegiees,
                    u"Adresses privilégiées");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, InfoPrivilegiees,
                    u"Elles ne sont soumises à aucun contrôle");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, InterdireTout,
                    u"Interdire toutes les adresses");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, ControlerTout,
                    u"Contrôler toutes les adresses");
// This text and the next are alternatives: MettreAJourAffichage picks one from the checked radio
// button, together with the caption of the second list.
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, ModeInterdiction,
                    u"Toutes les adresses sont interdites sauf les adresses suivantes qui sont "
                    u"privilégiées ou contrôlées par le niveau défini :");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, ModeControle,
                    u"Toutes les adresses sont soumises au niveau de sécurité défini sauf les "
                    u"adresses suivantes qui sont privilégiées ou interdites :");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, AdressesControlees,
                    u"Adresses contrôlées");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, InfoControlees,
                    u"Elles sont contrôlées par le niveau défini");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, AdressesInterdites,
                    u"Adresses interdites");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, InfoInterdites,
                    u"Elles ne peuvent jamais se connecter");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, FiltrageApplications,
                    u"Filtrage des applications");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, InterdireCesAdressesPour,
                    u"Interdire ces adresses pour");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, InterdireClient,
                    u"Interdire ces adresses pour le client");
// Format puts the product's label in place of %s; in the two application texts below, %s takes the
// display name of the application's kind. A translation has to keep the placeholder.
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, ConnecterRelais,
                    u"Connecter le relais %s uniquement :");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, ConnecterApplication,
                    u"Connecter %s uniquement :");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, InterdirePour,
                    u"Interdire ces adresses pour %s");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, AjouterBloc,
                    u"Ajouter un bloc d'adresses IP");
KZ_CHAINE_RESSOURCE(FrameCP_ParametreSecuriteClientServeur, BlocIp, u"Bloc d'adresses IP");

namespace {

// The level texts are placed for this width: they start at 300 and are 560 wide, so they end at
// 860.
constexpr int32_t kLargeurParametreSecurite = 880;
constexpr int32_t kHauteurParametreSecurite = 560;
// The title row and the creation line.
constexpr int32_t kLignesFixesBlocs = 2;
constexpr char16_t kCategorieSecurite[] = u"SECURITE";
// A position past any laid-out control of the page.
constexpr int32_t kApresLesAutres = 100000;

// The eight mask check boxes and the pair (forbidden kind, addresses of) of each.
struct TypeCaseMasque {
  // A pointer to member, because the table is constant while the check boxes belong to one page:
  // this->*coche.Case gives the box of the current page.
  TKzCheckBox* TFicheParametreSecuriteClientServeur::*Case;
  TypeParametreSecuriteClientServeur Interdit;
  TypeParametreSecuriteClientServeur Adresses;
};
// Read in both directions: ChargerParametres ticks the boxes from the server's mask, and
// MasqueInterdictions builds the mask from the boxes. As that mask starts from a default value, a
// pair without a row here is not carried over by a save. Example: CheckBoxPointNetInterdireClient
// ticked means that the client is forbidden for the addresses of the HTTP server's list.
constexpr TypeCaseMasque kCasesMasque[] = {
    {&TFicheParametreSecuriteClientServeur::CheckBoxServeurInterdireServeurhttp,
     ParametreSecurite_AdresseServeurHttp, ParametreSecurite_AdresseServeur},
    {&TFicheParametreSecuriteClientServeur::CheckBoxServeurInterdireServiceWeb,
     ParametreSecurite_AdresseServiceWeb, ParametreSecurite_AdresseServeur},
    {&TFicheParametreSecuriteClientServeur::CheckBoxServeurInterdireClient,
     ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeur},
    {&TFicheParametreSecuriteClientServeur::CheckBoxServeurInterdireEchangeData,
     ParametreSecurite_AdresseClientEchangeData, ParametreSecurite_AdresseServeur},
    {&TFicheParametreSecuriteClientServeur::CheckBoxPointNetInterdireClient,
     ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeurHttp},
    {&TFicheParametreSecuriteClientServeur::CheckBoxVevezoInterdireClient,
     ParametreSecurite_AdresseClient, ParametreSecurite_AdresseVevezo},
    {&TFicheParametreSecuriteClientServeur::CheckBoxServiceWebInterdireClient,
     ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServiceWeb},
    {&TFicheParametreSecuriteClientServeur::CheckBoxEchangeDataInterdireClient,
     ParametreSecurite_AdresseClient, ParametreSecurite_AdresseClientEchangeData},
};

// The application panels, the kind that shows each, and its list's kind.
struct TypePanneauApplication {
  TKzSkinPanel* TFicheParametreSecuriteClientServeur::*Panneau;
  TKzSkinListe* TFicheParametreSecuriteClientServeur::*Liste;
  TypeGenreApplicationVesk Genre;
  TypeParametreSecuriteClientServeur Blocs;
};
// One row drives everything an application panel needs: its visibility, its list's tag, its
// enabling and its height. The order of the rows does not set the order on screen, which comes
// from the order of creation in CreerControles.
constexpr TypePanneauApplication kPanneauxApplications[] = {
    {&TFicheParametreSecuriteClientServeur::PanelServeur,
     &TFicheParametreSecuriteClientServeur::ListeIPServeurAutorisees,
     TypeGenreApplicationVesk::GAI_ServeurDonnees, ParametreSecurite_AdresseServeur},
    {&TFicheParametreSecuriteClientServeur::PanelVevezo,
     &TFicheParametreSecuriteClientServeur::ListeIPVevezoAutorisees,
     TypeGenreApplicationVesk::GAI_Vevezo, ParametreSecurite_AdresseVevezo},
    {&TFicheParametreSecuriteClientServeur::PanelServeurHttp,
     &TFicheParametreSecuriteClientServeur::ListeIPPointNetAutorisees,
     TypeGenreApplicationVesk::GAI_ServeurHttp, ParametreSecurite_AdresseServeurHttp},
    {&TFicheParametreSecuriteClientServeur::PanelServiceWeb,
     &TFicheParametreSecuriteClientServeur::ListeIPServiceWebAutorisees,
     TypeGenreApplicationVesk::GAI_ServiceWeb, ParametreSecurite_AdresseServiceWeb},
    {&TFicheParametreSecuriteClientServeur::PanelEchangeData,
     &TFicheParametreSecuriteClientServeur::ListeIPEchangeDataAutorisees,
     TypeGenreApplicationVesk::GAI_ClientEchangeData, ParametreSecurite_AdresseClientEchangeData},
};

// The height an application panel's caption and check boxes take, with their margins.
int32_t HauteurHorsListe(const TKzSkinPanel& APanneau) {
  // The controls of the panel are summed as they stand now, so the result changes when one of them
  // is shown or hidden. A caption 16 high with a top margin of 2 and no bottom margin counts for
  // 18.
  int32_t hauteur = 0;
  for (int32_t i = 0; i < APanneau.GetControlCount(); ++i) {
    const TControl& controle = *APanneau.GetControls(i);
    // The client-aligned list is left out because it takes whatever height remains; counting it
    // would make the panel grow at each layout. A hidden control keeps its height but takes no
    // room.
    if (!controle.GetVisible() || controle.GetAlign() == alClient) continue;
    const TMargins marges =
        controle.GetAlignWithMargins() ? controle.GetMargins() : TMargins{0, 0, 0, 0};
    hauteur += controle.GetHeight() + marges.Top + marges.Bottom;
  }
  return hauteur;
}

// Leaving the parent's font first makes the style the control's own. The whole style is replaced,
// so italic or underline set earlier is lost, and false gives a plain font.
void Gras(TControl& AControle, bool AGras) {
  AControle.SetParentFont(false);
  AControle.GetFont()->SetStyle(AGras ? fsBold : TFontStyles(0));
}

// The text becomes a single category and is not split on any separator. An empty text gives an
// empty list, not a list holding one empty category.
std::vector<String> CategoriesDuTexte(const String& ACategories) {
  if (ACategories.empty()) return {};
  return {ACategories};
}

// The text a journal provider answered, as a document; one without element when it is no XML.
IDocumentXml DocumentDuTexte(const String& ATexte) {
  // Kept in a named variable because the span below points into it: the UTF-8 bytes must live
  // until Charger has returned.
  const std::string texte = EnUtf8(ATexte);
  // A null result means that the text could not be read, and falls through to a new document. The
  // caller can thus tell an unreadable answer from the nullptr that GetJournal returns when there
  // is no service to ask.
  if (IDocumentXml document = TDocumentXml::Charger(
          std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size())))
    return document;
  return TXMLUtils::NouveauDocument();
}

// The constant exists for its initialiser, which registers the page's description before the
// program uses the page; its value is not read, hence maybe_unused.
[[maybe_unused]] const bool kDescriptionParametreSecurite = [] {
  EnregistrerDescription<TFicheParametreSecuriteClientServeur>(
      [](TFicheParametreSecuriteClientServeur& ACadre) {
        ACadre.SetBounds(0, 0, kLargeurParametreSecurite, kHauteurParametreSecurite);
      });
  return true;
}();

}  // namespace

// --- The column

TInfoColonneListeCommune::TInfoColonneListeCommune(TFicheParametreSecuriteClientServeur& AFiche,
                                                   TKzSkinListe& AListe)
    : FFiche(AFiche), FListe(AListe) {
  // The column is editable although it has no editor of its own in the cell:
  // AppliquerProcedureEdition opens the block's dialog instead.
  SetEditable(true);
  CreateNom(AListe, {}, u"BlocIp", 100,
            ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_BlocIp));
}

// The same column class serves the seven lists. It holds no data and hands its list to the page,
// which finds the blocks, and so the colour, from the list's current kind.
void TInfoColonneListeCommune::DessinerCellule(int32_t, int32_t ARow, TRect& ARect,
                                               TListQovDrawState AState) {
  FFiche.DessinerCelluleListe(FListe, ARow, ARect, AState);
}

void TInfoColonneListeCommune::DessinerCelluleTitre(int32_t, int32_t, TRect& ARect,
                                                    TListQovDrawState) {
  FFiche.DessinerTitreListe(FListe, ARect);
}

void TInfoColonneListeCommune::AppliquerProcedureEdition(int32_t, int32_t ARow,
                                                         TypeToucheDeValidation&,
                                                         bool& AContinuerEdition) {
  // The dialog does the whole edit before EditerBloc returns. Edition is then stopped, so that the
  // list does not go on to edit the cell itself. A row without a block, such as the creation line,
  // makes EditerBloc add one.
  FFiche.EditerBloc(FListe, ARow);
  AContinuerEdition = false;
}

// --- The page

TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(TCleComposant ACle,
                                                                           TComponent* AOwner)
    : TImplemente(ACle, AOwner) {}

// The base class comes first, then the controls, then the skin event, whose handler uses labels
// and buttons that CreerControles has just made. Texts, kinds and values are still missing at this
// point.
void TFicheParametreSecuriteClientServeur::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  CreerControles();
  OnPostInitSkinData =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::PanelPrincipalPostInitSkinData);
}

// The change event and the cache are dropped before the base class takes the controls down. A
// handler that still fires in the meantime then finds an empty event or a null cache, which they
// test for, and writes nothing to the server.
void TFicheParametreSecuriteClientServeur::AvantDestruction() {
  FSurModification = {};
  FCacheParametres = nullptr;
  TKzSkinFrame::AvantDestruction();
}

// The lists share their handlers, which get the list back by casting ASender, then its kind
// through GenreListe. A new list therefore needs no handler of its own, but it needs a tag from
// InitialiserTextes and a place in Listes.
TKzSkinListe* TFicheParametreSecuriteClientServeur::CreerListe(TWinControl* AParent) {
  TKzSkinListe* liste = nullptr;
  CreerComposantDans(liste, AParent);
  liste->SetParent(AParent);
  liste->SetAlign(alClient);
  liste->SetFixedCols(0);
  liste->SetScrollBars(ssVertical);
  liste->GetLibelleExtraction()->SetVisible(false);
  liste->GetLibelleSelection()->SetVisible(false);
  liste->SetAvecBouton(bExport, false);
  liste->SurCreation =
      TCreationEvent(this, &TFicheParametreSecuriteClientServeur::ListesSurCreation);
  liste->SurSuppression =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::ListesSurSuppression);
  liste->SurAccederHint =
      TSurAccederHintEvent(this, &TFicheParametreSecuriteClientServeur::ListesSurAccederHint);
  liste->SurForcerHint =
      TSurForcerHintEvent(this, &TFicheParametreSecuriteClientServeur::ListesSurForcerHint);
  liste->OnDragTitle =
      TChaineEvent(this, &TFicheParametreSecuriteClientServeur::ListesSurAccederInfoFantome);
  liste->OnPostResize = TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::ListeResize);
  return liste;
}

void TFicheParametreSecuriteClientServeur::CreerControles() {
  // Each control placed after those before it on its side, in creation order: its position, past
  // every sibling already laid out, sorts it last (below the others, at the bottom too).
  int32_t rang = kApresLesAutres;
  // Only the size across the alignment is applied: a height for top and bottom, a width for left
  // and right. A client-aligned panel ignores ATaille, so its callers pass 0. The position is set
  // before the alignment, because aligning sorts the control by the position it has then.
  const auto panneau = [this, &rang](TKzSkinPanel*& APanneau, TWinControl* AParent, TAlign AAlign,
                                     int32_t ATaille) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    APanneau->SetTop(++rang);
    APanneau->SetAlign(AAlign);
    if (AAlign == alTop || AAlign == alBottom) APanneau->SetHeight(ATaille);
    if (AAlign == alLeft || AAlign == alRight) APanneau->SetWidth(ATaille);
  };
  const auto libelle = [this, &rang](TKzLabel*& ALibelle, TWinControl* AParent, TAlign AAlign,
                                     int32_t AHauteur) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetTop(++rang);
    // Without automatic size the label keeps AHauteur, so a long text wraps inside that height and
    // does not push the controls below it.
    ALibelle->SetAutoSize(false);
    ALibelle->SetWordWrap(true);
    ALibelle->SetAlignWithMargins(true);
    ALibelle->SetMargins({6, 2, 6, 0});
    ALibelle->SetHeight(AHauteur);
    ALibelle->SetAlign(AAlign);
  };
  // Boxes made here are stacked at the bottom of their panel in the order of the calls and share
  // one handler. SurModificationCheckBox does not need to know which box changed, since a save
  // reads them all.
  const auto caseACocher = [this, &rang](TKzCheckBox*& ACase, TWinControl* AParent) {
    CreerComposantDans(ACase, this);
    ACase->SetParent(AParent);
    ACase->SetTop(++rang);
    ACase->SetAlignWithMargins(true);
    ACase->SetMargins({6, 2, 6, 0});
    ACase->SetAlign(alBottom);
    ACase->OnClick =
        TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::SurModificationCheckBox);
  };

  CreerComposantDans(QovPanelTitre, this);
  QovPanelTitre->SetParent(this);
  QovPanelTitre->SetAlign(alTop);
  QovPanelTitre->SetBouton(TKzCustomPanelTitre::BoutonAide, true);

  // The level, above the tabs.
  CreerComposantDans(GroupBoxNiveauSecurite, this);
  GroupBoxNiveauSecurite->SetParent(this);
  GroupBoxNiveauSecurite->SetAlignWithMargins(true);
  GroupBoxNiveauSecurite->SetMargins({6, 4, 6, 2});
  GroupBoxNiveauSecurite->SetHeight(112);
  GroupBoxNiveauSecurite->SetAlign(alTop);
  CreerComposantDans(TrackBarNiveauSecurite, this);
  TrackBarNiveauSecurite->SetParent(GroupBoxNiveauSecurite);
  // The four positions match the four rows of FTextesNiveaux, read at position - 1, and the four
  // marks under the bar. Adding a level means changing all three.
  TrackBarNiveauSecurite->SetMin(1);
  TrackBarNiveauSecurite->SetMax(4);
  TrackBarNiveauSecurite->PageSize = 1;
  TrackBarNiveauSecurite->SetBounds(16, 26, 250, 32);
  // Connected after the range and the bounds are set: the handler writes to the marks and the
  // level texts, which are created further down and are still null here.
  TrackBarNiveauSecurite->OnChange =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite);
  // Each mark is 74 wide and starts 73 after the one before it: 4, 77, 150 and 223. The last one
  // ends at 297, just before the level texts at 300.
  int32_t graduation = 0;
  for (TKzLabel** repere : {&LabelTexteNiveauDesactive, &LabelTexteNiveauFaible,
                            &LabelTexteNiveauMoyen, &LabelTexteNiveauEleve}) {
    CreerComposantDans(*repere, this);
    (*repere)->SetParent(GroupBoxNiveauSecurite);
    (*repere)->SetAutoSize(false);
    (*repere)->Alignment = taCenter;
    (*repere)->SetBounds(4 + graduation * 73, 62, 74, 18);
    ++graduation;
  }
  // Anchored on both sides, so the texts widen with the group while the track bar and its marks
  // stay where they are.
  const auto ligneNiveau = [&](TKzLabel*& ALibelle, int32_t AHaut) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(GroupBoxNiveauSecurite);
    ALibelle->SetAutoSize(false);
    ALibelle->SetWordWrap(true);
    ALibelle->SetBounds(300, AHaut, 560, 20);
    ALibelle->SetAnchors(akLeft | akTop | akRight);
  };
  ligneNiveau(LabelTitreTexteNiveauSecurite, 18);
  ligneNiveau(LabelProtectionDesIdentifiants, 40);
  ligneNiveau(LabeljournalisationSaturation, 60);
  ligneNiveau(LabelLimitationDuNombreDeTentative, 80);

  CreerComposantDans(PageControlSecurite, this);
  PageControlSecurite->SetParent(this);
  PageControlSecurite->SetAlignWithMargins(true);
  PageControlSecurite->SetMargins({6, 2, 6, 6});
  PageControlSecurite->SetAlign(alClient);
  PageControlSecurite->OnChange =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::PageControlSecuriteChange);
  for (TTabSheet** onglet :
       {&TabSheetTouteConnexion, &TabSheetVoirLesConnexions, &TabSheetJournalEvenements}) {
    CreerComposantDans(*onglet, this);
    (*onglet)->SetPageControl(PageControlSecurite);
  }

  // The addresses' tab: the mode and the two lists, the application group at the right.
  panneau(KzSkinPanelTop, TabSheetTouteConnexion, alClient, 0);
  KzSkinPanelTop->OnPostResize =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::KzSkinPanelTopResize);
  CreerComposantDans(GroupBoxAdresseApplications, this);
  GroupBoxAdresseApplications->SetParent(KzSkinPanelTop);
  GroupBoxAdresseApplications->SetAlignWithMargins(true);
  GroupBoxAdresseApplications->SetMargins({4, 10, 4, 4});
  // A starting width: KzSkinPanelTopResize replaces it by a share of the tab's width.
  GroupBoxAdresseApplications->SetWidth(280);
  // Room for the filter's box over its frame.
  GroupBoxAdresseApplications->SetPadding({0, 10, 0, 0});
  GroupBoxAdresseApplications->SetAlign(alRight);
  // The filter's box is a sibling of the group, not its child, so that it can lie across the
  // group's frame. It has no alignment; KzSkinPanelTopResize must place it again whenever the
  // group moves.
  CreerComposantDans(CheckBoxAdresseApplication, this);
  CheckBoxAdresseApplication->SetParent(KzSkinPanelTop);
  CheckBoxAdresseApplication->OnClick =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::SurCheckBoxClick);

  CreerComposantDans(KzSkinGroupBoxAdressesIP, this);
  KzSkinGroupBoxAdressesIP->SetParent(KzSkinPanelTop);
  KzSkinGroupBoxAdressesIP->SetAlignWithMargins(true);
  KzSkinGroupBoxAdressesIP->SetMargins({4, 4, 4, 4});
  KzSkinGroupBoxAdressesIP->SetAlign(alClient);
  panneau(KzSkinPanelChoixMode, KzSkinGroupBoxAdressesIP, alTop, 28);
  // Both buttons need the same parent: that is what makes checking one uncheck the other.
  const auto radio = [this](TKzRadioButton*& ARadio, int32_t AGauche) {
    CreerComposantDans(ARadio, this);
    ARadio->SetParent(KzSkinPanelChoixMode);
    ARadio->SetLeft(AGauche);
    ARadio->SetTop(6);
    ARadio->OnClick =
        TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::SurModificationCheckBox);
  };
  radio(RadioButtonInterdireParDefaut, 8);
  radio(RadioButtonControlerParDefaut, 260);
  libelle(LabelInfoFonctionnementMode, KzSkinGroupBoxAdressesIP, alTop, 32);
  libelle(LabelAvertissementParametresIncoherents, KzSkinGroupBoxAdressesIP, alTop, 18);
  panneau(KzSkinPanelListes, KzSkinGroupBoxAdressesIP, alClient, 0);
  panneau(KzSkinPanelPriviligies, KzSkinPanelListes, alLeft, 250);
  panneau(KzSkinPanelControles, KzSkinPanelListes, alClient, 0);
  // Hung on the right-hand panel, which is client-aligned and so changes width with the window,
  // while the left one keeps the width it was given.
  KzSkinPanelControles->OnPostResize =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::KzSkinPanelPriviligiesResize);
  libelle(LabelAdressesPrivilegiees, KzSkinPanelPriviligies, alTop, 16);
  libelle(LabelInfoPrivilegiees, KzSkinPanelPriviligies, alTop, 16);
  ListeAdressesPrivilegieesClient = CreerListe(KzSkinPanelPriviligies);
  ListeAdressesPrivilegieesClient->SetAlignWithMargins(true);
  ListeAdressesPrivilegieesClient->SetMargins({6, 4, 6, 6});
  libelle(LabelAdressesControlees, KzSkinPanelControles, alTop, 16);
  libelle(LabelInfoControlees, KzSkinPanelControles, alTop, 16);
  ListeAdressesControleesOuInterditesClient = CreerListe(KzSkinPanelControles);
  ListeAdressesControleesOuInterditesClient->SetAlignWithMargins(true);
  ListeAdressesControleesOuInterditesClient->SetMargins({6, 4, 6, 6});

  // The application panels, top to bottom.
  const auto application = [&](TKzSkinPanel*& APanneau, TKzLabel*& AAutoriser) {
    panneau(APanneau, GroupBoxAdresseApplications, alTop, 120);
    libelle(AAutoriser, APanneau, alTop, 16);
  };
  application(PanelServeur, LabelAutoriserServeur);
  libelle(LabelInterdireCesAdressesPour, PanelServeur, alBottom, 16);
  for (TKzCheckBox** coche :
       {&CheckBoxServeurInterdireClient, &CheckBoxServeurInterdireServiceWeb,
        &CheckBoxServeurInterdireEchangeData, &CheckBoxServeurInterdireServeurhttp})
    caseACocher(*coche, PanelServeur);
  ListeIPServeurAutorisees = CreerListe(PanelServeur);
  application(PanelVevezo, LabelAutoriserVevezo);
  caseACocher(CheckBoxVevezoInterdireClient, PanelVevezo);
  ListeIPVevezoAutorisees = CreerListe(PanelVevezo);
  application(PanelServeurHttp, LabelAutoriserPointNet);
  caseACocher(CheckBoxPointNetInterdireClient, PanelServeurHttp);
  ListeIPPointNetAutorisees = CreerListe(PanelServeurHttp);
  application(PanelServiceWeb, LabelAutoriserServiceWeb);
  caseACocher(CheckBoxServiceWebInterdireClient, PanelServiceWeb);
  ListeIPServiceWebAutorisees = CreerListe(PanelServiceWeb);
  application(PanelEchangeData, LabelAutoriserEchangeData);
  caseACocher(CheckBoxEchangeDataInterdireClient, PanelEchangeData);
  ListeIPEchangeDataAutorisees = CreerListe(PanelEchangeData);

  // The connections' and the journal's tabs.
  panneau(PanelVoirLesConnexions, TabSheetVoirLesConnexions, alClient, 0);
  panneau(PanelJournalEvenements, TabSheetJournalEvenements, alClient, 0);
  // Selecting the tab already opens the journal. The button opens it again after it was closed,
  // without leaving the tab and coming back.
  CreerComposantDans(BoutonJournalEvenements, this);
  BoutonJournalEvenements->SetParent(PanelJournalEvenements);
  BoutonJournalEvenements->SetBounds(12, 12, 260, 26);
  BoutonJournalEvenements->OnClick =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::AfficherJournalSecurite);
}

// To be called once, after InitialiserFrame: each call creates a control panel. ACache is kept as
// a plain pointer that the page does not own and must outlive the page's use of it; it may be
// null, and the page then shows default values and saves nothing.
void TFicheParametreSecuriteClientServeur::Initialiser(
    TGestionCacheParametresSecurite* ACache, IPtr<IInformationApplication> AInformationApplication,
    IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente,
    const TypeGenresApplicationVesk& AGenresAffiches, StringView ACleAide) {
  FCacheParametres = ACache;
  FInformationApplication = std::move(AInformationApplication);
  FSessions = std::move(ASessions);
  FAttente = std::move(AAttente);
  // Set, like FInformationApplication, before InitialiserTextes, which reads the kinds to show and
  // the product's label.
  FGenresAffiches = AGenresAffiches;
  FPanneauControle =
      CreerComposant<TFrameCP_PanneauControleSecuriteClientServeur>(PanelVoirLesConnexions);
  FPanneauControle->SetParent(PanelVoirLesConnexions);
  FPanneauControle->SetAlign(alClient);
  // The panel does not know the page: its two buttons come back through these events, and the page
  // asks the cache.
  FPanneauControle->SurRafraichir =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::SurRafraichirPanneau);
  FPanneauControle->SurViderListeIPSuspendues =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::SurDebloquerIPSuspendues);
  InitialiserTextes();
  QovPanelTitre->SetIdentifiantAide(String(ACleAide));
}

// Does more than set texts. It also fixes which applications are visible, gives each list its
// kind, loads the values and finally lets changes through. The order matters: level texts, tags
// and columns must exist before ChargerParametres and MettreAJourAffichage use them.
void TFicheParametreSecuriteClientServeur::InitialiserTextes() {
  const auto texte = [](TControl* AControle, const TChaineRessource& AChaine) {
    AControle->SetCaption(ChargerChaine(AChaine));
  };
  QovPanelTitre->SetCaption(u" " + ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Titre));
  texte(TabSheetTouteConnexion, FrameCP_ParametreSecuriteClientServeur_RS_OngletAdresses);
  texte(TabSheetVoirLesConnexions, FrameCP_ParametreSecuriteClientServeur_RS_OngletConnexions);
  texte(TabSheetJournalEvenements, FrameCP_ParametreSecuriteClientServeur_RS_OngletJournal);
  texte(BoutonJournalEvenements, FrameCP_ParametreSecuriteClientServeur_RS_OngletJournal);
  texte(GroupBoxNiveauSecurite, FrameCP_ParametreSecuriteClientServeur_RS_NiveauSecurite);
  texte(LabelTexteNiveauDesactive, FrameCP_ParametreSecuriteClientServeur_RS_Desactive);
  texte(LabelTexteNiveauFaible, FrameCP_ParametreSecuriteClientServeur_RS_Faible);
  texte(LabelTexteNiveauMoyen, FrameCP_ParametreSecuriteClientServeur_RS_Moyen);
  texte(LabelTexteNiveauEleve, FrameCP_ParametreSecuriteClientServeur_RS_Eleve);
  texte(LabelAdressesPrivilegiees, FrameCP_ParametreSecuriteClientServeur_RS_AdressesPrivilegiees);
  texte(LabelInfoPrivilegiees, FrameCP_ParametreSecuriteClientServeur_RS_InfoPrivilegiees);
  texte(RadioButtonInterdireParDefaut, FrameCP_ParametreSecuriteClientServeur_RS_InterdireTout);
  texte(RadioButtonControlerParDefaut, FrameCP_ParametreSecuriteClientServeur_RS_ControlerTout);
  texte(CheckBoxAdresseApplication, FrameCP_ParametreSecuriteClientServeur_RS_FiltrageApplications);
  // The resource has no colon, so it is added here.
  LabelInterdireCesAdressesPour->SetCaption(
      ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_InterdireCesAdressesPour) + u" :");
  for (TKzCheckBox* coche : {CheckBoxVevezoInterdireClient, CheckBoxPointNetInterdireClient,
                             CheckBoxServiceWebInterdireClient, CheckBoxEchangeDataInterdireClient})
    texte(coche, FrameCP_ParametreSecuriteClientServeur_RS_InterdireClient);
  // The other applications by the display name of their kind.
  const String produit =
      FInformationApplication ? FInformationApplication->GetLibelleProduit() : String();
  // Format puts the display name of AGenre into the model's %s. One model thus serves several
  // applications, and the names stay the same in the captions and the check boxes.
  const auto nomme = [&produit](TControl* AControle, const TChaineRessource& AModele,
                                TypeGenreApplicationVesk AGenre) {
    AControle->SetCaption(
        Format(ChargerChaine(AModele), {LibelleGenreApplication(AGenre, produit)}));
  };
  using G = TypeGenreApplicationVesk;
  nomme(LabelAutoriserServeur, FrameCP_ParametreSecuriteClientServeur_RS_ConnecterApplication,
        G::GAI_ServeurDonnees);
  nomme(LabelAutoriserPointNet, FrameCP_ParametreSecuriteClientServeur_RS_ConnecterApplication,
        G::GAI_ServeurHttp);
  nomme(LabelAutoriserServiceWeb, FrameCP_ParametreSecuriteClientServeur_RS_ConnecterApplication,
        G::GAI_ServiceWeb);
  nomme(LabelAutoriserEchangeData, FrameCP_ParametreSecuriteClientServeur_RS_ConnecterApplication,
        G::GAI_ClientEchangeData);
  nomme(CheckBoxServeurInterdireClient, FrameCP_ParametreSecuriteClientServeur_RS_InterdirePour,
        G::GAI_Client);
  nomme(CheckBoxServeurInterdireServiceWeb, FrameCP_ParametreSecuriteClientServeur_RS_InterdirePour,
        G::GAI_ServiceWeb);
  nomme(CheckBoxServeurInterdireEchangeData,
        FrameCP_ParametreSecuriteClientServeur_RS_InterdirePour, G::GAI_ClientEchangeData);
  nomme(CheckBoxServeurInterdireServeurhttp,
        FrameCP_ParametreSecuriteClientServeur_RS_InterdirePour, G::GAI_ServeurHttp);
  LabelAutoriserVevezo->SetCaption(
      Format(ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_ConnecterRelais), {produit}));

  const String protection = ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Protection);
  const String limitation = ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Limitation);
  const String trente = ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Journalisation30);
  // Row = level - 1; columns = title, protection, logging, limitation, in the order in which
  // ChangerLeNiveauDeSecurite reads them. Level 3 gives row 2: medium, 1 minute of blocking after
  // 3 attempts, logging every 30 minutes, limit (100). These are texts for display; the page sends
  // only the number of the level.
  FTextesNiveaux = {{
      {ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Desactive),
       ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_AucuneProtection),
       ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_AucuneJournalisation),
       ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_AucuneLimitation)},
      {ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_NiveauFaible),
       protection + u" " + ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Blocage1Sur5),
       trente, limitation + u" (200)"},
      {ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_NiveauMoyen),
       protection + u" " + ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Blocage1Sur3),
       trente, limitation + u" (100)"},
      {ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_NiveauEleve),
       protection + u" " + ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Blocage5Sur3),
       ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Journalisation10),
       limitation + u" (50)"},
  }};

  // Visibility comes from the kinds given to Initialiser. With no application to show, the group
  // and its filter box disappear together.
  for (const TypePanneauApplication& panneau : kPanneauxApplications)
    (this->*panneau.Panneau)->SetVisible(FGenresAffiches.Contient(panneau.Genre));
  const bool applications = NombreApplicationsVisibles() > 0;
  GroupBoxAdresseApplications->SetVisible(applications);
  CheckBoxAdresseApplication->SetVisible(applications);

  // The tag is the link between a list and its blocks: GenreListe turns it into the index in
  // FBlocs. The second list's tag is a first value, as MettreAJourAffichage switches it with the
  // mode.
  ListeAdressesPrivilegieesClient->GetListe()->Tag = ParametreSecurite_AdressePrivilegiee;
  ListeAdressesControleesOuInterditesClient->GetListe()->Tag = ParametreSecurite_AdresseInterdite;
  for (const TypePanneauApplication& panneau : kPanneauxApplications)
    (this->*panneau.Liste)->GetListe()->Tag = panneau.Blocs;
  // Must come before the first load: AjusterNombreLignes, at the end of MettreAJourAffichage,
  // sizes the rows and the column created here.
  InitialiserListes();

  ChargerParametres();
  MettreAJourAffichage();
  // Connected after the first load, so that filling the controls is not taken for a user's change
  // and sent back to the server.
  FSurModification =
      TNotifyEvent(this, &TFicheParametreSecuriteClientServeur::SurModificationDonnees);
  PageControlSecurite->SetActivePage(TabSheetTouteConnexion);

  LabelAvertissementParametresIncoherents->SetCaption(
      ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_Incoherents));
  LabelAvertissementParametresIncoherents->SetParentFont(false);
  LabelAvertissementParametresIncoherents->GetFont()->SetColor(clRed);
  // Hidden to begin with; MettreAJourAffichage shows it again when the loaded parameters are
  // marked as incoherent.
  LabelAvertissementParametresIncoherents->SetVisible(false);
  // Called by hand because the panels' visibility has just changed without any resize, and the
  // heights depend on how many panels are shown.
  KzSkinPanelTopResize(KzSkinPanelTop);
  Actualiser();
}

void TFicheParametreSecuriteClientServeur::InitialiserListes() {
  // Hidden during the rebuild, then shown again by kind below, so that a list without its column
  // is not displayed.
  for (TKzSkinListe* liste : Listes()) liste->SetVisible(false);
  for (TKzSkinListe* liste : Listes()) {
    liste->SetLibelleCreationCourt(
        ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_AjouterBloc));
    liste->SetLibelleCreationLong(
        ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_AjouterBloc));
    liste->ViderColonnes();
    liste->SetQovOptions({AvecCreation, AvecSuppression, AvecModification});
    liste->SetFixedRows(kLignesFixesBlocs);
    // The pointer is not kept here: the column passes itself its list through CreateNom in its
    // constructor.
    new TInfoColonneListeCommune(*this, *liste);
    // Title and creation line alone, which is an empty list; AjusterNombreLignes adds one row for
    // each block.
    liste->SetRowCount(kLignesFixesBlocs);
  }
  ListeAdressesPrivilegieesClient->SetVisible(true);
  ListeAdressesControleesOuInterditesClient->SetVisible(true);
  for (const TypePanneauApplication& panneau : kPanneauxApplications)
    (this->*panneau.Liste)->SetVisible(FGenresAffiches.Contient(panneau.Genre));
}

// The two general lists and the five application lists, hidden ones included, so that a loop over
// them leaves none with an old row count. The order has no meaning for the callers.
std::array<TKzSkinListe*, 7> TFicheParametreSecuriteClientServeur::Listes() const {
  return {ListeAdressesPrivilegieesClient, ListeAdressesControleesOuInterditesClient,
          ListeIPServeurAutorisees,        ListeIPPointNetAutorisees,
          ListeIPVevezoAutorisees,         ListeIPServiceWebAutorisees,
          ListeIPEchangeDataAutorisees};
}

// Counts the rows of the table whose kind was asked for. A kind in FGenresAffiches that has no
// panel here, such as the client, adds nothing.
int32_t TFicheParametreSecuriteClientServeur::NombreApplicationsVisibles() const {
  int32_t nombre = 0;
  for (const TypePanneauApplication& panneau : kPanneauxApplications)
    if (FGenresAffiches.Contient(panneau.Genre)) ++nombre;
  return nombre;
}

TypeParametreSecuriteClientServeur TFicheParametreSecuriteClientServeur::GenreListe(
    const TKzSkinListe& AListe) {
  // The result indexes FBlocs directly, so a tag outside 0 to 8 is replaced by the privileged
  // kind: tag 4 is kept, tag 9 or -1 is not.
  const intptr_t tag = AListe.GetListe()->Tag;
  return tag >= 0 && tag < 9 ? static_cast<TypeParametreSecuriteClientServeur>(tag)
                             : ParametreSecurite_AdressePrivilegiee;
}

// --- Loading and saving

void TFicheParametreSecuriteClientServeur::ChargerParametres() {
  // These starting values are what the page shows when there is no cache or no security service:
  // no filtering, forbidden by default, and default-built masks and blocks. FParametresCoherents
  // then keeps its previous value.
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdictions;
  TypeBlocsIpBlacklistage blocs;
  bool consistant = false;
  IPtr<IServiceSecuriteServeurTCP> service;
  if (FCacheParametres && FCacheParametres->GetServiceSecurite(service)) {
    service->GetParametres(niveau, filtrage, parInterdiction, interdictions, blocs, consistant);
    FParametresCoherents = consistant;
  }
  // The names, hints and count used for display are derived from BlocsIp. They must be rebuilt
  // after each assignment, because drawing reads NomsBlocsIp at an index checked against BlocsIp.
  for (size_t genre = 0; genre < FBlocs.size(); ++genre) {
    FBlocs[genre].BlocsIp = blocs[genre];
    FBlocs[genre].ConstruireDonneesAffichage();
  }

  // Nothing set below may write back.
  const TNotifyEvent modification = std::exchange(FSurModification, TNotifyEvent());
  TrackBarNiveauSecurite->SetPosition(niveau);
  // Called directly, so that the texts and the bold mark are set even when the position was
  // already the right one and the bar has no change to report.
  ChangerLeNiveauDeSecurite(TrackBarNiveauSecurite);
  for (const TypeCaseMasque& coche : kCasesMasque)
    (this->*coche.Case)->SetChecked(interdictions.EstInterdit(coche.Interdit, coche.Adresses));
  CheckBoxAdresseApplication->SetChecked(filtrage);
  // True means that everything is controlled and the listed addresses are forbidden; false means
  // that everything is forbidden except the listed addresses. Exactly one of the two buttons is
  // checked after these lines.
  RadioButtonControlerParDefaut->SetChecked(parInterdiction);
  RadioButtonInterdireParDefaut->SetChecked(!parInterdiction);
  // Puts back what was there before, which during the first load is still an empty event.
  FSurModification = modification;
}

// Builds the mask from nothing: ticked boxes set their pair and the others are simply left out.
// Boxes that are hidden or greyed count as well, so turning the filter off does not lose the
// choices.
TypeParametreInterdictionApplication TFicheParametreSecuriteClientServeur::MasqueInterdictions()
    const {
  TypeParametreInterdictionApplication masque;
  for (const TypeCaseMasque& coche : kCasesMasque)
    if ((this->*coche.Case)->GetChecked()) masque.SetInterdit(coche.Interdit, coche.Adresses, true);
  return masque;
}

// Writes the complete state whatever changed: blocks, level, options, then mask. It can therefore
// serve every control without knowing the sender. Without a cache or a service it returns and the
// change stays on the page alone.
void TFicheParametreSecuriteClientServeur::SurModificationDonnees(TObject*) {
  IPtr<IServiceSecuriteServeurTCP> service;
  if (!FCacheParametres || !FCacheParametres->GetServiceSecurite(service)) return;
  // A failing call skips those after it and shows its message; the calls already made are not
  // undone.
  try {
    const TypeParametreInterdictionApplication masque = MasqueInterdictions();
    TypeBlocsIpBlacklistage blocs;
    // Only the blocks themselves are sent; the names and hints in FBlocs are for display and can
    // be rebuilt.
    for (size_t genre = 0; genre < FBlocs.size(); ++genre) blocs[genre] = FBlocs[genre].BlocsIp;
    service->SetBlocsIpBlacklistage(blocs);
    service->SetNiveauSecurite(TrackBarNiveauSecurite->GetPosition());
    // The second option follows the "control everything" button, the same sense in which
    // ChargerParametres reads it back.
    service->SetOptionsSecurite(CheckBoxAdresseApplication->GetChecked(),
                                RadioButtonControlerParDefaut->GetChecked());
    service->SetInterdictionApplication(masque);
    FCacheParametres->Actualiser();
    MettreAJourAffichage();
  } catch (const Exception& e) {
    InformationSimple(e.Message(), {});
  }
}

// The gate for changes made on the page: the event is empty before the first load ends, during
// each load and once destruction has begun, and the call then does nothing.
void TFicheParametreSecuriteClientServeur::SignalerModification() {
  if (FSurModification) FSurModification(this);
}

void TFicheParametreSecuriteClientServeur::Actualiser() {
  // A reload replaces the contents of FBlocs, which an open block dialog is working on, and would
  // overwrite an entry in progress. The refresh is dropped, not postponed.
  if (FEditionEnCours || TSingletonGestionSaisies::EstEnSaisie()) return;
  ChargerParametres();
  MettreAJourAffichage();
}

// --- Display

void TFicheParametreSecuriteClientServeur::MettreAJourAffichage() {
  // The controls inside the panels are greyed one by one, the lists and captions included. Their
  // values stay, and are found again when the filter is turned back on.
  const bool filtrage = CheckBoxAdresseApplication->GetChecked();
  for (const TypePanneauApplication& panneau : kPanneauxApplications) {
    TKzSkinPanel& application = *(this->*panneau.Panneau);
    for (int32_t i = 0; i < application.GetControlCount(); ++i)
      application.GetControls(i)->SetEnabled(filtrage);
  }

  // The second list has two lives. With everything forbidden by default it shows the controlled
  // addresses; with everything controlled it shows the forbidden ones. Both sets stay in FBlocs,
  // so changing the mode and back loses nothing.
  const bool interdiction = RadioButtonInterdireParDefaut->GetChecked();
  LabelInfoFonctionnementMode->SetCaption(
      ChargerChaine(interdiction ? FrameCP_ParametreSecuriteClientServeur_RS_ModeInterdiction
                                 : FrameCP_ParametreSecuriteClientServeur_RS_ModeControle));
  LabelAdressesControlees->SetCaption(
      ChargerChaine(interdiction ? FrameCP_ParametreSecuriteClientServeur_RS_AdressesControlees
                                 : FrameCP_ParametreSecuriteClientServeur_RS_AdressesInterdites));
  LabelInfoControlees->SetCaption(
      ChargerChaine(interdiction ? FrameCP_ParametreSecuriteClientServeur_RS_InfoControlees
                                 : FrameCP_ParametreSecuriteClientServeur_RS_InfoInterdites));
  // Must be set before AjusterNombreLignes, which finds the number of rows through this tag;
  // otherwise the list would keep the row count of the other mode.
  ListeAdressesControleesOuInterditesClient->GetListe()->Tag =
      interdiction ? ParametreSecurite_AdresseControlee : ParametreSecurite_AdresseInterdite;
  LabelAvertissementParametresIncoherents->SetVisible(!FParametresCoherents);
  AjusterNombreLignes();
}

void TFicheParametreSecuriteClientServeur::AjusterNombreLignes() {
  for (TKzSkinListe* liste : Listes()) {
    // Three blocks give 5 rows: the title, the creation line and the blocks at rows 2 to 4.
    liste->SetRowCount(FBlocs[GenreListe(*liste)].NombreBlocsIp + kLignesFixesBlocs);
    // The list may now show other blocks, so a selection kept by line number could point to the
    // wrong one, or past the end.
    liste->ViderSelection();
    ListeResize(liste);
    liste->Invalidate();
  }
}

// Serves both as the track bar's handler and as a step of ChargerParametres. In the second case
// SignalerModification at the end finds an empty event and sends nothing.
void TFicheParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite(TObject*) {
  const std::array<TKzLabel*, 4> reperes = {LabelTexteNiveauDesactive, LabelTexteNiveauFaible,
                                            LabelTexteNiveauMoyen, LabelTexteNiveauEleve};
  for (TKzLabel* repere : reperes) Gras(*repere, false);
  const int32_t niveau = TrackBarNiveauSecurite->GetPosition();
  // Outside 1 to 4 there is no row to read: the previous texts stay and no mark is bold. Level 2
  // reads row 1 and makes the second mark bold.
  if (niveau >= 1 && niveau <= 4) {
    const std::array<String, 4>& textes = FTextesNiveaux[niveau - 1];
    LabelTitreTexteNiveauSecurite->SetCaption(textes[0]);
    LabelProtectionDesIdentifiants->SetCaption(u"- " + textes[1]);
    LabeljournalisationSaturation->SetCaption(u"- " + textes[2]);
    LabelLimitationDuNombreDeTentative->SetCaption(u"- " + textes[3]);
    Gras(*reperes[niveau - 1], true);
  }
  // Red warns that level 1 turns the protection off; the colour must be put back to black when
  // another level is chosen.
  LabelTexteNiveauDesactive->GetFont()->SetColor(niveau == 1 ? clRed : clBlack);
  SignalerModification();
}

void TFicheParametreSecuriteClientServeur::PanelPrincipalPostInitSkinData(TObject*) {
  // These fonts are set once the skin is in place. The red of the warning is set here as well as
  // in InitialiserTextes, so it holds whichever of the two runs last.
  for (TControl* controle : std::initializer_list<TControl*>{
           LabelTitreTexteNiveauSecurite, RadioButtonInterdireParDefaut,
           RadioButtonControlerParDefaut, CheckBoxAdresseApplication})
    Gras(*controle, true);
  LabelAvertissementParametresIncoherents->SetParentFont(false);
  LabelAvertissementParametresIncoherents->GetFont()->SetColor(clRed);
}

// --- User actions

void TFicheParametreSecuriteClientServeur::SurModificationCheckBox(TObject* ASender) {
  // Checking one radio button unchecks the other: the change is sent once, for the one checked.
  if (auto* radio = dynamic_cast<TKzRadioButton*>(ASender); radio && !radio->GetChecked()) return;
  SignalerModification();
}

// The save that follows ends in MettreAJourAffichage, which greys or enables the application
// panels from the box's new state.
void TFicheParametreSecuriteClientServeur::SurCheckBoxClick(TObject*) { SignalerModification(); }

// The level and the help button go with the addresses' tab and are hidden on the other two; the
// client-aligned tabs then take the height the level group leaves.
void TFicheParametreSecuriteClientServeur::PageControlSecuriteChange(TObject*) {
  TTabSheet* onglet = PageControlSecurite->GetActivePage();
  const bool adresses = onglet == TabSheetTouteConnexion;
  if (TKzBoutonTitre* aide = QovPanelTitre->BoutonStandard(TKzCustomPanelTitre::BoutonAide))
    aide->SetVisible(adresses);
  GroupBoxNiveauSecurite->SetVisible(adresses);
  // Loaded each time the tab is chosen, so the panel follows the track bar and the cache instead
  // of keeping what it showed last time.
  if (onglet == TabSheetVoirLesConnexions) AfficherPanneauControle();
  QovPanelTitre->Rearranger();
  // Last, so that the title is already rearranged when the journal's dialog opens over the page.
  if (onglet == TabSheetJournalEvenements) AfficherJournalSecurite(this);
}

void TFicheParametreSecuriteClientServeur::AfficherJournalSecurite(TObject*) {
  // The page passes itself as the source: the dialog gets its entries through GetJournal and
  // ExtraireJournal below, and does not need to know the cache or the service.
  TFicheModaleJournalEvenements::Afficher(IPtr<ISourceJournalEvenements>(this), kCategorieSecurite,
                                          0, FInformationApplication, FSessions, FAttente);
}

void TFicheParametreSecuriteClientServeur::AfficherPanneauControle() {
  if (!FPanneauControle || !FCacheParametres) return;
  // The level comes from the track bar, as it stands on the page, and the machines from the cache.
  FPanneauControle->Charger(TrackBarNiveauSecurite->GetPosition(),
                            FCacheParametres->GetPostesConnectes());
}

void TFicheParametreSecuriteClientServeur::SurRafraichirPanneau(TObject*) {
  AfficherPanneauControle();
}

void TFicheParametreSecuriteClientServeur::SurDebloquerIPSuspendues(TObject*) {
  if (FCacheParametres) FCacheParametres->EffacerListeNoire();
}

// --- Block lists

const TypeBlocIp* TFicheParametreSecuriteClientServeur::BlocDeLigne(const TKzSkinListe& AListe,
                                                                    int32_t ARow,
                                                                    int32_t& AIndice) const {
  // Turns a grid row into a block of the list's current kind. The pointer returned points into
  // FBlocs, so it is good only until the blocks are edited, deleted or loaded again.
  const TypeEditionBlocsIp& edition = FBlocs[GenreListe(AListe)];
  // Row 2 gives index 0. The title and the creation line give -2 and -1, refused just below.
  // AIndice is written even when the result is null, so a caller must test the pointer, not the
  // index.
  AIndice = ARow - kLignesFixesBlocs;
  if (AIndice < 0 || AIndice >= static_cast<int32_t>(edition.BlocsIp.size())) return nullptr;
  return &edition.BlocsIp[AIndice];
}

void TFicheParametreSecuriteClientServeur::DessinerCelluleListe(TKzSkinListe& AListe, int32_t ARow,
                                                                const TRect& ARect,
                                                                TListQovDrawState AState) {
  int32_t indice = 0;
  // The title and creation rows have no block, and nothing is drawn for them here.
  if (!BlocDeLigne(AListe, ARow, indice)) return;
  const TypeParametreSecuriteClientServeur genre = GenreListe(AListe);
  TVeskListe& grille = *AListe.GetListe();
  // The background goes first, with the colours of the cell's state; the clear brush set further
  // on keeps the text from painting over it.
  grille.GetProceduresPeinture().FillStdCell(grille, ARect, AState);
  TCanvas& canvas = *grille.GetCanvasDessin();
  canvas.GetFont()->SetStyle(fsBold);
  // Blue for privileged and red for forbidden; everything else is green, the controlled addresses
  // and the application lists alike. The second list changes colour with the mode through its tag.
  canvas.GetFont()->SetColor(genre == ParametreSecurite_AdressePrivilegiee ? clBlue
                             : genre == ParametreSecurite_AdresseInterdite ? clRed
                                                                           : clGreen);
  canvas.GetBrush()->SetStyle(bsClear);
  EcrireTexteDansRect(canvas, ARect, FBlocs[genre].NomsBlocsIp[indice],
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE, 2, 2);
  // The canvas is shared by the cells of the grid, so the bold and the colour must not stay on it
  // for what is drawn next.
  canvas.GetFont()->SetStyle(0);
  canvas.GetFont()->SetColor(clBlack);
}

void TFicheParametreSecuriteClientServeur::DessinerTitreListe(TKzSkinListe& AListe,
                                                              const TRect& ARect) {
  TVeskListe& grille = *AListe.GetListe();
  const String titre = ChargerChaine(FrameCP_ParametreSecuriteClientServeur_RS_BlocIp);
  grille.GetProceduresPeinture().DrawTitle(grille, ARect, titre, titre, false, clNone, clNone,
                                           clNone, fsBold);
}

void TFicheParametreSecuriteClientServeur::EditerBloc(TKzSkinListe& AListe, int32_t ARow) {
  int32_t indice = 0;
  // -1 asks EditerBlocIp for a new block; this is how the creation line adds one with the same
  // dialog that changes an existing block.
  if (!BlocDeLigne(AListe, ARow, indice)) indice = -1;
  bool modifie = false;
  {
    // Holds off Actualiser while the dialog is open. The destructor of fin clears the flag even if
    // the dialog throws; without that, the page would refuse every later refresh.
    FEditionEnCours = true;
    struct TFin {
      bool& Drapeau;
      ~TFin() { Drapeau = false; }
    } fin{FEditionEnCours};
    modifie = FBlocs[GenreListe(AListe)].EditerBlocIp(GetParentForm(this), indice);
  }
  // The flag is already cleared here, at the end of the inner block, so a refresh set off by the
  // save below is not refused. A cancelled dialog sends nothing.
  if (!modifie) return;
  AjusterNombreLignes();
  SignalerModification();
}

void TFicheParametreSecuriteClientServeur::ListesSurSuppression(TObject* ASender) {
  auto* liste = dynamic_cast<TKzSkinListe*>(ASender);
  // Nothing selected means nothing to delete: GetLigneSelectionnee would have no first line to
  // give.
  if (!liste || liste->GetNombreLignesSelectionnees() == 0) return;
  FBlocs[GenreListe(*liste)].SupprimerBlocIp(static_cast<int32_t>(liste->GetLigneSelectionnee(1)) -
                                             1);
  liste->ViderSelection();
  AjusterNombreLignes();
  SignalerModification();
}

void TFicheParametreSecuriteClientServeur::ListesSurCreation(TObject*, bool&) {
  SignalerModification();
}

void TFicheParametreSecuriteClientServeur::ListesSurAccederHint(TObject* ASender, int32_t,
                                                                int32_t ALigne, const String&,
                                                                int32_t&, String& AResultat) {
  auto* liste = dynamic_cast<TKzSkinListe*>(ASender);
  if (!liste) return;
  const TypeEditionBlocsIp& edition = FBlocs[GenreListe(*liste)];
  // ALigne also counts from 1 at the first block. Outside the hints, AResultat keeps the value it
  // came with.
  if (ALigne >= 1 && ALigne <= static_cast<int32_t>(edition.HintsBlocsIp.size()))
    AResultat = edition.HintsBlocsIp[ALigne - 1];
}

void TFicheParametreSecuriteClientServeur::ListesSurForcerHint(TObject*, int32_t, const String&,
                                                               bool& AResultat) {
  // The hint is wanted for each cell, because it comes from HintsBlocsIp and not from the name
  // drawn in the cell.
  AResultat = true;
}

void TFicheParametreSecuriteClientServeur::ListesSurAccederInfoFantome(TObject* ASender, int32_t,
                                                                       int32_t ARow,
                                                                       String& AResultat) {
  // Cleared first, so that dragging the title or the creation line gives an empty text. ARow is a
  // grid row here, unlike the line number received by the hint handler, hence BlocDeLigne.
  AResultat.clear();
  auto* liste = dynamic_cast<TKzSkinListe*>(ASender);
  int32_t indice = 0;
  if (liste && BlocDeLigne(*liste, ARow, indice))
    AResultat = FBlocs[GenreListe(*liste)].NomsBlocsIp[indice];
}

// --- Layout

void TFicheParametreSecuriteClientServeur::ListeResize(TObject* ASender) {
  auto* liste = dynamic_cast<TKzSkinListe*>(ASender);
  // Without a column there is nothing to stretch, which is the case until InitialiserListes has
  // run. The single column, numbered from 1, takes all the width the list does not use for itself:
  // 250 wide with 20 used leaves 230.
  if (liste && liste->GetNombreColonnes() > 0)
    liste->SetLargeurColonneNumero(1, liste->GetWidth() - liste->GetLargeurHorsColonnes());
}

void TFicheParametreSecuriteClientServeur::KzSkinPanelTopResize(TObject*) {
  // The group takes 8/25 of the two widths together. Their sum does not depend on the present
  // split, so repeating the call gives the same result: a sum of 860 gives 6880 / 25 = 275.
  // Multiplying first avoids an integer 8 / 25, which is 0.
  GroupBoxAdresseApplications->SetWidth(
      (KzSkinGroupBoxAdressesIP->GetWidth() + GroupBoxAdresseApplications->GetWidth()) * 8 / 25);
  // Read after the new width, since a right-aligned group moves its left edge when it is resized.
  // The 6 pixels up put the box across the frame.
  CheckBoxAdresseApplication->SetLeft(GroupBoxAdresseApplications->GetLeft() + 6);
  CheckBoxAdresseApplication->SetTop(GroupBoxAdresseApplications->GetTop() - 6);
  CheckBoxAdresseApplication->BringToFront();
  KzSkinPanelPriviligiesResize(KzSkinPanelControles);
  GroupBoxAdresseApplicationsResize(GroupBoxAdresseApplications);
}

void TFicheParametreSecuriteClientServeur::KzSkinPanelPriviligiesResize(TObject*) {
  // Half of the two widths; the client-aligned panel takes the rest. With 250 and 350 the left
  // becomes 300, and if that resize calls this again, 300 and 300 give 300 once more, so the
  // exchange stops.
  KzSkinPanelPriviligies->SetWidth(
      (KzSkinPanelPriviligies->GetWidth() + KzSkinPanelControles->GetWidth()) / 2);
}

void TFicheParametreSecuriteClientServeur::GroupBoxAdresseApplicationsResize(TObject*) {
  const int32_t nombre = NombreApplicationsVisibles();
  // Avoids dividing by zero below when no application is shown.
  if (nombre == 0) return;
  // The lists share the height equally; each panel adds its caption and check boxes, which an
  // equal share of the whole would not hold in the panel with four of them.
  int32_t fixes = 0;
  for (const TypePanneauApplication& panneau : kPanneauxApplications)
    if ((this->*panneau.Panneau)->GetVisible())
      fixes += HauteurHorsListe(*(this->*panneau.Panneau));
  // With a client height of 520, captions and boxes taking 200 and 5 panels, each list gets (520 -
  // 20 - 200) / 5 = 60. In a group too low for the captions the result is held at 0, not negative.
  const int32_t liste =
      std::max((GroupBoxAdresseApplications->GetClientHeight() - 20 - fixes) / nombre, 0);
  for (const TypePanneauApplication& panneau : kPanneauxApplications)
    (this->*panneau.Panneau)->SetHeight(HauteurHorsListe(*(this->*panneau.Panneau)) + liste);
}

// --- The journal source

IDocumentXml TFicheParametreSecuriteClientServeur::GetJournal(const String& ACategories,
                                                              int32_t AIndiceJournal) {
  // Returns null when there is no cache, no connected server or no journal service; an answer that
  // is not XML gives a document without elements instead.
  IPtr<IInterlocuteur> interlocuteur;
  if (!FCacheParametres || !FCacheParametres->GetInterlocuteur(interlocuteur) || !interlocuteur)
    return nullptr;
  const IPtr<IServiceFournisseurJournalEvenements> service =
      interlocuteur->GetListeProxies().TryGetService<IServiceFournisseurJournalEvenements>();
  if (!service) return nullptr;
  return DocumentDuTexte(service->GetJournal(CategoriesDuTexte(ACategories), AIndiceJournal));
}

IDocumentXml TFicheParametreSecuriteClientServeur::ExtraireJournal(const String& ACategories) {
  // Takes the same path as GetJournal and has the same null results, but asks for the extraction
  // of the journal, which needs no journal index.
  IPtr<IInterlocuteur> interlocuteur;
  if (!FCacheParametres || !FCacheParametres->GetInterlocuteur(interlocuteur) || !interlocuteur)
    return nullptr;
  const IPtr<IServiceFournisseurJournalEvenements> service =
      interlocuteur->GetListeProxies().TryGetService<IServiceFournisseurJournalEvenements>();
  if (!service) return nullptr;
  return DocumentDuTexte(service->GetExtractionJournal(CategoriesDuTexte(ACategories)));
}
