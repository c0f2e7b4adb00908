/*
 * Builds the frame that shows URL reservations, certificate bindings and Windows services on three
 * tabs, and the form that hosts it. AfficherPagesConfigAdminWindows creates the form and calls
 * Initialiser, which sets up FSysteme and FServices, loads the lists, carries out the actions
 * asked for in the parameters and says whether a page is left to show. The lists hold no text:
 * their column objects call back to the frame, which draws each cell from FReservations or
 * FServices. A service action goes through FServices and returns to ChangerEtatService, which acts
 * directly or through the helper. Messages that must wait for the message loop share one slot,
 * emptied in WndProc.
 */
#include "console/configuration/FrameConfigAdminWindows.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "console/configuration/OutilConfigAdminWindows.h"
#include "console/coquille/UtilAffichageListeActions.h"

// The second argument ends the identifier used in the code: this string is
// FrameConfigAdminWindows_RS_OngletReservations.
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, OngletReservations, u"Préfixes d'URL réservés");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, OngletLiaisons, u"Liaisons avec les certificats");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, OngletServices, u"Services Windows");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, TitreListeServices,
                    u"Liste des services Windows MORVANE :");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, Actualiser, u"Actualiser");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ActualiserIndication,
                    u"Actualiser la liste des services");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ProprietesService,
                    u"  Propriétés du service sélectionné  ");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, Description, u"Description :");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, Executable, u"Exécutable :");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, Fermer, u"Fermer");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColTitre, u"Nom");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColVersion, u"Version");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColEtat, u"État");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColDemarrage, u"Démarrage");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColPrefixeUrl, u"Préfixe d'URL");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColAutorisations, u"Autorisations");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColHote, u"Hôte");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColPortTcp, u"Port TCP");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ColCertificat, u"Certificat");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ExplicationLiaisons,
                    u"Il faut associer un certificat à un port TCP pour activer HTTPS sur ce port. "
                    u"Les certificats doivent être dans le magasin de certificats Personnel de "
                    u"l'ordinateur local (et non de l'utilisateur courant pour être visibles des "
                    u"services Windows) et doivent avoir pour rôle de garantir l'identité d'un "
                    u"ordinateur distant.");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, Attention,
                    u"Attention ! Les modifications effectuées ici affectent d'autres programmes "
                    u"sur cet ordinateur.");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ExplicationReservations,
                    u"Il faut réserver un préfixe d'URL pour le serveur HTTP : cela définit les "
                    u"droits d'utiliser certaines URL pour des utilisateurs, des groupes "
                    u"d'utilisateurs ou des services.");
// The %s receives FiltreReservations; the sentence is added to the explanation only when that
// filter is not empty.
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ExplicationFiltre,
                    u"Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par "
                    u"\"%s\".");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, GroupeImport,
                    u"Import de certificats dans le magasin de certificats Personnel de "
                    u"l'ordinateur local");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, LibelleImport,
                    u"Cet assistant Windows vous permet d'importer des certificats depuis des "
                    u"fichiers.");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, LancerAssistant, u"Lancer l'assistant...");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, GroupeCreation,
                    u"Création de liaisons depuis un certificat dans le magasin de certificats "
                    u"Personnel de l'ordinateur local");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, PortTcp, u"Port TCP :");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, TypeLiaison, u"Type de liaison :");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, LiaisonHote, u"Créer une liaison pour l'hôte :");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, LiaisonIpV4,
                    u"Créer une liaison par défaut pour IP v4");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, LiaisonIpV6,
                    u"Créer une liaison par défaut pour IP v6");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, CreerLaLiaison, u"Créer la liaison ...");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, CreerLesLiaisons, u"Créer les liaisons ...");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, NouveauPrefixe, u"Réserver un nouveau préfixe d'URL");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, ServeurHttpIndisponible,
                    u"Le service de configuration du serveur HTTP n'est pas disponible sur ce "
                    u"système, vous devez utiliser un poste sous Microsoft Windows.");
KZ_CHAINE_RESSOURCE(FrameConfigAdminWindows, LectureSeule,
                    u"Il faut être administrateur Windows pour modifier ces paramètres, vous ne "
                    u"pourrez que les consulter.");

