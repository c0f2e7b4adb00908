/*
 * Shows the state of the machine's update service and edits the automatic-update options of one
 * client. InitialiserFrame builds the controls of both the simple and the advanced display once;
 * Initialiser then binds the client, connects it and chooses the rows to show. An edit does not
 * patch a single option: LireParametres rebuilds the whole set from the display in use and from
 * the fields AfficherParametres filled, and the result goes to the client. Initialiser must come
 * before any click, since the handlers use FClient without testing it.
 */
#include "console/pages/FrameConfigMaj.h"

#include <cmath>

#include "CommunProduits/Affichage/Controles/SaisieDuree.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "console/pages/FicheModaleJournalEvenements.h"
#include "console/coquille/VariantesSupport.h"

// The entries are used below as FrameConfigMaj_RS_ followed by the second argument. A text holding
// %s is given to Format with one value, so a rewording must keep its single %s.
KZ_CHAINE_RESSOURCE(FrameConfigMaj, DemarrerService, u"Démarrer le service de mise à jour");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, MajAutomatique, u"Activer la mise à jour automatique");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, MajHeureFixe, u"Mettre à jour silencieusement à heure fixe");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, MajDesQuePossible,
                    u"Mettre à jour silencieusement dès que possible");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, RechercherMaj, u"Rechercher les mises à jour maintenant");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, VoirJournal, u"Voir le journal du service de mise à jour");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, ServiceArrete, u"Le service de mise à jour est arrêté.");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, SansInternet,
                    u"%s est connecté au service de mise à jour, mais ce dernier ne parvient pas "
                    u"à accéder à internet.");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, Connecte, u"%s est connecté au service de mise à jour.");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, NonConnecte,
                    u"%s ne parvient pas à accéder au service de mise à jour.");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, MajDemarrage, u"Mettre à jour à chaque démarrage de %s");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, MajConnexion, u"Mettre à jour à chaque connexion");
KZ_CHAINE_RESSOURCE(FrameConfigMaj, MeilleureVersion,
                    u"Il existe une mise à jour plus récente : %s, nous vous recommandons de "
                    u"l'installer.");

namespace {

// TColor holds blue, green and red from the high byte down: 00 is blue, A5 is green 165, FF is red
// 255.
constexpr TColor kCouleurSansInternet = 0x00A5FF;  // RGB 255, 165, 0
// The update hour is kept as whole minutes since midnight while the date routines take a fraction
// of a day; this is the factor between the two.
constexpr int32_t kMinutesParJourMaj = 1440;
// The frame's width and rows, at 96 dpi.
constexpr int32_t kLargeurConfigMaj = 470;
constexpr int32_t kHauteurLigneConfigMaj = 24;
constexpr int32_t kEcartHeureMaj = 5;
constexpr int32_t kLargeurHeureMaj = 60;
// The categories of the service's journal shown unless Shift and Ctrl are held.
constexpr char16_t kCategorieHistoriqueMaj[] = u"HIST";

// The cast makes the division a real one: 1350 / 1440 gives 0.9375, shown as 22:30, where an
// integer division would give 0. In the format, nn stands for the minutes.
String HeureMajEnTexte(int32_t AMinutes) {
  return FormatDateTime(u"hh:nn", static_cast<double>(AMinutes) / kMinutesParJourMaj);
}

// The variable exists for its initialiser, which registers the frame's description during static
// initialisation.
[[maybe_unused]] const bool kDescriptionFrameConfigMaj = [] {
  EnregistrerDescription<TFrameConfigMaj>(
      [](TFrameConfigMaj& ACadre) { ACadre.SetBounds(0, 0, kLargeurConfigMaj, 220); });
  return true;
}();

}  // namespace

