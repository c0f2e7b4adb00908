/*
 * Builds and drives the wait form, which runs on the same thread as the operation it reports on.
 * The constructor makes the controls, ApresCreation sets the starting state, and the setters then
 * store a value and refresh either the texts, button and skin (MettreAJourAffichage) or the gauge
 * (MettreAJourJauge). Since the operation holds the thread, clicks are seen when PomperSurveille
 * processes messages; it counts nested pumps so that Liberer can put off the destruction.
 * Disabling and enabling the other windows follows the form's visibility in WndProc.
 */
#include "CommunProduits/Affichage/Dialogues/MerePatience.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

namespace {

using enum TKzPatienceOption;

// The set the gauge takes without skin data.
TJeuxCouleurs JeuIdentiteVrt() {
  return {0xDEE3C1, 0xAEBF68, 0x738600, 0x677224, u"Jeu couleur identité VRT"};
}

void PreparerLibelle(TKzLabel& ALibelle, TAlign AAlign, int32_t ALargeur, int32_t AHauteur) {
  ALibelle.SetAutoSize(false);
  ALibelle.SetBounds(0, 0, ALargeur, AHauteur);
  ALibelle.SetAlign(AAlign);
  ALibelle.SetAlignWithMargins(true);
  ALibelle.SetMargins({3, 3, 3, 3});
  ALibelle.Alignment = taCenter;
  ALibelle.Layout = tlCenter;
  ALibelle.SetWordWrap(true);
  ALibelle.GetFont()->SetColor(PaletteNeutre[8]);
}

}  // namespace

TKzMerePatience::TKzMerePatience(TCleComposant ACle, TComponent* AOwner,
                                 IPtr<IDesactivateurFenetres> ADesactivateur,
                                 IPtr<IFabriqueMerePatience> AFabrique, const TGUID& AIdentifiant,
                                 StringView ACaption, TKzPatienceOptions AOptions)
    : TImplemente(ACle, AOwner, CreateNew, u"", 1),
      FDesactivateur(std::move(ADesactivateur)),
      FFabrique(std::move(AFabrique)),
      FIdentifiant(AIdentifiant),
      FTexteInitial(ACaption.empty() ? StringView(u"Traitement en cours...") : ACaption),
      FOptions(AOptions) {
  // A disabler passed in counts as having already acted, so the first showing leaves it alone; one
  // made here has yet to act.
  if (!FDesactivateur) {
    FDesactivateur = CreerDesactivateurFenetres();
    FDesactiverALAffichage = true;
  }
  ConstruireControles();
}

// The designed layout at 96 dpi, from top to bottom.
void TKzMerePatience::ConstruireControles() {
  SetClientWidth(280);
  SetClientHeight(280);
  SetPadding({2, 2, 2, 2});
  SetColor(clWhite);
  CreerComposantDans(FLabelTitre, this);
  FLabelTitre->SetParent(this);
  PreparerLibelle(*FLabelTitre, alTop, 270, 42);
  // The first bottom-aligned control made stays the lowest.
  CreerComposantDans(FPanelPlaceBoutonStatique, this);
  FPanelPlaceBoutonStatique->SetParent(this);
  FPanelPlaceBoutonStatique->BevelOuter = bvNone;
  FPanelPlaceBoutonStatique->ShowCaption = false;
  FPanelPlaceBoutonStatique->SetBounds(0, 0, 156, 22);
  FPanelPlaceBoutonStatique->SetAlign(alBottom);
  FPanelPlaceBoutonStatique->SetAlignWithMargins(true);
  FPanelPlaceBoutonStatique->SetMargins({60, 3, 60, 3});
  // The button has a panel of its own, which keeps its place in the layout when the button is
  // hidden.
  CreerComposantDans(FBoutonInterrompre, FPanelPlaceBoutonStatique);
  FBoutonInterrompre->SetParent(FPanelPlaceBoutonStatique);
  FBoutonInterrompre->SetAutoSize(false);
  FBoutonInterrompre->SetCaption(u"Interrompre");
  FBoutonInterrompre->SetBounds(0, 0, 156, 22);
  FBoutonInterrompre->SetAlign(alBottom);
  CreerComposantDans(FLabelPatientez, this);
  FLabelPatientez->SetParent(this);
  PreparerLibelle(*FLabelPatientez, alBottom, 270, 14);
  CreerComposantDans(FJaugeInfinie, this);
  FJaugeInfinie->SetParent(this);
  FJaugeInfinie->SetBounds(0, 0, 168, 168);
  // Takes what the others leave. Of 280 pixels, the padding leaves 276; in height the title uses
  // 48, the panel 28 and the label 20 with their margins, leaving 180, or 168 inside the gauge's
  // margins. In width, 276 less 108 gives 168 too, hence a square.
  FJaugeInfinie->SetAlign(alClient);
  FJaugeInfinie->SetAlignWithMargins(true);
  FJaugeInfinie->SetMargins({54, 6, 54, 6});
  FJaugeInfinie->SetAnimationType(at3CarresAdmin);
  FJaugeInfinie->SetProgressCaptions(0);
  // The animation is started by WndProc when the form is shown, and stopped when it is hidden.
  FJaugeInfinie->SetStartAuto(false);
}

