/*
 * Asks the user to grant an authorisation in a browser, on this machine or another device, and
 * polls the server for the outcome. The form offers a button that opens FUrl, a QR code of it, and
 * the address and code to copy. At each interval tmPull posts the same FDonnees to FParamUrl until
 * the reply is no longer a pending one; the reply then stays in the form's fields and the form
 * closes with mrOk. A poll runs inside the timer handler while messages are still processed, so
 * FRequete marks the one in progress and InterromprePoll cuts it short on closing.
 */
#include "console/messagerie/FicheLancementAuthNavigateur.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/messagerie/CodeQR.h"
#include "console/messagerie/MasquageSecretsOAuth.h"
#include "console/messagerie/PanneauSansBordure.h"

KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, Titre, u"Demande d'autorisation");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, Patience, u"En attente de l'authentification");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, Annuler, u"Annuler ma demande");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, ErreurNavigateur,
                    u"Impossible de lancer votre navigateur par défaut");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, DepuisCePoste,
                    u"Authentification depuis ce poste");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, Navigateur,
                    u"Faire la demande depuis mon navigateur");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, DepuisAutrePeripherique,
                    u"Authentification depuis un autre appareil");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, QRCode,
                    u"... en flashant le code ci-dessous ...");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, Adresse,
                    u"... en recopiant l'adresse ci-dessous ...");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, Code,
                    u"Il peut vous être demandé de saisir ou de confirmer ce code :");
KZ_CHAINE_RESSOURCE(FicheLancementAuthNavigateur, Copier, u"Copier dans le presse-paprier");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurLancement = 480;
constexpr int32_t kMargeLancement = 8;
constexpr int32_t kHauteurPanneauAnnuler = 40;
constexpr int32_t kLargeurBoutonAnnuler = 150;
constexpr int32_t kLargeurJauge = 60;
// Also the width of the copy buttons, which makes them square.
constexpr int32_t kHauteurLigneLancement = 24;
constexpr int32_t kHauteurBoutonNavigateur = 30;
constexpr int32_t kCoteCodeQR = 160;
constexpr TypeCodeChar kGlypheCopier = 59718;
// Status of a gateway that has no answer yet.
constexpr StringView kStatutPrecondition = u"428";
// The quotes are part of the search, so the text matches as a whole JSON string and not as a piece
// of a longer word.
constexpr std::string_view kAutorisationEnAttente = "\"authorization_pending\"";

// Searches the raw bytes without parsing the JSON, so spacing and field order do not matter:
// {"error": "authorization_pending"} gives true. An empty reply gives false and therefore does not
// count as pending.
bool ContientAttente(const TBytes& AReponse) {
  const std::string_view corps(reinterpret_cast<const char*>(AReponse.data()), AReponse.size());
  return corps.find(kAutorisationEnAttente) != std::string_view::npos;
}

// The form's wait: a poll in flight is interrupted as soon as the form has its result (Cancel,
// Escape, the window closed), without waiting for the server.
class TAttenteInterrompueALaFermeture final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  TAttenteInterrompueALaFermeture(IPtr<IAttente> AAttente, std::function<void()> AVerifier)
      : TImplemente(true), FAttente(std::move(AAttente)), FVerifier(std::move(AVerifier)) {}

  void Reveiller(TObject* ASender) override { FAttente->Reveiller(ASender); }
  void ActiverReveilSurInactiviteLongue() override { FAttente->ActiverReveilSurInactiviteLongue(); }
  void DesactiverReveilSurInactiviteLongue() override {
    FAttente->DesactiverReveilSurInactiviteLongue();
  }
  // The one call that is not simply forwarded: the caller's condition is wrapped so that FVerifier
  // runs whenever the wait tests it.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t ADelaiMax) override {
    FAttente->Attendre(CreerReference<IConditionFinDAttente, TCondition>(ACondition, FVerifier),
                       ADelaiMax);
  }
  bool GetAttenteEnCours() override { return FAttente->GetAttenteEnCours(); }
  void* DesactiverFenetres() override { return FAttente->DesactiverFenetres(); }
  void ReactiverFenetres(void* AFenetres) override { FAttente->ReactiverFenetres(AFenetres); }

 private:
  class TCondition final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
   public:
    TCondition(IPtr<IConditionFinDAttente> ACondition, std::function<void()> AVerifier)
        : TImplemente(true), FCondition(std::move(ACondition)), FVerifier(std::move(AVerifier)) {}
    // The check comes first, so an interruption is requested before the inner condition is asked
    // whether the wait is over. The answer itself is still the inner condition's.
    bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
      FVerifier();
      return FCondition->EstAtteinte(AArretDemande, AApresTraitements);
    }

   private:
    IPtr<IConditionFinDAttente> FCondition;
    std::function<void()> FVerifier;
  };

  IPtr<IAttente> FAttente;
  // Holds the form's this through the lambda given by the constructor, so it must not be called
  // once the form is destroyed.
  std::function<void()> FVerifier;
};

}  // namespace