TFrameConfigMaj::TFrameConfigMaj(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinFrame(ACle, AOwner) {}

// Creates the controls of the two displays whatever the keys held; AfficherParametres later hides
// the rows that do not apply. The creation order is the order of the rows on screen.
void TFrameConfigMaj::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  // The keys are read once, here, so a frame keeps the same display for its whole life.
  FAvance = ExactementMajCtrl();
  int32_t haut = 0;
  // Rows stacked from the top in creation order; a hidden row takes no room.
  const auto ligne = [&haut](TControl* AControle, int32_t AHauteur) {
    // haut gives each row a distinct, growing top before it is aligned. With the heights used
    // below the rows start at 0, 40, 64, 144, 172, 196, 220 and 256.
    AControle->SetBounds(0, haut, kLargeurConfigMaj, AHauteur);
    AControle->SetMargins({8, 0, 8, 0});
    AControle->SetAlignWithMargins(true);
    AControle->SetAlign(alTop);
    haut += AHauteur;
  };
  const auto libelle = [&](TKzLabel*& ALibelle) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(this);
    ALibelle->SetAutoSize(false);
    ALibelle->SetWordWrap(true);
    // A fixed height of 40, with wrapping and no automatic size: the captions are set later and
    // may need a second line.
    ligne(ALibelle, 2 * kHauteurLigneConfigMaj - 8);
  };
  const auto caseACocher = [this](TKzCheckBox*& ACase, TWinControl* AParent, StringView ACaption) {
    CreerComposantDans(ACase, this);
    ACase->SetParent(AParent);
    ACase->SetCaption(ACaption);
    // The choices share one handler, which ignores its sender and reads the controls again. Code
    // that fills them must use the setters without events, or it would send half-filled options to
    // the client.
    ACase->OnClick = TNotifyEvent(this, &TFrameConfigMaj::SurModifMajAutomatique);
  };
  const auto panneau = [&](TKzSkinPanel*& APanneau, int32_t AHauteur) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->BorderStyle = bsNone;
    ligne(APanneau, AHauteur);
  };

  libelle(LabelConnecte);
  CreerComposantDans(hlAction, this);
  hlAction->SetParent(this);
  hlAction->SetLblStyle(lHyperText);
  hlAction->SetCaption(ChargerChaine(FrameConfigMaj_RS_DemarrerService));
  hlAction->OnClick = TNotifyEvent(this, &TFrameConfigMaj::hlActionClick);
  ligne(hlAction, kHauteurLigneConfigMaj);

  CreerComposantDans(gbMajAutomatique, this);
  gbMajAutomatique->SetParent(this);
  gbMajAutomatique->SetCaption(ChargerChaine(FrameConfigMaj_RS_MajAutomatique));
  gbMajAutomatique->SetOnCBClick(TNotifyEvent(this, &TFrameConfigMaj::SurModifMajAutomatique));
  ligne(gbMajAutomatique, 3 * kHauteurLigneConfigMaj + 8);
  // The radios are children of the group, so their tops of 24 and 48 count from its upper edge and
  // must fit in its height of 80.
  const auto radio = [this](TKzRadioButton*& ARadio, StringView ACaption, int32_t AHaut) {
    CreerComposantDans(ARadio, this);
    ARadio->SetParent(gbMajAutomatique);
    ARadio->SetCaption(ACaption);
    ARadio->SetLeft(16);
    ARadio->SetTop(AHaut);
    ARadio->OnClick = TNotifyEvent(this, &TFrameConfigMaj::SurModifMajAutomatique);
  };
  radio(rbMajHeureFixe, ChargerChaine(FrameConfigMaj_RS_MajHeureFixe), 24);
  radio(rbMajDesQuePossible, ChargerChaine(FrameConfigMaj_RS_MajDesQuePossible),
        24 + kHauteurLigneConfigMaj);

  panneau(PanelMajHeureFixe, kHauteurLigneConfigMaj + 4);
  caseACocher(cbMajHeureFixe, PanelMajHeureFixe, ChargerChaine(FrameConfigMaj_RS_MajHeureFixe));
  cbMajHeureFixe->SetTop(4);
  caseACocher(cbMajDesQuePossible, this, ChargerChaine(FrameConfigMaj_RS_MajAutomatique));
  ligne(cbMajDesQuePossible, kHauteurLigneConfigMaj);
  // A provisional caption: AfficherParametres sets the one that matches the client's options.
  caseACocher(cbMajDemarrage, this, ChargerChaine(FrameConfigMaj_RS_MajConnexion));
  ligne(cbMajDemarrage, kHauteurLigneConfigMaj);

  // The parent given here is provisional too; PlacerHeureMaj moves the box beside the choice of
  // the display in use.
  CreerComposantDans(edHeureMaj, this);
  edHeureMaj->SetParent(PanelMajHeureFixe);
  edHeureMaj->SetWidth(kLargeurHeureMaj);
  edHeureMaj->OnClick = TNotifyEvent(this, &TFrameConfigMaj::edHeureMajClick);

  panneau(PanelBoutons, kHauteurLigneConfigMaj + 12);
  const auto bouton = [this](TKzButton*& ABouton, StringView ACaption,
                             void (TFrameConfigMaj::*AClic)(TObject*)) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBoutons);
    ABouton->SetCaption(ACaption);
    ABouton->SetTop(6);
    ABouton->OnClick = TNotifyEvent(this, AClic);
  };
  bouton(btnRechercherMaj, ChargerChaine(FrameConfigMaj_RS_RechercherMaj),
         &TFrameConfigMaj::btnRechercherMajClick);
  bouton(btnJournal, ChargerChaine(FrameConfigMaj_RS_VoirJournal),
         &TFrameConfigMaj::btnJournalClick);
  // Comes after both captions, since the buttons are measured from them.
  PlacerBoutons();

  libelle(LabelMeilleureVersion);
  LabelMeilleureVersion->GetFont()->SetColor(clRed);
  OnPostInitSkinData = TNotifyEvent(this, &TFrameConfigMaj::SurDonneesSkin);
}