namespace {

// Function keys have consecutive virtual key codes, so F1 plus 4 is F5.
constexpr uint16_t VK_F5_CONFIG_ADMIN = VK_F1 + 4;
// A TColor keeps red in its low byte: FF is red 255, 80 is green 128 and 00 is blue.
constexpr TColor kOrangeEtatService = static_cast<TColor>(0x000080FF);  // RGB 255, 128, 0

// The title is a reference to the resource, and its text is loaded when a column is created, not
// when the tables are initialised.
struct TypeDefinitionColonne {
  const char16_t* Nom;
  int32_t Largeur;
  const TChaineRessource& Titre;
};

// The column number is the position in the table, so it must stay within 0 to 1 for reservations,
// 0 to 2 for bindings and 0 to 3 for services. The services table has to keep the order of the
// crTitre, crVersion, crEtat and crModeDeDemarrage values. Any other list value gets the services
// table.
const TypeDefinitionColonne& DefinitionColonne(TypeListeConfigAdmin AListe, uint8_t AColonne) {
  static const TypeDefinitionColonne kServices[] = {
      {u"Titre", 260, FrameConfigAdminWindows_RS_ColTitre},
      {u"Version", 90, FrameConfigAdminWindows_RS_ColVersion},
      {u"Etat", 130, FrameConfigAdminWindows_RS_ColEtat},
      {u"ModeDeDemarrage", 110, FrameConfigAdminWindows_RS_ColDemarrage},
  };
  static const TypeDefinitionColonne kReservations[] = {
      {u"PrefixeUrl", 300, FrameConfigAdminWindows_RS_ColPrefixeUrl},
      {u"Sddl", 300, FrameConfigAdminWindows_RS_ColAutorisations},
  };
  static const TypeDefinitionColonne kLiaisons[] = {
      {u"Hote", 200, FrameConfigAdminWindows_RS_ColHote},
      {u"PortTcp", 80, FrameConfigAdminWindows_RS_ColPortTcp},
      {u"Certificat", 320, FrameConfigAdminWindows_RS_ColCertificat},
  };
  switch (AListe) {
    case lcaReservations:
      return kReservations[AColonne];
    case lcaLiaisons:
      return kLiaisons[AColonne];
    default:
      return kServices[AColonne];
  }
}

// Creates a control into the caller's pointer, then gives it a parent, a size and an alignment.
// ATaille is the dimension the alignment leaves free: alRight with 90 sets a width of 90, alTop
// with 52 a height of 52. Zero keeps the control's own size, which suits alClient.
template <class T>
T* Placer(T*& AControle, TComponent* AOwner, TWinControl* AParent, TAlign AAlign,
          int32_t ATaille = 0) {
  CreerComposantDans(AControle, AOwner);
  AControle->SetParent(AParent);
  if (ATaille > 0) {
    if (AAlign == alLeft || AAlign == alRight)
      AControle->SetWidth(ATaille);
    else
      AControle->SetHeight(ATaille);
  }
  AControle->SetAlign(AAlign);
  return AControle;
}

// Placer for a panel without border or bevels, used purely to group other controls.
TKzSkinPanel* Panneau(TKzSkinPanel*& APanneau, TComponent* AOwner, TWinControl* AParent,
                      TAlign AAlign, int32_t ATaille) {
  Placer(APanneau, AOwner, AParent, AAlign, ATaille);
  APanneau->BorderStyle = bsNone;
  APanneau->BevelOuter = bvNone;
  APanneau->BevelInner = bvNone;
  return APanneau;
}

// The variable exists for the side effect of its initialiser, which registers the frame's
// description at program start; hence maybe_unused. The 760 by 520 bounds match the client size of
// the hosting form.
[[maybe_unused]] const bool kDescriptionFrameConfigAdminWindows = [] {
  EnregistrerDescription<TFrameConfigAdminWindows>(
      [](TFrameConfigAdminWindows& ACadre) { ACadre.SetBounds(0, 0, 760, 520); });
  return true;
}();

}  // namespace

// Keeps a reference to the frame, so the frame must outlive its columns. The resource text serves
// twice in CreateTitre, while the definition's Nom is a fixed identifier that does not depend on
// the displayed language.
TInfoColonneConfigAdmin::TInfoColonneConfigAdmin(TFrameConfigAdminWindows& AFrame,
                                                 TypeListeConfigAdmin AListe, uint8_t AColonne,
                                                 TKzSkinListe& AListeHote)
    : FFrame(AFrame), FListe(AListe), FColonne(AColonne) {
  const TypeDefinitionColonne& definition = DefinitionColonne(AListe, AColonne);
  const String titre = ChargerChaine(definition.Titre);
  CreateTitre(AListeHote, {}, definition.Nom, titre, titre, definition.Largeur, u"", false,
              nullptr);
}

// The column holds no data: it adds its list and column number to the row and lets the frame find
// the value.
void TInfoColonneConfigAdmin::DessinerCellule(int32_t, int32_t ARow, TRect& ARect,
                                              TListQovDrawState AState) {
  FFrame.DessinerCellule(FListe, FColonne, ARow, ARect, AState);
}

// In-place editing is refused in the three lists: silently for services, with the unavailability
// message for the two others.
void TInfoColonneConfigAdmin::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&,
                                                        bool& AEditer) {
  AEditer = false;
  // Reservations and bindings are the Windows HTTP Server API's.
  if (FListe != lcaServices) FFrame.BtnServeurHttpIndisponibleClick(nullptr);
}

TFrameConfigAdminWindows::TFrameConfigAdminWindows(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinFrame(ACle, AOwner) {}

TFrameConfigAdminWindows::TFrameConfigAdminWindows(TCleComposant ACle, TComponent* AOwner,
                                                   TKzSkinData* ASkinData)
    : TKzSkinFrame(ACle, AOwner, ASkinData) {}

TFrameConfigAdminWindows::~TFrameConfigAdminWindows() = default;

void TFrameConfigAdminWindows::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  // Must be known before the controls are built, because list options and enabled states depend on
  // it. Initialiser can later extend it to the case where a helper acts for the user.
  FAdministrateur = EstAdministrateurConfigAdmin();
  CreerControles();
}

// The list takes the space its parent has left, next to the panels aligned to the top or bottom.
// It has no fixed columns, no extraction or selection label and no export button; the caller adds
// options and columns.
TKzSkinListe* TFrameConfigAdminWindows::CreerListe(TWinControl* AParent) {
  TKzSkinListe* liste = nullptr;
  Placer(liste, this, AParent, alClient);
  liste->SetFixedCols(0);
  liste->SetScrollBars(ssVertical);
  liste->GetLibelleExtraction()->SetVisible(false);
  liste->GetLibelleSelection()->SetVisible(false);
  liste->SetAvecBouton(bExport, false);
  return liste;
}