// AUrl is the address shown to the user, AParamUrl the one polled. ADonnees is kept because the
// same body is sent at each poll, and AIntervalle goes unchanged to the timer.
TFicheLancementAuthNavigateur::TFicheLancementAuthNavigateur(
    TCleComposant ACle, TComponent* AOwner, StringView ACode, StringView AUrl, TClientHttp& AClient,
    IPtr<IAttente> AAttente, StringView AParamUrl, bool AHttps, StringView AEntetesSupplementaires,
    TBytes ADonnees, uint32_t AIntervalle, TCustomTraceur* ATraceur, StringView AHtmlExplications)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheLancementAuthNavigateur_RS_Titre), 1),
      FCode(ACode),
      FUrl(AUrl),
      FClient(AClient),
      FAttente(CreerReference<IAttente, TAttenteInterrompueALaFermeture>(std::move(AAttente),
                                                                         [this] {
                                                                           // Cancel and the other ways of closing set
                                                                           // ModalResult while Executer may still be waiting
                                                                           // further down the stack; this test is how the
                                                                           // running poll learns of it.
                                                                           if (ModalResult !=
                                                                               mrNone)
                                                                             InterromprePoll();
                                                                         })),
      FParamUrl(AParamUrl),
      FHttps(AHttps),
      FEntetesSupplementaires(AEntetesSupplementaires),
      FDonnees(std::move(ADonnees)),
      FIntervalle(AIntervalle),
      FTraceur(ATraceur),
      FHtmlExplications(AHtmlExplications) {}

TFicheLancementAuthNavigateur::~TFicheLancementAuthNavigateur() { InterromprePoll(); }

// Reached from the wait's check, from the form's closing and from the destructor, possibly several
// times for one request. FInterrompu lets Interrompre through once per request, and it is set
// before the call so that a nested call does nothing. Without a poll in progress FRequete is null
// and nothing happens.
void TFicheLancementAuthNavigateur::InterromprePoll() {
  if (FRequete && !FInterrompu) {
    FInterrompu = true;
    FRequete->Interrompre();
  }
}