void TKzMerePatience::ApresCreation() {
  TImplemente::ApresCreation();
  SetSansBordure(true);
  SetMaximiser(false);
  SetBorderWidth(1);
  TSizeConstraints limites = GetConstraints();
  limites.MinWidth = limites.MinHeight = 100;
  SetConstraints(limites);
  KeyPreview = true;
  SetPosition(poMainFormCenter);
  DefaultMonitor = dmMainForm;
  FInterrompu = false;
  OnCloseQuery = TCloseQueryEvent(this, &TKzMerePatience::SurDemandeFermeture);
  FValeurMin = 0;
  FValeurMax = 100;
  FValeur = 0;
  FLabelTitre->GetFont()->SetSize(9);
  SetTitre(FTexteInitial);
  FLabelPatientez->SetCaption(u"Veuillez patienter.");
  FBoutonInterrompre->SetCaption(u"&Interrompre");
  FBoutonInterrompre->OnClick = TNotifyEvent(this, &TKzMerePatience::InterrompreClick);
  MettreAJourAffichage();
}

void TKzMerePatience::SurDemandeFermeture(TObject*, bool& ACanClose) { ACanClose = !GetVisible(); }

// Sets a flag and stops nothing: the click arrives during a pump, inside the operation's own call,
// and the operation learns of it from Interruption.
void TKzMerePatience::InterrompreClick(TObject*) { FInterrompu = true; }

void TKzMerePatience::PositionnerFiche() { CentrerSur(Screen()->GetActiveCustomForm()); }

void TKzMerePatience::AvantDestruction() {
  // Told before the inherited teardown, so the factory's map gives up the pointer while the form
  // is still whole.
  if (FFabrique) FFabrique->FenetreDetruite(FIdentifiant);
  TImplemente::AvantDestruction();
}

void TKzMerePatience::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_VISIBLECHANGED:
      if (AMessage.WParam) {
        TImplemente::WndProc(AMessage);
        FJaugeInfinie->Demarrer();
        // A starting gauge begins at zero: the values set before the showing go back to it.
        MettreAJourJauge();
        CentrerSurParent();
        // This form is not caught by its own disabler, since it answers true to NePasDesactiver.
        if (FDesactiverALAffichage) FDesactivateur->Desactiver();
      } else {
        FJaugeInfinie->Arreter();
        // The other windows are enabled before the inherited code handles the hiding; otherwise
        // Windows would find none of them able to take the activation and could bring another
        // application forward.
        FDesactivateur->Reactiver();
        // From the second showing on, a disabler passed in is used like an own one, its first
        // round being over.
        FDesactiverALAffichage = true;
        TImplemente::WndProc(AMessage);
      }
      return;
    case WM_LBUTTONDOWN:
      // The form has no title bar, so pressing in its client area drags it; the inherited handling
      // is skipped.
      DeplacerAvecSouris(VK_LBUTTON);
      return;
    default:
      TImplemente::WndProc(AMessage);
  }
}

void TKzMerePatience::Peindre(TCanvas& ACanvas) {
  TImplemente::Peindre(ACanvas);
  ACanvas.GetBrush()->SetColor(PaletteNeutre[8]);
  ACanvas.FrameRect(GetClientRect());
}

void TKzMerePatience::Afficher() {
  FInterrompu = false;
  MettreAJourAffichage();
  // Needed when the form is already visible: Show then changes nothing and WndProc does not
  // refresh the gauge.
  MettreAJourJauge();
  Show();
  // Painted at once, because the operation may keep the thread busy long before the next message
  // is processed.
  Repaint();
}

void TKzMerePatience::SetTitre(StringView ATitre) {
  FTitre = ATitre;
  MettreAJourAffichage();
}