void TFrameConfigAdminWindows::CreerControles() {
  const auto texte = [](TControl* AControle, const TChaineRessource& ATexte) {
    AControle->SetCaption(ChargerChaine(ATexte));
  };
  Panneau(PanelBouton, this, this, alBottom, 36);
  Placer(BtnFermer, this, PanelBouton, alRight, 90);
  BtnFermer->SetAlignWithMargins(true);
  BtnFermer->SetMargins({6, 5, 8, 5});
  texte(BtnFermer, FrameConfigAdminWindows_RS_Fermer);
  BtnFermer->OnClick = TNotifyEvent(this, &TFrameConfigAdminWindows::BtnFermerClick);

  Placer(Onglets, this, this, alClient);
  Onglets->SetAlignWithMargins(true);
  Onglets->SetMargins({6, 6, 6, 0});
  // The order of this array is the order of the tabs, and Initialiser scans the pages in the same
  // order to find the first visible one.
  for (TTabSheet** onglet : {&OngletReservations, &OngletLiaisons, &OngletServices}) {
    CreerComposantDans(*onglet, this);
    (*onglet)->SetPageControl(Onglets);
  }
  texte(OngletReservations, FrameConfigAdminWindows_RS_OngletReservations);
  texte(OngletLiaisons, FrameConfigAdminWindows_RS_OngletLiaisons);
  texte(OngletServices, FrameConfigAdminWindows_RS_OngletServices);

  // Reservations.
  Placer(LabelExplicationReservations, this, OngletReservations, alTop, 52);
  // Without automatic sizing the label keeps its reserved height, and the text wraps inside it.
  LabelExplicationReservations->SetAutoSize(false);
  LabelExplicationReservations->SetWordWrap(true);
  ListeReservations = CreerListe(OngletReservations);
  ListeReservations->SetLibelleCreationCourt(
      ChargerChaine(FrameConfigAdminWindows_RS_NouveauPrefixe));
  ListeReservations->SetLibelleCreationLong(
      ChargerChaine(FrameConfigAdminWindows_RS_NouveauPrefixe));
  // Without administrator rights the list has no option at all, so it can only be read.
  ListeReservations->SetQovOptions(
      FAdministrateur ? TQovOptions{AvecCreation, AvecMultiSelec, AvecSuppression, AvecModification}
                      : TQovOptions{});
  // The constructor attaches the column to the list through CreateTitre, which is why the pointer
  // is not kept here. The bound must match the number of entries in the reservations table.
  for (uint8_t colonne = 0; colonne < 2; ++colonne)
    new TInfoColonneConfigAdmin(*this, lcaReservations, colonne, *ListeReservations);

  // Bindings.
  Placer(LabelExplicationLiaisons, this, OngletLiaisons, alTop, 68);
  LabelExplicationLiaisons->SetAutoSize(false);
  LabelExplicationLiaisons->SetWordWrap(true);
  LabelExplicationLiaisons->SetCaption(
      ChargerChaine(FrameConfigAdminWindows_RS_ExplicationLiaisons) + u"\r\n" +
      ChargerChaine(FrameConfigAdminWindows_RS_Attention));
  Panneau(PanelCommandesLiaisons, this, OngletLiaisons, alTop, 150);
  // alClient is computed after the sides, so this box gets what the import box leaves, although it
  // is created first.
  Placer(GroupBoxCreation, this, PanelCommandesLiaisons, alClient);
  texte(GroupBoxCreation, FrameConfigAdminWindows_RS_GroupeCreation);
  Placer(GroupBoxImport, this, PanelCommandesLiaisons, alRight, 230);
  texte(GroupBoxImport, FrameConfigAdminWindows_RS_GroupeImport);
  // Places a control at fixed coordinates in its parent. The generic pointer reference lets one
  // lambda fill members of different control types.
  const auto enPlace = [this](auto*& AControle, TWinControl* AParent, int32_t AGauche,
                              int32_t AHaut, int32_t ALargeur, int32_t AHauteur) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(AParent);
    AControle->SetBounds(AGauche, AHaut, ALargeur, AHauteur);
  };
  enPlace(LabelPortTcp, GroupBoxCreation, 12, 24, 90, 18);
  texte(LabelPortTcp, FrameConfigAdminWindows_RS_PortTcp);
  enPlace(EdPortTcp, GroupBoxCreation, 110, 20, 70, 22);
  // 443 is the standard HTTPS port.
  EdPortTcp->SetText(u"443");
  enPlace(lbTypeLiaison, GroupBoxCreation, 12, 50, 120, 18);
  texte(lbTypeLiaison, FrameConfigAdminWindows_RS_TypeLiaison);
  enPlace(cbHote, GroupBoxCreation, 24, 70, 230, 20);
  texte(cbHote, FrameConfigAdminWindows_RS_LiaisonHote);
  enPlace(edHote, GroupBoxCreation, 260, 69, 160, 22);
  enPlace(cbDefautIpV4, GroupBoxCreation, 24, 94, 300, 20);
  texte(cbDefautIpV4, FrameConfigAdminWindows_RS_LiaisonIpV4);
  enPlace(cbDefautIpV6, GroupBoxCreation, 24, 116, 300, 20);
  texte(cbDefautIpV6, FrameConfigAdminWindows_RS_LiaisonIpV6);
  enPlace(BtnCreerLiaisons, GroupBoxCreation, 440, 110, 150, 26);
  // The click shows the unavailability message and creates no binding.
  BtnCreerLiaisons->OnClick =
      TNotifyEvent(this, &TFrameConfigAdminWindows::BtnServeurHttpIndisponibleClick);
  for (TKzCheckBox* caseLiaison : {cbHote, cbDefautIpV4, cbDefautIpV6})
    caseLiaison->OnClick =
        TNotifyEvent(this, &TFrameConfigAdminWindows::SurChangementTypesLiaisons);
  // No host names without the HTTP Server API; both protocols are taken as active.
  cbHote->SetEnabled(false);
  edHote->SetEnabled(false);
  // Ticked without raising OnClick; the explicit call to SurChangementTypesLiaisons below brings
  // the button up to date once for both boxes.
  CocherSansEvenement(*cbDefautIpV4, true);
  CocherSansEvenement(*cbDefautIpV6, true);
  cbDefautIpV4->SetEnabled(FAdministrateur);
  cbDefautIpV6->SetEnabled(FAdministrateur);
  // Needs edHote, the three boxes and BtnCreerLiaisons to exist. Two boxes are ticked at this
  // point, so the button gets the plural caption, and it is enabled only for an administrator.
  SurChangementTypesLiaisons(nullptr);
  enPlace(LabelImportCertificats, GroupBoxImport, 12, 24, 206, 60);
  LabelImportCertificats->SetAutoSize(false);
  LabelImportCertificats->SetWordWrap(true);
  texte(LabelImportCertificats, FrameConfigAdminWindows_RS_LibelleImport);
  enPlace(BtnAssistantImportCertificats, GroupBoxImport, 12, 100, 160, 26);
  texte(BtnAssistantImportCertificats, FrameConfigAdminWindows_RS_LancerAssistant);
  BtnAssistantImportCertificats->OnClick =
      TNotifyEvent(this, &TFrameConfigAdminWindows::BtnServeurHttpIndisponibleClick);
  BtnAssistantImportCertificats->SetEnabled(FAdministrateur);
  EdPortTcp->SetEnabled(FAdministrateur);
  ListeLiaisons = CreerListe(OngletLiaisons);
  // Unlike the reservations list, this one keeps AvecModification without administrator rights and
  // loses only deletion.
  ListeLiaisons->SetQovOptions(FAdministrateur ? TQovOptions{AvecSuppression, AvecModification}
                                               : TQovOptions{AvecModification});
  for (uint8_t colonne = 0; colonne < 3; ++colonne)
    new TInfoColonneConfigAdmin(*this, lcaLiaisons, colonne, *ListeLiaisons);

  // Services.
  Panneau(PanelHautServices, this, OngletServices, alTop, 34);
  Placer(LabelTitreListeServices, this, PanelHautServices, alLeft, 300);
  LabelTitreListeServices->SetAlignWithMargins(true);
  LabelTitreListeServices->SetMargins({8, 9, 4, 4});
  texte(LabelTitreListeServices, FrameConfigAdminWindows_RS_TitreListeServices);
  Placer(KzbsSkinButtonRefresh, this, PanelHautServices, alRight, 100);
  KzbsSkinButtonRefresh->SetAlignWithMargins(true);
  KzbsSkinButtonRefresh->SetMargins({4, 4, 8, 4});
  texte(KzbsSkinButtonRefresh, FrameConfigAdminWindows_RS_Actualiser);
  KzbsSkinButtonRefresh->SetHint(ChargerChaine(FrameConfigAdminWindows_RS_ActualiserIndication));
  KzbsSkinButtonRefresh->SetShowHint(true);
  KzbsSkinButtonRefresh->OnClick =
      TNotifyEvent(this, &TFrameConfigAdminWindows::KzbsSkinButtonRefreshClick);
  Placer(KzSkinGroupBoxInfoService, this, OngletServices, alBottom, 96);
  KzSkinGroupBoxInfoService->SetAlignWithMargins(true);
  KzSkinGroupBoxInfoService->SetMargins({8, 4, 8, 8});
  texte(KzSkinGroupBoxInfoService, FrameConfigAdminWindows_RS_ProprietesService);
  // One row per property, the value taking what the label leaves, so it follows the box's width.
  const auto rangee = [this, &texte](TKzSkinPanel*& APanneau, TKzLabel*& ALibelle,
                                     const TChaineRessource& ATexte) {
    Panneau(APanneau, this, KzSkinGroupBoxInfoService, alTop, 30);
    Placer(ALibelle, this, APanneau, alLeft, 90);
    ALibelle->SetAlignWithMargins(true);
    ALibelle->SetMargins({12, 7, 8, 4});
    texte(ALibelle, ATexte);
  };
  // Local pointers are enough: the panels are needed here just to place their contents, and the
  // frame owns them.
  TKzSkinPanel* panneauDescription = nullptr;
  TKzSkinPanel* panneauExecutable = nullptr;
  rangee(panneauDescription, LabelDescription, FrameConfigAdminWindows_RS_Description);
  Placer(LabelContenuDescription, this, panneauDescription, alClient);
  LabelContenuDescription->SetAlignWithMargins(true);
  LabelContenuDescription->SetMargins({0, 7, 12, 4});
  rangee(panneauExecutable, LabelExecutable, FrameConfigAdminWindows_RS_Executable);
  // Both rows are top-aligned, so this Top puts the executable row under the description.
  panneauExecutable->SetTop(panneauDescription->GetTop() + panneauDescription->GetHeight());
  Placer(EditExecutable, this, panneauExecutable, alClient);
  EditExecutable->SetAlignWithMargins(true);
  EditExecutable->SetMargins({0, 4, 12, 4});
  // Initialiser lifts read-only for an administrator; enabling follows the selected service
  // through Detail().
  EditExecutable->SetReadOnly(true);
  EditExecutable->SetEnabled(false);
  ListeServices = CreerListe(OngletServices);
  ListeServices->SetAlignWithMargins(true);
  ListeServices->SetMargins({8, 0, 8, 0});
  ListeServices->SetQovOptions({AvecMultiSelec});
  // User selections reach FServices through this event; MettreAJourListeServices unhooks it while
  // it changes the grid itself.
  ListeServices->SurSelection =
      TNotifyEvent(this, &TFrameConfigAdminWindows::ListeServicesSurSelection);
  // The enum value is passed on as the column number, which DefinitionColonne and DessinerCellule
  // both rely on.
  for (const TypeColService colonne : {crTitre, crVersion, crEtat, crModeDeDemarrage})
    new TInfoColonneConfigAdmin(*this, lcaServices, colonne, *ListeServices);

  CreerComposantDans(ActionListServices, this);
  // The three actions differ in what they execute but share one update handler, which refreshes
  // them together.
  const auto action = [this](TAction*& AAction,
                             void (TFrameConfigAdminWindows::*AExecute)(TObject*)) {
    CreerComposantDans(AAction, this);
    AAction->SetActionList(ActionListServices);
    AAction->OnExecute = TNotifyEvent(this, AExecute);
    AAction->OnUpdate = TNotifyEvent(this, &TFrameConfigAdminWindows::ActionsServicesUpdate);
  };
  action(ActionLancerService, &TFrameConfigAdminWindows::ActionLancerServiceExecute);
  action(ActionArreterService, &TFrameConfigAdminWindows::ActionArreterServiceExecute);
  action(ActionSupprimerService, &TFrameConfigAdminWindows::ActionSupprimerServiceExecute);
  Onglets->SetActivePage(OngletReservations);
}