// Builds the controls from top to bottom, in the order they appear, then starts the timer and
// computes the height, which depends on the controls being in place.
void TFicheLancementAuthNavigateur::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  KeyPreview = true;
  SetBorderWidth(1);
  SetClientWidth(kLargeurLancement);
  OnClose = TCloseEvent(this, &TFicheLancementAuthNavigateur::KzSkinFormClose);

  const auto panneau = [this](TKzSkinPanel*& APanneau, TWinControl* AParent) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    SansBordure(*APanneau);
    // Controls aligned to the top are stacked by their Top, so a very large value puts the new one
    // below those already there. Without it the creation order would not be the display order.
    APanneau->SetTop(100000);
    APanneau->SetAlign(alTop);
  };
  panneau(PanelAnnuler, this);
  PanelAnnuler->SetHeight(kHauteurPanneauAnnuler);
  CreerComposantDans(btnAnnuler, this);
  btnAnnuler->SetParent(PanelAnnuler);
  btnAnnuler->SetCaption(ChargerChaine(FicheLancementAuthNavigateur_RS_Annuler));
  btnAnnuler->SetMargins({0, kMargeLancement, kMargeLancement, kMargeLancement});
  btnAnnuler->SetAlignWithMargins(true);
  btnAnnuler->SetBounds(0, 0, kLargeurBoutonAnnuler, kHauteurPanneauAnnuler);
  btnAnnuler->SetAlign(alRight);
  btnAnnuler->ModalResult = mrCancel;
  btnAnnuler->Cancel = true;
  CreerComposantDans(KzGauge, this);
  KzGauge->SetParent(PanelAnnuler);
  KzGauge->SetAnimationType(at3CarresAdmin);
  KzGauge->SetStartAuto(true);
  KzGauge->SetMargins({0, kMargeLancement, kMargeLancement, kMargeLancement});
  KzGauge->SetAlignWithMargins(true);
  KzGauge->SetWidth(kLargeurJauge);
  KzGauge->SetAlign(alRight);
  CreerComposantDans(LabelPatience, this);
  LabelPatience->SetParent(PanelAnnuler);
  LabelPatience->SetCaption(ChargerChaine(FicheLancementAuthNavigateur_RS_Patience));
  LabelPatience->SetMargins({kMargeLancement, kMargeLancement, 0, kMargeLancement});
  LabelPatience->SetAlignWithMargins(true);
  LabelPatience->SetAlign(alClient);

  CreerComposantDans(HtlmViewerExplications, this);
  HtlmViewerExplications->SetParent(this);
  HtlmViewerExplications->AutoScroll = false;
  HtlmViewerExplications->RemoveScroll = true;
  HtlmViewerExplications->SetEditable(false);
  HtlmViewerExplications->SelectText = false;
  // No vertical margins: AjusterHauteur adds up the bare heights of the three stacked blocks.
  HtlmViewerExplications->SetMargins({kMargeLancement, 0, kMargeLancement, 0});
  HtlmViewerExplications->SetAlignWithMargins(true);
  HtlmViewerExplications->SetTop(100000);
  HtlmViewerExplications->SetAlign(alTop);
  HtlmViewerExplications->Document().Reglages().DocMargin = 0;
  HtlmViewerExplications->SetHtml(FHtmlExplications);

  panneau(PanelDemandes, this);
  const auto libelle = [this](TKzLabel*& ALibelle, const TChaineRessource& ATexte) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(PanelDemandes);
    ALibelle->SetCaption(ChargerChaine(ATexte));
    ALibelle->SetMargins({kMargeLancement, kMargeLancement / 2, kMargeLancement, 0});
    ALibelle->SetAlignWithMargins(true);
    ALibelle->SetHeight(kHauteurLigneLancement);
    ALibelle->SetTop(100000);
    ALibelle->SetAlign(alTop);
  };
  const auto titre = [this](TKzPanelTitre*& ATitre, const TChaineRessource& ATexte) {
    CreerComposantDans(ATitre, this);
    ATitre->SetParent(PanelDemandes);
    ATitre->SetNiveauTitre(TT_Secondaire);
    ATitre->SetCaption(ChargerChaine(ATexte));
    ATitre->SetMargins({kMargeLancement, kMargeLancement, kMargeLancement, 0});
    ATitre->SetAlignWithMargins(true);
    ATitre->SetTop(100000);
    ATitre->SetAlign(alTop);
  };
  libelle(LabelErreur, FicheLancementAuthNavigateur_RS_ErreurNavigateur);
  LabelErreur->GetFont()->SetColor(clRed);
  // Takes no room until btnNavigateurClick shows it, since AjusterHauteur skips hidden controls.
  LabelErreur->SetVisible(false);
  titre(LabelDepuisCePoste, FicheLancementAuthNavigateur_RS_DepuisCePoste);
  CreerComposantDans(btnNavigateur, this);
  btnNavigateur->SetParent(PanelDemandes);
  btnNavigateur->SetCaption(ChargerChaine(FicheLancementAuthNavigateur_RS_Navigateur));
  btnNavigateur->SetMargins({kMargeLancement * 4, kMargeLancement, kMargeLancement * 4, 0});
  btnNavigateur->SetAlignWithMargins(true);
  btnNavigateur->SetBounds(0, 0, kLargeurLancement, kHauteurBoutonNavigateur);
  btnNavigateur->SetTop(100000);
  btnNavigateur->SetAlign(alTop);
  btnNavigateur->OnClick = TNotifyEvent(this, &TFicheLancementAuthNavigateur::btnNavigateurClick);
  titre(LabelDepuisAutrePeripherique, FicheLancementAuthNavigateur_RS_DepuisAutrePeripherique);
  libelle(LabelQRCode, FicheLancementAuthNavigateur_RS_QRCode);
  CreerComposantDans(imgFlashCode, this);
  imgFlashCode->SetParent(PanelDemandes);
  imgFlashCode->Stretch = true;
  imgFlashCode->Proportional = true;
  imgFlashCode->Center = true;
  imgFlashCode->SetMargins({kMargeLancement, kMargeLancement / 2, kMargeLancement, 0});
  imgFlashCode->SetAlignWithMargins(true);
  imgFlashCode->SetHeight(kCoteCodeQR);
  imgFlashCode->SetTop(100000);
  imgFlashCode->SetAlign(alTop);
  // Draws straight into the picture's bitmap, hence the explicit repaint that follows.
  DessinerCodeQR(FUrl, *imgFlashCode->GetPicture()->GetBitmap());
  imgFlashCode->Invalidate();
  libelle(LabelAdresse, FicheLancementAuthNavigateur_RS_Adresse);
  CreerLigneCopie(PanelUrl, edUrl, btnCopierUrl, FUrl,
                  &TFicheLancementAuthNavigateur::btnCopierUrlClick);
  libelle(LabelCode, FicheLancementAuthNavigateur_RS_Code);
  CreerLigneCopie(PanelCode, edCode, btnCopierCode, FCode,
                  &TFicheLancementAuthNavigateur::btnCopierCodeClick);

  CreerComposantDans(tmPull, this);
  // The first poll leaves after one full interval, not when the form opens.
  tmPull->SetInterval(FIntervalle);
  tmPull->OnTimer = TNotifyEvent(this, &TFicheLancementAuthNavigateur::tmPullTimer);
  tmPull->SetEnabled(true);
  AjusterHauteur();
}