void TKzMerePatience::SetTexteInfo(StringView ATexte) {
  FTexteInfo = ATexte;
  MettreAJourAffichage();
}

void TKzMerePatience::SetOptions(TKzPatienceOptions AOptions) {
  FOptions = AOptions;
  MettreAJourAffichage();
}

void TKzMerePatience::SetValeur(int32_t AValeur) {
  if (AValeur == FValeur) return;
  FValeur = AValeur;
  // At either bound the gauge is refreshed without pumping. With bounds 0 and 100, a value of 50
  // may process messages, if the options ask for it, while 100 does not. The value is not clamped
  // here, unlike in Incrementer.
  if (FValeur == FValeurMax || FValeur == FValeurMin)
    MettreAJourJauge();
  else
    RafraichirProgression();
}

void TKzMerePatience::SetValeurMin(int32_t AValeur) {
  FValeurMin = AValeur;
  // Counting up starts again from the new minimum. There is no test for an unchanged minimum, so
  // setting the same one again also restarts the count.
  if (!FOptions.Contient(KzPODecroissant)) FValeur = AValeur;
  MettreAJourJauge();
}

void TKzMerePatience::SetValeurMax(int32_t AValeur) {
  if (AValeur == FValeurMax) return;
  FValeurMax = AValeur;
  // Counting down starts from the top, so a new maximum resets the value; an unchanged one has
  // already returned above.
  if (FOptions.Contient(KzPODecroissant)) FValeur = AValeur;
  MettreAJourJauge();
}

void TKzMerePatience::Incrementer(int32_t APas) {
  if (FOptions.Contient(KzPODecroissant))
    FValeur -= std::min(FValeur, APas);
  else
    FValeur += APas;
  if (FValeur < FValeurMin)
    FValeur = FValeurMin;
  else if (FValeur > FValeurMax)
    FValeur = FValeurMax;
  // An infinite gauge has no end: its value may sit at the maximum while the work goes on, so it
  // still goes through the refresh that can pump.
  if (FOptions.Contient(KzPOInfinie) || FValeur != FValeurMax)
    RafraichirProgression();
  else
    MettreAJourJauge();
}

bool TKzMerePatience::Interruption() {
  if (!FInterrompu) PomperSurveille();
  return FInterrompu;
}

void TKzMerePatience::Demarrer(int32_t AMaximum) {
  SetValeurMax(AMaximum);
  // The maximum was set under the previous options, so a former countdown has moved the value to
  // it. Setting the minimum and then the value brings it back to 0, and as 0 is now the minimum,
  // SetValeur does not pump.
  SetValeurMin(0);
  SetValeur(0);
  SetOptions({});
  Afficher();
}

void TKzMerePatience::Progresser(int32_t APas, int32_t AAjoutMaximum) {
  // The maximum grows before the step, or the step would be cut: at 100 of 100, a step of 5 with
  // 20 added gives 105 of 120, while the reverse order would stay at 100.
  if (AAjoutMaximum != 0) SetValeurMax(FValeurMax + AAjoutMaximum);
  Incrementer(APas);
  PomperSurveille();
}

void TKzMerePatience::SetSablier(bool AValeur) {
  Screen()->SetCursor(AValeur ? crHourGlass : crDefault);
}

void TKzMerePatience::Pomper() { Application()->ProcessMessages(); }

void TKzMerePatience::PomperSurveille() {
  ++FPompages;
  // The destructor lowers the count even if a message handler throws. A handler may pump again,
  // taking the count from 1 to 2 and back, so the release waits for the outermost pump to reach 0.
  struct Fin {
    TKzMerePatience& Fenetre;
    ~Fin() {
      if (--Fenetre.FPompages == 0 && Fenetre.FLibererApresPompage) Fenetre.Release();
    }
  } fin{*this};
  Pomper();
}

void TKzMerePatience::Liberer() {
  if (FPompages == 0) return Detruire(this);
  // Hiding a visible form already gives the other windows back through WndProc, without waiting
  // for the release.
  Masquer();
  FLibererApresPompage = true;
}

void TKzMerePatience::RafraichirProgression() {
  MettreAJourJauge();
  // Pumping is left to the options because it lets other handlers run in the middle of the
  // caller's work.
  if (FOptions.Contient(KzPOAvecInterruption) || FOptions.Contient(KzPOForcerProcessMessage))
    PomperSurveille();
}