void TFrameConfigAdminWindows::AfficherOngletsServeurHttp(bool AVisibles) {
  OngletReservations->SetTabVisible(AVisibles);
  OngletLiaisons->SetTabVisible(AVisibles);
}

// Prepares the frame for one use and returns whether a page is left to show. If only the HTTP
// server pages were asked for, they are withdrawn and the result is false, with the explanation
// already posted as a deferred message. AParametres is copied because the display mask is changed
// here and read again at each refresh.
bool TFrameConfigAdminWindows::Initialiser(const TypeParamConfigAdminWindows& AParametres,
                                           const IPtr<IConfigClientsHttp>& AConfiguration,
                                           const IPtr<IAttente>& AAttente, bool AActionsParAide) {
  FParametres = AParametres;
  FConfiguration = AConfiguration;
  FAttente = AAttente;
  // Keeps the rights of the process itself, since FAdministrateur is about to include those of the
  // helper.
  const bool root = FAdministrateur;
  // The helper serves only a process without rights of its own. An administrator gets
  // FActionsParAide false and FAdministrateur true; another user gets both true with a helper and
  // both false without one.
  FActionsParAide = AActionsParAide && !root;
  FAdministrateur = root || FActionsParAide;
  // Receives the frame itself, so it must not be used once the frame is gone.
  FSysteme = std::make_unique<TConfigAdminSysteme>(*this, FAttente);
  // FServices does not change a service itself: it calls back here, and ChangerEtatService picks
  // the direct way or the helper. FAdministrateur is passed as it stands now, so it has to be
  // settled before this line.
  FServices = std::make_unique<TServicesConfigAdmin>(
      [this](const TypeInfosServiceNT& AService, uint32_t AEtat) {
        return ChangerEtatService(AService, AEtat);
      },
      FAdministrateur);
  EditExecutable->SetReadOnly(!FAdministrateur);

  // Affichages is a bit mask in which each page kind owns the bit at its enum value.
  const bool serveurHttp = FParametres.Affichages & (1 << cawServeurHttp);
  const bool services = FParametres.Affichages & (1 << cawServices);
  AfficherOngletsServeurHttp(serveurHttp);
  OngletServices->SetTabVisible(services);
  // Activates the first visible page from the left; with none visible the active page is left as
  // it was.
  for (TTabSheet* onglet : {OngletReservations, OngletLiaisons, OngletServices})
    if (onglet->GetTabVisible()) {
      Onglets->SetActivePage(onglet);
      break;
    }
  // A failure in one of these steps skips the rest but does not prevent the frame from opening:
  // the exception's text becomes a deferred message.
  try {
    Actualiser();
    // The service commands are added to the list's own popup menu, and only when the user can act
    // and the page is shown.
    if (FAdministrateur && services)
      TUtilAffichageListeActions::ConstruireMenu(ActionListServices,
                                                 ListeServices->GetPopupMenu()->GetItems(), false);
    String explication = ChargerChaine(FrameConfigAdminWindows_RS_ExplicationReservations);
    if (!FParametres.FiltreReservations.empty())
      explication += u" " + Format(ChargerChaine(FrameConfigAdminWindows_RS_ExplicationFiltre),
                                   {FParametres.FiltreReservations});
    LabelExplicationReservations->SetCaption(explication + u"\r\n" +
                                             ChargerChaine(FrameConfigAdminWindows_RS_Attention));
    // Root work happens here only in a process that is root; otherwise the helper did it.
    if (root && !FParametres.DossierConfig.empty())
      FSysteme->ModifierDroitsDossier(FParametres.DossierConfig);
    if (root && FParametres.ChangerConfigHttpSysteme)
      FSysteme->CopierConfigHttpSysteme(FConfiguration);
    if (!FParametres.UrlAReserver.empty()) FSysteme->ReserverUrl(FParametres.UrlAReserver);
    if (root && FParametres.ServiceWindows.Action != GASW_Aucune)
      FSysteme->ExecuterActionServiceWindows(FParametres.ServiceWindows, FParametres.ModeSilencieux,
                                             FParametres.SansMessageReussite);
  } catch (const std::exception& e) {
    // If the message slot is free, this text takes it, and the notices posted further down are
    // dropped in its favour.
    AfficherMessageDiffere(MessageException(e), kGenreMessageInformation);
  }
  if (serveurHttp) {
    AfficherMessageDiffere(ChargerChaine(FrameConfigAdminWindows_RS_ServeurHttpIndisponible),
                           kGenreMessageErreur);
    // Clearing the bit makes later refreshes skip the reservations and keeps this page out of the
    // result. The complement is computed as an int, hence the cast back to eight bits.
    FParametres.Affichages &= static_cast<uint8_t>(~(1 << cawServeurHttp));
    AfficherOngletsServeurHttp(false);
    if (services) Onglets->SetActivePage(OngletServices);
  }
  // Tested after the HTTP bit is cleared, so the notice needs a page that can still be consulted.
  // It is dropped if the unavailability message is already waiting.
  if (!FAdministrateur && FParametres.Affichages != 0)
    AfficherMessageDiffere(ChargerChaine(FrameConfigAdminWindows_RS_LectureSeule),
                           kGenreMessageErreur);
  return FParametres.Affichages != 0;
}