// Makes one line with a read-only text and its copy button. The button is aligned right first and
// the edit takes the remaining width; AClic is the member called by the button. The three
// references receive the controls created.
void TFicheLancementAuthNavigateur::CreerLigneCopie(
    TKzSkinPanel*& APanneau, TKzEdit*& AEdition, TKzFlatBoutonImage*& ABouton, StringView ATexte,
    void (TFicheLancementAuthNavigateur::*AClic)(TObject*)) {
  CreerComposantDans(APanneau, this);
  APanneau->SetParent(PanelDemandes);
  SansBordure(*APanneau);
  APanneau->SetMargins({kMargeLancement, kMargeLancement / 2, kMargeLancement, 0});
  APanneau->SetAlignWithMargins(true);
  APanneau->SetHeight(kHauteurLigneLancement);
  APanneau->SetTop(100000);
  APanneau->SetAlign(alTop);
  CreerComposantDans(ABouton, this);
  ABouton->SetParent(APanneau);
  ABouton->SetAutosize(false);
  ABouton->SetWidth(kHauteurLigneLancement);
  ABouton->SetAlign(alRight);
  ABouton->SetGlyphe(kGlypheCopier, clNone);
  ABouton->SetHint(ChargerChaine(FicheLancementAuthNavigateur_RS_Copier));
  ABouton->SetShowHint(true);
  ABouton->OnClick = TNotifyEvent(this, AClic);
  CreerComposantDans(AEdition, this);
  AEdition->SetParent(APanneau);
  AEdition->SetReadOnly(true);
  AEdition->SetText(ATexte);
  AEdition->SetAlign(alClient);
}

void TFicheLancementAuthNavigateur::WndProc(TMessage& AMessage) {
  TKzSkinForm::WndProc(AMessage);
  // Runs after the base class has handled the message, because the heights have to be computed
  // again for the new resolution.
  if (AMessage.Msg == WM_DPICHANGED) AjusterHauteur();
}