void TKzMerePatience::MettreAJourJauge() {
  // Counting up from 0 to 100, a value of 30 is shown as 70 remaining. In a countdown the value is
  // already what remains, so it is passed as it is.
  if (FOptions.Contient(KzPOAfficherRestant) && !FOptions.Contient(KzPODecroissant))
    FJaugeInfinie->SetProgression(FValeurMin, FValeurMax, FValeurMax - FValeur);
  else
    FJaugeInfinie->SetProgression(FValeurMin, FValeurMax, FValeur);
}

void TKzMerePatience::MettreAJourAffichage() {
  // The gauge is the last control made, so once it exists the others used below exist too.
  if (!FJaugeInfinie || (GetComponentState() & csDestroying)) return;
  TProgressCaptions legendes = 0;
  // An infinite gauge shows no figures; otherwise the count wins over the percentage when both
  // options are set.
  if (!FOptions.Contient(KzPOInfinie)) {
    if (FOptions.Contient(KzPOChiffreProgression))
      legendes = LegendeProgression(pcMinMax);
    else if (FOptions.Contient(KzPOPourcentageProgression))
      legendes = LegendeProgression(pcPerCent);
  }
  FJaugeInfinie->SetProgressCaptions(legendes);
  String titre = FTitre;
  if (FOptions.Contient(KzPOInfoSecondaire)) titre += u"\n" + FTexteInfo;
  // Compared with what is on screen, so that a refresh with nothing new to show does not repaint
  // the form.
  const bool titreChange = titre != FLabelTitre->GetCaption();
  if (titreChange) FLabelTitre->SetCaption(titre);
  const bool avecBouton = FOptions.Contient(KzPOAvecInterruption);
  const bool boutonChange = avecBouton != FBoutonInterrompre->GetVisible();
  if (boutonChange) FBoutonInterrompre->SetVisible(avecBouton);
  if (TKzSkinData* skin = GetKzSkinData()) {
    FJaugeInfinie->SetAnimationType(skin->AnimationJauge);
    FJaugeInfinie->SetJeuCouleur(skin->JeuCouleurs3);
    // Runs again at each refresh with this animation, so the layout must give the same result when
    // applied twice.
    if (skin->AnimationJauge == at3CarresAdmin) AppliquerDispositionCompacte();
  } else {
    FJaugeInfinie->SetAnimationType(atComboPapillon);
    FJaugeInfinie->SetJeuCouleur(JeuIdentiteVrt());
  }
  if ((titreChange || boutonChange) && GetVisible()) Repaint();
}

// The compact gauge: left-justified texts and a window 360 pixels wide as short as its content.
void TKzMerePatience::AppliquerDispositionCompacte() {
  const int32_t dpi = GetCurrentPPI();
  const int32_t un = ValeurSelonDPI(1, dpi);
  FLabelTitre->Alignment = taLeftJustify;
  FLabelPatientez->Alignment = taLeftJustify;
  TMargins marges = FLabelTitre->GetMargins();
  marges.Top = 0;
  marges.Bottom = un;
  FLabelTitre->SetMargins(marges);
  for (TControl* controle :
       {static_cast<TControl*>(FJaugeInfinie), static_cast<TControl*>(FLabelPatientez)}) {
    TMargins m = controle->GetMargins();
    m.Top = 0;
    m.Bottom = un;
    controle->SetMargins(m);
  }
  TMargins panneau = FPanelPlaceBoutonStatique->GetMargins();
  panneau.Top = panneau.Bottom = 0;
  FPanelPlaceBoutonStatique->SetMargins(panneau);
  // The width of 360 less one pixel of border on each side leaves 358 for the client area.
  SetWidth(ValeurSelonDPI(360, dpi));
  SetClientWidth(ValeurSelonDPI(358, dpi));
  TSizeConstraints limites = GetConstraints();
  // Swaps the gauge's present height for its preferred one: an outer minimum of 200 with a gauge
  // of 168 that prefers 40 gives 72.
  limites.MinHeight = TailleMinimaleExterieure(this, false).Y +
                      ValeurSelonDPI(FJaugeInfinie->HauteurPreferee(), dpi) -
                      FJaugeInfinie->GetHeight();
  // Set before the height, since the earlier minimum of 100 would hold back a smaller one.
  SetConstraints(limites);
  SetHeight(limites.MinHeight);
  SetClientHeight(GetHeight());
  TMargins jauge = FJaugeInfinie->GetMargins();
  // The title's side margins replace the gauge's wide ones, so that it lines up with the
  // left-justified text.
  jauge.Left = marges.Left;
  jauge.Right = marges.Right;
  FJaugeInfinie->SetMargins(jauge);
}