void TFrameConfigAdminWindows::Actualiser() {
  // Reservations and bindings: none without the HTTP Server API.
  FReservations.clear();
  // The bit is still set during the first call from Initialiser and cleared afterwards, so later
  // refreshes leave the list empty.
  if (FParametres.Affichages & (1 << cawServeurHttp)) {
    FReservations = TAdminConfigHttp().ListerReservationsUrl();
    TAdminConfigHttp::TrierListeReservationsUrl(FReservations);
  }
  // The header rows count as rows: with one fixed row and three reservations the list has four.
  ListeReservations->SetRowCount(ListeReservations->GetFixedRows() +
                                 static_cast<int32_t>(FReservations.size()));
  // Header rows only, as no binding is loaded.
  ListeLiaisons->SetRowCount(ListeLiaisons->GetFixedRows());
  ActualiserServices();
}

// Handles F5 without modifier keys by reloading the three lists; false tells the form that the key
// is still free for its own handling.
bool TFrameConfigAdminWindows::TraiterRaccourci(TShortCut AShortCut) {
  if (AShortCut != ShortCut(VK_F5_CONFIG_ADMIN, 0)) return false;
  Actualiser();
  return true;
}

void TFrameConfigAdminWindows::ActualiserServices() {
  // FServices does not exist before Initialiser, so an earlier refresh has nothing to do.
  if (!FServices) return;
  FServices->Actualiser();
  MettreAJourListeServices();
}