// Fits the form to its content: the explanation's height at the current width, then the lowest
// visible control of PanelDemandes, then the sum with PanelAnnuler. It has to be called again
// whenever a control is shown or the resolution changes.
void TFicheLancementAuthNavigateur::AjusterHauteur() {
  // Multiplied before dividing, to stay in whole numbers: 8 gives 8 at 96 dpi, 10 at 120 and 12 at
  // 144.
  const int32_t marge = kMargeLancement * GetCurrentPPI() / 96;
  TRect contenu{};
  // The width it will have: alignment may not have run yet.
  HtlmViewerExplications->CalculerRectContenu(contenu, GetClientWidth() - 2 * marge, nullptr,
                                              false);
  // Without an explanation the viewer shrinks to nothing instead of keeping the height of an empty
  // document.
  HtlmViewerExplications->SetHeight(FHtmlExplications.empty() ? 0 : contenu.Height());
  int32_t hauteurDemandes = 0;
  for (int32_t i = 0; i < PanelDemandes->GetControlCount(); ++i) {
    TControl* controle = PanelDemandes->GetControls(i);
    if (controle->GetVisible())
      hauteurDemandes = std::max(hauteurDemandes, controle->GetTop() + controle->GetHeight() +
                                                      controle->GetMargins().Bottom);
  }
  // The margin added here leaves a space under the last line, as the controls have no bottom
  // margin of their own.
  PanelDemandes->SetHeight(hauteurDemandes + marge);
  SetClientHeight(PanelAnnuler->GetHeight() + HtlmViewerExplications->GetHeight() +
                  PanelDemandes->GetHeight());
  HtlmViewerExplications->MettreAJourAffichage(0);
}

// Sends one poll and decides whether the wait is over. Executer returns once the reply is in or
// the wait is cut short, and messages are processed meanwhile, so the user can cancel during the
// call.
void TFicheLancementAuthNavigateur::tmPullTimer(TObject*) {
  // The wait of a poll keeps the loop, and so this timer, running.
  if (FRequete) return;
  {
    TRequeteHttp requete(FClient, FAttente, u"POST", FParamUrl, FHttps, false, u"HTTP/1.1");
    // Gives InterromprePoll access to a local object. The guard fin is declared after requete and
    // so destroyed before it: FRequete is null again before the request goes away, even when
    // Executer throws.
    FRequete = &requete;
    FInterrompu = false;
    struct TFinPoll {
      TRequeteHttp*& Requete;
      ~TFinPoll() { Requete = nullptr; }
    } fin{FRequete};
    requete.Executer(FDonnees, FEntetesSupplementaires, false, 0, nullptr);
    // Kept in the form's fields because requete ends with this block, whereas the reply is tested
    // below and outlives the poll.
    FCodeStatut = requete.StatutReponse();
    FTexteStatut = requete.StrStatutReponse();
    FTypeContenu = requete.TypeMimeReponse();
    FReponse = requete.ExtraireReponse();
  }
  // Status 428 with any body, or 400 with "authorization_pending", keeps the timer going; 200 with
  // another body ends the wait. So does an error that is not a pending one: mrOk means that a
  // final reply came, not that access was granted. The test on ModalResult keeps a Cancel made
  // during the poll from being turned into OK.
  if (FCodeStatut != kStatutPrecondition && !ContientAttente(FReponse) && ModalResult == mrNone) {
    tmPull->SetEnabled(false);
    ModalResult = mrOk;
  }
  if (FTraceur) {
    FTraceur->TracerChaine(u"[TFicheLancementAuthNavigateur.tmPullTimer]");
    FTraceur->TracerChaine(FCodeStatut + u", " + FTypeContenu);
    // A granted reply carries tokens, so the body goes through MasquerSecretsOAuth before it is
    // traced. The bytes are read as UTF-8.
    FTraceur->TracerChaine(MasquerSecretsOAuth(
        DepuisUtf8({reinterpret_cast<const char*>(FReponse.data()), FReponse.size()})));
  }
}

void TFicheLancementAuthNavigateur::btnNavigateurClick(TObject*) {
  // Polling goes on whether or not the browser opens, so after a failure the user can still use
  // the QR code or the address.
  if (OuvrirDansBureau(FUrl, u"open")) return;
  LabelErreur->SetVisible(true);
  // The label has just become visible, and the form must grow to make room for it.
  AjusterHauteur();
}

void TFicheLancementAuthNavigateur::btnCopierUrlClick(TObject*) { Clipboard()->SetAsText(FUrl); }

void TFicheLancementAuthNavigateur::btnCopierCodeClick(TObject*) { Clipboard()->SetAsText(FCode); }

void TFicheLancementAuthNavigateur::KzSkinFormClose(TObject*, TCloseAction&) {
  // Cuts the poll in progress, then stops the timer so that no later tick starts another one.
  InterromprePoll();
  tmPull->SetEnabled(false);
}