void TFrameConfigMaj::AvantDestruction() {
  FClient = nullptr;
  TKzSkinFrame::AvantDestruction();
}

// Runs once the skin's data are in place. The label is detached from its parent's font before
// being coloured, so that it keeps its own red.
void TFrameConfigMaj::SurDonneesSkin(TObject*) {
  PlacerHeureMaj();
  LabelMeilleureVersion->SetParentFont(false);
  LabelMeilleureVersion->GetFont()->SetColor(clRed);
}

void TFrameConfigMaj::PlacerBoutons() {
  // Measured once at 96 dpi, then scaled with the frame.
  for (TKzButton* bouton : {btnRechercherMaj, btnJournal}) {
    // The first call measures the buttons and turns AutoSize off; later calls skip the measure and
    // only place them, which keeps the widths ChangeScale has scaled.
    if (bouton->GetAutoSize()) bouton->AjusterTaille();
    bouton->SetAutoSize(false);
    bouton->SetLeft(0);
  }
  if (btnRechercherMaj->GetVisible())
    btnJournal->SetLeft(btnRechercherMaj->GetWidth() +
                        ValeurSelonDPI(6, GetFont()->GetPixelsPerInch()));
}

void TFrameConfigMaj::ChangeScale(int32_t AM, int32_t AD) {
  // The base scales the neighbour first; the hour's box is then placed from the new bounds.
  TKzSkinFrame::ChangeScale(AM, AD);
  PlacerHeureMaj();
}

// Takes the neighbour's parent before its coordinates, because Left and Top are relative to the
// parent. The box is centred on the neighbour's height: a top of 24, a height of 17 and a box of
// 21 give 24 + (17 - 21) / 2 = 22.
void TFrameConfigMaj::PlacerHeureMaj() {
  TControl* voisin = FAvance ? static_cast<TControl*>(rbMajHeureFixe) : cbMajHeureFixe;
  edHeureMaj->SetParent(voisin->GetParent());
  edHeureMaj->SetLeft(voisin->GetLeft() + voisin->GetWidth() +
                      ValeurSelonDPI(kEcartHeureMaj, GetFont()->GetPixelsPerInch()));
  edHeureMaj->SetTop(voisin->GetTop() + (voisin->GetHeight() - edHeureMaj->GetHeight()) / 2);
}

// AClient must not be null, as it is used at once. hlActionClick passes FClient itself, so the
// call must stay repeatable on a frame already filled.
void TFrameConfigMaj::Initialiser(const IPtr<IClientSvcMaj>& AClient) {
  FClient = AClient;
  const IPtr<IInformationApplication> information = FClient->GetInformationApplication();
  FNomProduit = information ? information->GetLibelleApplication() : String();
  // Connects before AfficherEtatService, which asks the client whether it is connected.
  FClient->Connecter();
  AfficherEtatService();
  AfficherParametres(FClient->GetParametres());
  // FDerniereVersion has just been set by AfficherParametres, so this line must stay after it.
  // Without that option the search shows only when the client knows a target version.
  btnRechercherMaj->SetVisible(FDerniereVersion || !FClient->GetVersionCible().Numeros.empty());
  PlacerBoutons();
  AfficherMeilleureVersion();
  // The rows are laid out again before any position is read: the hour's box depends on its
  // neighbour, and the frame's height is the bottom of the last row.
  Realign();
  PlacerHeureMaj();
  SetHeight(LabelMeilleureVersion->GetTop() + LabelMeilleureVersion->GetHeight());
}