// Brings the grid in line with FServices: row count, selection and details. The selection held by
// FServices is the reference here, and the grid's is rebuilt from it.
void TFrameConfigAdminWindows::MettreAJourListeServices() {
  const int32_t fixes = ListeServices->GetFixedRows();
  // The handler is taken off while the grid changes. Otherwise emptying the selection could call
  // ListeServicesSurSelection, which would replace the selection in FServices with the empty one
  // before it is read below.
  const TNotifyEvent surSelection = ListeServices->SurSelection;
  ListeServices->SurSelection = {};
  ListeServices->SetRowCount(fixes + static_cast<int32_t>(FServices->Services().size()));
  ListeServices->ViderSelection();
  std::vector<uint32_t> lignes;
  // FServices counts services from 0 and the grid counts its header rows too: with one fixed row,
  // service 2 is on row 3. ListeServicesSurSelection does the opposite.
  for (const size_t ligne : FServices->Selection())
    lignes.push_back(static_cast<uint32_t>(ligne + fixes));
  if (!lignes.empty()) ListeServices->AjouterLignesSelectionnees(lignes);
  ListeServices->SurSelection = surSelection;
  // The cells are drawn from FServices, so a changed state or title needs a repaint even if the
  // number of rows is the same.
  ListeServices->Invalidate();
  // With the handler detached nothing else has updated the details, so they are read again here.
  const TypeDetailServiceSelectionne detail = FServices->Detail();
  EditExecutable->SetText(detail.Executable);
  EditExecutable->SetEnabled(detail.ExecutableEnabled);
  LabelContenuDescription->SetCaption(detail.Description);
}

void TFrameConfigAdminWindows::ListeServicesSurSelection(TObject*) {
  if (!FServices) return;
  const int32_t fixes = ListeServices->GetFixedRows();
  std::vector<size_t> lignes;
  // Header rows are left out; subtracting the fixed rows from one of them would give an index that
  // matches no service.
  for (const uint32_t ligne : ListeServices->GetLignesSelectionnees())
    if (static_cast<int32_t>(ligne) >= fixes) lignes.push_back(ligne - fixes);
  // Must come before Detail(), which describes the selection FServices holds.
  FServices->Selectionner(std::move(lignes));
  const TypeDetailServiceSelectionne detail = FServices->Detail();
  EditExecutable->SetText(detail.Executable);
  EditExecutable->SetEnabled(detail.ExecutableEnabled);
  LabelContenuDescription->SetCaption(detail.Description);
}

// Draws one cell of any of the three lists from the frame's current data. Reservations return
// early, services go on to the end, and whatever has no data behind it becomes a blank standard
// cell.
void TFrameConfigAdminWindows::DessinerCellule(TypeListeConfigAdmin AListe, uint8_t AColonne,
                                               int32_t ARow, const TRect& ARect,
                                               TListQovDrawState AState) {
  TKzSkinListe& hote = AListe == lcaServices       ? *ListeServices
                       : AListe == lcaReservations ? *ListeReservations
                                                   : *ListeLiaisons;
  TVeskListe& grille = *hote.GetListe();
  TProceduresPeinture& peinture = grille.GetProceduresPeinture();
  // Negative for a header row, which is why the tests below check both ends of the range.
  const int32_t ligne = ARow - grille.GetFixedRows();
  if (AListe == lcaReservations && ligne >= 0 &&
      ligne < static_cast<int32_t>(FReservations.size())) {
    const TypeReservationUrl& reservation = FReservations[ligne];
    TBrushStyle brosse = bsSolid;
    // A selected row keeps the selection colours, so the green that marks prefixes matching the
    // filter is limited to unselected rows.
    if (!AState.Contient(TQovDrawState::gdSelected) &&
        ReservationDansFiltre(reservation, FParametres.FiltreReservations)) {
      TCanvas& canvas = *grille.GetCanvasDessin();
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(clMoneyGreen);
      canvas.FillRect(ARect);
      // The text is then drawn with a clear brush, which leaves the green background visible.
      brosse = bsClear;
    }
    // Column 0 shows the prefix, the other one the access rights, turned from SDDL into readable
    // text.
    peinture.DrawStdCell(grille, ARect,
                         AColonne == 0 ? reservation.PrefixeUrl
                                       : TAdminConfigHttp::SddlEnClair(reservation.Sddl, false),
                         AState, taLeftJustify, TFontStyles(0), clNone, brosse);
    return;
  }
  // Blank cells cover the bindings list, header rows, reservation rows past the end of the data
  // and the services list before Initialiser.
  if (AListe != lcaServices || !FServices || ligne < 0 ||
      ligne >= static_cast<int32_t>(FServices->Services().size())) {
    peinture.FillStdCell(grille, ARect, AState);
    return;
  }
  const TypeInfosServiceNT& service = FServices->Services()[ligne];
  String texte;
  TColor couleur = clNone;
  switch (AColonne) {
    case crTitre:
      texte = service.Titre;
      break;
    case crVersion:
      texte = service.Version.EnChaine();
      break;
    case crEtat: {
      texte = EtatEnChaine(service.Etat);
      // CouleurEtat gives the index, so its result must stay between 0 and 3. Index 0 is clNone,
      // the same value the other columns keep.
      static const TColor kCouleurs[] = {clNone, clRed, clGreen, kOrangeEtatService};
      couleur = kCouleurs[TServicesConfigAdmin::CouleurEtat(service.Etat)];
      break;
    }
    // Covers the start mode, the last of the four service columns.
    default:
      texte = ModeDemarrageEnChaine(service.ModeDemarrage);
      break;
  }
  peinture.DrawStdCell(grille, ARect, texte, AState, taLeftJustify, TFontStyles(0), couleur);
}

// Runs one command on the services selected in FServices, then rebuilds the grid whether or not
// the user agreed to it.
void TFrameConfigAdminWindows::ExecuterAction(TypeActionListeServices AAction) {
  if (!FServices) return;
  // The question comes from FServices, and mrOui alone counts as agreement; any other answer is a
  // refusal.
  FServices->ExecuterAction(
      AAction, [](StringView AQuestion) { return ConfirmationSimple(AQuestion, u"") == mrOui; });
  MettreAJourListeServices();
}

void TFrameConfigAdminWindows::ActionLancerServiceExecute(TObject*) { ExecuterAction(alsLancer); }
void TFrameConfigAdminWindows::ActionArreterServiceExecute(TObject*) { ExecuterAction(alsArreter); }
void TFrameConfigAdminWindows::ActionSupprimerServiceExecute(TObject*) {
  ExecuterAction(alsSupprimer);
}

// Sets the caption and state of the three actions whichever one asked, because each depends on the
// same selection. Before Initialiser they are left unchanged.
void TFrameConfigAdminWindows::ActionsServicesUpdate(TObject*) {
  if (!FServices) return;
  for (const auto& [action, genre] : {std::pair{ActionLancerService, alsLancer},
                                      {ActionArreterService, alsArreter},
                                      {ActionSupprimerService, alsSupprimer}}) {
    const TypeEtatActionListeServices etat = FServices->EtatAction(genre);
    action->SetCaption(etat.Caption);
    action->SetEnabled(etat.Enabled);
  }
}

void TFrameConfigAdminWindows::KzbsSkinButtonRefreshClick(TObject*) { ActualiserServices(); }

void TFrameConfigAdminWindows::SurChangementTypesLiaisons(TObject*) {
  // The host field needs its box both ticked and enabled. CreerControles disables that box, so the
  // field stays disabled as well.
  edHote->SetEnabled(cbHote->GetChecked() && cbHote->GetEnabled());
  int32_t cochees = 0;
  for (const TKzCheckBox* caseLiaison : {cbHote, cbDefautIpV4, cbDefautIpV6})
    if (caseLiaison->GetChecked()) ++cochees;
  // One ticked box gives the singular caption; two or three give the plural. Zero also gives the
  // plural, but the button is then disabled.
  BtnCreerLiaisons->SetCaption(ChargerChaine(cochees == 1
                                                 ? FrameConfigAdminWindows_RS_CreerLaLiaison
                                                 : FrameConfigAdminWindows_RS_CreerLesLiaisons));
  BtnCreerLiaisons->SetEnabled(FAdministrateur && cochees > 0);
}

// The sender is not used, so AppliquerProcedureEdition can pass null.
void TFrameConfigAdminWindows::BtnServeurHttpIndisponibleClick(TObject*) {
  ErreurSimple(ChargerChaine(FrameConfigAdminWindows_RS_ServeurHttpIndisponible));
}