// Starts from a neutral state, as an earlier call may have left the link shown or the buttons
// disabled. The cases then go from the most to the least serious, the first that applies giving
// the message.
void TFrameConfigMaj::AfficherEtatService() {
  hlAction->SetVisible(false);
  btnRechercherMaj->SetEnabled(true);
  btnJournal->SetEnabled(true);
  LabelConnecte->SetVisible(true);
  TypeInfosServiceNT infos;
  // A query that fails is not taken for a stopped service: the tests on the connection decide
  // instead.
  if (TServiceControlManager::GetInfosServiceNT(kServiceMiseAJour, infos, false) &&
      infos.Etat == EtatsServiceNT::Arrete) {
    LabelConnecte->GetFont()->SetColor(clRed);
    LabelConnecte->SetCaption(ChargerChaine(FrameConfigMaj_RS_ServiceArrete));
    hlAction->SetVisible(true);
    return;
  }
  if (!FClient->EstConnecte()) {
    LabelConnecte->GetFont()->SetColor(clRed);
    LabelConnecte->SetCaption(Format(ChargerChaine(FrameConfigMaj_RS_NonConnecte), {FNomProduit}));
    btnRechercherMaj->SetEnabled(false);
    btnJournal->SetEnabled(false);
  } else if (!FClient->ServiceTelechargementAccessible()) {
    LabelConnecte->GetFont()->SetColor(kCouleurSansInternet);
    LabelConnecte->SetCaption(Format(ChargerChaine(FrameConfigMaj_RS_SansInternet), {FNomProduit}));
  } else if (FAvance) {
    LabelConnecte->GetFont()->SetColor(clGreen);
    LabelConnecte->SetCaption(Format(ChargerChaine(FrameConfigMaj_RS_Connecte), {FNomProduit}));
  } else {
    LabelConnecte->SetVisible(false);
  }
}

// Shows one of three displays: the group when FAvance, else the panel with the hour when the
// client updates at a fixed hour, else the single check box. The hidden controls are filled as
// well.
void TFrameConfigMaj::AfficherParametres(const TypeParamClientSvcMaj& AParametres) {
  FHeureFixe = AParametres.OptionsMaj.Contient(osmMajHeureFixe);
  FDerniereVersion = AParametres.OptionsMaj.Contient(osmDerniereVersion);
  gbMajAutomatique->SetVisible(FAvance);
  PanelMajHeureFixe->SetVisible(!FAvance && FHeureFixe);
  cbMajDesQuePossible->SetVisible(!FAvance && !FHeureFixe);
  cbMajDemarrage->SetVisible(FAvance || (FHeureFixe && FDerniereVersion));

  const bool automatique = AParametres.OptionsMaj.Contient(osmMajAutomatique);
  gbMajAutomatique->SetCBCheckedSansEvenement(automatique);
  CocherSansEvenement(*cbMajHeureFixe, automatique);
  CocherSansEvenement(*cbMajDesQuePossible, automatique);
  rbMajHeureFixe->CocherSansEvenement(FHeureFixe);
  rbMajDesQuePossible->CocherSansEvenement(!FHeureFixe);
  // Filled even when hidden, because LireParametres reads this box in each display; the client's
  // value thus survives a change of another option.
  CocherSansEvenement(*cbMajDemarrage, AParametres.MajDemarrage);

  cbMajDemarrage->SetCaption(
      FDerniereVersion ? Format(ChargerChaine(FrameConfigMaj_RS_MajDemarrage), {FNomProduit})
                       : ChargerChaine(FrameConfigMaj_RS_MajConnexion));
  FHeure = AParametres.HeureMaj;
  edHeureMaj->SetCaption(HeureMajEnTexte(FHeure));
  MettreAJourEtats();
}

// Enables the hour only where it has an effect. The single check box has no dependent control,
// hence no branch for it.
void TFrameConfigMaj::MettreAJourEtats() {
  if (FAvance) {
    const bool automatique = gbMajAutomatique->GetCBChecked();
    rbMajHeureFixe->SetEnabled(automatique);
    rbMajDesQuePossible->SetEnabled(automatique);
    edHeureMaj->SetEnabled(automatique && rbMajHeureFixe->GetChecked());
  } else if (FHeureFixe) {
    edHeureMaj->SetEnabled(cbMajHeureFixe->GetChecked());
  }
}