void TFrameConfigAdminWindows::BtnFermerClick(TObject*) {
  // The close request is posted rather than made directly, so this click handler finishes before
  // the form starts closing. Without a parent form nothing happens.
  if (TCustomForm* fiche = GetParentForm(this)) PostMessage(fiche->GetHandle(), WM_CLOSE, 0, 0);
}

// The single way to a service state change, both for the commands of FServices and for
// ChangerEtatServiceParNom. Initialiser must have run, since it chooses the route and creates
// FSysteme.
bool TFrameConfigAdminWindows::ChangerEtatService(const TypeInfosServiceNT& AService,
                                                  uint32_t AEtatDemande) {
  if (!FActionsParAide) return FSysteme->ChangerEtatService(AService, AEtatDemande);
  const bool reussi =
      ChangerEtatServiceParAide(AService.Ident, AService.Titre, AEtatDemande, FAttente);
  // On the helper's route the lists are reloaded here even after a failure, so they show the state
  // the services are really in.
  Actualiser();
  return reussi;
}

void TFrameConfigAdminWindows::ChangerEtatServiceParNom(StringView ANom, uint32_t AEtatDemande) {
  TypeInfosServiceNT infos;
  // A service that cannot be found is skipped without a message, and the caller is not told.
  if (TServiceControlManager::GetInfosServiceNT(ANom, infos, false))
    ChangerEtatService(infos, AEtatDemande);
}

bool TFrameConfigAdminWindows::ExecuterActionServiceWindows(
    const TypeParamGestionServiceWindows& AService, bool AModeSilencieux,
    bool ASansMessageReussite) {
  // FSysteme is created in Initialiser, which therefore has to come first.
  return FSysteme->ExecuterActionServiceWindows(AService, AModeSilencieux, ASansMessageReussite);
}

// Stores a message to be shown once the message loop runs, so that code still setting up the frame
// is not held up by a modal box. The text is copied because the caller's string may be gone by
// then.
void TFrameConfigAdminWindows::AfficherMessageDiffere(StringView ATexte, uint8_t AGenre) {
  // A second message while one waits is dropped.
  if (FMessageEnAttente) return;
  FMessageEnAttente = true;
  FMessageDiffere = String(ATexte);
  FGenreMessageDiffere = AGenre;
  PostMessage(GetHandle(), kMessageDiffere, 0, 0);
}

void TFrameConfigAdminWindows::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == kMessageDiffere) {
    // No message is waiting, so there is nothing to show.
    if (!FMessageEnAttente) return;
    // The slot is copied and released before the box opens. The box runs its own message loop, and
    // a message deferred meanwhile must find the slot free instead of being dropped or erased
    // afterwards.
    const String texte = FMessageDiffere;
    FMessageEnAttente = false;
    FMessageDiffere.clear();
    AfficherMessageSimple(true, texte, u"", FGenreMessageDiffere, kBoutonFermer, nullptr, true,
                          true, 0, 0);
    return;
  }
  TKzSkinFrame::WndProc(AMessage);
}

void TFrameConfigAdminWindows::Afficher(StringView ATexte) { ErreurSimple(ATexte); }

void TFrameConfigAdminWindows::Differer(StringView ATexte, uint8_t AGenre) {
  AfficherMessageDiffere(ATexte, AGenre);
}

void TFrameConfigAdminWindows::ApresChangementService() { Actualiser(); }

TFicheConfigAdminWindowsSkinnee::TFicheConfigAdminWindowsSkinnee(TCleComposant ACle,
                                                                 TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, u"", 1) {}

void TFicheConfigAdminWindowsSkinnee::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetResizeable(true);
  SetClientWidth(760);
  SetClientHeight(520);
  // Initialiser and IsShortCut use the frame without a test, so it must be created here. The form
  // is its owner and frees it.
  Frame = CreerComposant<TFrameConfigAdminWindows>(this);
  Frame->SetParent(this);
  Frame->SetAlign(alClient);
}

bool TFicheConfigAdminWindowsSkinnee::Initialiser(const TypeParamConfigAdminWindows& AParametres,
                                                  const IPtr<IConfigClientsHttp>& AConfiguration,
                                                  const IPtr<IAttente>& AAttente,
                                                  bool AActionsParAide) {
  SetCaption(AParametres.Titre);
  return Frame->Initialiser(AParametres, AConfiguration, AAttente, AActionsParAide);
}

bool TFicheConfigAdminWindowsSkinnee::IsShortCut(TShortCut AShortCut) {
  // The frame comes first: when it takes F5, the form's own shortcut handling is not called.
  return Frame->TraiterRaccourci(AShortCut) || TKzSkinForm::IsShortCut(AShortCut);
}

// Creates the form, shows it modally if a page is left, and frees it before returning, so the
// caller keeps nothing.
void AfficherPagesConfigAdminWindows(TControl* AProprietaire,
                                     const TypeParamConfigAdminWindows& AParametres,
                                     const IPtr<IConfigClientsHttp>& AConfiguration,
                                     const IPtr<IAttente>& AAttente, bool AActionsParAide) {
  auto* fiche = CreerComposant<TFicheConfigAdminWindowsSkinnee>(AProprietaire);
  // Frees the form on return and also when Initialiser or ShowModal throws.
  struct TLiberation {
    TFicheConfigAdminWindowsSkinnee* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  // When no page is left, the reason may still be waiting as a posted message for the frame's
  // window. Processing the queue here shows it; freeing the form first would destroy that window
  // and lose the message.
  if (fiche->Initialiser(AParametres, AConfiguration, AAttente, AActionsParAide))
    fiche->ShowModal();
  else
    Application()->ProcessMessages();
}