// Starts from an empty set and adds options from the display in use, the values of the hidden ones
// being ignored.
TypeParamClientSvcMaj TFrameConfigMaj::LireParametres() const {
  TypeParamClientSvcMaj parametres;
  TypeOptionsSvcMaj& options = parametres.OptionsMaj;
  if (FAvance) {
    if (gbMajAutomatique->GetCBChecked()) options.Inclure(osmMajAutomatique);
    if (rbMajHeureFixe->GetChecked()) options.Inclure(osmMajHeureFixe);
  } else if (FHeureFixe) {
    // This display exists because the hour is fixed, so the option stays in even when the box is
    // cleared: clearing it removes osmMajAutomatique alone.
    options.Inclure(osmMajHeureFixe);
    if (cbMajHeureFixe->GetChecked()) options.Inclure(osmMajAutomatique);
  } else if (cbMajDesQuePossible->GetChecked()) {
    options.Inclure(osmMajAutomatique);
  }
  if (FDerniereVersion) options.Inclure(osmDerniereVersion);
  parametres.HeureMaj = FHeure;
  parametres.MajDemarrage = cbMajDemarrage->GetChecked();
  return parametres;
}

void TFrameConfigMaj::SurModifMajAutomatique(TObject*) {
  MettreAJourEtats();
  FClient->SetParametres(LireParametres());
}

// heure goes in as the current time and comes out as the one entered. When the entry is not
// validated, FHeure and the client are left alone.
void TFrameConfigMaj::edHeureMajClick(TObject*) {
  double heure = static_cast<double>(FHeure) / kMinutesParJourMaj;
  String texte;
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirHeureFacade(edHeureMaj, nullptr, touche, heure, texte)) HeureSaisie(heure);
}

void TFrameConfigMaj::HeureSaisie(double AHeure) {
  // Rounded rather than truncated: 07:10 as a fraction of a day may come back as slightly under
  // 430 minutes, and truncation would show 07:09.
  FHeure = static_cast<int32_t>(std::lround(AHeure * kMinutesParJourMaj));
  edHeureMaj->SetCaption(HeureMajEnTexte(FHeure));
  FClient->SetParametres(LireParametres());
}

void TFrameConfigMaj::btnRechercherMajClick(TObject*) {
  try {
    // A launch that returns false refreshes the recommendation instead. EAbort is caught first and
    // stays silent; placed after Exception, it would show a message.
    if (!FClient->LancerMaj()) AfficherMeilleureVersion();
  } catch (const EAbort&) {
  } catch (const Exception& AErreur) {
    InformationSimple(AErreur.Message(), {});
  }
}

// Clears the caption when there is no newer version or no application information. The label
// itself stays visible, since Initialiser takes the frame's height from it.
void TFrameConfigMaj::AfficherMeilleureVersion() {
  const TypeVersion cible = FClient->GetVersionCible();
  const IPtr<IInformationApplication> information = FClient->GetInformationApplication();
  if (information && cible > information->GetVersionApplication())
    LabelMeilleureVersion->SetCaption(Format(
        ChargerChaine(FrameConfigMaj_RS_MeilleureVersion),
        {information->GetLibelleApplication() + u" " + TypeVersion(cible, 4, true).EnChaine()}));
  else
    LabelMeilleureVersion->SetCaption({});
}

void TFrameConfigMaj::btnJournalClick(TObject*) {
  // The keys are read again at the click, independently of FAvance: a simple display can still
  // open the whole journal.
  const bool tout = ExactementMajCtrl();
  // Both services are optional: the results of the lookups are not tested and the two pointers go
  // to the dialog as they are.
  IPtr<ISessionsClientsHttp> sessions;
  TSingletonDictionnaireExtensions::TryGet(sessions);
  IPtr<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGet(attente);
  TFicheModaleJournalEvenements::Afficher(
      As<ISourceJournalEvenements>(FClient), tout ? String() : String(kCategorieHistoriqueMaj),
      tout ? -1 : 0, FClient->GetInformationApplication(), sessions, attente);
}

void TFrameConfigMaj::hlActionClick(TObject*) {
  // The whole initialisation is run again, since a service that has started can change the
  // connection, the options and therefore the rows shown.
  DemarrerServiceWindows(kServiceMiseAJour, false, false);
  Initialiser(FClient);
}
